/*
 * Keeps the catalogue of schematics: creating, editing, stamping and deleting a header row in
 * Esquemas, checking a page background image, and copying a whole schematic under a new code. Each
 * database change runs inside an Operacion that is confirmed only as its last step, so an
 * exception before Confirmar leaves it unconfirmed. Deletion and copy walk fixed lists of tables
 * by their code column and skip tables the database lacks. They hand drawing files to the
 * operation (Apartar, Mover) rather than moving or removing them directly. Most lookups match the
 * trimmed stored code.
 */
#include "vorn/modelo/CatalogoEsquemas.h"

#include "vorn/modelo/DibujosEsquema.h"
#include "vorn/modelo/Operacion.h"

#include "compartido/Numeros.h"
#include "plataforma/archivo/Ficheros.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <QImageReader>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace vorn {

namespace fs = std::filesystem;
using plataforma::datos::citar;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Schematic tables with their code column, in the order rows are deleted.
const std::pair<const char*, const char*> kTablasBorrado[] = {
    {"Elementos", "Esquema"}, {"Conexiones", "Esquema"}, {"Resultado", "Esquema"},
    {"Cable", "Esquema"},     {"Paginas", "Esquema"},    {"CabElems", "Esquema"}};

// And in the order rows are copied.
const std::pair<const char*, const char*> kTablasCopia[] = {
    {"Esquemas", "Cod"},     {"Paginas", "Esquema"},  {"Elementos", "Esquema"},
    {"Cable", "Esquema"},    {"CabElems", "Esquema"}, {"Conexiones", "Esquema"},
    {"Resultado", "Esquema"}};

// Whether a header row exists for the code, matched on the trimmed stored Cod.
bool ExisteFila(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    Consulta q(bd, "SELECT 1 FROM \"Esquemas\" WHERE trim(\"Cod\") = ? LIMIT 1");
    q.param(1, Valor(codigo.Texto()));
    return q.siguiente();
}

// "ORDER BY" of a table's own order: its primary key, else insertion order.
std::string Orden(plataforma::datos::Conexion& bd, const char* tabla) {
    const auto& clave = bd.tabla(tabla).clavePrimaria;
    // Copying in this order keeps the new rows in the same relative order as the source rows; a
    // key of Esquema and Pagina gives an ORDER BY of those two quoted names, in that order.
    if (clave.empty()) return " ORDER BY rowid";
    std::string orden = " ORDER BY ";
    for (std::size_t i = 0; i < clave.size(); ++i) orden += (i ? ", " : "") + citar(clave[i]);
    return orden;
}

// Column names compare without regard to case.
bool MismoNombre(std::string_view a, std::string_view b) noexcept {
    // Folding is done byte by byte through std::tolower, so it covers single-byte letters only.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

ErrorCopia::ErrorCopia(MotivoCopia motivo, std::string mensaje, std::string titulo,
                       std::string contexto)
    : plataforma::ErrorFichero(std::move(mensaje), std::move(contexto)), mMotivo(motivo),
      mTitulo(std::move(titulo)) {}

void CrearDefinicionEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                            const DefinicionEsquema& definicion,
                            std::chrono::year_month_day fecha) {
    Operacion operacion(bd);
    // A new schematic starts with one page and is not marked as linked (Conectado 0); the creation
    // date is the one passed in.
    Consulta q(bd, "INSERT INTO \"Esquemas\" (\"Cod\", \"Descr\", \"Autor\", \"Revisor\", "
                   "\"Folio\", \"Folio1\", \"Apaisado\", \"FechaCreacion\", \"Paginas\", "
                   "\"Conectado\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0)");
    q.param(1, Valor(codigo.Texto()))
        .param(2, Valor(definicion.Descr))
        .param(3, Valor(definicion.Autor))
        .param(4, Valor(definicion.Revisor))
        .param(5, Valor(definicion.Folio))
        .param(6, Valor(definicion.Folio1))
        .param(7, Valor(definicion.Apaisado))
        .param(8, Valor::fecha(fecha))
        .ejecutar();
    operacion.Confirmar();
}

bool GuardarDefinicionEsquema(plataforma::datos::Conexion& bd, const std::string& cod,
                              const DefinicionEsquema& definicion) {
    Operacion operacion(bd);
    // Cod is compared exactly as given here, without the trim the other lookups apply.
    Consulta q(bd, "UPDATE \"Esquemas\" SET \"Descr\" = ?, \"Autor\" = ?, \"Revisor\" = ?, "
                   "\"Folio\" = ?, \"Folio1\" = ?, \"Apaisado\" = ? WHERE \"Cod\" = ?");
    const int filas = q.param(1, Valor(definicion.Descr))
                          .param(2, Valor(definicion.Autor))
                          .param(3, Valor(definicion.Revisor))
                          .param(4, Valor(definicion.Folio))
                          .param(5, Valor(definicion.Folio1))
                          .param(6, Valor(definicion.Apaisado))
                          .param(7, Valor(cod))
                          .ejecutar();
    // When no row matched, the function returns before Confirmar, so the operation is left
    // unconfirmed.
    if (filas == 0) return false;
    operacion.Confirmar();
    return true;
}

void MarcarAbierto(plataforma::datos::Conexion& bd, const std::string& cod,
                   std::chrono::year_month_day fecha) {
    Operacion operacion(bd);
    Consulta q(bd, "UPDATE \"Esquemas\" SET \"FechaModificacion\" = ? WHERE \"Cod\" = ?");
    q.param(1, Valor::fecha(fecha)).param(2, Valor(cod)).ejecutar();
    operacion.Confirmar();
}

