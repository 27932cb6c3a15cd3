/*
 * Wraps a libzip archive opened either for writing (crear) or for reading (abrir), never both: the
 * flag set at opening decides whether anadirFichero and anadirDatos, or leer and extraer, are
 * allowed. Writing only queues entries, and libzip reads their sources and writes the file when
 * cerrar calls zip_close, so an archive destroyed without cerrar leaves the disk as it was. Every
 * libzip failure becomes an ErrorFichero with a Spanish reason from explicacion and libzip's own
 * text as context. nombreEntradaValido checks entry names both when adding and when opening, so
 * every archive handled here holds only plain, flat names.
 */
#include "platform/archivo/ArchivoZip.h"

#include "platform/archivo/Ficheros.h"
#include "platform/base/Error.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

namespace plataforma::archivo {

namespace fs = std::filesystem;

namespace {

// The Spanish text for a libzip error code.
std::string explicacion(int codigo) {
    // Several libzip codes share one user message; any code not listed gets the generic text.
    switch (codigo) {
    case ZIP_ER_NOENT:
        return "el archivo no existe";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return "no se puede leer";
    case ZIP_ER_NOZIP:
        return "está dañado o no es un archivo zip";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
        return "el archivo está dañado";
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return "usa un formato que no se admite";
    case ZIP_ER_NOPASSWD:
        return "está cifrado y no se ha dado la contraseña";
    case ZIP_ER_WRONGPASSWD:
        return "la contraseña no es correcta";
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
        return "no se puede escribir";
    default:
        return "error del archivo zip";
    }
}

// Guards against a null text so the result is always a valid string to concatenate.
std::string textoLibzip(zip_error_t* error) {
    const char* t = zip_error_strerror(error);
    return t ? t : "";
}

// zip_open failed with this code: the Spanish reason, with libzip's own text as context.
[[noreturn]] void errorAlAbrir(const char* verbo, const fs::path& ruta, int codigo) {
    // zip_open reports only an int code, so a zip_error_t is built around it just to get libzip's
    // text, and it is released before the throw.
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    const std::string tecnico = textoLibzip(&error);
    zip_error_fini(&error);
    throw ErrorFichero(std::string("No se puede ") + verbo + " el archivo " + ruta.string() + ": " +
                           explicacion(codigo) + ".",
                       tecnico);
}

// Deleter for unique_ptr, so leer closes the entry on every way out, including the throws inside
// its read loop.
struct CierreFichero {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

// Accepts only a bare file name: at most 255 bytes, not "." or "..", with no control byte, DEL,
// slash, backslash or colon. So no entry can reach into a folder, go up a level or name a drive.
// For example "plano.dxf" passes, while "a/plano.dxf", ".." and "C:x" fail; bytes are compared
// unsigned, so UTF-8 letters (0x80 and above) pass.
bool nombreEntradaValido(std::string_view nombre) noexcept {
    if (nombre.empty() || nombre.size() > 255 || nombre == "." || nombre == "..") return false;
    for (const unsigned char c : nombre)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

// Takes ownership of the handle z, which is later released by cerrar or by zip_discard in the
// destructor, or else moved away.
ArchivoZip::ArchivoZip(zip* z, fs::path ruta, std::string contrasena, bool escritura)
    : mZip(z), mRuta(std::move(ruta)), mContrasena(std::move(contrasena)), mEscritura(escritura) {}

// Nulls the source's handle so that only one object ever discards the archive.
ArchivoZip::ArchivoZip(ArchivoZip&& otro) noexcept
    : mZip(std::exchange(otro.mZip, nullptr)), mRuta(std::move(otro.mRuta)),
      mContrasena(std::move(otro.mContrasena)), mEscritura(otro.mEscritura),
      mDatos(std::move(otro.mDatos)) {}

// Any archive already held here is discarded first, along with its queued entries, before the
// other's is taken.
ArchivoZip& ArchivoZip::operator=(ArchivoZip&& otro) noexcept {
    if (this != &otro) {
        if (mZip) zip_discard(mZip);
        mZip = std::exchange(otro.mZip, nullptr);
        mRuta = std::move(otro.mRuta);
        mContrasena = std::move(otro.mContrasena);
        mEscritura = otro.mEscritura;
        mDatos = std::move(otro.mDatos);
    }
    return *this;
}

// zip_discard closes without writing, so entries added to an archive that never went through
// cerrar are dropped.
ArchivoZip::~ArchivoZip() {
    if (mZip) zip_discard(mZip);
}

ArchivoZip ArchivoZip::crear(const fs::path& ruta, std::string contrasena) {
    int codigo = 0;
    // ZIP_TRUNCATE: an existing file is ignored and replaced when the archive is closed.
    zip* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    // errorAlAbrir always throws, so z is non-null below.
    if (!z) errorAlAbrir("crear", ruta, codigo);
    return ArchivoZip(z, ruta, std::move(contrasena), true);
}

ArchivoZip ArchivoZip::abrir(const fs::path& ruta, std::string contrasena) {
    int codigo = 0;
    // Read-only, with ZIP_CHECKCONS asking libzip to check the archive's structure as it opens.
    zip* z = zip_open(ruta.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!z) errorAlAbrir("abrir", ruta, codigo);
    // Built before the checks below so that, if any of them throws, the destructor releases the
    // handle.
    ArchivoZip archivo(z, ruta, std::move(contrasena), false);
    // A given password becomes the default used to read every encrypted entry.
    if (!archivo.mContrasena.empty() && zip_set_default_password(z, archivo.mContrasena.c_str()))
        archivo.fallo("abrir");
    // Every entry name is checked before the archive is handed out, so one bad name rejects the
    // whole file, not only that entry.
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // Raw bytes with no conversion, so the check sees the names exactly as stored.
        const char* nombre = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!nombre || !nombreEntradaValido(nombre))
            throw ErrorFichero("El archivo " + ruta.string() +
                                   " no es válido: contiene una entrada con un nombre no "
                                   "permitido (carpetas, \"..\" o unidades).",
                               nombre ? nombre : "(sin nombre)");
    }
    return archivo;
}

// Reads the last error libzip recorded on this archive and always throws; callers rely on this to
// stop right after a failed call.
void ArchivoZip::fallo(const std::string& accion) const {
    zip_error_t* error = zip_get_error(mZip);
    const int codigo = zip_error_code_zip(error);
    throw ErrorFichero("No se puede " + accion + " el archivo " + mRuta.string() + ": " +
                           explicacion(codigo) + ".",
                       textoLibzip(error));
}

// Writing needs an open archive made by crear. The name rule is the same one abrir applies, so
// archives written here can be opened again.
void ArchivoZip::comprobarEscritura(const std::string& nombre) const {
    if (!mZip || !mEscritura)
        throw ErrorFichero("El archivo " + mRuta.string() + " no está abierto para escribir.",
                           nombre);
    if (!nombreEntradaValido(nombre))
        throw ErrorFichero("No se puede añadir \"" + nombre + "\" al archivo " + mRuta.string() +
                               ": el nombre no puede llevar carpetas, \"..\" ni unidades.",
                           nombre);
}

// Runs after each add: deflate at level 9 and, when the archive has a password, traditional PKWARE
// encryption of that entry with it.
void ArchivoZip::ajustarEntrada(std::int64_t indice, const std::string& nombre) {
    const auto i = static_cast<zip_uint64_t>(indice);
    if (zip_set_file_compression(mZip, i, ZIP_CM_DEFLATE, 9) != 0) fallo("escribir");
    if (!mContrasena.empty() &&
        zip_file_set_encryption(mZip, i, ZIP_EM_TRAD_PKWARE, mContrasena.c_str()) != 0)
        fallo("cifrar la entrada " + nombre + " en");
}

void ArchivoZip::anadirFichero(const std::string& nombre, const fs::path& origen) {
    comprobarEscritura(nombre);
    std::error_code ec;
    // A missing or non-regular source file is refused up front with its own message.
    if (!fs::is_regular_file(origen, ec))
        throw ErrorFichero("No se encuentra el archivo " + origen.string() + ".", mRuta.string());
    // Start 0 and length -1 take the whole file.
    zip_source_t* fuente = zip_source_file(mZip, origen.c_str(), 0, -1);
    if (!fuente) fallo("escribir");
    const zip_int64_t indice = zip_file_add(mZip, nombre.c_str(), fuente, ZIP_FL_ENC_UTF_8);
    // zip_file_add takes over the source only when it succeeds, so on failure the source is freed
    // here.
    if (indice < 0) {
        zip_source_free(fuente);
        fallo("escribir");
    }
    ajustarEntrada(indice, nombre);
}

void ArchivoZip::anadirDatos(const std::string& nombre, std::string datos) {
    comprobarEscritura(nombre);
    // The bytes are moved into mDatos, which cerrar clears only after closing, because
    // zip_source_buffer with 0 as its last argument neither copies nor frees them and libzip reads
    // them during zip_close.
    const std::string& guardados = mDatos.emplace_back(std::move(datos));
    zip_source_t* fuente = zip_source_buffer(mZip, guardados.data(), guardados.size(), 0);
    if (!fuente) fallo("escribir");
    const zip_int64_t indice = zip_file_add(mZip, nombre.c_str(), fuente, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fuente);
        fallo("escribir");
    }
    ajustarEntrada(indice, nombre);
}

// Writes the queued entries, or only releases a read archive; a second call, or one on a
// moved-from object, does nothing.
void ArchivoZip::cerrar() {
    if (!mZip) return;
    if (zip_close(mZip) != 0) {
        // The archive stays open; the destructor discards it and the old file is untouched.
        fallo(mEscritura ? "escribir" : "cerrar");
    }
    // Cleared only after a successful close, since libzip reads the buffered data during
    // zip_close.
    mZip = nullptr;
    mDatos.clear();
}

// Empty for a closed archive. A field libzip does not report falls back to an empty name, size 0
// or not encrypted.
std::vector<EntradaZip> ArchivoZip::listar() const {
    std::vector<EntradaZip> entradas;
    if (!mZip) return entradas;
    const zip_int64_t n = zip_get_num_entries(mZip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(mZip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0)
            fallo("leer");
        EntradaZip e;
        e.nombre = (st.valid & ZIP_STAT_NAME) ? st.name : "";
        e.tamano = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.cifrada = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        entradas.push_back(std::move(e));
    }
    return entradas;
}

bool ArchivoZip::contiene(const std::string& nombre) const {
    // False, not an error, for a closed archive; names are matched raw, the same way abrir checked
    // them.
    return mZip && zip_name_locate(mZip, nombre.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

// Only for archives opened by abrir. Reads the entry in 64 KiB blocks, reserving the declared size
// first, and checks the byte count against that size at the end.
std::string ArchivoZip::leer(const std::string& nombre) const {
    if (!mZip || mEscritura)
        throw ErrorFichero("El archivo " + mRuta.string() + " no está abierto para leer.", nombre);
    const zip_int64_t indice = zip_name_locate(mZip, nombre.c_str(), ZIP_FL_ENC_RAW);
    if (indice < 0)
        throw ErrorFichero("El archivo " + mRuta.string() + " no contiene " + nombre + ".", nombre);
    zip_stat_t st;
    zip_stat_init(&st);
    // The stat gives the uncompressed size, used both to reserve and to check.
    if (zip_stat_index(mZip, static_cast<zip_uint64_t>(indice), 0, &st) != 0) fallo("leer");
    std::unique_ptr<zip_file_t, CierreFichero> f(
        zip_fopen_index(mZip, static_cast<zip_uint64_t>(indice), 0));
    if (!f) fallo("leer " + nombre + " en");
    std::string datos;
    if (st.valid & ZIP_STAT_SIZE) datos.reserve(static_cast<std::size_t>(st.size));
    char bloque[65536];
    for (;;) {
        const zip_int64_t leidos = zip_fread(f.get(), bloque, sizeof bloque);
        // A negative count is a read error of this entry, reported from the entry's own error
        // rather than the archive's.
        if (leidos < 0) {
            zip_error_t* error = zip_file_get_error(f.get());
            throw ErrorFichero("No se puede leer " + nombre + " en el archivo " + mRuta.string() +
                                   ": " + explicacion(zip_error_code_zip(error)) + ".",
                               textoLibzip(error));
        }
        // Zero marks the end of the entry.
        if (leidos == 0) break;
        datos.append(bloque, static_cast<std::size_t>(leidos));
    }
    // A declared size that does not match what was read marks a damaged entry.
    if ((st.valid & ZIP_STAT_SIZE) && datos.size() != st.size)
        throw ErrorFichero("No se puede leer " + nombre + " en el archivo " + mRuta.string() +
                               ": el archivo está dañado.",
                           nombre);
    return datos;
}

// Writes the entry to a temporary file in the destination's folder and then hands it to
// reemplazarFichero or moverFichero, so destino is touched only once the whole entry is on disk;
// the temporary is removed if any step fails.
void ArchivoZip::extraer(const std::string& nombre, const fs::path& destino,
                         bool sobrescribir) const {
    std::error_code ec;
    // Without sobrescribir, an existing destination is refused before anything is read.
    if (!sobrescribir && fs::exists(destino, ec))
        throw ErrorFichero("No se puede extraer " + nombre + ": ya existe " + destino.string() +
                               ".",
                           mRuta.string());
    // The whole entry is held in memory.
    const std::string datos = leer(nombre);
    const fs::path temporal = crearFicheroTemporal(destino.parent_path(), ".extraer");
    {
        std::FILE* f = std::fopen(temporal.c_str(), "wb");
        // Both the write and the close must succeed, since buffered bytes reach the file only when
        // fclose succeeds.
        const bool escrito = f && std::fwrite(datos.data(), 1, datos.size(), f) == datos.size();
        const bool cerrado = f && std::fclose(f) == 0;
        if (!escrito || !cerrado) {
            fs::remove(temporal, ec);
            throw ErrorFichero("No se ha podido escribir el archivo " + destino.string() + ".",
                               mRuta.string());
        }
    }
    try {
        if (sobrescribir)
            reemplazarFichero(temporal, destino);
        else
            moverFichero(temporal, destino);
    } catch (...) {
        // Whatever the move throws, the temporary is deleted and the same exception goes on.
        fs::remove(temporal, ec);
        throw;
    }
}

} // namespace plataforma::archivo
