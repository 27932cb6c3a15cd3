/*
 * Moves one schematic between the database and a password-protected zip archive: the rows go into
 * a tagged text file, INFO.DAT, and the page drawings go in beside it. The column tables kCabecera
 * and kSecciones drive both directions. GenerarInfo queries each table in turn and writes one line
 * per row. AnalizarInfo expects the header line, then each section's lines in the same order, then
 * "*, FIN". LeerArchivo opens and checks an archive. Importar then adds or replaces the rows in
 * one transaction and moves the drawings into the data folder only after the rows commit. The
 * field readers share a 1-based position that each read advances past its field and comma.
 */
#include "vorn/model/ArchivoExportacion.h"

#include "vorn/model/DibujosEsquema.h"

#include "platform/archivo/ArchivoZip.h"
#include "platform/archivo/Ficheros.h"
#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "platform/datos/DefinicionTabla.h"
#include "platform/datos/Transaccion.h"
#include "platform/datos/Valor.h"
#include "platform/registro/Registro.h"
#include "shared/ClavesRegistro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace vorn {

namespace fs = std::filesystem;
using plataforma::datos::citar;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// How a column is written to and read from INFO.DAT.
enum class Clase {
    Texto,
    Entero,
    Real,
    Logico,
    // Written as a quoted day/month/year without leading zeros and read back by LeerFecha; a null
    // date writes "" and reads back as null.
    Fecha,
    Orientacion, // a Boolean written as quoted text
    Pagina,      // an integer that must be a page number 1..1296
    Falso        // a Boolean always written False (the connection flags)
};

// Pairs a column name with its conversion; the order of a Columna vector is both the SELECT order
// and the field order on the line.
struct Columna {
    const char* nombre;
    Clase clase;
};

// One kind of record: its tag, its table, the table's code column and the columns on the line.
struct TipoRegistro {
    // The first character of every line of this kind, followed by ", " and then the fields.
    char etiqueta;
    const char* tabla;
    // Holds the schematic code. It is matched with trim() on export and written first on import,
    // and it is never listed in columnas.
    const char* campoCodigo;
    std::vector<Columna> columnas;
};

// 64 shifted left by 20 is 64 MiB. The size is checked from the archive listing before INFO.DAT is
// read.
constexpr std::size_t kMaximoInfo = 64u << 20; // an INFO.DAT beyond this is not ours

// The eight real band columns B0 to B7, which close the header and page records.
const std::vector<Columna> kBandas = {{"B0", Clase::Real}, {"B1", Clase::Real}, {"B2", Clase::Real},
                                      {"B3", Clase::Real}, {"B4", Clase::Real}, {"B5", Clase::Real},
                                      {"B6", Clase::Real}, {"B7", Clase::Real}};

// Takes the vector by value and appends the bands, so the listed columns come first on the line
// and B0 to B7 come last.
std::vector<Columna> ConBandas(std::vector<Columna> c) {
    c.insert(c.end(), kBandas.begin(), kBandas.end());
    return c;
}

// The header's columns after Cod, which the line carries first.
const TipoRegistro kCabecera{'*', "Esquemas", "Cod",
                             ConBandas({{"Descr", Clase::Texto},
                                        {"FI", Clase::Logico},
                                        {"Canales", Clase::Entero},
                                        {"FechaCreacion", Clase::Fecha},
                                        {"FechaModificacion", Clase::Fecha},
                                        {"Paginas", Clase::Entero},
                                        {"Autor", Clase::Texto},
                                        {"Revisor", Clase::Texto},
                                        {"Apaisado", Clase::Orientacion},
                                        {"Folio", Clase::Texto},
                                        {"Folio1", Clase::Texto},
                                        {"Conectado", Clase::Falso}})};

