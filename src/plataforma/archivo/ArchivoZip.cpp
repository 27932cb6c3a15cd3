#include "plataforma/archivo/ArchivoZip.h"

#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"

#include <zip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace plataforma::archivo {

namespace fs = std::filesystem;

namespace {

// The Spanish text for a libzip error code.
std::string explicacion(int codigo) {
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
    case ZIP_ER_MEMORY:
        return "no hay memoria suficiente";
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
        return "no se puede escribir";
    default:
        return "error del archivo zip";
    }
}

// Technical detail of a libzip failure: the archive and libzip's error number. libzip's own
// texts are English and never reach the user, not even as detail.
std::string detalle(const fs::path& ruta, int codigo) {
    return ruta.string() + " (libzip " + std::to_string(codigo) + ")";
}

// zip_open failed with this code: the Spanish reason, with the code as context.
[[noreturn]] void errorAlAbrir(const char* verbo, const fs::path& ruta, int codigo) {
    throw ErrorFichero(std::string("No se puede ") + verbo + " el archivo " + ruta.string() + ": " +
                           explicacion(codigo) + ".",
                       detalle(ruta, codigo));
}

struct CierreFichero {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct CierreDescriptor {
    int fd;
    ~CierreDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Entries are deflated in pieces side by side: each piece at level 9 on its own, primed with
// the 32 KiB of the entry before it (the whole window deflate can reach back), so the pieces
// joined are one deflate stream, within a fraction of a percent of one made in a single pass. An
// entry of one piece is deflated exactly as libzip does it, byte for byte.
constexpr std::size_t kTrozo = std::size_t{64} << 10;
constexpr std::size_t kDiccionario = std::size_t{32} << 10;

std::size_t Trozos(std::size_t bytes) noexcept {
    return bytes == 0 ? 1 : (bytes + kTrozo - 1) / kTrozo;
}

// A zlib call that did not give what it should, with zlib's result code.
struct FalloZlib {
    int codigo;
};

// Piece i of datos as raw deflate at level 9 with libzip's parameters. Every piece but the last
// ends on a byte boundary without closing the stream (a sync flush); the last one closes it.
std::string DeflactarTrozo(std::string_view datos, std::size_t i) {
    const std::size_t inicio = i * kTrozo;
    const std::size_t fin = std::min(datos.size(), inicio + kTrozo);
    const bool ultimo = fin == datos.size();
    z_stream z{};
    if (const int r = deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY); r != Z_OK)
        throw FalloZlib{r};
    struct Fin {
        z_stream& z;
        ~Fin() { deflateEnd(&z); }
    } fin_{z};
    if (inicio > 0) {
        const std::size_t previo = std::min(inicio, kDiccionario);
        if (const int r = deflateSetDictionary(
                &z, reinterpret_cast<const Bytef*>(datos.data() + inicio - previo),
                static_cast<uInt>(previo));
            r != Z_OK)
            throw FalloZlib{r};
    }
    // A sync flush adds an empty stored block to the bound of a finished stream.
    std::string salida(deflateBound(&z, static_cast<uLong>(fin - inicio)) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data() + inicio));
    z.avail_in = static_cast<uInt>(fin - inicio);
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    const int r = deflate(&z, ultimo ? Z_FINISH : Z_SYNC_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) throw FalloZlib{r};
    // A stream left unfinished, or input left over, ran out of room for its output.
    if (r != (ultimo ? Z_STREAM_END : Z_OK) || z.avail_in != 0) throw FalloZlib{Z_BUF_ERROR};
    salida.resize(z.total_out);
    return salida;
}

// The note of a temporary file being written: what it says and the file it names. Its three
// lines (the mark, the writer's process, the file) never come near the bound.
constexpr std::string_view kMarcaNota = "vorn-zip";
constexpr std::uintmax_t kMaximoNota = 8192;

bool ProcesoVivo(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// The file a path names: the path itself, or, through a symbolic link (or a chain of them),
// the file the last link names, which need not exist yet. Links that never end raise.
fs::path FicheroNombrado(const fs::path& ruta) {
    fs::path p = ruta;
    for (int enlaces = 0; enlaces < 40; ++enlaces) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path objetivo = fs::read_symlink(p, ec);
        if (ec) break;
        p = objetivo.is_absolute() ? objetivo : p.parent_path() / objetivo;
    }
    throw ErrorFichero("No se ha podido escribir el archivo " + ruta.string() +
                           ": sus enlaces simbólicos no llevan a ningún fichero.",
                       ruta.string());
}

