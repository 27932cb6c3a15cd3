// The exchange archive's reader: every entry and record checked, then one all-or-nothing step.
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/ArchivoExportacionFormato.h"
#include "vorn/modelo/DibujosEsquema.h"
#include "vorn/modelo/Operacion.h"

#include "compartido/Numeros.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>

namespace vorn {

namespace fs = std::filesystem;
using namespace info;
using plataforma::PrimerControl;
using plataforma::Recortar;
using plataforma::datos::citar;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Every table holding rows of a schematic, with its code column: what a restore replaces.
const std::vector<std::pair<const char*, const char*>> kTablasEsquema = {
    {"Elementos", "Esquema"}, {"Conexiones", "Esquema"}, {"Resultado", "Esquema"},
    {"Cable", "Esquema"},     {"Paginas", "Esquema"},    {"CabElems", "Esquema"},
    {"Esquemas", "Cod"}};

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
    const std::chrono::year_month_day fecha{std::chrono::year{partes[2]},
                                            std::chrono::month{static_cast<unsigned>(partes[1])},
                                            std::chrono::day{static_cast<unsigned>(partes[0])}};
    if (p != texto.size() || partes[1] < 1 || partes[0] < 1 || !fecha.ok())
        throw plataforma::ErrorConversion("'" + std::string(texto) + "' no es una fecha válida",
                                          std::string(texto));
    return Valor::fecha(fecha);
}

// The text of a Boolean column assigned as text: True/False (either case) or empty for none.
Valor LeerOrientacion(std::string texto) {
    std::string t(Recortar(texto));
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
    if (t.empty()) return {};
    if (t == "TRUE" || t == "T") return Valor(true);
    if (t == "FALSE" || t == "F") return Valor(false);
    throw plataforma::ErrorConversion("'" + texto + "' no es un valor lógico válido", texto);
}

ErrorImportacion FormatoIncorrecto(const std::string& detalle, const fs::path& archivo) {
    return ErrorImportacion(MotivoImportacion::FormatoIncorrecto,
                            std::string(kFormatoIncorrecto) +
                                (detalle.empty() ? "" : ": " + detalle),
                            {}, archivo.string());
}

// A field or record refused while reading a line; the reader adds the line number.
struct Rechazo {
    std::string texto;
};

// How one column of a record is read: its archive encoding and, from the table as the
// database declares it, its type and width.
struct Regla {
    const char* nombre;
    Clase clase;
    plataforma::datos::TipoCampo tipo;
    int ancho; // characters, for texts; 0 for no limit
};

std::vector<Regla> Reglas(Conexion& bd, const char* tabla, const std::vector<Columna>& columnas) {
    const auto& info = bd.tabla(tabla);
    std::vector<Regla> reglas;
    for (const Columna& c : columnas) {
        const int i = info.indiceCampo(c.nombre);
        if (i < 0)
            throw plataforma::ErrorDatos(
                std::string("Falta la columna ") + c.nombre + " en la tabla " + tabla + ".", tabla);
        const auto& campo = info.campos[static_cast<std::size_t>(i)];
        reglas.push_back({c.nombre, c.clase, campo.tipo, campo.tamano});
    }
    return reglas;
}