// The order of these entries is the order the sections must follow in INFO.DAT: pages, elements,
// cables, then cable-element links. A tag out of this order is left unread and fails the end check
// in AnalizarInfo.
const std::vector<TipoRegistro> kSecciones = {
    {'P', "Paginas", "Esquema",
     ConBandas({{"Numero", Clase::Pagina},
                {"Tipo", Clase::Texto},
                {"Modo", Clase::Texto},
                {"Exterior", Clase::Logico},
                {"PasoC", Clase::Logico},
                {"NDer", Clase::Real}})},
    {'E',
     "Elementos",
     "Esquema",
     {{"ID", Clase::Entero},       {"Descr", Clase::Texto},    {"Clase", Clase::Texto},
      {"AutoM", Clase::Logico},    {"Ref", Clase::Texto},      {"Pagina", Clase::Pagina},
      {"PosX", Clase::Entero},     {"PosY", Clase::Entero},    {"Angulo", Clase::Entero},
      {"Longitud", Clase::Real},   {"Planta", Clase::Entero},  {"IDOCX", Clase::Texto},
      {"Conectado", Clase::Falso}, {"Color", Clase::Entero},   {"Ref2", Clase::Texto},
      {"Aten", Clase::Entero},     {"AtenRet", Clase::Entero}, {"AtenFI", Clase::Entero},
      {"Ecual", Clase::Entero},    {"EcualFI", Clase::Entero}, {"Preac", Clase::Entero}}},
    {'C',
     "Cable",
     "Esquema",
     {{"ID", Clase::Entero},
      {"Pagina", Clase::Pagina},
      {"Pos1X", Clase::Entero},
      {"Pos1Y", Clase::Entero},
      {"Pos2X", Clase::Entero},
      {"Pos2Y", Clase::Entero}}},
    {'A',
     "CabElems",
     "Esquema",
     {{"IDElem", Clase::Entero},
      {"IDCable", Clase::Entero},
      {"Toma", Clase::Entero},
      {"PuntaCable", Clase::Entero}}}};

// Every table holding rows of a schematic, with its code column: what a restore replaces.
const std::vector<std::pair<const char*, const char*>> kTablasEsquema = {
    {"Elementos", "Esquema"}, {"Conexiones", "Esquema"}, {"Resultado", "Esquema"},
    {"Cable", "Esquema"},     {"Paginas", "Esquema"},    {"CabElems", "Esquema"},
    {"Esquemas", "Cod"}};

// Every byte up to and including space counts as blank, so tab, CR, LF and 0x1A do too. The
// unsigned cast keeps bytes above 127 from counting as blank.
bool EsBlanco(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ';
}

// Trims blanks at both ends; an all-blank view becomes empty.
std::string_view Recortar(std::string_view t) noexcept {
    while (!t.empty() && EsBlanco(t.front())) t.remove_prefix(1);
    while (!t.empty() && EsBlanco(t.back())) t.remove_suffix(1);
    return t;
}

// 1-based position helpers over a line.
char CaracterEn(std::string_view linea, int posicion) noexcept {
    // Gives '\0' for position 0, for negative positions and for positions past the end, so the
    // loops that scan with it stop at the line's end.
    return posicion >= 1 && static_cast<std::size_t>(posicion) <= linea.size()
               ? linea[static_cast<std::size_t>(posicion - 1)]
               : '\0';
}

// Skips spaces only; a tab here stops the skip, though Recortar later removes it from numeric
// fields.
void SaltarBlancos(std::string_view linea, int& posicion) noexcept {
    while (CaracterEn(linea, posicion) == ' ') ++posicion;
}

// The characters from the position up to the next comma or the line's end; the position then
// stands after the comma.
std::string_view HastaComa(std::string_view linea, int& posicion) noexcept {
    // A position below 1 is read as 1.
    const std::size_t inicio = static_cast<std::size_t>(std::max(posicion, 1) - 1);
    // At or past the end, the position becomes size + 1 and the field is empty, so every later
    // read on this line also yields an empty field.
    if (inicio >= linea.size()) {
        posicion = static_cast<int>(linea.size()) + 1;
        return {};
    }
    std::size_t fin = linea.find(',', inicio);
    if (fin == std::string_view::npos) fin = linea.size();
    // fin + 2 is the 1-based position just after the comma. In "12,34" read from position 1, the
    // comma is at index 2, so the position becomes 4, which is the '3'. With no comma, the
    // position goes past the end.
    posicion = static_cast<int>(fin) + 2;
    return linea.substr(inicio, fin - inicio);
}

// Writes the day, then the month, then the year, without zero padding. A null or non-date value
// gives empty text.
std::string Fecha(const Valor& v) {
    const auto fecha = v.comoFecha();
    if (!fecha) return {};
    char texto[32];
    std::snprintf(texto, sizeof texto, "%u/%u/%d", static_cast<unsigned>(fecha->day()),
                  static_cast<unsigned>(fecha->month()), static_cast<int>(fecha->year()));
    return texto;
}