// The temporary file a new archive is written to, beside its target, recorded (when there is a
// folder of notes) before it is made. It takes the mode of the file it replaces (0644 less the
// umask for a new one) from its creation. It goes with its note unless it was renamed into
// place.
class TemporalAnotado {
public:
    TemporalAnotado(const fs::path& destino, const fs::path& notas) : mNotas(notas) {
        const fs::path carpeta =
            destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
        struct stat anterior {};
        const bool habia = ::stat(destino.c_str(), &anterior) == 0 && S_ISREG(anterior.st_mode);
        const mode_t modo = habia ? anterior.st_mode & 07777 : 0644;
        static const char kCifras[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        std::random_device azar;
        for (int intento = 0;; ++intento) {
            std::string nombre(ArchivoZip::kPrefijoTemporal);
            for (int i = 0; i < 8; ++i) nombre += kCifras[azar() % (sizeof kCifras - 1)];
            mRuta = carpeta / nombre;
            Anotar();
            mFd = ::open(mRuta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
            // The umask narrowed the replaced file's own mode: it is set whole.
            if (mFd >= 0 && habia && ::fchmod(mFd, modo) != 0) {
                const int codigo = errno;
                ::close(std::exchange(mFd, -1));
                std::error_code ec;
                fs::remove(mRuta, ec);
                QuitarNota();
                throw ErrorFichero("No se ha podido crear un archivo temporal en " +
                                       carpeta.string() + ".",
                                   std::system_category().message(codigo));
            }
            if (mFd >= 0) return;
            const int codigo = errno;
            QuitarNota();
            if (codigo != EEXIST || intento == 100)
                throw ErrorFichero("No se ha podido crear un archivo temporal en " +
                                       carpeta.string() + ".",
                                   std::system_category().message(codigo));
        }
    }
    ~TemporalAnotado() {
        if (mFd >= 0) ::close(mFd);
        std::error_code ec;
        if (!mEnSuSitio) fs::remove(mRuta, ec);
        QuitarNota();
    }
    TemporalAnotado(const TemporalAnotado&) = delete;
    TemporalAnotado& operator=(const TemporalAnotado&) = delete;

    int fd() const noexcept { return mFd; }
    const fs::path& ruta() const noexcept { return mRuta; }
    // Closes the file; false when it did not close cleanly.
    bool Cerrar() noexcept { return ::close(std::exchange(mFd, -1)) == 0; }
    void EnSuSitio() noexcept { mEnSuSitio = true; }

private:
    void Anotar() {
        if (mNotas.empty()) return;
        std::error_code ec;
        const std::string texto = std::string(kMarcaNota) + "\n" + std::to_string(::getpid()) +
                                  "\n" + fs::absolute(mRuta, ec).string() + "\n";
        const int fd = abrirFicheroTemporal(mNotas, std::string(ArchivoZip::kPrefijoNota), mNota);
        const int codigo = escribirYSincronizar(fd, texto);
        if (::close(fd) != 0 || codigo != 0) {
            QuitarNota();
            throw ErrorFichero("No se ha podido escribir en la carpeta " + mNotas.string() + ".",
                               std::system_category().message(codigo));
        }
        sincronizarCarpeta(mNotas);
    }
    void QuitarNota() noexcept {
        std::error_code ec;
        if (!mNota.empty()) fs::remove(mNota, ec);
        mNota.clear();
    }

    fs::path mNotas;
    fs::path mNota;
    fs::path mRuta;
    int mFd = -1;
    bool mEnSuSitio = false;
};

// Writes the archive built in memory to its temporary file, syncs it and renames it over ruta.
void EscribirEnSuSitio(zip_source_t* fuente, TemporalAnotado& temporal, const fs::path& ruta) {
    const auto noEscrito = [&](const std::string& causa) {
        return ErrorFichero("No se ha podido escribir el archivo " + ruta.string() + ".",
                            temporal.ruta().string() + ": " + causa);
    };
    if (zip_source_open(fuente) != 0)
        throw noEscrito(explicacion(zip_error_code_zip(zip_source_error(fuente))));
    std::vector<char> bloque(std::size_t{1} << 16);
    int codigo = 0;
    for (zip_int64_t n;
         codigo == 0 && (n = zip_source_read(fuente, bloque.data(), bloque.size())) != 0;) {
        if (n < 0) {
            zip_source_close(fuente);
            throw noEscrito(explicacion(zip_error_code_zip(zip_source_error(fuente))));
        }
        codigo = escribirTodo(temporal.fd(),
                              std::string_view(bloque.data(), static_cast<std::size_t>(n)));
    }
    zip_source_close(fuente);
    // On the disk before it takes the archive's name.
    if (codigo == 0) codigo = escribirYSincronizar(temporal.fd(), {});
    if (!temporal.Cerrar() && codigo == 0) codigo = errno;
    if (codigo != 0) throw noEscrito(std::system_category().message(codigo));
    reemplazarFichero(temporal.ruta(), ruta);
    temporal.EnSuSitio();
    sincronizarCarpeta(ruta.parent_path());
}

} // namespace

// An entry added and not yet written: its content, and once cerrar() has compressed it, its raw
// deflate stream (empty when deflate would not make it smaller: libzip then handles it as ever).
struct ArchivoZip::Pendiente {
    std::string nombre;
    fs::path origen; // a file read at cerrar(); empty for data given in memory
    std::string datos;
    std::string comprimido;
    std::uint32_t crc = 0;
    std::time_t fecha = 0;
    std::uint32_t modo = 0; // the file's mode; 0 for data given in memory
    std::uint64_t posicion = 0;
    zip_error_t error{};

