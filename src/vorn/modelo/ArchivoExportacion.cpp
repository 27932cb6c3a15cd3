// The exchange archive: record layout, field readers and writers, messages and the password.
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/ArchivoExportacionFormato.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace vorn {

namespace fs = std::filesystem;
using plataforma::LargoControl;
using plataforma::Recortar;
using plataforma::datos::citar;
using plataforma::datos::Conexion;

namespace info {

namespace {

// The eight band values B0 to B7. They are added after the other columns of the header and the
// page records.
const std::vector<Columna> kBandas = {{"B0", Clase::Real}, {"B1", Clase::Real}, {"B2", Clase::Real},
                                      {"B3", Clase::Real}, {"B4", Clase::Real}, {"B5", Clase::Real},
                                      {"B6", Clase::Real}, {"B7", Clase::Real}};

// Takes the list by value and returns it with the bands appended, so each record type builds its
// full column list in one expression.
std::vector<Columna> ConBandas(std::vector<Columna> c) {
    c.insert(c.end(), kBandas.begin(), kBandas.end());
    return c;
}

// The header's columns after Cod, which the line carries first.
} // namespace

// The header record: tag '*', table Esquemas, key column Cod, then the columns in line order. The
// Conectado column is of kind Falso, which matches the export writing connection flags as False.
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

// The records after the header, in the order P, E, C, A. Each one names Esquema as its key column,
// which the line does not carry; only the header holds the code.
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

// A real written with "." (blanks already removed). The largest double is written rounded to
// 15 digits, just above it (1.79769313486232E+0308): such a text reads as the largest double, so
// every finite value comes back.
bool RealDeTexto(std::string_view texto, double& valor) {
    // from_chars always reads "." as the decimal point, whatever the C locale.
    const auto [resto, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    // The whole text must be consumed, so text like "1.5x" or an empty field is refused.
    if (texto.empty() || resto != texto.data() + texto.size()) return false;
    // On overflow from_chars leaves valor unset. The text is read again as long double, and only
    // values between the largest double and the largest written text are accepted. For example,
    // 1.79769313486232E+0308 becomes ±max, while 1E+0400, or an underflow such as 1E-0400, is
    // refused.
    if (ec == std::errc::result_out_of_range) {
        const long double largo = std::strtold(std::string(texto).c_str(), nullptr);
        constexpr long double kMaximoEscrito = 1.79769313486232e308L;
        if (std::fabs(largo) < std::numeric_limits<double>::max() ||
            std::fabs(largo) > kMaximoEscrito)
            return false;
        valor = std::copysign(std::numeric_limits<double>::max(), static_cast<double>(largo));
        return true;
    }
    // from_chars also accepts "inf" and "nan", so the finiteness check is what turns them away.
    return ec == std::errc() && std::isfinite(valor);
}

// Joins the column names, each passed through citar, with ", " between them. For example, Descr
// and FI give citar("Descr") + ", " + citar("FI").
std::string ListaColumnas(const std::vector<Columna>& columnas) {
    std::string lista;
    for (std::size_t i = 0; i < columnas.size(); ++i)
        lista += (i ? ", " : "") + citar(columnas[i].nombre);
    return lista;
}

} // namespace info

using namespace info;

namespace {

// 1-based position helpers over a line.
char CaracterEn(std::string_view linea, int posicion) noexcept {
    // Positions outside 1 to the line's size read as '\0', which the readers' loops use as the end
    // of the line.
    return posicion >= 1 && static_cast<std::size_t>(posicion) <= linea.size()
               ? linea[static_cast<std::size_t>(posicion - 1)]
               : '\0';
}

void SaltarBlancos(std::string_view linea, int& posicion) noexcept {
    while (CaracterEn(linea, posicion) == ' ') ++posicion;
}

// The characters from the position up to the next comma or the line's end; the position then
// stands after the comma.
std::string_view HastaComa(std::string_view linea, int& posicion) noexcept {
    // A position below 1 counts as 1. For example, in "12, 3" from position 1 the result is "12"
    // and the position becomes 4, on the blank that the next reader skips.
    const std::size_t inicio = static_cast<std::size_t>(std::max(posicion, 1) - 1);
    if (inicio >= linea.size()) {
        // Past the end, the position is parked just after the line, so every later field reads as
        // empty.
        posicion = static_cast<int>(linea.size()) + 1;
        return {};
    }
    std::size_t fin = linea.find(',', inicio);
    if (fin == std::string_view::npos) fin = linea.size();
    posicion = static_cast<int>(fin) + 2;
    return linea.substr(inicio, fin - inicio);
}

} // namespace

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

// Only an ErrorImportacion has a motive. Any other error is shown as its own message with the
// error icon.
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
    // Reached only for a motive value outside the listed cases, which is shown like an ordinary
    // error.
    return AvisoArchivo{fallo.mensaje(), {}, true};
}

std::string ContrasenaExportacion(const ContextoConfiguracion& ctx) {
    plataforma::registro::Registro registro(plataforma::registro::Raiz::Usuarios,
                                            ctx.FicheroRegistro);
    std::string clave;
    if (registro.abrirClave(compartido::claves::Principal, false))
        clave = registro.leerTexto(kValorClaveExportacion);
    // A missing key and an empty value both leave clave empty and raise the same error.
    if (clave.empty())
        throw plataforma::ErrorRegistro(
            "Falta el valor \"" + std::string(kValorClaveExportacion) +
                "\" en el registro: no se pueden cifrar ni leer los archivos de exportación.",
            compartido::claves::Principal);
    return clave;
}

std::string LeerCampoTexto(std::string_view linea, int& posicion) {
    SaltarBlancos(linea, posicion);
    std::string texto;
    // A field not opening with a quote returns "" and leaves the position on that character, so
    // the caller sees no advance.
    if (CaracterEn(linea, posicion) != '"') return texto;
    ++posicion;
    // A quote with no closing partner reads to the line's end. For example, "a""b", from position
    // 1 gives a"b and stops on the comma, which is then stepped over.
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
    // Only a comma right after the closing quote is stepped over; a blank before the comma is left
    // for the next reader to skip.
    if (CaracterEn(linea, posicion) == ',') ++posicion;
    return texto;
}

std::int32_t LeerCampoEntero(std::string_view linea, int& posicion) {
    SaltarBlancos(linea, posicion);
    const std::string_view texto = Recortar(HastaComa(linea, posicion));
    const auto valor = plataforma::LeerEntero(texto);
    // LeerEntero's result is checked against the 32-bit range, so a field such as 2147483648 is
    // refused instead of wrapping around.
    if (!valor || *valor < INT32_MIN || *valor > INT32_MAX)
        throw plataforma::ErrorConversion(
            "'" + std::string(texto) + "' no es un valor entero válido", std::string(texto));
    return static_cast<std::int32_t>(*valor);
}

double LeerCampoReal(std::string_view linea, int& posicion) {
    SaltarBlancos(linea, posicion);
    const std::string_view texto = Recortar(HastaComa(linea, posicion));
    double valor = 0;
    if (!RealDeTexto(texto, valor))
        throw plataforma::ErrorConversion("'" + std::string(texto) + "' no es un valor real válido",
                                          std::string(texto));
    return valor;
}

bool LeerCampoLogico(std::string_view linea, int& posicion) {
    // Recortar already trims the blanks, so no skip is needed. An empty field, "False" or any
    // other word reads as false.
    std::string texto(Recortar(HastaComa(linea, posicion)));
    std::transform(texto.begin(), texto.end(), texto.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return texto == "TRUE";
}

std::string EscribirCampoTexto(std::string_view texto) {
    // Trimming happens before quoting, so leading or trailing blanks never reach the archive.
    texto = Recortar(texto);
    std::string campo = "\"";
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '"') {
            campo += "\"\"";
        } else if (const std::size_t largo = LargoControl(texto, i)) {
            // No reader takes a control character: a line break would split the record, and
            // any other one is refused. It goes as a blank.
            campo += ' ';
            // LargoControl gives the length of the control sequence at i. The index skips all of
            // it, so a sequence of several bytes becomes a single blank.
            i += largo - 1;
        } else {
            campo += c;
        }
    }
    campo += '"';
    return campo;
}