// Expects exactly three integers separated by '/' with nothing after them, for example "5/3/Y".
// Each failure sets p to npos, which never equals the size, so the check below throws.
Valor LeerFecha(std::string_view texto) {
    texto = Recortar(texto);
    if (texto.empty()) return {};
    int partes[3] = {0, 0, 0};
    std::size_t p = 0;
    for (int i = 0; i < 3; ++i) {
        const char* inicio = texto.data() + p;
        const char* fin = texto.data() + texto.size();
        const auto [resto, ec] = std::from_chars(inicio, fin, partes[i]);
        if (ec != std::errc() || resto == inicio) p = std::string_view::npos;
        if (p == std::string_view::npos) break;
        p = static_cast<std::size_t>(resto - texto.data());
        if (i < 2) {
            if (p >= texto.size() || texto[p] != '/') {
                p = std::string_view::npos;
                break;
            }
            ++p;
        }
    }
    // The date is built even after a failed parse, but it is only returned once every check has
    // passed.
    const std::chrono::year_month_day fecha{std::chrono::year{partes[2]},
                                            std::chrono::month{static_cast<unsigned>(partes[1])},
                                            std::chrono::day{static_cast<unsigned>(partes[0])}};
    // A day or month below 1 is rejected here, before the unsigned casts could turn a negative
    // part into a large number that ok() would judge.
    if (p != texto.size() || partes[1] < 1 || partes[0] < 1 || !fecha.ok())
        throw plataforma::ErrorConversion("'" + std::string(texto) + "' no es una fecha válida",
                                          std::string(texto));
    return Valor::fecha(fecha);
}

// The text of a Boolean column assigned as text: True/False (either case) or empty for none.
Valor LeerOrientacion(std::string texto) {
    // Trimmed and upper-cased, so " true ", "T" and "false" are all accepted; the error message
    // quotes the untrimmed text.
    std::string t(Recortar(texto));
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
    if (t.empty()) return {};
    if (t == "TRUE" || t == "T") return Valor(true);
    if (t == "FALSE" || t == "F") return Valor(false);
    throw plataforma::ErrorConversion("'" + texto + "' no es un valor lógico válido", texto);
}

// A null value writes an empty field. LeerCampoLogico reads an empty field as false, while
// LeerOrientacion reads it as null.
std::string Logico(const Valor& v) {
    if (v.esNulo()) return {};
    return v.comoLogico() ? "True" : "False";
}

// Falso ignores the stored value. Dates and orientation are wrapped in quotes so that they are
// read back with LeerCampoTexto.
std::string EscribirCampo(const Valor& v, Clase clase) {
    switch (clase) {
    case Clase::Texto:
        return EscribirCampoTexto(v.comoTexto());
    case Clase::Entero:
    case Clase::Pagina:
        return std::to_string(v.comoEntero());
    case Clase::Real:
        return EscribirCampoReal(v.comoReal());
    case Clase::Logico:
        return Logico(v);
    case Clase::Falso:
        return "False";
    case Clase::Fecha:
        return "\"" + Fecha(v) + "\"";
    case Clase::Orientacion:
        return "\"" + Logico(v) + "\"";
    }
    return {};
}

// Each reader moves posicion past its field and comma, so calling this in column order walks the
// line from left to right.
Valor LeerCampo(std::string_view linea, int& posicion, Clase clase) {
    switch (clase) {
    case Clase::Texto:
        return Valor(LeerCampoTexto(linea, posicion));
    case Clase::Entero:
        return Valor(LeerCampoEntero(linea, posicion));
    case Clase::Pagina: {
        // Page numbers are written as plain integers but accepted on import only from 1 to 1296;
        // anything else is a conversion error.
        const std::int32_t n = LeerCampoEntero(linea, posicion);
        if (n < 1 || n > 1296)
            throw plataforma::ErrorConversion(std::to_string(n) + " no es un número de página",
                                              std::to_string(n));
        return Valor(n);
    }
    case Clase::Real:
        return Valor(LeerCampoReal(linea, posicion));
    case Clase::Logico:
    case Clase::Falso:
        return Valor(LeerCampoLogico(linea, posicion));
    case Clase::Fecha:
        return LeerFecha(LeerCampoTexto(linea, posicion));
    case Clase::Orientacion:
        return LeerOrientacion(LeerCampoTexto(linea, posicion));
    }
    return {};
}

// "ORDER BY" of a table's own order: its primary key, else insertion order.
std::string Orden(Conexion& bd, const char* tabla) {
    const auto& clave = bd.tabla(tabla).clavePrimaria;
    if (clave.empty()) return " ORDER BY rowid";
    std::string orden = " ORDER BY ";
    for (std::size_t i = 0; i < clave.size(); ++i) orden += (i ? ", " : "") + citar(clave[i]);
    return orden;
}

