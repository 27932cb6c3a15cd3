/*
 * Implements the file helpers on POSIX calls. moverFichero tries renameat2 with RENAME_NOREPLACE
 * first. Where that flag is unsupported it falls back to link and unlink, and across file systems
 * it copies into a temporary file beside the target and links that into place. Temporary names
 * come from mkstemp and mkdtemp, or from eight random characters opened with O_EXCL. Failures
 * become ErrorFichero with the system's text for the errno.
 */
#include "plataforma/archivo/Ficheros.h"

#include "plataforma/base/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace plataforma::archivo {

namespace fs = std::filesystem;

namespace {

std::string textoError(int codigo) {
    return std::system_category().message(codigo);
}

// EEXIST gets its own message with both paths as detail; any other code carries the system text.
[[noreturn]] void falloMover(const fs::path& origen, const fs::path& destino, int codigo) {
    if (codigo == EEXIST)
        throw ErrorFichero("No se puede mover el archivo: ya existe " + destino.string() + ".",
                           origen.string() + " -> " + destino.string());
    throw ErrorFichero("No se ha podido mover el archivo " + origen.string() + " a " +
                           destino.string() + ".",
                       textoError(codigo));
}

// Links origen to destino (failing when destino exists) and removes origen: a move that never
// replaces, for file systems without RENAME_NOREPLACE.
int moverConEnlace(const fs::path& origen, const fs::path& destino) {
    // link fails with EEXIST when destino exists, so nothing is ever replaced; its errno is
    // returned for the caller to report.
    if (::link(origen.c_str(), destino.c_str()) != 0) return errno;
    ::unlink(origen.c_str());
    return 0;
}

} // namespace

void moverFichero(const fs::path& origen, const fs::path& destino) {
    if (::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return;
    int codigo = errno;
    // EINVAL or ENOSYS means the flag or the call is unsupported here. The link fallback's result
    // replaces codigo, so an EXDEV from link also reaches the copy branch below.
    if (codigo == EINVAL || codigo == ENOSYS) codigo = moverConEnlace(origen, destino);
    if (codigo == EXDEV) {
        // Another file system: copy beside the target, then link it into place.
        std::error_code ec;
        // Checked first to avoid a useless copy; the final link still refuses a destino that
        // appears meanwhile.
        if (fs::exists(destino, ec)) falloMover(origen, destino, EEXIST);
        const fs::path temporal = crearFicheroTemporal(destino.parent_path(), ".mover");
        // overwrite_existing is needed because crearFicheroTemporal has already created the empty
        // file.
        fs::copy_file(origen, temporal, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fs::remove(temporal);
            falloMover(origen, destino, ec.value());
        }
        // link rather than rename, so that an existing destino fails with EEXIST. The temporary
        // file is removed either way, and origen only after the link succeeded.
        codigo = ::link(temporal.c_str(), destino.c_str()) == 0 ? 0 : errno;
        fs::remove(temporal, ec);
        if (codigo == 0) fs::remove(origen, ec);
    }
    if (codigo != 0) falloMover(origen, destino, codigo);
}

void reemplazarFichero(const fs::path& origen, const fs::path& destino) {
    if (std::rename(origen.c_str(), destino.c_str()) != 0)
        throw ErrorFichero("No se ha podido escribir el archivo " + destino.string() + ".",
                           textoError(errno));
}

bool borrarFichero(const fs::path& ruta) {
    std::error_code ec;
    // A missing file makes remove return false without setting ec, so only real failures throw.
    const bool borrado = fs::remove(ruta, ec);
    if (ec)
        throw ErrorFichero("No se ha podido borrar el archivo " + ruta.string() + ".",
                           ec.message());
    return borrado;
}

void sincronizarFichero(const fs::path& ruta) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    // codigo holds the errno of open or of fsync, or 0. The descriptor is closed before any throw.
    const int codigo = fd < 0 ? errno : (::fsync(fd) == 0 ? 0 : errno);
    if (fd >= 0) ::close(fd);
    if (codigo != 0)
        throw ErrorFichero("No se ha podido guardar en el disco " + ruta.string() + ".",
                           textoError(codigo));
}

fs::path crearFicheroTemporal(const fs::path& carpeta, const std::string& prefijo) {
    std::string plantilla = (carpeta / (prefijo + "XXXXXX")).string();
    // mkstemp rewrites the trailing six X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> nombre(plantilla.begin(), plantilla.end());
    nombre.push_back('\0');
    const int fd = ::mkstemp(nombre.data());
    if (fd < 0)
        throw ErrorFichero("No se ha podido crear un archivo temporal en " + carpeta.string() + ".",
                           textoError(errno));
    ::close(fd);
    // The descriptor is already closed; the empty file stays, and only its path is returned.
    return fs::path(nombre.data());
}

int abrirFicheroTemporal(const fs::path& carpeta, const std::string& prefijo, fs::path& ruta) {
    static const char kCifras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device azar;
    int codigo = EEXIST;
    // Retries up to 100 times, but only while the name collides; any other errno ends the loop at
    // once and is reported.
    for (int intento = 0; intento < 100 && codigo == EEXIST; ++intento) {
        std::string nombre = prefijo;
        for (int i = 0; i < 8; ++i) nombre += kCifras[azar() % (sizeof kCifras - 1)];
        const fs::path candidato = carpeta / nombre;
        // O_EXCL makes the open fail on an existing name, so no existing file is ever opened or
        // truncated.
        const int fd = ::open(candidato.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ruta = candidato;
            return fd;
        }
        codigo = errno;
    }
    throw ErrorFichero("No se ha podido crear un archivo temporal en " + carpeta.string() + ".",
                       textoError(codigo));
}

int escribirTodo(int fd, std::string_view datos) noexcept {
    while (!datos.empty()) {
        const ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes is treated as EIO, which stops the loop from spinning forever.
        if (n <= 0) return n < 0 ? errno : EIO;
        datos.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int escribirYSincronizar(int fd, std::string_view datos) noexcept {
    if (const int codigo = escribirTodo(fd, datos); codigo != 0) return codigo;
    return ::fsync(fd) == 0 ? 0 : errno;
}

void sincronizarCarpeta(const fs::path& carpeta) noexcept {
    // An empty folder, such as the parent_path of a bare relative name, means the current
    // directory.
    const fs::path ruta = carpeta.empty() ? fs::path(".") : carpeta;
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

CarpetaTemporal::CarpetaTemporal(const fs::path& dentroDe, const std::string& prefijo) {
    std::string plantilla = (dentroDe / (prefijo + "XXXXXX")).string();
    std::vector<char> nombre(plantilla.begin(), plantilla.end());
    nombre.push_back('\0');
    // mkdtemp creates the folder with mode 0700, which keeps it private.
    if (::mkdtemp(nombre.data()) == nullptr)
        throw ErrorFichero("No se ha podido crear una carpeta temporal en " + dentroDe.string() +
                               ".",
                           textoError(errno));
    mRuta = fs::path(nombre.data());
}

CarpetaTemporal::~CarpetaTemporal() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a failed removal is silently
    // ignored.
    fs::remove_all(mRuta, ec);
}

} // namespace plataforma::archivo