// Characters of a UTF-8 text; -1 when the bytes are not valid UTF-8.
long CaracteresUtf8(std::string_view t) noexcept {
    long caracteres = 0;
    for (std::size_t i = 0; i < t.size(); ++caracteres) {
        const auto c = static_cast<unsigned char>(t[i]);
        std::size_t largo = 0;
        char32_t punto = 0;
        if (c < 0x80) {
            largo = 1;
            punto = c;
        } else if ((c & 0xE0) == 0xC0) {
            largo = 2;
            punto = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            largo = 3;
            punto = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            largo = 4;
            punto = c & 0x07;
        } else {
            return -1;
        }
        if (i + largo > t.size()) return -1;
        for (std::size_t k = 1; k < largo; ++k) {
            const auto s = static_cast<unsigned char>(t[i + k]);
            if ((s & 0xC0) != 0x80) return -1;
            punto = (punto << 6) | (s & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8 either.
        static constexpr char32_t kMinimo[] = {0, 0, 0x80, 0x800, 0x10000};
        if (punto < kMinimo[largo] || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF))
            return -1;
        i += largo;
    }
    return caracteres;
}

// The value of one field (its text already cut out and, for quoted kinds, unquoted).
Valor ConvertirCampo(const Regla& r, std::string_view texto) {
    using plataforma::datos::TipoCampo;
    const std::string mostrado(texto.substr(0, std::min<std::size_t>(texto.size(), 40)));
    switch (r.clase) {
    case Clase::Texto: {
        const long caracteres = CaracteresUtf8(texto);
        if (caracteres < 0)
            throw Rechazo{std::string("el texto de ") + r.nombre +
                          " no está escrito en UTF-8 (¿otra codificación?)"};
        // A NUL or any other control character is no text a user typed: the rows stay clean.
        if (const int control = PrimerControl(texto); control >= 0)
            throw Rechazo{std::string("el texto de ") + r.nombre +
                          " lleva un carácter de control (código " + std::to_string(control) + ")"};
        if (r.tipo == TipoCampo::Texto && r.ancho > 0 && caracteres > r.ancho)
            throw Rechazo{std::string("el texto de ") + r.nombre + " tiene " +
                          std::to_string(caracteres) + " caracteres y admite " +
                          std::to_string(r.ancho)};
        return Valor(std::string(texto));
    }
    case Clase::Entero:
    case Clase::Pagina: {
        long long minimo = std::numeric_limits<std::int32_t>::min();
        long long maximo = std::numeric_limits<std::int32_t>::max();
        if (r.clase == Clase::Pagina) {
            minimo = compartido::PaginaMinima;
            maximo = compartido::PaginaMaxima;
        } else if (r.tipo == TipoCampo::Entero16) {
            minimo = std::numeric_limits<std::int16_t>::min();
            maximo = std::numeric_limits<std::int16_t>::max();
        }
        long long valor = 0;
        const auto [resto, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
        if (texto.empty() || resto != texto.data() + texto.size() ||
            (ec != std::errc() && ec != std::errc::result_out_of_range))
            throw Rechazo{std::string("el valor '") + mostrado + "' de " + r.nombre +
                          " no es un número entero"};
        if (ec == std::errc::result_out_of_range || valor < minimo || valor > maximo)
            throw Rechazo{std::string("el valor ") + mostrado + " de " + r.nombre +
                          " está fuera de su rango (" + std::to_string(minimo) + " a " +
                          std::to_string(maximo) + ")"};
        return Valor(valor);
    }
    case Clase::Real: {
        double valor = 0;
        if (!RealDeTexto(texto, valor))
            throw Rechazo{std::string("el valor '") + mostrado + "' de " + r.nombre +
                          " no es un número real"};
        return Valor(valor);
    }
    case Clase::Logico:
    case Clase::Falso: {
        std::string t(texto);
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // An empty field is how an empty Boolean column is written; it reads as false.
        if (!t.empty() && t != "TRUE" && t != "FALSE")
            throw Rechazo{std::string("el valor '") + mostrado + "' de " + r.nombre +
                          " no es True ni False"};
        // The connection flags are never carried: a schematic comes in unconnected.
        return Valor(r.clase == Clase::Logico && t == "TRUE");
    }
    case Clase::Fecha:
    case Clase::Orientacion:
        try {
            return r.clase == Clase::Fecha ? LeerFecha(texto) : LeerOrientacion(std::string(texto));
        } catch (const plataforma::ErrorConversion&) {
            throw Rechazo{std::string("el valor '") + mostrado + "' de " + r.nombre +
                          (r.clase == Clase::Fecha ? " no es una fecha (día/mes/año)"
                                                   : " no es True ni False")};
        }
    }
    return {};
}

bool Entrecomillado(Clase clase) noexcept {
    return clase == Clase::Texto || clase == Clase::Fecha || clase == Clase::Orientacion;
}

// Reads the fields of a record (the line's text after the tag's comma) strictly: every column
// present and of its kind, separated by commas, and nothing after the last one.
void LeerFila(std::string_view linea, const std::vector<Regla>& reglas, std::vector<Valor>& fila) {
    fila.clear();
    std::size_t p = 0;
    auto blancos = [&] {
        while (p < linea.size() && linea[p] == ' ') ++p;
    };
    std::string texto;
    for (std::size_t k = 0; k < reglas.size(); ++k) {
        const Regla& r = reglas[k];
        if (k > 0) {
            if (p >= linea.size())
                throw Rechazo{"faltan campos: hay " + std::to_string(k) + " y se esperaban " +
                              std::to_string(reglas.size())};
            if (linea[p] != ',')
                throw Rechazo{std::string("sobra texto después del campo ") + reglas[k - 1].nombre};
            ++p;
        }
        blancos();
        if (Entrecomillado(r.clase)) {
            if (p >= linea.size() || linea[p] != '"')
                throw Rechazo{std::string("el campo ") + r.nombre + " no va entre comillas"};
            texto.clear();
            for (++p;; ++p) {
                if (p >= linea.size())
                    throw Rechazo{std::string("falta la comilla final del campo ") + r.nombre};
                if (linea[p] == '"') {
                    if (p + 1 < linea.size() && linea[p + 1] == '"') {
                        texto += '"';
                        ++p;
                        continue;
                    }
                    ++p;
                    break;
                }
                texto += linea[p];
            }
            fila.push_back(ConvertirCampo(r, texto));
        } else {
            std::size_t fin = linea.find(',', p);
            if (fin == std::string_view::npos) fin = linea.size();
            fila.push_back(ConvertirCampo(r, Recortar(linea.substr(p, fin - p))));
            p = fin;
        }
    }
    blancos();
    if (p < linea.size())
        throw Rechazo{"sobran campos: se esperaban " + std::to_string(reglas.size())};
}

// An INFO.DAT read one line at a time, every record checked as it comes.
class LectorInfo {
public:
    LectorInfo(std::string_view texto, Conexion& bd, const fs::path& archivo)
        : mResto(texto), mArchivo(archivo) {
        const std::size_t fin = mResto.find('\x1a');
        if (fin != std::string_view::npos) mResto = mResto.substr(0, fin);
        std::vector<Columna> cabecera{{kCabecera.campoCodigo, Clase::Texto}};
        cabecera.insert(cabecera.end(), kCabecera.columnas.begin(), kCabecera.columnas.end());
        mReglasCabecera = Reglas(bd, kCabecera.tabla, cabecera);
        for (const TipoRegistro& t : kSecciones) mReglas.push_back(Reglas(bd, t.tabla, t.columnas));
    }

    // The header: its code, and in fila the columns after it. A first line that is not a
    // header gives the program's own "El formato del archivo es incorrecto".
    CodigoEsquema Cabecera(std::vector<Valor>& fila) {
        if (!Linea() || Etiqueta() != '*' || !Recortar(Campos()).starts_with('"'))
            throw FormatoIncorrecto({}, mArchivo);
        Fila(mReglasCabecera, fila);
        const std::string codigo = fila.front().comoTexto();
        const auto valido = CodigoEsquema::Validar(codigo);
        if (!valido)
            throw FormatoIncorrecto("el código de esquema \"" + codigo + "\" no es válido",
                                    mArchivo);
        fila.erase(fila.begin());
        return *valido;
    }

    // The next record: the index of its section in kSecciones with its columns in fila, or
    // nothing at the end line. Sections come in their order; the end line must close the file.
    std::optional<std::size_t> Siguiente(std::vector<Valor>& fila) {
        if (!Linea()) throw FormatoIncorrecto("falta la línea final \"*, FIN\"", mArchivo);
        while (mSeccion < kSecciones.size() && Etiqueta() != kSecciones[mSeccion].etiqueta)
            ++mSeccion;
        if (mSeccion == kSecciones.size()) {
            if (mLinea.size() < 2 || mLinea[0] != '*' || Recortar(mLinea.substr(1)) != ", FIN")
                throw Error(mLinea.empty() ? "la línea está vacía"
                                           : "se esperaba un registro o la línea final \"*, FIN\"");
            // Only blank lines may follow the end line.
            while (Linea())
                if (!Recortar(mLinea).empty()) throw Error("hay texto después de la línea final");
            return std::nullopt;
        }
        Fila(mReglas[mSeccion], fila);
        Repetido(fila);
        return mSeccion;
    }

    std::size_t NumeroLinea() const noexcept { return mNumero; }

    [[nodiscard]] ErrorImportacion Error(const std::string& texto) const {
        return FormatoIncorrecto("en la línea " + std::to_string(mNumero) + ", " + texto, mArchivo);
    }

private:
    bool Linea() {
        if (mResto.empty()) return false;
        std::size_t salto = mResto.find_first_of("\r\n");
        if (salto == std::string_view::npos) salto = mResto.size();
        mLinea = mResto.substr(0, salto);
        mResto.remove_prefix(salto);
        if (!mResto.empty() && mResto.front() == '\r') mResto.remove_prefix(1);
        if (!mResto.empty() && mResto.front() == '\n') mResto.remove_prefix(1);
        ++mNumero;
        return true;
    }
    char Etiqueta() const noexcept { return mLinea.empty() ? '\0' : mLinea[0]; }
    std::string_view Campos() const noexcept {
        return mLinea.size() > 2 ? mLinea.substr(2) : std::string_view{};
    }

    void Fila(const std::vector<Regla>& reglas, std::vector<Valor>& fila) {
        if (mLinea.size() < 2 || mLinea[1] != ',')
            throw Error("falta la coma después de la etiqueta");
        try {
            LeerFila(mLinea.substr(2), reglas, fila);
        } catch (const Rechazo& r) {
            throw Error(r.texto);
        }
    }

    // One row per page and one per element: a second one names the line of the first.
    void Repetido(const std::vector<Valor>& fila) {
        const char etiqueta = kSecciones[mSeccion].etiqueta;
        if (etiqueta != 'P' && etiqueta != 'E') return;
        auto& vistos = etiqueta == 'P' ? mPaginas : mElementos;
        const std::int64_t clave = fila.front().comoEntero();
        const auto [donde, nuevo] = vistos.emplace(clave, mNumero);
        if (!nuevo)
            throw Error((etiqueta == 'P' ? "la página " : "el elemento de ID ") +
                        std::to_string(clave) + " ya está en la línea " +
                        std::to_string(donde->second));
    }

    std::string_view mResto;
    std::string_view mLinea;
    std::size_t mNumero = 0;
    std::size_t mSeccion = 0;
    const fs::path& mArchivo;
    std::vector<Regla> mReglasCabecera;
    std::vector<std::vector<Regla>> mReglas;
    std::unordered_map<std::int64_t, std::size_t> mPaginas;
    std::unordered_map<std::int64_t, std::size_t> mElementos;
};

// An archive opened and its INFO.DAT read (bounded), the names of its drawings checked.
struct ArchivoAbierto {
    plataforma::archivo::ArchivoZip zip;
    std::string info;
    std::vector<std::string> dibujos;
};

// Runs f, turning the zip layer's errors into the import's "unreadable archive" and any
// standard exception into a Spanish one: nothing in English reaches the user.
template <class F>
auto ComoImportacion(const fs::path& archivo, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const ErrorImportacion&) {
        throw;
    } catch (const plataforma::ErrorFichero& e) {
        throw ErrorImportacion(MotivoImportacion::ArchivoIlegible, e.mensaje(), {}, e.contexto());
    } catch (const plataforma::Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw ErrorImportacion(MotivoImportacion::ArchivoIlegible,
                               "No hay memoria suficiente para leer el archivo " +
                                   archivo.string() + ".",
                               {}, archivo.string());
    } catch (const std::exception&) {
        throw ErrorImportacion(MotivoImportacion::ArchivoIlegible,
                               "No se ha podido leer el archivo " + archivo.string() + ".", {},
                               archivo.string());
    }
}

ArchivoAbierto AbrirArchivo(const fs::path& archivo, const std::string& contrasena) {
    ArchivoAbierto a{plataforma::archivo::ArchivoZip::abrir(archivo, contrasena), {}, {}};
    const std::string nombreInfo(kFicheroInfo);
    if (!a.zip.contiene(nombreInfo))
        throw ErrorImportacion(MotivoImportacion::ArchivoIlegible,
                               "El archivo " + archivo.string() +
                                   " no es un archivo de exportación: no contiene " + nombreInfo +
                                   ".",
                               {}, archivo.string());
    try {
        a.info = a.zip.leer(nombreInfo, kMaximoInfo);
    } catch (const plataforma::archivo::ErrorEntradaExcesiva&) {
        // Too large for an INFO.DAT of ours is a format error, not a damaged archive.
        throw FormatoIncorrecto(
            "INFO.DAT ocupa más de " + std::to_string(kMaximoInfo >> 20) + " MB", archivo);
    }
    return a;
}

// Checks the entry names against the schematic's code: only its page drawings, each once.
void ComprobarEntradas(ArchivoAbierto& a, const std::string& codigo, const fs::path& archivo) {
    std::set<std::string> vistos;
    if (a.zip.listar().size() > 2 * static_cast<std::size_t>(compartido::PaginaMaxima) + 1)
        throw ErrorImportacion(MotivoImportacion::EntradaAjena,
                               "El archivo " + archivo.string() +
                                   " contiene más entradas de las que puede tener un esquema. "
                                   "Proceso anulado.",
                               std::string(kTituloErrorImportacion), archivo.string());
    for (const auto& e : a.zip.listar()) {
        if (e.nombre == kFicheroInfo) continue;
        if (!EsDibujoDe(e.nombre, codigo) || !vistos.insert(e.nombre).second)
            throw ErrorImportacion(MotivoImportacion::EntradaAjena,
                                   "El archivo " + archivo.string() + " contiene \"" + e.nombre +
                                       "\", que no es una página del esquema " + codigo +
                                       ". Proceso anulado.",
                                   std::string(kTituloErrorImportacion), archivo.string());
        a.dibujos.push_back(e.nombre);
    }
}

// Reads every page drawing once, into carpeta or (without one) only to check it, within the
// bounds on each drawing and on all of them together.
void LeerDibujos(const ArchivoAbierto& a, const fs::path* carpeta) {
    std::uint64_t total = 0;
    for (const std::string& nombre : a.dibujos) {
        const std::uint64_t limite = std::min(kMaximoDibujo, kMaximoDibujos - total);
        total += carpeta ? a.zip.extraer(nombre, *carpeta / nombre, false, limite)
                         : a.zip.leer(nombre, limite).size();
    }
}

} // namespace