// Quoted names joined with ", " in columnas order, which matches the field order on the line.
std::string ListaColumnas(const std::vector<Columna>& columnas) {
    std::string lista;
    for (std::size_t i = 0; i < columnas.size(); ++i)
        lista += (i ? ", " : "") + citar(columnas[i].nombre);
    return lista;
}

// For example, tag 'C' with fields 1 and 2 gives "C, 1, 2" followed by CR LF. The space after each
// comma is skipped or trimmed by the readers.
void EscribirLinea(std::string& salida, char etiqueta, const std::vector<std::string>& campos) {
    salida += etiqueta;
    salida += ", ";
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (i) salida += ", ";
        salida += campos[i];
    }
    salida += "\r\n";
}

// Joins kFormatoIncorrecto with the detail when there is one, and keeps the archive path as the
// context.
ErrorImportacion FormatoIncorrecto(const std::string& detalle, const fs::path& archivo) {
    return ErrorImportacion(MotivoImportacion::FormatoIncorrecto,
                            std::string(kFormatoIncorrecto) +
                                (detalle.empty() ? "" : ": " + detalle),
                            {}, archivo.string());
}

// The records of one INFO.DAT, converted and checked.
struct ContenidoInfo {
    // AnalizarInfo throws unless the header's code validates, so a returned ContenidoInfo always
    // has this set, and callers dereference it.
    std::optional<CodigoEsquema> codigo;
    std::vector<Valor> cabecera;                        // kCabecera's columns
    // One vector of rows per kSecciones entry, at the same index; a section with no lines stays
    // empty.
    std::vector<std::vector<std::vector<Valor>>> filas; // per kSecciones entry
};

// Drops everything from the first 0x1A byte onward. Lines break at CR, LF or CR LF. A trailing
// break adds no empty line, but blank lines in the middle are kept as empty lines.
std::vector<std::string_view> Lineas(std::string_view texto) {
    const std::size_t fin = texto.find('\x1a');
    if (fin != std::string_view::npos) texto = texto.substr(0, fin);
    std::vector<std::string_view> lineas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t salto = texto.find_first_of("\r\n", inicio);
        if (salto == std::string_view::npos) salto = texto.size();
        lineas.push_back(texto.substr(inicio, salto - inicio));
        inicio = salto;
        if (inicio < texto.size() && texto[inicio] == '\r') ++inicio;
        if (inicio < texto.size() && texto[inicio] == '\n') ++inicio;
    }
    return lineas;
}

ContenidoInfo AnalizarInfo(std::string_view texto, const fs::path& archivo) {
    const std::vector<std::string_view> lineas = Lineas(texto);
    ContenidoInfo contenido;
    contenido.filas.resize(kSecciones.size());

    // An empty line gets tag '\0', which matches no section and fails the end check.
    auto etiqueta = [&](std::size_t i) { return lineas[i].empty() ? '\0' : lineas[i][0]; };
    auto campos = [&](std::size_t i) {
        // The fields begin after the tag and the comma that follows it; a line of two characters
        // or fewer has no fields.
        return lineas[i].size() > 2 ? lineas[i].substr(2) : std::string_view{};
    };
    // Converts one record from a starting position and turns any conversion error into a format
    // error that names the 1-based line.
    auto leerRegistro = [&](std::size_t i, const std::vector<Columna>& columnas, int posicion) {
        std::vector<Valor> fila;
        fila.reserve(columnas.size());
        try {
            for (const Columna& c : columnas)
                fila.push_back(LeerCampo(campos(i), posicion, c.clase));
        } catch (const plataforma::ErrorConversion& e) {
            throw FormatoIncorrecto(e.mensaje() + " en la línea " + std::to_string(i + 1), archivo);
        }
        return fila;
    };

    // Header: tag "*" and a quoted first field.
    if (lineas.empty() || etiqueta(0) != '*' || !Recortar(campos(0)).starts_with('"'))
        throw FormatoIncorrecto({}, archivo);
    // The code is the header's first field. The header's other columns continue from the position
    // this read leaves.
    int posicion = 1;
    const std::string codigo = LeerCampoTexto(campos(0), posicion);
    contenido.codigo = CodigoEsquema::Validar(codigo);
    if (!contenido.codigo)
        throw FormatoIncorrecto("el código de esquema \"" + codigo + "\" no es válido", archivo);
    contenido.cabecera = leerRegistro(0, kCabecera.columnas, posicion);

    // One index runs through all sections. Each inner loop takes the consecutive lines carrying
    // its section's tag and leaves i on the first line that does not match, where the next section
    // starts.
    std::size_t i = 1;
    for (std::size_t s = 0; s < kSecciones.size(); ++s)
        for (; i < lineas.size() && etiqueta(i) == kSecciones[s].etiqueta; ++i)
            contenido.filas[s].push_back(leerRegistro(i, kSecciones[s].columnas, 1));

    // The end line must follow the last record: without it the file was cut short.
    if (i >= lineas.size()) throw FormatoIncorrecto("falta la línea final \"*, FIN\"", archivo);
    // Whatever stops the section loops must be the "*, FIN" line. A misplaced or unknown tag ends
    // up here and is reported by its line.
    if (etiqueta(i) != '*' || Recortar(campos(i)) != "FIN")
        throw FormatoIncorrecto("registro inesperado en la línea " + std::to_string(i + 1),
                                archivo);
    return contenido;
}

