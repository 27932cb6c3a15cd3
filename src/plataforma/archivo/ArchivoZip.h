#pragma once
// A zip archive behind libzip, as the programs use it: flat entry names only, deflate at level 9,
// and optionally the traditional PKWARE encryption under a password for every entry written or
// read. A new archive is built in memory and written to a temporary file of ours beside its
// target, synced and renamed over it; a writer given a folder of notes first records there where
// that temporary file is, so that one left by a killed run is found and removed by name, never by
// guessing from a pattern (quitarTemporalesAbandonados). Entry names with a folder part, "..", a
// drive or an absolute path are refused, both when writing and when an archive is opened, so
// nothing read from an archive can land outside the folder it is extracted into; so are entries
// that are not plain files (symbolic links, folders, devices). Reading never trusts the sizes the
// archive declares: every entry is streamed and stops at a bound on what it really inflates to.
// Every libzip failure becomes a plataforma::ErrorFichero with a Spanish message naming the
// archive; libzip's own English texts are never passed on.

#include "plataforma/base/Error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;
struct zip_source;

namespace plataforma::archivo {

// True for a name that may be an entry: not empty, at most 255 bytes, no "/" or "\", no ":",
// no control character, and neither "." nor "..".
bool nombreEntradaValido(std::string_view nombre) noexcept;

// The Spanish reason for a zlib result code (Z_MEM_ERROR, Z_STREAM_ERROR, ...), for messages.
std::string explicacionZlib(int codigo);

// What one entry may inflate to when the caller gives no bound of its own.
inline constexpr std::uint64_t kLimiteEntrada = std::uint64_t{256} << 20;

// An entry that inflates beyond the bound its reader gave.
class ErrorEntradaExcesiva : public ErrorFichero {
    using ErrorFichero::ErrorFichero;
};

struct EntradaZip {
    std::string nombre;
    std::uint64_t tamano = 0; // uncompressed size as the archive declares it: never trusted
    bool cifrada = false;     // stored with an encryption method
};

class ArchivoZip {
public:
    // Starts a new archive at ruta. Nothing is written until cerrar(): the archive goes to a
    // temporary file beside ruta (named kPrefijoTemporal and eight letters or digits), synced and
    // renamed over it, so an existing file is replaced whole (never added to), keeping its mode,
    // and a failure leaves it as it was. A ruta that is a symbolic link stays one: the file it
    // names (through any chain of links) is the one written. With a password, every entry added is
    // encrypted with the traditional PKWARE method. With a folder of notes, cerrar() first removes
    // what killed writers recorded there and then records its own temporary file there until it is
    // renamed or removed.
    static ArchivoZip crear(const std::filesystem::path& ruta, std::string contrasena = {},
                            std::filesystem::path carpetaNotas = {});
    static constexpr std::string_view kPrefijoTemporal = ".vornzip-";
    // The notes' own names in their folder: this prefix and eight letters or digits.
    static constexpr std::string_view kPrefijoNota = ".escribiendo";
    // Removes the temporary files that writers of processes no longer running recorded in
    // carpetaNotas (killed before their rename), with their notes; a recorded file is removed
    // only while it is still a plain file with our prefix. Returns the files removed. Notes of a
    // running process are left alone, and so is any file of a note's name that does not open
    // with a writer's mark.
    static std::vector<std::filesystem::path>
    quitarTemporalesAbandonados(const std::filesystem::path& carpetaNotas);
    // Opens an existing archive for reading; the password, when given, opens encrypted entries.
    // A missing, damaged or foreign file, or one holding an entry whose name is not flat,
    // raises ErrorFichero.
    static ArchivoZip abrir(const std::filesystem::path& ruta, std::string contrasena = {});

    ArchivoZip(ArchivoZip&& otro) noexcept;
    ArchivoZip& operator=(ArchivoZip&& otro) noexcept;
    ArchivoZip(const ArchivoZip&) = delete;
    ArchivoZip& operator=(const ArchivoZip&) = delete;
    // Discards a new archive that was never closed; closes one opened for reading.
    ~ArchivoZip();

    const std::filesystem::path& ruta() const noexcept { return mRuta; }

    // Writing. The file is read when cerrar() runs, so it must still exist then.
    void anadirFichero(const std::string& nombre, const std::filesystem::path& origen);
    void anadirDatos(const std::string& nombre, std::string datos);
    // Deflates the entries side by side, writes the archive and renames it into place. On a
    // failure nothing is left at or beside ruta but the old file, if there was one.
    void cerrar();

    // Reading.
    std::vector<EntradaZip> listar() const;
    bool contiene(const std::string& nombre) const;
    // The whole content of an entry, read in blocks; an entry that inflates beyond limite
    // bytes, a damaged entry or a wrong password raises ErrorFichero.
    std::string leer(const std::string& nombre, std::uint64_t limite = kLimiteEntrada) const;
    // Streams an entry into destino through a temporary file beside it, created with mode 0644
    // (less the umask) as the program's other files; returns the bytes written. With
    // sobrescribir false an existing destino makes it fail with ErrorFichero and stays
    // untouched. Beyond limite bytes, or on any failure, nothing is left behind.
    std::uint64_t extraer(const std::string& nombre, const std::filesystem::path& destino,
                          bool sobrescribir = false, std::uint64_t limite = kLimiteEntrada) const;

    struct Pendiente; // an entry waiting for cerrar()

private:
    ArchivoZip(zip* z, std::filesystem::path ruta, std::string contrasena, bool escritura);
    void comprobarEscritura(const std::string& nombre) const;
    void anadirEntrada(Pendiente& p);
    [[noreturn]] void fallo(const std::string& accion) const;
    // Opens an entry for reading; raises ErrorFichero when missing or unreadable.
    ::zip_file* abrirEntrada(const std::string& nombre) const;

    zip* mZip = nullptr;
    zip_source* mFuente = nullptr; // a new archive's content in memory, kept past zip_close
    std::filesystem::path mRuta;
    std::string mContrasena;
    std::filesystem::path mNotas; // where a new archive records its temporary file; may be empty
    bool mEscritura = false;
    std::vector<std::unique_ptr<Pendiente>> mPendientes; // kept alive until cerrar()
};

} // namespace plataforma::archivo
