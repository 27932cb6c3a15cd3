#pragma once
// The exchange archive: one schematic carried out of the tables and back in, as a zip file
// holding "INFO.DAT" (the schematic's rows as text records) and the page drawing files
// (code + two-character page code + ".DBF"/".NDX"). It serves the user's export and import
// (".VRN", encrypted with the traditional zip method under the export password setting) and
// the save point of the open schematic ("$$BACKUP.ZIP" in the data folder, not encrypted).
//
// INFO.DAT is UTF-8 text in lines ending in CR LF, with one byte 26 after the last line. Each
// line is a tag character, ", " and the fields joined by ", ": texts quoted (an inner quote
// doubled), integers in decimal, reals as 23 characters of scientific notation
// (" 7.50000000000000E+0001"), Booleans True/False unquoted, dates quoted as "d/M/yyyy".
// Records: "*" header (Esquemas), "P" pages, "E" elements, "C" cable segments, "A" cable-end
// links, and the end line "*, FIN". Only the header carries the code. Connection flags are
// written False; the connection graph, the results and the amplifier insert columns and
// outlet mark of Elementos are not carried.
//
// An import is all or nothing: the archive's entries are checked (flat names that belong to the
// schematic, plain files, each within a bound on what it inflates to) and the page drawings are
// extracted to a private folder; INFO.DAT is then read strictly, line by line (exact field
// count; each field's kind, width and range as the tables declare them; UTF-8 texts; one row
// per page and per element; the end line present), its rows going in under one transaction;
// the drawings move into the data folder only when every row is in. Any failure leaves the
// tables and the data folder as they were and reaches the caller as an exception naming, for a
// bad record, its line.

#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/Configuracion.h"

#include "plataforma/base/Error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Texts shown by the callers.
inline constexpr std::string_view kFormatoIncorrecto = "El formato del archivo es incorrecto";
inline constexpr std::string_view kOperacionNoEjecutada =
    "La operación realizada no se ha podido ejecutar.";
inline constexpr std::string_view kTituloExportacion = "Exportación Terminada";
inline constexpr std::string_view kTituloErrorImportacion = "Error en Importación";
// Name of the save point in the data folder.
inline constexpr std::string_view kFicheroSalvaguarda = "$$BACKUP.ZIP";
// Name of the record file inside the archive.
inline constexpr std::string_view kFicheroInfo = "INFO.DAT";

// "Esquema procesado: " ... "Archivo generado: " ..., the export's closing message.
std::string MensajeExportacion(const CodigoEsquema& codigo, const std::filesystem::path& archivo);
// archivo + " ha sido importado en " + código.
std::string MensajeImportacion(const std::filesystem::path& archivo, const CodigoEsquema& codigo);

// The password of user exports: the string value "ClaveExportacion" of the program's main
// registry key (in the context's registry file), one character, the same on every
// installation. A missing or empty value raises plataforma::ErrorRegistro.
inline constexpr char kValorClaveExportacion[] = "ClaveExportacion";
std::string ContrasenaExportacion(const ContextoConfiguracion& ctx);

// Why an import was refused.
enum class MotivoImportacion {
    ArchivoIlegible,   // missing, unreadable, damaged or foreign archive, or no INFO.DAT in it
    FormatoIncorrecto, // INFO.DAT without a valid header, or with a damaged record
    EsquemaExiste,     // the schematic's code is already in Esquemas
    EntradaAjena       // an entry that is not a page drawing of the schematic
};

// An import refused before anything changed. mensaje() is the text to show (with
// Titulo() as its caption, empty for a plain message box).
class ErrorImportacion : public plataforma::ErrorFichero {
public:
    ErrorImportacion(MotivoImportacion motivo, std::string mensaje, std::string titulo,
                     std::string contexto);
    MotivoImportacion Motivo() const noexcept { return mMotivo; }
    const std::string& Titulo() const noexcept { return mTitulo; }

private:
    MotivoImportacion mMotivo;
    std::string mTitulo;
};