// The archive read and checked: its records and the names of its page drawings.
struct ArchivoLeido {
    ContenidoInfo info;
    // Every entry name other than INFO.DAT, in archive order. Each has passed EsDibujoDe against
    // the archive's code and appears only once.
    std::vector<std::string> dibujos;
};

// Opens an archive, reads INFO.DAT and checks every entry name. With carpeta, the page
// drawings are extracted there; without it they are only read, which checks them.
ArchivoLeido LeerArchivo(const fs::path& archivo, const std::string& contrasena,
                         const fs::path* carpeta) {
    ArchivoLeido leido;
    try {
        plataforma::archivo::ArchivoZip zip =
            plataforma::archivo::ArchivoZip::abrir(archivo, contrasena);
        const auto entradas = zip.listar();
        const std::string nombreInfo(kFicheroInfo);
        const auto info = std::find_if(entradas.begin(), entradas.end(),
                                       [&](const auto& e) { return e.nombre == nombreInfo; });
        // An archive without INFO.DAT is reported as unreadable rather than as a format error.
        if (info == entradas.end())
            throw ErrorImportacion(MotivoImportacion::ArchivoIlegible,
                                   "El archivo " + archivo.string() +
                                       " no es un archivo de exportación: no contiene " +
                                       nombreInfo + ".",
                                   {}, archivo.string());
        if (info->tamano > kMaximoInfo)
            throw FormatoIncorrecto("INFO.DAT es demasiado grande", archivo);
        leido.info = AnalizarInfo(zip.leer(nombreInfo), archivo);

        // The code AnalizarInfo always sets; every drawing name is checked against it.
        const std::string& codigo = leido.info.codigo->Texto();
        std::set<std::string> vistos;
        for (const auto& e : entradas) {
            if (e.nombre == nombreInfo) continue;
            // Any other entry, or a name seen twice, rejects the whole archive before any drawing
            // is extracted.
            if (!EsDibujoDe(e.nombre, codigo) || !vistos.insert(e.nombre).second)
                throw ErrorImportacion(MotivoImportacion::EntradaAjena,
                                       "El archivo " + archivo.string() + " contiene \"" +
                                           e.nombre + "\", que no es una página del esquema " +
                                           codigo + ". Proceso anulado.",
                                       std::string(kTituloErrorImportacion), archivo.string());
            leido.dibujos.push_back(e.nombre);
        }
        // Without a folder, each drawing is still read through the zip, so a damaged entry or a
        // wrong password fails a check just as it would fail an import.
        for (const std::string& nombre : leido.dibujos) {
            if (carpeta)
                zip.extraer(nombre, *carpeta / nombre);
            else
                (void)zip.leer(nombre);
        }
    } catch (const ErrorImportacion&) {
        throw;
    } catch (const plataforma::ErrorFichero& e) {
        throw ErrorImportacion(MotivoImportacion::ArchivoIlegible, e.mensaje(), {}, e.contexto());
    }
    return leido;
}

} // namespace

// The title may be empty. The reason is kept so that AvisoFalloImportacion can choose the notice.
ErrorImportacion::ErrorImportacion(MotivoImportacion motivo, std::string mensaje,
                                   std::string titulo, std::string contexto)
    : plataforma::ErrorFichero(std::move(mensaje), std::move(contexto)), mMotivo(motivo),
      mTitulo(std::move(titulo)) {}

std::string MensajeExportacion(const CodigoEsquema& codigo, const fs::path& archivo) {
    return "Esquema procesado: \n\t" + codigo.Texto() + "\nArchivo generado: \n\t" +
           archivo.string();
}

std::string MensajeImportacion(const fs::path& archivo, const CodigoEsquema& codigo) {
    return archivo.string() + " ha sido importado en " + codigo.Texto();
}

