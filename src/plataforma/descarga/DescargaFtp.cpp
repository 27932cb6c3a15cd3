// FTP download through libcurl.
#include "plataforma/descarga/DescargaFtp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace plataforma::descarga {

namespace fs = std::filesystem;

namespace {

// curl_global_init runs at most once per process, however many threads call DescargarFtp;
// std::call_once makes a concurrent first caller wait until it has finished.
void IniciarCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Escapes a path segment for the URL ("a b" -> "a%20b"); "/" separates segments.
std::string Escapar(CURL* c, const std::string& ruta) {
    // Splits on '/' and escapes each segment on its own, so the separators survive. For example,
    // "a b/c.zip" gives "a b" → "a%20b", then "/", then "c.zip". The loop runs while inicio <=
    // size, so an empty path or a trailing '/' still visits one empty last segment. A segment that
    // curl_easy_escape cannot escape is dropped, but its '/' is kept.
    std::string resultado;
    std::size_t inicio = 0;
    while (inicio <= ruta.size()) {
        // find gives npos after the last '/'; min clamps it to size, so the last segment runs to
        // the end of the string.
        const std::size_t fin = std::min(ruta.find('/', inicio), ruta.size());
        const std::string parte = ruta.substr(inicio, fin - inicio);
        if (char* e = curl_easy_escape(c, parte.c_str(), static_cast<int>(parte.size()))) {
            resultado += e;
            curl_free(e);
        }
        if (fin < ruta.size()) resultado += '/';
        inicio = fin + 1;
    }
    return resultado;
}

// State shared by Escribir, Preparado and Progresar through their user pointer. It lives on
// DescargarFtp's stack for the whole of curl_easy_perform. bytes counts what was written to
// fichero. demasiado and cancelada record why a callback stopped the transfer; DescargarFtp reads
// them afterwards to choose the error.
struct Transferencia {
    std::FILE* fichero = nullptr;
    std::uint64_t bytes = 0;
    std::uint64_t maximo = 0;
    bool demasiado = false;
    bool cancelada = false;
    bool tamanoAvisado = false;
    bool conexionAvisada = false;
    CURL* curl = nullptr;
    const AvisoProgreso* aviso = nullptr;
    const std::atomic<bool>* cancelar = nullptr;
    std::chrono::steady_clock::time_point inicio;

    // True when the caller asked to stop (remembered).
    bool Cancelada() {
        // Once the caller's flag has been seen, cancelada stays true even if the flag is cleared,
        // so every later callback keeps refusing.
        if (cancelar != nullptr && cancelar->load()) cancelada = true;
        return cancelada;
    }

    // Reports the connection once, as soon as the server's port answered.
    bool AvisarConexion(bool seguro) {
        // Returns false only when Avisar refuses. Until the connection is reported, it returns
        // true so the transfer goes on. From Progresar (seguro false), the report waits until
        // libcurl records a positive connect time. From Preparado (seguro true), the login already
        // proves the connection.
        if (conexionAvisada) return true;
        curl_off_t conectado = 0;
        if (!seguro && (curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &conectado) != CURLE_OK ||
                        conectado <= 0))
            return true;
        conexionAvisada = true;
        return Avisar({Progreso::Fase::Conectado});
    }

    // False stops the transfer. Cancellation is checked first, so it wins even when there is no
    // callback. Otherwise the elapsed time since inicio is stamped on the report, and a callback
    // returning false marks the transfer cancelled.
    bool Avisar(Progreso p) {
        if (Cancelada()) return false;
        if (aviso == nullptr || !*aviso) return true;
        p.milisegundos = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - inicio)
                             .count();
        if (!(*aviso)(p)) cancelada = true;
        return !cancelada;
    }
};

// Any return other than total makes libcurl stop with CURLE_WRITE_ERROR. The bound is checked
// before writing, so the file never exceeds maximo. For example, with maximo 100, bytes 90 and a
// 20-byte chunk, 110 > 100 sets demasiado and nothing is written. A short fwrite returns 0 without
// setting any flag, so it ends up as a write error.
std::size_t Escribir(char* datos, std::size_t tam, std::size_t n, void* usuario) {
    auto& t = *static_cast<Transferencia*>(usuario);
    const std::size_t total = tam * n;
    if (t.Cancelada()) return 0;
    if (t.bytes + total > t.maximo) {
        t.demasiado = true;
        return 0; // aborts the transfer
    }
    if (std::fwrite(datos, 1, total, t.fichero) != total) return 0;
    t.bytes += total;
    return total;
}

// Reports Conectado if Progresar has not yet done so, then Identificado, keeping Progreso's order.
int Preparado(void* usuario, char*, char*, int, int) {
    // Called once logged in, before the file is asked for.
    auto& t = *static_cast<Transferencia*>(usuario);
    return t.AvisarConexion(true) && t.Avisar({Progreso::Fase::Identificado})
               ? CURL_PREREQFUNC_OK
               : CURL_PREREQFUNC_ABORT;
}