// The two readers of the program: the main window's (save point, messages off) and the
// schematic catalogue's (user import, messages on).
enum class LectorArchivo { Principal, Catalogo };

// A message box for the user: text, caption (empty for a plain box) and whether it carries the
// error icon.
struct AvisoArchivo {
    std::string texto;
    std::string titulo;
    bool error = false;
};

// What a failed import shows, or nothing when that reader stays silent (messages off); the
// caller learns of the failure from the exception in any case. An unreadable archive is always
// shown: the main window's reader with "La operación realizada no se ha podido ejecutar.", the
// catalogue's with the error itself. Refusals of the content are shown only with messages on;
// any other error always.
std::optional<AvisoArchivo> AvisoFalloImportacion(const plataforma::Error& fallo,
                                                  LectorArchivo lector, bool mensajes);

// Field readers of an INFO.DAT line (the text after the tag's comma). The position is a 1-based
// character index; each reader leaves it on the first character after the field's comma.
// Text: blanks skipped; a quoted text up to its closing quote, "" standing for one quote;
// a field that does not start with a quote reads as "" and the position stays on it.
std::string LeerCampoTexto(std::string_view linea, int& posicion);
// Integer: blanks skipped, the characters up to the next comma converted; a text that is not a
// 32-bit integer raises plataforma::ErrorConversion.
std::int32_t LeerCampoEntero(std::string_view linea, int& posicion);
// Real, with "." as decimal separator whatever the user's locale; ErrorConversion otherwise.
double LeerCampoReal(std::string_view linea, int& posicion);
// Boolean: true only when the field reads TRUE after trimming and upper-casing.
bool LeerCampoLogico(std::string_view linea, int& posicion);

// Field writers.
std::string EscribirCampoTexto(std::string_view texto); // quoted, trimmed, quotes doubled
std::string EscribirCampoReal(double valor);            // 23 characters

// How an import treats a schematic of the same code already in the tables.
enum class ModoImportacion {
    Nuevo,    // refused with EsquemaExiste
    Restaurar // replaced: its rows and page drawings go in the same all-or-nothing step
};

class ArchivoExportacion {
public:
    // Works on the tables of the connection and on the page drawings of its data folder.
    explicit ArchivoExportacion(plataforma::datos::Conexion& bd);

    // The INFO.DAT text of a schematic; raises plataforma::ErrorDatos when the schematic has no
    // row in Esquemas (such an archive could never be imported).
    std::string GenerarInfo(const CodigoEsquema& codigo);

    // Writes a new archive (an existing file is replaced whole, never added to) with INFO.DAT
    // and every page drawing of the schematic; with a password, every entry is encrypted.
    // A failure leaves an existing file at that path untouched.
    void Exportar(const CodigoEsquema& codigo, const std::filesystem::path& archivo,
                  const std::string& contrasena = {});

    // Reads and checks a whole archive without changing anything; returns the code it holds.
    // Raises ErrorImportacion as Importar would (an existing code is not checked here).
    CodigoEsquema Comprobar(const std::filesystem::path& archivo,
                            const std::string& contrasena = {});

    // Brings a schematic in; returns its code. Raises ErrorImportacion when the archive is
    // refused, or another plataforma::Error when the tables or files cannot be written; in
    // every case the tables and the data folder are as they were.
    CodigoEsquema Importar(const std::filesystem::path& archivo, const std::string& contrasena = {},
                           ModoImportacion modo = ModoImportacion::Nuevo);

    // Puts a schematic back as a plain archive (its save point) holds it: its rows and page
    // drawings are replaced in one step. An archive of another schematic is refused like a
    // damaged one, and nothing changes. Every entry is read once.
    void Restaurar(const std::filesystem::path& archivo, const CodigoEsquema& codigo);

private:
    CodigoEsquema Leer(const std::filesystem::path& archivo, const std::string& contrasena,
                       ModoImportacion modo, const CodigoEsquema* esperado);

    plataforma::datos::Conexion& mBd;
};

} // namespace vorn