// Decides the notice for a failure, or returns nullopt for none. A failure that is not an
// ErrorImportacion shows its own message. An unreadable archive shows only kOperacionNoEjecutada
// when the main reader reads it. Format, existing-schematic and foreign-entry errors show nothing
// when mensajes is false.
std::optional<AvisoArchivo> AvisoFalloImportacion(const plataforma::Error& fallo,
                                                  LectorArchivo lector, bool mensajes) {
    const auto* rechazo = dynamic_cast<const ErrorImportacion*>(&fallo);
    if (!rechazo) return AvisoArchivo{fallo.mensaje(), {}, true};
    switch (rechazo->Motivo()) {
    case MotivoImportacion::ArchivoIlegible:
        if (lector == LectorArchivo::Principal)
            return AvisoArchivo{std::string(kOperacionNoEjecutada), {}, false};
        return AvisoArchivo{rechazo->mensaje(), {}, true};
    case MotivoImportacion::FormatoIncorrecto:
        if (!mensajes) return std::nullopt;
        return AvisoArchivo{rechazo->mensaje(), {}, false};
    case MotivoImportacion::EsquemaExiste:
    case MotivoImportacion::EntradaAjena:
        if (!mensajes) return std::nullopt;
        return AvisoArchivo{rechazo->mensaje(), rechazo->Titulo(), true};
    }
    return AvisoArchivo{fallo.mensaje(), {}, true};
}

// Reads the password from the user registry key. A missing key or an empty value throws, so
// neither export nor import runs without one.
std::string ContrasenaExportacion(const ContextoConfiguracion& ctx) {
    plataforma::registro::Registro registro(plataforma::registro::Raiz::Usuarios,
                                            ctx.FicheroRegistro);
    std::string clave;
    if (registro.abrirClave(compartido::claves::Principal, false))
        clave = registro.leerTexto(kValorClaveExportacion);
    if (clave.empty())
        throw plataforma::ErrorRegistro(
            "Falta el valor \"" + std::string(kValorClaveExportacion) +
                "\" en el registro: no se pueden cifrar ni leer los archivos de exportación.",
            compartido::claves::Principal);
    return clave;
}

// A field that does not start with a quote after any spaces gives empty text, and the position
// stays where it is.
std::string LeerCampoTexto(std::string_view linea, int& posicion) {
    SaltarBlancos(linea, posicion);
    std::string texto;
    if (CaracterEn(linea, posicion) != '"') return texto;
    ++posicion;
    // A doubled quote inside the field adds one quote and goes on. For "a""b" the text is a"b, and
    // the position ends just after the closing quote.
    for (char c; (c = CaracterEn(linea, posicion)) != '\0'; ++posicion) {
        if (c == '"') {
            if (CaracterEn(linea, posicion + 1) != '"') {
                ++posicion; // the closing quote
                break;
            }
            ++posicion; // "" stands for one quote
        }
        texto += c;
    }
    // Only a comma directly after the closing quote is consumed.
    if (CaracterEn(linea, posicion) == ',') ++posicion;
    return texto;
}

// The text up to the next comma, trimmed, must be a complete 32-bit integer. " 42 " gives 42,
// while "4x", an empty field or an out-of-range value throws ErrorConversion.
std::int32_t LeerCampoEntero(std::string_view linea, int& posicion) {
    SaltarBlancos(linea, posicion);
    const std::string_view texto = Recortar(HastaComa(linea, posicion));
    std::int32_t valor = 0;
    const auto [resto, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || ec != std::errc() || resto != texto.data() + texto.size())
        throw plataforma::ErrorConversion(
            "'" + std::string(texto) + "' no es un valor entero válido", std::string(texto));
    return valor;
}

// Accepts both plain and exponent forms, so the " 1.25000000000000E+0001" form EscribirCampoReal
// writes reads back; infinities and NaN are refused.
double LeerCampoReal(std::string_view linea, int& posicion) {
    SaltarBlancos(linea, posicion);
    const std::string_view texto = Recortar(HastaComa(linea, posicion));
    double valor = 0;
    const auto [resto, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || ec != std::errc() || resto != texto.data() + texto.size() ||
        !std::isfinite(valor))
        throw plataforma::ErrorConversion("'" + std::string(texto) + "' no es un valor real válido",
                                          std::string(texto));
    return valor;
}

