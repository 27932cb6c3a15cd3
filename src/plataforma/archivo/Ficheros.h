#pragma once
// File operations with the semantics the programs rely on: a move that fails when the target
// exists (as on Windows), an atomic replace, and private temporary files and folders created
// beside their final place, so a rename into place never crosses a file system.
// Failures raise plataforma::ErrorFichero with a Spanish message naming the file.

#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma::archivo {

// Moves origen to destino. Fails, leaving both as they were, when destino already exists.
void moverFichero(const std::filesystem::path& origen, const std::filesystem::path& destino);

// Renames origen over destino in one step; an existing destino is replaced whole.
void reemplazarFichero(const std::filesystem::path& origen, const std::filesystem::path& destino);

// Deletes a file; false when it did not exist.
bool borrarFichero(const std::filesystem::path& ruta);

// Flushes a file's content to the disk, so that a rename into place or a record naming it that
// follows can never expose a file a power cut would lose.
void sincronizarFichero(const std::filesystem::path& ruta);

// Creates a new empty file with a unique name in carpeta, beginning with prefijo.
std::filesystem::path crearFicheroTemporal(const std::filesystem::path& carpeta,
                                           const std::string& prefijo);

// Creates and opens for writing a new file with a unique name in carpeta, beginning with
// prefijo, with mode 0644 less the umask (the mode of the program's other files); returns its
// descriptor, which the caller closes, and sets ruta.
int abrirFicheroTemporal(const std::filesystem::path& carpeta, const std::string& prefijo,
                         std::filesystem::path& ruta);

// Writes every byte of datos to the open descriptor fd, resuming short and interrupted writes.
// Returns 0, or the errno of the failure. The caller keeps and closes the descriptor.
int escribirTodo(int fd, std::string_view datos) noexcept;

// escribirTodo, then the file flushed to the disk (fsync), so that a rename into place that
// follows can never expose a file whose content a power cut would lose. Returns 0 or the errno.
int escribirYSincronizar(int fd, std::string_view datos) noexcept;

// Flushes a folder's entries to the disk after a rename into it; a folder that cannot be
// opened is left as it is (the rename itself has already happened).
void sincronizarCarpeta(const std::filesystem::path& carpeta) noexcept;

// A private folder with a unique name, created inside a given folder and removed with
// everything in it when the object goes.
class CarpetaTemporal {
public:
    explicit CarpetaTemporal(const std::filesystem::path& dentroDe,
                             const std::string& prefijo = ".tmp");
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::filesystem::path& ruta() const noexcept { return mRuta; }

private:
    std::filesystem::path mRuta;
};

} // namespace plataforma::archivo