bool BorrarEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    Operacion operacion(bd);
    // Existence is read before the header is deleted. It decides both the result and whether
    // drawings are set aside, while the rows of the other tables are deleted either way.
    const bool encontrado = ExisteFila(bd, codigo);
    Consulta cabecera(bd, "DELETE FROM \"Esquemas\" WHERE trim(\"Cod\") = ?");
    cabecera.param(1, Valor(codigo.Texto())).ejecutar();
    for (const auto& [tabla, campo] : kTablasBorrado) {
        // A table absent from this database is skipped rather than failing the delete.
        if (!bd.existeTabla(tabla)) continue;
        Consulta borrar(bd,
                        "DELETE FROM " + citar(tabla) + " WHERE trim(" + citar(campo) + ") = ?");
        borrar.param(1, Valor(codigo.Texto())).ejecutar();
    }
    // The drawings leave once the rows are gone for good: set aside first, dropped at the end.
    if (encontrado)
        for (const fs::path& dibujo : DibujosDe(bd.carpeta(), codigo.Texto()))
            operacion.Apartar(dibujo);
    operacion.Confirmar();
    return encontrado;
}

bool ComprobarFondo(const std::string& fichero, bool apaisado) {
    std::error_code ec;
    if (!fs::is_regular_file(fichero, ec))
        throw plataforma::ErrorFichero("No se encuentra el archivo " + fichero + ".", fichero);
    QImageReader lector(QString::fromStdString(fichero));
    const QSize tamano = lector.size();
    if (!tamano.isValid() || !lector.canRead())
        throw plataforma::ErrorFichero("El archivo " + fichero + " no es una imagen válida.",
                                       fichero);
    // A landscape background must be exactly 1485 by 1050 pixels and a portrait one 1050 by 1485.
    // Any other size returns false, while a missing or unreadable file throws.
    return apaisado ? tamano == QSize(1485, 1050) : tamano == QSize(1050, 1485);
}

std::string MensajeFondoIncorrecto(bool apaisado) {
    return std::string("Las medidas del gráfico de fondo no son correctas.\n") +
           (apaisado ? "Deberá utilizar 1485 pixel de ancho y 1050 de alto"
                     : "Deberá utilizar 1485 pixel de alto y 1050 de ancho");
}

void CopiarEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                   const CodigoEsquema& nuevo, int paginas) {
    // Copying a schematic onto its own code is refused as if the name were already taken.
    if (ExisteFila(bd, nuevo) || nuevo == codigo)
        throw ErrorCopia(MotivoCopia::EsquemaExiste,
                         "Ya existe un esquema con el nombre " + nuevo.Texto() +
                             ". Guardelo con otro nombre",
                         "¡¡¡Error!!!", nuevo.Texto());
    const fs::path carpeta = bd.carpeta();
    // Files are first copied into a scratch folder under the schematic's folder, already under
    // their new names, so that no file of the new code is put in place before every copy has
    // succeeded.
    plataforma::archivo::CarpetaTemporal copias(carpeta, ".copiar");
    std::vector<std::string> nombres;
    for (int i = 1; i <= paginas; ++i) {
        const std::string pagina = compartido::CodigoPagina(i);
        for (const char* extension : {".DBF", ".NDX"}) {
            const fs::path origen = carpeta / (codigo.Texto() + pagina + extension);
            std::error_code ec;
            const bool indice = std::string_view(extension) == ".NDX";
            // The index is derived from the drawing and rebuilt when a page opens without it.
            if (indice && !fs::exists(origen, ec) && !ec) continue;
            if (!fs::is_regular_file(origen, ec))
                throw ErrorCopia(MotivoCopia::EsquemaDanado,
                                 "El esquema que intenta guardar está dañado. Imposible guardar",
                                 "¡¡Error!!", origen.string());
            const std::string nombre = nuevo.Texto() + pagina + extension;
            // copy_options::none makes copy_file fail if that name already exists in the scratch
            // folder.
            fs::copy_file(origen, copias.ruta() / nombre, fs::copy_options::none, ec);
            if (ec)
                throw plataforma::ErrorFichero(
                    "No se ha podido copiar el archivo " + origen.string() + ".", ec.message());
            nombres.push_back(nombre);
        }
    }

    // All file copies are finished before this point, so a file error throws before any table is
    // touched.
    Operacion operacion(bd);
    for (const auto& [tabla, campo] : kTablasCopia) {
        if (!bd.existeTabla(tabla)) continue;
        // The first column takes the new code; the others are copied by position.
        std::string columnas;
        // The code column is left out of the list, matched without regard to case, and added back
        // in front. It is filled from parameter 1 with the new code, while every other column is
        // read from the source rows in the same order.
        for (const auto& c : bd.tabla(tabla).campos)
            if (!MismoNombre(c.nombre, campo)) columnas += ", " + citar(c.nombre);
        Consulta copia(bd, "INSERT INTO " + citar(tabla) + " (" + citar(campo) + columnas +
                               ") SELECT ?" + columnas + " FROM " + citar(tabla) + " WHERE trim(" +
                               citar(campo) + ") = ?" + Orden(bd, tabla));
        copia.param(1, Valor(nuevo.Texto())).param(2, Valor(codigo.Texto())).ejecutar();
    }
    // Any drawings that already carry the new code are set aside before the copies are moved in
    // under the same names.
    for (const fs::path& viejo : DibujosDe(carpeta, nuevo.Texto())) operacion.Apartar(viejo);
    for (const std::string& nombre : nombres)
        operacion.Mover(copias.ruta() / nombre, carpeta / nombre);
    operacion.Confirmar();
}

} // namespace vorn