// Never throws: only TRUE in any letter case is true, and "T", an empty field or any other text
// reads as false.
bool LeerCampoLogico(std::string_view linea, int& posicion) {
    std::string texto(Recortar(HastaComa(linea, posicion)));
    std::transform(texto.begin(), texto.end(), texto.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return texto == "TRUE";
}

// Trims the text and doubles each quote. CR, LF and 0x1A become spaces, since Lineas would end the
// line, or the whole file, at any of them.
std::string EscribirCampoTexto(std::string_view texto) {
    texto = Recortar(texto);
    std::string campo = "\"";
    for (const char c : texto) {
        if (c == '"')
            campo += "\"\"";
        else if (c == '\r' || c == '\n' || c == '\x1a')
            campo += ' '; // a line break would split the record
        else
            campo += c;
    }
    campo += '"';
    return campo;
}

// Formats the absolute value with 14 decimals in exponent form, adds a sign column, and pads the
// exponent to four digits. 12.5 becomes " 1.25000000000000E+0001", and -0.001 becomes
// "-1.00000000000000E-0003".
std::string EscribirCampoReal(double valor) {
    if (!std::isfinite(valor))
        throw plataforma::ErrorConversion("El valor real no es un número finito", {});
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.14E", std::fabs(valor));
    std::string_view t(texto);
    const std::size_t e = t.find('E');
    const char signoExponente = t[e + 1];
    std::string_view cifras = t.substr(e + 2);
    // Negative zero gets a space, because valor != 0 is false for it.
    std::string campo(1, std::signbit(valor) && valor != 0 ? '-' : ' ');
    campo.append(t.substr(0, e + 1));
    campo += signoExponente;
    campo.append(cifras.size() < 4 ? 4 - cifras.size() : 0, '0');
    campo.append(cifras);
    return campo;
}

// Keeps a reference to the connection, which must outlive this object.
ArchivoExportacion::ArchivoExportacion(Conexion& bd) : mBd(bd) {}

std::string ArchivoExportacion::GenerarInfo(const CodigoEsquema& codigo) {
    std::string salida;
    {
        // trim() lets a code stored with padding still match. Only the first matching header row
        // is used.
        Consulta q(mBd, "SELECT " + citar(kCabecera.campoCodigo) + ", " +
                            ListaColumnas(kCabecera.columnas) + " FROM " + citar(kCabecera.tabla) +
                            " WHERE trim(" + citar(kCabecera.campoCodigo) + ") = ? LIMIT 1");
        q.param(1, Valor(codigo.Texto()));
        // A missing schematic throws before any line is written.
        if (!q.siguiente())
            throw plataforma::ErrorDatos("No puedo localizar el Esquema " + codigo.Texto() +
                                             ": no se ha generado el archivo.",
                                         codigo.Texto());
        // The code is written as the first field, before kCabecera's columns, which is where
        // AnalizarInfo reads it.
        std::vector<std::string> campos{EscribirCampoTexto(q.valor(0).comoTexto())};
        for (std::size_t c = 0; c < kCabecera.columnas.size(); ++c)
            campos.push_back(
                EscribirCampo(q.valor(static_cast<int>(c) + 1), kCabecera.columnas[c].clase));
        EscribirLinea(salida, kCabecera.etiqueta, campos);
    }
    // Reused for every row of every section to avoid reallocating.
    std::vector<std::string> campos;
    for (const TipoRegistro& tipo : kSecciones) {
        // Every row of the code, in the table's key order or its rowid order.
        Consulta q(mBd, "SELECT " + ListaColumnas(tipo.columnas) + " FROM " + citar(tipo.tabla) +
                            " WHERE trim(" + citar(tipo.campoCodigo) + ") = ?" +
                            Orden(mBd, tipo.tabla));
        q.param(1, Valor(codigo.Texto()));
        while (q.siguiente()) {
            campos.clear();
            for (std::size_t c = 0; c < tipo.columnas.size(); ++c)
                campos.push_back(
                    EscribirCampo(q.valor(static_cast<int>(c)), tipo.columnas[c].clase));
            EscribirLinea(salida, tipo.etiqueta, campos);
        }
    }
    // The end line and then 0x1A; Lineas cuts the text at that byte on reading.
    salida += "*, FIN\r\n\x1a";
    return salida;
}

void ArchivoExportacion::Exportar(const CodigoEsquema& codigo, const fs::path& archivo,
                                  const std::string& contrasena) {
    // INFO.DAT is built in full before the archive is created, so a missing schematic throws
    // without touching the target file.
    std::string info = GenerarInfo(codigo);
    // Built in a temporary file beside the archive and renamed over it when complete.
    auto zip = plataforma::archivo::ArchivoZip::crear(archivo, contrasena);
    zip.anadirDatos(std::string(kFicheroInfo), std::move(info));
    // Drawings are stored under their bare file names, which LeerArchivo later checks against the
    // code with EsDibujoDe.
    for (const fs::path& dibujo : DibujosDe(mBd.carpeta(), codigo.Texto()))
        zip.anadirFichero(dibujo.filename().string(), dibujo);
    zip.cerrar();
}

// Runs the whole read and check without a folder, so nothing is extracted, and returns the code
// the archive holds.
CodigoEsquema ArchivoExportacion::Comprobar(const fs::path& archivo,
                                            const std::string& contrasena) {
    return *LeerArchivo(archivo, contrasena, nullptr).info.codigo;
}

CodigoEsquema ArchivoExportacion::Importar(const fs::path& archivo, const std::string& contrasena,
                                           ModoImportacion modo) {
    const fs::path carpeta = mBd.carpeta();
    // Drawings are staged in a private folder of the data folder, so they move in by rename.
    plataforma::archivo::CarpetaTemporal preparados(carpeta, ".importar");
    // The archive is read, checked and extracted into staging before the transaction opens, so no
    // row changes if it is rejected.
    const ArchivoLeido leido = LeerArchivo(archivo, contrasena, &preparados.ruta());
    const CodigoEsquema& codigo = *leido.info.codigo;

    plataforma::datos::Transaccion transaccion(mBd);
    // Nuevo refuses a code that already has a header row. Any other mode replaces the schematic:
    // its rows are deleted from every schematic table first.
    if (modo == ModoImportacion::Nuevo) {
        Consulta existe(mBd, "SELECT 1 FROM " + citar(kCabecera.tabla) + " WHERE trim(" +
                                 citar(kCabecera.campoCodigo) + ") = ? LIMIT 1");
        existe.param(1, Valor(codigo.Texto()));
        if (existe.siguiente())
            throw ErrorImportacion(MotivoImportacion::EsquemaExiste,
                                   "El esquema " + codigo.Texto() + " ya existe.\nProceso anulado.",
                                   std::string(kTituloErrorImportacion), archivo.string());
    } else {
        for (const auto& [tabla, campo] : kTablasEsquema) {
            // A table missing from this database is skipped.
            if (!mBd.existeTabla(tabla)) continue;
            Consulta borrar(mBd, "DELETE FROM " + citar(tabla) + " WHERE trim(" + citar(campo) +
                                     ") = ?");
            borrar.param(1, Valor(codigo.Texto()));
            borrar.ejecutar();
        }
    }

    // One placeholder for the code plus one per column. Parameter 1 is the code, and parameters 2
    // onward take the row's values in column order.
    auto insertar = [&](const TipoRegistro& tipo, const std::vector<std::vector<Valor>>& filas) {
        std::string marcas = "?";
        for (std::size_t c = 0; c < tipo.columnas.size(); ++c) marcas += ", ?";
        Consulta alta(mBd, "INSERT INTO " + citar(tipo.tabla) + " (" + citar(tipo.campoCodigo) +
                               ", " + ListaColumnas(tipo.columnas) + ") VALUES (" + marcas + ")");
        for (const auto& fila : filas) {
            alta.reiniciar();
            alta.param(1, Valor(codigo.Texto()));
            for (std::size_t c = 0; c < fila.size(); ++c)
                alta.param(static_cast<int>(c) + 2, fila[c]);
            alta.ejecutar();
        }
    };
    // The header goes in first as a one-row list, then each section in kSecciones order.
    insertar(kCabecera, {leido.info.cabecera});
    for (std::size_t s = 0; s < kSecciones.size(); ++s)
        insertar(kSecciones[s], leido.info.filas[s]);

    // Every row is in: put the drawings in place. Drawings of the code already in the data
    // folder (a restored schematic's, or orphans) are set aside and dropped once committed.
    plataforma::archivo::CarpetaTemporal apartados(carpeta, ".apartados");
    MovimientosDeshacibles movimientos;
    // The old drawings are moved out before the staged ones move in, so a staged name that matches
    // an existing file never collides with it.
    for (const fs::path& viejo : DibujosDe(carpeta, codigo.Texto()))
        movimientos.Mover(viejo, apartados.ruta() / viejo.filename());
    for (const std::string& nombre : leido.dibujos)
        movimientos.Mover(preparados.ruta() / nombre, carpeta / nombre);
    // The file moves are confirmed only after the rows commit; if the commit throws, Confirmar is
    // never reached.
    transaccion.confirmar();
    movimientos.Confirmar();
    return codigo;
}

} // namespace vorn