CodigoEsquema ArchivoExportacion::Comprobar(const fs::path& archivo,
                                            const std::string& contrasena) {
    return ComoImportacion(archivo, [&] {
        ArchivoAbierto a = AbrirArchivo(archivo, contrasena);
        LectorInfo lector(a.info, mBd, archivo);
        std::vector<Valor> fila;
        const CodigoEsquema codigo = lector.Cabecera(fila);
        while (lector.Siguiente(fila)) {}
        ComprobarEntradas(a, codigo.Texto(), archivo);
        LeerDibujos(a, nullptr);
        return codigo;
    });
}

CodigoEsquema ArchivoExportacion::Importar(const fs::path& archivo, const std::string& contrasena,
                                           ModoImportacion modo) {
    return Leer(archivo, contrasena, modo, nullptr);
}

void ArchivoExportacion::Restaurar(const fs::path& archivo, const CodigoEsquema& codigo) {
    Leer(archivo, {}, ModoImportacion::Restaurar, &codigo);
}

CodigoEsquema ArchivoExportacion::Leer(const fs::path& archivo, const std::string& contrasena,
                                       ModoImportacion modo, const CodigoEsquema* esperado) {
    return ComoImportacion(archivo, [&] {
        const fs::path carpeta = mBd.carpeta();
        ArchivoAbierto a = AbrirArchivo(archivo, contrasena);
        LectorInfo lector(a.info, mBd, archivo);
        std::vector<Valor> fila;
        const CodigoEsquema codigo = lector.Cabecera(fila);
        if (esperado && !(codigo == *esperado))
            throw ErrorImportacion(MotivoImportacion::FormatoIncorrecto,
                                   "La copia de seguridad " + archivo.string() +
                                       " es del esquema " + codigo.Texto() + ", no del esquema " +
                                       esperado->Texto() + ". No se ha cambiado nada.",
                                   {}, archivo.string());
        ComprobarEntradas(a, codigo.Texto(), archivo);

        // The drawings are staged in a private folder of the data folder, so they move in by
        // rename; each entry of the archive is read once.
        plataforma::archivo::CarpetaTemporal preparados(carpeta, ".importar");
        LeerDibujos(a, &preparados.ruta());
        // Killed after the drawings move in and before the rows commit, the next start-up
        // removes those whose schematic has no row.
        const NotaDibujosNuevos nota(carpeta, a.dibujos);

        Operacion operacion(mBd);
        if (modo == ModoImportacion::Nuevo) {
            Consulta existe(mBd, "SELECT 1 FROM " + citar(kCabecera.tabla) + " WHERE trim(" +
                                     citar(kCabecera.campoCodigo) + ") = ? LIMIT 1");
            existe.param(1, Valor(codigo.Texto()));
            if (existe.siguiente())
                throw ErrorImportacion(MotivoImportacion::EsquemaExiste,
                                       "El esquema " + codigo.Texto() +
                                           " ya existe.\nProceso anulado.",
                                       std::string(kTituloErrorImportacion), archivo.string());
        } else {
            for (const auto& [tabla, campo] : kTablasEsquema) {
                if (!mBd.existeTabla(tabla)) continue;
                Consulta borrar(mBd, "DELETE FROM " + citar(tabla) + " WHERE trim(" + citar(campo) +
                                         ") = ?");
                borrar.param(1, Valor(codigo.Texto()));
                borrar.ejecutar();
            }
        }

        // The rows go in as they are read; a refused line rolls back those before it.
        auto alta = [&](const TipoRegistro& tipo) {
            std::string marcas = "?";
            for (std::size_t c = 0; c < tipo.columnas.size(); ++c) marcas += ", ?";
            return std::make_unique<Consulta>(
                mBd, "INSERT INTO " + citar(tipo.tabla) + " (" + citar(tipo.campoCodigo) + ", " +
                         ListaColumnas(tipo.columnas) + ") VALUES (" + marcas + ")");
        };
        auto insertar = [&](Consulta& q, const std::vector<Valor>& valores) {
            q.reiniciar();
            q.param(1, Valor(codigo.Texto()));
            for (std::size_t c = 0; c < valores.size(); ++c)
                q.param(static_cast<int>(c) + 2, valores[c]);
            q.ejecutar();
        };
        insertar(*alta(kCabecera), fila);
        std::vector<std::unique_ptr<Consulta>> altas;
        for (const TipoRegistro& tipo : kSecciones) altas.push_back(alta(tipo));
        while (const auto seccion = lector.Siguiente(fila)) {
            try {
                insertar(*altas[*seccion], fila);
            } catch (const plataforma::ErrorDatos& e) {
                // A refusal of the tables themselves stays one, naming the record's line.
                throw plataforma::ErrorDatos(e.mensaje() + " (línea " +
                                                 std::to_string(lector.NumeroLinea()) +
                                                 " de INFO.DAT)",
                                             e.contexto());
            }
        }
        altas.clear();

        // Every row is in: put the drawings in place. Drawings of the code already in the data
        // folder (a restored schematic's, or orphans) are set aside and dropped once committed.
        for (const fs::path& viejo : DibujosDe(carpeta, codigo.Texto())) operacion.Apartar(viejo);
        for (const std::string& nombre : a.dibujos)
            operacion.Mover(preparados.ruta() / nombre, carpeta / nombre);
        operacion.Confirmar();
        return codigo;
    });
}

} // namespace vorn