// Called about once a second while nothing flows (resolving, connecting, waiting for the
// server's answers) and often while data flows.
int Progresar(void* usuario, curl_off_t total, curl_off_t ahora, curl_off_t, curl_off_t) {
    // A nonzero return aborts the transfer. The announced size is checked only the first time
    // total is positive. A size above maximo fails at once, without waiting for the data to reach
    // the bound in Escribir.
    auto& t = *static_cast<Transferencia*>(usuario);
    if (t.Cancelada() || !t.AvisarConexion(false)) return 1;
    if (total > 0 && !t.tamanoAvisado) {
        t.tamanoAvisado = true;
        if (static_cast<std::uint64_t>(total) > t.maximo) {
            t.demasiado = true;
            return 1;
        }
        if (!t.Avisar({Progreso::Fase::TamanoConocido, 0, total})) return 1;
    }
    // Transfiriendo is sent on every call once data has arrived, with -1 as the total while the
    // server has not given one.
    if (ahora > 0) {
        if (!t.Avisar({Progreso::Fase::Transfiriendo, static_cast<std::uint64_t>(ahora),
                       total > 0 ? total : -1}))
            return 1;
    }
    return 0;
}

// The name of the temporary file of a download to destino, less mkstemp's six characters.
std::string PrefijoTemporal(const fs::path& destino) {
    // For example, destino "/tmp/tarifa.zip" gives ".tarifa.zip", so the template becomes
    // ".tarifa.zipXXXXXX" in the same folder. The leading dot hides it.
    return "." + destino.filename().string();
}