std::string EscribirCampoReal(double valor) {
    if (!std::isfinite(valor))
        throw plataforma::ErrorConversion("El valor real no es un número finito", {});
    char texto[40];
    // The magnitude is formatted without its sign; the sign goes in the first character instead,
    // so every value has the same width.
    std::snprintf(texto, sizeof texto, "%.14E", std::fabs(valor));
    std::string_view t(texto);
    const std::size_t e = t.find('E');
    const char signoExponente = t[e + 1];
    std::string_view cifras = t.substr(e + 2);
    // Zero, including negative zero, is written with a blank, so -0.0 reads back as +0.
    std::string campo(1, std::signbit(valor) && valor != 0 ? '-' : ' ');
    campo.append(t.substr(0, e + 1));
    campo += signoExponente;
    // The exponent's digits are left-padded to four. For example, 75 formats as
    // "7.50000000000000E+01" and is written as " 7.50000000000000E+0001", 23 characters; 1E300
    // gives "+0300".
    campo.append(cifras.size() < 4 ? 4 - cifras.size() : 0, '0');
    campo.append(cifras);
    return campo;
}

// Only a reference is kept, so the connection must outlive this object.
ArchivoExportacion::ArchivoExportacion(Conexion& bd) : mBd(bd) {}

} // namespace vorn