    std::vector<std::string> trozos; // the deflated pieces, joined into comprimido

    // Reads the file, when the entry is one, and prepares its pieces.
    void leer() {
        if (!origen.empty()) {
            const int fd = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
            CierreDescriptor cierre{fd};
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0)
                throw ErrorFichero("No se encuentra el archivo " + origen.string() + ".",
                                   origen.string());
            datos.resize(static_cast<std::size_t>(st.st_size));
            std::size_t leidos = 0;
            while (leidos < datos.size()) {
                const ssize_t n = ::read(fd, datos.data() + leidos, datos.size() - leidos);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0)
                    throw ErrorFichero("No se puede leer el archivo " + origen.string() + ".",
                                       origen.string());
                leidos += static_cast<std::size_t>(n);
            }
            fecha = st.st_mtime;
            modo = st.st_mode;
        }
        crc = static_cast<std::uint32_t>(
            crc32_z(0, reinterpret_cast<const Bytef*>(datos.data()), datos.size()));
        trozos.assign(Trozos(datos.size()), {});
    }

    // Joins the pieces; deflate that would not make the entry smaller is left to libzip.
    void unir() {
        comprimido.clear();
        for (const std::string& t : trozos) comprimido += t;
        trozos.clear();
        if (comprimido.size() >= datos.size()) comprimido.clear();
    }

    // libzip's view of the compressed entry: already deflated, so it is copied as it stands
    // (and encrypted, when the archive asks for it).
    static zip_int64_t Fuente(void* estado, void* datos, zip_uint64_t largo,
                              zip_source_cmd_t orden) {
        auto& p = *static_cast<Pendiente*>(estado);
        switch (orden) {
        case ZIP_SOURCE_OPEN:
            p.posicion = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t n = std::min<zip_uint64_t>(largo, p.comprimido.size() - p.posicion);
            std::memcpy(datos, p.comprimido.data() + p.posicion, n);
            p.posicion += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, datos, largo, &p.error);
            if (!st) return -1;
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                        ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
            st->size = p.datos.size();
            st->comp_size = p.comprimido.size();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = p.crc;
            st->mtime = p.fecha;
            st->encryption_method = ZIP_EM_NONE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            auto* a = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, datos, largo, &p.error);
            if (!a) return -1;
            // What libzip's file source and its deflate at level 9 would give.
            a->valid |=
                ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            a->version_needed = 20;
            a->general_purpose_bit_flags = 1u << 1; // "maximum compression"
            a->general_purpose_bit_mask = 0x0006;   // the deflate level bits
            if (p.modo != 0) {
                a->valid |=
                    ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
                a->host_system = ZIP_OPSYS_UNIX;
                a->external_file_attributes = p.modo << 16;
            }
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&p.error, datos, largo);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default:
            zip_error_set(&p.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

std::string explicacionZlib(int codigo) {
    switch (codigo) {
    case Z_MEM_ERROR:
        return "no hay memoria suficiente para comprimirlo";
    case Z_VERSION_ERROR:
        return "la biblioteca de compresión zlib instalada no es la que el programa espera";
    case Z_STREAM_ERROR:
        return "la biblioteca de compresión zlib ha rechazado los parámetros (error del programa)";
    case Z_BUF_ERROR:
        return "la compresión se ha quedado sin espacio para su resultado (error del programa)";
    case Z_DATA_ERROR:
        return "los datos comprimidos están dañados";
    default:
        return "la biblioteca de compresión zlib ha fallado (código " + std::to_string(codigo) +
               ")";
    }
}

bool nombreEntradaValido(std::string_view nombre) noexcept {
    if (nombre.empty() || nombre.size() > 255 || nombre == "." || nombre == "..") return false;
    for (const unsigned char c : nombre)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

ArchivoZip::ArchivoZip(zip* z, fs::path ruta, std::string contrasena, bool escritura)
    : mZip(z), mRuta(std::move(ruta)), mContrasena(std::move(contrasena)), mEscritura(escritura) {}

ArchivoZip::ArchivoZip(ArchivoZip&& otro) noexcept
    : mZip(std::exchange(otro.mZip, nullptr)), mFuente(std::exchange(otro.mFuente, nullptr)),
      mRuta(std::move(otro.mRuta)), mContrasena(std::move(otro.mContrasena)),
      mNotas(std::move(otro.mNotas)), mEscritura(otro.mEscritura),
      mPendientes(std::move(otro.mPendientes)) {}

ArchivoZip& ArchivoZip::operator=(ArchivoZip&& otro) noexcept {
    if (this != &otro) {
        if (mZip) zip_discard(mZip);
        if (mFuente) zip_source_free(mFuente);
        mZip = std::exchange(otro.mZip, nullptr);
        mFuente = std::exchange(otro.mFuente, nullptr);
        mRuta = std::move(otro.mRuta);
        mContrasena = std::move(otro.mContrasena);
        mNotas = std::move(otro.mNotas);
        mEscritura = otro.mEscritura;
        mPendientes = std::move(otro.mPendientes);
    }
    return *this;
}

ArchivoZip::~ArchivoZip() {
    if (mZip) zip_discard(mZip);
    if (mFuente) zip_source_free(mFuente);
}

ArchivoZip ArchivoZip::crear(const fs::path& ruta, std::string contrasena, fs::path carpetaNotas) {
    // Built in memory: libzip's own temporary files, named by a pattern, are never made.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* fuente = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* z = fuente ? zip_open_from_source(fuente, ZIP_TRUNCATE, &error) : nullptr;
    const int codigo = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!z) {
        if (fuente) zip_source_free(fuente);
        errorAlAbrir("crear", ruta, codigo);
    }
    zip_source_keep(fuente); // its content is read after zip_close
    ArchivoZip archivo(z, ruta, std::move(contrasena), true);
    archivo.mFuente = fuente;
    archivo.mNotas = std::move(carpetaNotas);
    return archivo;
}

std::vector<fs::path> ArchivoZip::quitarTemporalesAbandonados(const fs::path& carpetaNotas) {
    std::vector<fs::path> quitados;
    std::error_code ec;
    for (fs::directory_iterator it(carpetaNotas, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        std::error_code e2;
        if (!nombre.starts_with(kPrefijoNota) || nombre.size() != kPrefijoNota.size() + 8 ||
            !fs::is_regular_file(fs::symlink_status(it->path(), e2)) ||
            fs::file_size(it->path(), e2) > kMaximoNota)
            continue;
        std::ifstream nota(it->path(), std::ios::binary);
        std::string marca, pid, temporal;
        // Only a note that opens with our mark is ours: a file of the same name written by
        // anyone else, or one a writer has just made and not yet filled, stays.
        if (!std::getline(nota, marca) || marca != kMarcaNota) continue;
        std::getline(nota, pid);
        std::getline(nota, temporal);
        long proceso = 0;
        const auto [resto, fallo] = std::from_chars(pid.data(), pid.data() + pid.size(), proceso);
        const bool leida = fallo == std::errc() && resto == pid.data() + pid.size();
        // A note of a writer still running, this one included, names a file in use.
        if (leida && (proceso == ::getpid() || ProcesoVivo(proceso))) continue;
        // A note cut short by the kill never had its file made: the note alone goes.
        const fs::path ruta(temporal);
        if (leida && !temporal.empty() && ruta.filename().string().starts_with(kPrefijoTemporal) &&
            fs::is_regular_file(fs::symlink_status(ruta, e2)) && fs::remove(ruta, e2))
            quitados.push_back(ruta);
        fs::remove(it->path(), e2);
    }
    return quitados;
}

ArchivoZip ArchivoZip::abrir(const fs::path& ruta, std::string contrasena) {
    int codigo = 0;
    zip* z = zip_open(ruta.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!z) errorAlAbrir("abrir", ruta, codigo);
    ArchivoZip archivo(z, ruta, std::move(contrasena), false);
    if (!archivo.mContrasena.empty() && zip_set_default_password(z, archivo.mContrasena.c_str()))
        archivo.fallo("abrir");
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto indice = static_cast<zip_uint64_t>(i);
        const char* nombre = zip_get_name(z, indice, ZIP_FL_ENC_RAW);
        if (!nombre || !nombreEntradaValido(nombre))
            throw ErrorFichero("El archivo " + ruta.string() +
                                   " no es válido: contiene una entrada con un nombre no "
                                   "permitido (carpetas, \"..\" o unidades).",
                               nombre ? nombre : "(sin nombre)");
        // A symbolic link, a folder or a device stored under a plain name is not a file.
        zip_uint8_t sistema = 0;
        zip_uint32_t atributos = 0;
        if (zip_file_get_external_attributes(z, indice, 0, &sistema, &atributos) == 0 &&
            sistema == ZIP_OPSYS_UNIX) {
            const std::uint32_t tipo = (atributos >> 16) & S_IFMT;
            if (tipo != 0 && tipo != S_IFREG)
                throw ErrorFichero("El archivo " + ruta.string() + " no es válido: la entrada \"" +
                                       nombre +
                                       "\" no es un archivo normal (es un enlace simbólico, una "
                                       "carpeta o un dispositivo).",
                                   nombre);
        }
    }
    return archivo;
}

void ArchivoZip::fallo(const std::string& accion) const {
    const int codigo = zip_error_code_zip(zip_get_error(mZip));
    throw ErrorFichero("No se puede " + accion + " el archivo " + mRuta.string() + ": " +
                           explicacion(codigo) + ".",
                       detalle(mRuta, codigo));
}

void ArchivoZip::comprobarEscritura(const std::string& nombre) const {
    if (!mZip || !mEscritura)
        throw ErrorFichero("El archivo " + mRuta.string() + " no está abierto para escribir.",
                           nombre);
    if (!nombreEntradaValido(nombre))
        throw ErrorFichero("No se puede añadir \"" + nombre + "\" al archivo " + mRuta.string() +
                               ": el nombre no puede llevar carpetas, \"..\" ni unidades.",
                           nombre);
    for (const auto& p : mPendientes)
        if (p->nombre == nombre)
            throw ErrorFichero("No se puede añadir \"" + nombre + "\" al archivo " +
                                   mRuta.string() + ": ya lo contiene.",
                               nombre);
}

void ArchivoZip::anadirFichero(const std::string& nombre, const fs::path& origen) {
    comprobarEscritura(nombre);
    std::error_code ec;
    if (!fs::is_regular_file(origen, ec))
        throw ErrorFichero("No se encuentra el archivo " + origen.string() + ".", mRuta.string());
    auto p = std::make_unique<Pendiente>();
    p->nombre = nombre;
    p->origen = origen;
    mPendientes.push_back(std::move(p));
}

void ArchivoZip::anadirDatos(const std::string& nombre, std::string datos) {
    comprobarEscritura(nombre);
    auto p = std::make_unique<Pendiente>();
    p->nombre = nombre;
    p->datos = std::move(datos);
    p->fecha = std::time(nullptr);
    mPendientes.push_back(std::move(p));
}

void ArchivoZip::anadirEntrada(Pendiente& p) {
    zip_source_t* fuente = nullptr;
    if (!p.comprimido.empty())
        fuente = zip_source_function(mZip, &Pendiente::Fuente, &p);
    else if (!p.origen.empty())
        fuente = zip_source_file(mZip, p.origen.c_str(), 0, -1);
    else
        fuente = zip_source_buffer(mZip, p.datos.data(), p.datos.size(), 0);
    if (!fuente) fallo("escribir");
    const zip_int64_t indice = zip_file_add(mZip, p.nombre.c_str(), fuente, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fuente);
        fallo("escribir");
    }
    const auto i = static_cast<zip_uint64_t>(indice);
    if (zip_set_file_compression(mZip, i, ZIP_CM_DEFLATE, 9) != 0) fallo("escribir");
    if (!mContrasena.empty() &&
        zip_file_set_encryption(mZip, i, ZIP_EM_TRAD_PKWARE, mContrasena.c_str()) != 0)
        fallo("cifrar la entrada " + p.nombre + " en");
}