// Only a rest of exactly six ASCII letters or digits matches, so other files that share the
// prefix, such as ".tarifa.zip.bak", are never taken for temporaries.
bool SufijoDeMkstemp(std::string_view resto) {
    return resto.size() == 6 && std::all_of(resto.begin(), resto.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// Whether a download that still runs holds the file: it keeps an exclusive lock on it, which
// the kernel drops however the process ends.
bool EnUso(const fs::path& fichero) {
    // O_NOFOLLOW makes open fail on a symbolic link. Any file that cannot be opened counts as in
    // use and is kept. With LOCK_NB the lock attempt does not wait, and close releases the lock
    // again if it was taken.
    const int fd = ::open(fichero.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !libre;
}

} // namespace

std::vector<fs::path> quitarDescargasAbandonadas(const fs::path& destino) {
    std::vector<fs::path> quitados;
    const std::string prefijo = PrefijoTemporal(destino);
    // A bare file name has an empty parent path, so the current folder is scanned.
    const fs::path carpeta = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
    std::error_code ec;
    // A directory error ends the scan quietly; the files removed so far are still returned.
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        struct stat datos {};
        // lstat looks at the entry itself, not at what a link points to. A file is removed only if
        // it is regular, owned by the effective user and unlocked.
        if (!nombre.starts_with(prefijo) ||
            !SufijoDeMkstemp(std::string_view(nombre).substr(prefijo.size())) ||
            ::lstat(it->path().c_str(), &datos) != 0 || !S_ISREG(datos.st_mode) ||
            datos.st_uid != ::geteuid() || EnUso(it->path()))
            continue;
        std::error_code e2;
        if (fs::remove(it->path(), e2)) quitados.push_back(it->path());
    }
    return quitados;
}

void DescargarFtp(const OpcionesFtp& o, const fs::path& destino, const AvisoProgreso& aviso,
                  const std::atomic<bool>* cancelar) {
    IniciarCurl();
    if (o.servidor.empty()) {
        throw ErrorDescarga(ErrorDescarga::Motivo::Conexion,
                            "No hay servidor de actualizaciones configurado.");
    }
    // The handle is released on every exit from this function, including each throw below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        throw ErrorDescarga(ErrorDescarga::Motivo::Conexion,
                            "No se ha podido preparar la conexión.");
    }
    CURL* c = curl.get();

    // A private temporary file beside the destination, locked while this download runs; what
    // a killed one left goes first.
    quitarDescargasAbandonadas(destino);
    std::string plantilla =
        (destino.parent_path() / (PrefijoTemporal(destino) + "XXXXXX")).string();
    // mkstemp creates and opens the file, writing its chosen name back into plantilla; temporal is
    // taken from it afterwards.
    const int fd = ::mkstemp(plantilla.data());
    // The lock lives as long as the descriptor, so it holds until the FILE is closed.
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    // errno still holds mkstemp's failure here; it becomes the context of the error.
    if (fd < 0) {
        throw ErrorDescarga(ErrorDescarga::Motivo::Escritura,
                            "No se puede escribir en la carpeta " + destino.parent_path().string() +
                                ".",
                            std::error_code(errno, std::generic_category()).message());
    }
    const fs::path temporal = plantilla;
    Transferencia t;
    // When fdopen fails, the descriptor is closed here, because descartar only closes t.fichero.
    t.fichero = ::fdopen(fd, "wb");
    if (t.fichero == nullptr) ::close(fd);
    // Closes and deletes the temporary file; every failure after this point calls it before
    // throwing.
    auto descartar = [&] {
        if (t.fichero != nullptr) std::fclose(t.fichero);
        t.fichero = nullptr;
        std::error_code ec;
        fs::remove(temporal, ec);
    };
    if (t.fichero == nullptr) {
        descartar();
        throw ErrorDescarga(ErrorDescarga::Motivo::Escritura,
                            "No se puede escribir en la carpeta " + destino.parent_path().string() +
                                ".");
    }
    t.maximo = o.tamanoMaximo;
    t.aviso = &aviso;
    t.cancelar = cancelar;
    t.curl = c;
    t.inicio = std::chrono::steady_clock::now();

    std::string carpeta = o.carpetaRemota;
    if (!carpeta.empty() && carpeta.front() == '/') carpeta.erase(0, 1);
    if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
    const std::string url = "ftp://" + o.servidor + ":" + std::to_string(o.puerto) + "/" +
                            Escapar(c, carpeta + o.ficheroRemoto);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // libcurl will use no scheme other than ftp for this URL.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    // No user: an anonymous login, as FTP servers expect it (an empty user is refused).
    curl_easy_setopt(c, CURLOPT_USERNAME, o.usuario.empty() ? "anonymous" : o.usuario.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, o.contrasena.c_str());
    // Binary transfer: the bytes are stored exactly as the server sends them.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // Stops libcurl from using signals for its timeouts, which it needs when it runs outside the
    // main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(o.tiempoConexion.count()));
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, static_cast<long>(o.tiempoSinDatos.count()));
    // Fewer than 1 byte per second for tiempoSinDatos seconds counts as a stall and fails the
    // transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(o.tiempoSinDatos.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Escribir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, Preparado);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &t);
    // Turns on the transfer-info callback; without it, cancellation would only be seen in
    // Escribir, that is, while data flows.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progresar);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // libcurl fills this buffer with its detailed text on failure. It starts zeroed, so the detail
    // ends in an empty string when libcurl writes nothing.
    char errorCurl[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorCurl);

    const CURLcode rc = curl_easy_perform(c);
    // The file is flushed and synced even after a failed transfer, so that the data is on disk
    // before the rename that publishes it.
    const bool escrito = std::fflush(t.fichero) == 0 && ::fsync(::fileno(t.fichero)) == 0;
    if (rc != CURLE_OK || !escrito) {
        descartar();
        const std::string detalle = std::string(curl_easy_strerror(rc)) + ": " + errorCurl;
        // The order matters: a cancelled or oversized transfer also surfaces as a write error from
        // Escribir, so those two causes are tested before the generic write case.
        if (t.cancelada) {
            throw ErrorDescarga(ErrorDescarga::Motivo::Cancelada, "Descarga cancelada.", detalle);
        }
        if (t.demasiado) {
            throw ErrorDescarga(ErrorDescarga::Motivo::Demasiado,
                                "El fichero descargado es demasiado grande.", detalle);
        }
        if (rc == CURLE_WRITE_ERROR || !escrito) {
            throw ErrorDescarga(ErrorDescarga::Motivo::Escritura,
                                "No se ha podido guardar el fichero descargado.", detalle);
        }
        throw ErrorDescarga(
            ErrorDescarga::Motivo::Conexion,
            "No se ha podido descargar " + o.ficheroRemoto + " de " + o.servidor + ".", detalle);
    }
    // A transfer cut short with a size announced is not whole.
    curl_off_t anunciado = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &anunciado);
    // -1 means the server announced no size, and then no comparison is made.
    if (anunciado >= 0 && static_cast<std::uint64_t>(anunciado) != t.bytes) {
        descartar();
        throw ErrorDescarga(ErrorDescarga::Motivo::Conexion, "La descarga ha quedado incompleta.",
                            std::to_string(t.bytes) + " de " + std::to_string(anunciado));
    }
    // The stream is closed before the rename. Because the temporary file sits in destino's folder,
    // rename replaces destino in a single step.
    std::fclose(t.fichero);
    t.fichero = nullptr;
    std::error_code ec;
    fs::rename(temporal, destino, ec);
    if (ec) {
        fs::remove(temporal, ec);
        throw ErrorDescarga(ErrorDescarga::Motivo::Escritura,
                            "No se ha podido guardar el fichero descargado.", destino.string());
    }
    // The report's result is ignored: the file is already in place, so a cancel at this point
    // undoes nothing.
    t.Avisar({Progreso::Fase::Transferido, t.bytes, static_cast<std::int64_t>(t.bytes)});
}

} // namespace plataforma::descarga