void ArchivoZip::cerrar() {
    if (!mZip) return;
    if (!mEscritura) {
        if (zip_close(mZip) != 0) fallo("cerrar");
        mZip = nullptr;
        return;
    }
    // A file left by a killed writer goes first; then this one's is recorded before it is made.
    // Through a symbolic link the file it names is replaced, and the link stays.
    if (!mNotas.empty()) quitarTemporalesAbandonados(mNotas);
    const fs::path destino = FicheroNombrado(mRuta);
    TemporalAnotado temporal(destino, mNotas);
    {
        // The level-9 deflate is nearly all the work: every piece of every entry is deflated
        // side by side, and libzip then only copies (and encrypts) the entries in their order.
        for (const auto& p : mPendientes) p->leer();
        std::vector<std::pair<Pendiente*, std::size_t>> tareas;
        for (const auto& p : mPendientes)
            for (std::size_t i = 0; i < p->trozos.size(); ++i) tareas.emplace_back(p.get(), i);
        std::vector<std::exception_ptr> errores(tareas.size());
        std::atomic<std::size_t> siguiente{0};
        auto trabajar = [&] {
            for (std::size_t t; (t = siguiente++) < tareas.size();) {
                try {
                    auto [p, i] = tareas[t];
                    p->trozos[i] = DeflactarTrozo(p->datos, i);
                } catch (...) {
                    errores[t] = std::current_exception();
                }
            }
        };
        const std::size_t hilos = std::min<std::size_t>(
            {tareas.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
        {
            std::vector<std::jthread> ayudantes;
            for (std::size_t h = 1; h < hilos; ++h) ayudantes.emplace_back(trabajar);
            trabajar();
        }
        for (const auto& e : errores) {
            if (!e) continue;
            try {
                std::rethrow_exception(e);
            } catch (const FalloZlib& f) {
                throw ErrorFichero("No se puede escribir el archivo " + mRuta.string() + ": " +
                                       explicacionZlib(f.codigo) + ".",
                                   detalle(mRuta, f.codigo));
            } catch (const std::bad_alloc&) {
                throw ErrorFichero("No hay memoria suficiente para escribir el archivo " +
                                       mRuta.string() + ".",
                                   mRuta.string());
            }
        }
        for (const auto& p : mPendientes) p->unir();
        for (const auto& p : mPendientes) anadirEntrada(*p);
    }
    if (zip_close(mZip) != 0) {
        // The archive stays open; the destructor discards it and the old file is untouched.
        fallo("escribir");
    }
    mZip = nullptr;
    mPendientes.clear();
    EscribirEnSuSitio(mFuente, temporal, destino);
}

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
    return mZip && zip_name_locate(mZip, nombre.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

zip_file_t* ArchivoZip::abrirEntrada(const std::string& nombre) const {
    if (!mZip || mEscritura)
        throw ErrorFichero("El archivo " + mRuta.string() + " no está abierto para leer.", nombre);
    const zip_int64_t indice = zip_name_locate(mZip, nombre.c_str(), ZIP_FL_ENC_RAW);
    if (indice < 0)
        throw ErrorFichero("El archivo " + mRuta.string() + " no contiene " + nombre + ".", nombre);
    zip_file_t* f = zip_fopen_index(mZip, static_cast<zip_uint64_t>(indice), 0);
    if (!f) fallo("leer " + nombre + " en");
    return f;
}

namespace {

// Reads an entry block by block, handing each block to recibir, and stops with an error as soon
// as the entry has given more than limite bytes or fails; returns the bytes read. The size the
// archive declares is checked only after the fact: a damaged entry may declare anything.
template <class Recibir>
std::uint64_t LeerBloques(zip_t* z, zip_file_t* f, const std::string& nombre, const fs::path& ruta,
                          std::uint64_t limite, Recibir&& recibir) {
    std::vector<char> bloque(std::size_t{1} << 16);
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t leidos = zip_fread(f, bloque.data(), bloque.size());
        if (leidos < 0) {
            const int codigo = zip_error_code_zip(zip_file_get_error(f));
            throw ErrorFichero("No se puede leer " + nombre + " en el archivo " + ruta.string() +
                                   ": " + explicacion(codigo) + ".",
                               detalle(ruta, codigo));
        }
        if (leidos == 0) break;
        total += static_cast<std::uint64_t>(leidos);
        if (total > limite)
            throw ErrorEntradaExcesiva("No se puede leer " + nombre + " en el archivo " +
                                           ruta.string() + ": ocupa más de " +
                                           std::to_string(limite) +
                                           " bytes, más de lo que puede ocupar.",
                                       nombre);
        recibir(bloque.data(), static_cast<std::size_t>(leidos));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    const zip_int64_t indice = zip_name_locate(z, nombre.c_str(), ZIP_FL_ENC_RAW);
    if (indice >= 0 && zip_stat_index(z, static_cast<zip_uint64_t>(indice), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_SIZE) && st.size != total)
        throw ErrorFichero("No se puede leer " + nombre + " en el archivo " + ruta.string() +
                               ": el archivo está dañado.",
                           nombre);
    return total;
}

} // namespace

std::string ArchivoZip::leer(const std::string& nombre, std::uint64_t limite) const {
    std::unique_ptr<zip_file_t, CierreFichero> f(abrirEntrada(nombre));
    std::string datos;
    try {
        LeerBloques(mZip, f.get(), nombre, mRuta, limite,
                    [&](const char* b, std::size_t n) { datos.append(b, n); });
    } catch (const std::bad_alloc&) {
        throw ErrorFichero("No hay memoria suficiente para leer " + nombre + " en el archivo " +
                               mRuta.string() + ".",
                           nombre);
    }
    return datos;
}

std::uint64_t ArchivoZip::extraer(const std::string& nombre, const fs::path& destino,
                                  bool sobrescribir, std::uint64_t limite) const {
    std::error_code ec;
    if (!sobrescribir && fs::exists(destino, ec))
        throw ErrorFichero("No se puede extraer " + nombre + ": ya existe " + destino.string() +
                               ".",
                           mRuta.string());
    std::unique_ptr<zip_file_t, CierreFichero> f(abrirEntrada(nombre));
    fs::path temporal;
    const int fd = abrirFicheroTemporal(destino.parent_path(), ".extraer", temporal);
    std::uint64_t total = 0;
    try {
        CierreDescriptor cierre{fd};
        const auto noEscrito = [&] {
            return ErrorFichero("No se ha podido escribir el archivo " + destino.string() + ".",
                                mRuta.string());
        };
        auto escribir = [&](const char* b, std::size_t n) {
            if (escribirTodo(fd, std::string_view(b, n)) != 0) throw noEscrito();
        };
        total = LeerBloques(mZip, f.get(), nombre, mRuta, limite, escribir);
        // On the disk before it takes its name.
        if (escribirYSincronizar(fd, {}) != 0) throw noEscrito();
        cierre.fd = -1;
        if (::close(fd) != 0)
            throw ErrorFichero("No se ha podido escribir el archivo " + destino.string() + ".",
                               mRuta.string());
        if (sobrescribir)
            reemplazarFichero(temporal, destino);
        else
            moverFichero(temporal, destino);
    } catch (...) {
        fs::remove(temporal, ec);
        throw;
    }
    return total;
}

} // namespace plataforma::archivo
