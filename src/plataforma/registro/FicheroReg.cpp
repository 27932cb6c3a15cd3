/*
 * Reads, edits and writes the registry file kept as REGEDIT4 text. Analizador turns the text into
 * a Documento of Clave sections, each holding Valor entries, and componer turns a Documento back
 * into text. Every lookup compares names through plegar, so letter case does not tell two keys or
 * two values apart. leerFichero and reemplazarFichero move whole documents between disk and
 * memory, the second through a per-process temporary file and a rename. Cerrojo serialises writers
 * across processes with flock on a side file, and a process-wide table of held locks turns a
 * same-thread re-lock into an error instead of a deadlock.
 */
#include "plataforma/registro/FicheroReg.h"

#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plataforma::registro::detalle {

namespace {

bool empiezaPor(std::string_view texto, std::string_view prefijo) {
    return texto.size() >= prefijo.size() && texto.substr(0, prefijo.size()) == prefijo;
}

// True when plegada names ruta itself or a key below it.
bool dentroDe(std::string_view plegada, std::string_view ruta) {
    // The byte after the prefix must be a separator: "hkey_users\ab" starts with "hkey_users\a"
    // but the next byte is 'b', so it is not inside it.
    return plegada == ruta || (plegada.size() > ruta.size() && empiezaPor(plegada, ruta) &&
                               plegada[ruta.size()] == '\\');
}

// Escapes only the four characters that entrecomillado decodes, so a name or text written here
// reads back unchanged; every other byte is copied as it is.
std::string escapar(std::string_view s) {
    std::string r;
    r.reserve(s.size() + 2);
    for (char c : s) {
        switch (c) {
        case '\\':
            r += "\\\\";
            break;
        case '"':
            r += "\\\"";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\r':
            r += "\\r";
            break;
        default:
            r += c;
        }
    }
    return r;
}

std::string textoError(int numero) {
    return std::strerror(numero);
}

// Keeps a view of the text and a reference to the path, so both must outlive it; analizar only
// builds it as a temporary. mLinea counts every line read, continuation lines included, for the
// error messages.
class Analizador {
public:
    Analizador(std::string_view texto, const std::filesystem::path& fichero)
        : mTexto(texto), mFichero(fichero) {}

    Documento ejecutar() {
        // Three fixed leading bytes are dropped when present, so they do not spoil the header
        // comparison.
        if (empiezaPor(mTexto, "\xEF\xBB\xBF")) mTexto.remove_prefix(3);
        Documento doc;
        // The first non-blank line must be exactly REGEDIT4; even a ';' comment before it fails.
        bool cabecera = false;
        Clave* actual = nullptr;
        std::string_view linea;
        while (siguienteLinea(linea)) {
            linea = Recortar(linea);
            if (linea.empty()) continue;
            if (!cabecera) {
                if (linea != "REGEDIT4") fallo("falta la cabecera REGEDIT4");
                cabecera = true;
                continue;
            }
            if (linea.front() == ';') continue;
            // Brackets with a path written only of separators, such as "[\\]", normalise to an
            // empty path and are refused as a key without a name.
            if (linea.front() == '[') {
                if (linea.back() != ']') fallo("falta el corchete de cierre de la clave");
                std::string_view ruta = linea.substr(1, linea.size() - 2);
                if (!ruta.empty() && ruta.front() == '-')
                    fallo("no se admite el borrado de claves");
                std::string normal = normalizarRuta(ruta);
                if (normal.empty()) fallo("clave sin nombre");
                // A repeated section header reopens the earlier Clave instead of adding a second
                // one. actual points into doc.claves and stays valid, because claves only grows
                // here, where actual is set again at once.
                actual = doc.buscar(normal);
                if (actual == nullptr) {
                    doc.claves.push_back(Clave{normal, plegar(normal), {}});
                    actual = &doc.claves.back();
                }
                continue;
            }
            if (linea.front() == '"' || linea.front() == '@') {
                if (actual == nullptr) fallo("valor fuera de una clave");
                valor(*actual, linea);
                continue;
            }
            // Any other line, including one starting with '-', is refused rather than skipped.
            fallo("línea no reconocida");
        }
        return doc; // a blank text is an empty registry
    }

private:
    // Splits on '\n' only and moves mPos past it; a last line without a newline ends at the end of
    // the text, after which mPos is beyond the size and the next call returns false.
    bool siguienteLinea(std::string_view& linea) {
        if (mPos >= mTexto.size()) return false;
        std::size_t fin = mTexto.find('\n', mPos);
        if (fin == std::string_view::npos) fin = mTexto.size();
        linea = mTexto.substr(mPos, fin - mPos);
        mPos = fin + 1;
        ++mLinea;
        return true;
    }

    // Declared noreturn, so callers use it like a throw: the switch default and the DWORD digit
    // loop need no value after calling it.
    [[noreturn]] void fallo(const std::string& detalle) const {
        throw ErrorRegistro("El fichero del registro \"" + mFichero.string() +
                                "\" está dañado (línea " + std::to_string(mLinea) + ": " + detalle +
                                "). No se modificará hasta que se corrija o se restaure.",
                            mFichero.string());
    }

    // Reads a quoted text starting at s[0] == '"'; leaves s after the closing quote.
    std::string entrecomillado(std::string_view& s) const {
        std::string r;
        // Starts at 1 to skip the opening quote.
        std::size_t i = 1;
        for (; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') break;
            if (c == '\\') {
                // A backslash as the last byte leaves the escape without its letter.
                if (++i >= s.size()) fallo("texto sin terminar");
                switch (s[i]) {
                case '\\':
                    r += '\\';
                    break;
                case '"':
                    r += '"';
                    break;
                case 'n':
                    r += '\n';
                    break;
                case 'r':
                    r += '\r';
                    break;
                default:
                    fallo(std::string("secuencia de escape no válida \"\\") + s[i] + "\"");
                }
                continue;
            }
            r += c;
        }
        // Reaching the end without the break means no closing quote was found.
        if (i >= s.size()) fallo("falta la comilla de cierre");
        s.remove_prefix(i + 1);
        return r;
    }

    // Parses `"name"=data` or `@=data`; '@' leaves the name empty, which marks the default value.
    void valor(Clave& clave, std::string_view s) {
        Valor v;
        if (s.front() == '@')
            s.remove_prefix(1);
        else
            v.nombre = entrecomillado(s);
        s = Recortar(s);
        if (s.empty() || s.front() != '=') fallo("falta \"=\" tras el nombre del valor");
        s = Recortar(s.substr(1));
        if (!s.empty() && s.front() == '"') {
            v.tipo = TipoValor::Texto;
            v.texto = entrecomillado(s);
            if (!Recortar(s).empty()) fallo("texto de más tras el valor");
        } else if (empiezaPor(plegar(s.substr(0, 6)), "dword:")) {
            std::string_view cifras = s.substr(6);
            // One to eight hex digits always fit in 32 bits. For "dword:0000002a" the loop reaches
            // 2, then 2*16+10 = 42.
            if (cifras.empty() || cifras.size() > 8) fallo("valor DWORD no válido");
            std::uint32_t n = 0;
            for (char c : cifras) {
                int d;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                else
                    fallo("valor DWORD no válido");
                n = n * 16 + static_cast<std::uint32_t>(d);
            }
            v.tipo = TipoValor::Dword;
            v.dword = n;
        } else if (empiezaPor(plegar(s.substr(0, 3)), "hex")) {
            // Binary and other types are kept as they stand; continuation lines end in "\".
            std::string datos(s);
            // Each trailing backslash is removed and the next trimmed line appended: "hex:01,\"
            // followed by "  02" gives "hex:01,02". The extra lines count in mLinea.
            while (!datos.empty() && datos.back() == '\\') {
                datos.pop_back();
                std::string_view mas;
                if (!siguienteLinea(mas)) fallo("valor binario sin terminar");
                datos += Recortar(mas);
            }
            v.tipo = TipoValor::Otro;
            v.texto = std::move(datos);
        } else if (s == "-") {
            fallo("no se admite el borrado de valores");
        } else {
            fallo("valor no reconocido");
        }
        // A value repeated in the same key, compared folded, replaces the earlier one but keeps
        // its first spelling and its place.
        if (Valor* existente = clave.buscar(v.nombre)) {
            v.nombre = existente->nombre;
            *existente = std::move(v);
        } else {
            clave.valores.push_back(std::move(v));
        }
    }

    std::string_view mTexto;
    const std::filesystem::path& mFichero;
    std::size_t mPos = 0;
    int mLinea = 0;
};

} // namespace

// Changes only ASCII A to Z and the second byte of sequences led by 0xC3, always in place, so the
// byte length stays the same; crear and subclaves rely on this when they cut stored paths at
// folded lengths.
std::string plegar(std::string_view texto) {
    std::string r(texto);
    for (std::size_t i = 0; i < r.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(r[i]);
        if (c >= 'A' && c <= 'Z') {
            r[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < r.size()) {
            // U+00C0..U+00DE (but not U+00D7, the multiplication sign) to lower case.
            unsigned char d = static_cast<unsigned char>(r[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) r[i + 1] = static_cast<char>(d + 0x20);
            // Skips the second byte so it is never read as a lead byte of its own.
            ++i;
        }
    }
    return r;
}

Valor* Clave::buscar(std::string_view nombre) {
    std::string p = plegar(nombre);
    // Folds each stored name on every call; the scan is linear.
    for (Valor& v : valores)
        if (plegar(v.nombre) == p) return &v;
    return nullptr;
}

const Valor* Clave::buscar(std::string_view nombre) const {
    // Reuses the non-const search, which does not modify the key.
    return const_cast<Clave*>(this)->buscar(nombre);
}

Clave* Documento::buscar(std::string_view ruta) {
    std::string p = plegar(ruta);
    // Matches a key's own section only, unlike existe, which also accepts keys that only have
    // descendants.
    for (Clave& c : claves)
        if (c.plegada == p) return &c;
    return nullptr;
}

const Clave* Documento::buscar(std::string_view ruta) const {
    return const_cast<Documento*>(this)->buscar(ruta);
}

bool Documento::existe(std::string_view ruta) const {
    std::string p = plegar(ruta);
    // With only [HKEY_USERS\a\b] stored, existe("HKEY_USERS\a") is true while buscar returns null.
    for (const Clave& c : claves)
        if (dentroDe(c.plegada, p)) return true;
    return false;
}

// Walks the path one part at a time; each part missing its own section, except the hive, gets one,
// so parents are created along with the key.
Clave& Documento::crear(std::string_view rutaPedida) {
    std::string ruta = normalizarRuta(rutaPedida);
    // Spell the path as the keys already stored spell it, part by part.
    std::string escrita;
    std::size_t desde = 0;
    while (desde <= ruta.size()) {
        std::size_t fin = ruta.find('\\', desde);
        if (fin == std::string::npos) fin = ruta.size();
        std::string candidata = escrita.empty() ? ruta.substr(desde, fin - desde)
                                                : escrita + "\\" + ruta.substr(desde, fin - desde);
        std::string p = plegar(candidata);
        for (const Clave& c : claves)
            if (dentroDe(c.plegada, p)) {
                // When a stored key lies at or below the candidate, its spelling is copied.
                // Storing "HKEY_USERS\Soft\x" and asking for "hkey_users\SOFT\y" gives
                // "HKEY_USERS", then "HKEY_USERS\Soft", then the new "HKEY_USERS\Soft\y".
                candidata = c.ruta.substr(0, candidata.size());
                break;
            }
        escrita = std::move(candidata);
        bool esRaiz = escrita.find('\\') == std::string::npos;
        if (!esRaiz && buscar(escrita) == nullptr) {
            // A new key goes after the last key of its parent's subtree.
            std::string padre = plegar(escrita.substr(0, escrita.rfind('\\')));
            std::size_t pos = claves.size();
            // Searches backwards for the last key of the parent's subtree, so each subtree stays
            // together in file order; with none found the key is appended.
            for (std::size_t i = claves.size(); i-- > 0;)
                if (dentroDe(claves[i].plegada, padre)) {
                    pos = i + 1;
                    break;
                }
            claves.insert(claves.begin() + static_cast<std::ptrdiff_t>(pos),
                          Clave{escrita, plegar(escrita), {}});
        }
        desde = fin + 1;
    }
    // The returned reference points into claves and is lost at the next insertion.
    if (Clave* c = buscar(escrita)) return *c;
    // Values straight under a hive get a section of the hive's own.
    claves.push_back(Clave{escrita, plegar(escrita), {}});
    return claves.back();
}

bool Documento::borrar(std::string_view ruta) {
    std::string p = plegar(ruta);
    std::size_t antes = claves.size();
    // Removes the key and every key below it, so a key that was only implied by its descendants is
    // removed too.
    std::erase_if(claves, [&](const Clave& c) { return dentroDe(c.plegada, p); });
    return claves.size() != antes;
}

std::vector<std::string> Documento::subclaves(std::string_view ruta) const {
    std::string p = plegar(ruta);
    std::vector<std::string> nombres;
    std::vector<std::string> vistos;
    for (const Clave& c : claves) {
        // The size check leaves out the key itself. The folded length is used as an index into the
        // stored spelling because both have the same length.
        if (c.plegada.size() <= p.size() + 1 || !dentroDe(c.plegada, p)) continue;
        std::size_t inicio = p.size() + 1;
        std::size_t fin = c.ruta.find('\\', inicio);
        // Takes only the next part below ruta: under "HKEY_USERS", keys "HKEY_USERS\A\b" and
        // "HKEY_USERS\a" both give "A", and the first spelling met is the one kept.
        std::string nombre =
            c.ruta.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        std::string pn = plegar(nombre);
        bool visto = false;
        for (const std::string& v : vistos) visto = visto || v == pn;
        if (!visto) {
            vistos.push_back(pn);
            nombres.push_back(nombre);
        }
    }
    return nombres;
}

// Drops empty parts, so "\a\\b\" becomes "a\b" and a path of separators becomes empty.
std::string normalizarRuta(std::string_view ruta) {
    std::string r;
    std::size_t desde = 0;
    while (desde <= ruta.size()) {
        std::size_t fin = ruta.find('\\', desde);
        if (fin == std::string_view::npos) fin = ruta.size();
        if (fin > desde) {
            if (!r.empty()) r += '\\';
            r += ruta.substr(desde, fin - desde);
        }
        desde = fin + 1;
    }
    return r;
}

Documento analizar(std::string_view texto, const std::filesystem::path& fichero) {
    return Analizador(texto, fichero).ejecutar();
}

// Each section is followed by a blank line. An empty name is written as '@' and texts are escaped,
// matching what the parser accepts; Otro data goes back exactly as it was read, continuation lines
// already joined.
std::string componer(const Documento& documento) {
    std::string r = "REGEDIT4\n\n";
    for (const Clave& c : documento.claves) {
        r += '[';
        r += c.ruta;
        r += "]\n";
        for (const Valor& v : c.valores) {
            r += v.nombre.empty() ? std::string("@") : "\"" + escapar(v.nombre) + "\"";
            r += '=';
            switch (v.tipo) {
            case TipoValor::Texto:
                r += "\"" + escapar(v.texto) + "\"";
                break;
            case TipoValor::Dword: {
                // Sixteen bytes hold "dword:", eight hex digits and the terminating zero.
                char cifras[16];
                std::snprintf(cifras, sizeof cifras, "dword:%08x", static_cast<unsigned>(v.dword));
                r += cifras;
                break;
            }
            case TipoValor::Otro:
                r += v.texto;
                break;
            }
            r += '\n';
        }
        r += '\n';
    }
    return r;
}

Documento leerFichero(const std::filesystem::path& fichero) {
    std::ifstream entrada(fichero, std::ios::binary);
    if (!entrada) {
        std::error_code ec;
        // Only a file that is plainly absent counts as empty; any failure to check, or to open an
        // existing file, raises an error.
        if (!std::filesystem::exists(fichero, ec) && !ec) return {};
        throw ErrorRegistro("No se puede leer el fichero del registro \"" + fichero.string() +
                                "\".",
                            fichero.string());
    }
    std::ostringstream contenido;
    contenido << entrada.rdbuf();
    if (entrada.bad())
        throw ErrorRegistro("No se puede leer el fichero del registro \"" + fichero.string() +
                                "\".",
                            fichero.string());
    return analizar(contenido.str(), fichero);
}

std::vector<std::filesystem::path>
quitarTemporalesAbandonados(const std::filesystem::path& fichero) {
    std::vector<std::filesystem::path> quitados;
    const std::string prefijo = fichero.filename().string() + ".";
    const std::filesystem::path carpeta =
        fichero.parent_path().empty() ? std::filesystem::path(".") : fichero.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin;
         it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if (!nombre.starts_with(prefijo) || !nombre.ends_with(".tmp")) continue;
        const std::string_view cifras =
            std::string_view(nombre).substr(prefijo.size(), nombre.size() - prefijo.size() - 4);
        long pid = 0;
        const auto [resto, error] =
            std::from_chars(cifras.data(), cifras.data() + cifras.size(), pid);
        if (cifras.empty() || error != std::errc() || resto != cifras.data() + cifras.size() ||
            pid <= 0 || pid == ::getpid())
            continue;
        // Only a process that no longer runs has stopped writing it.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code e2;
        // Only regular files, checked without following links, are removed; failures to remove are
        // ignored, and an error while listing the folder ends the scan quietly.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(it->path(), e2)) &&
            std::filesystem::remove(it->path(), e2))
            quitados.push_back(it->path());
    }
    return quitados;
}

void reemplazarFichero(const std::filesystem::path& fichero, const std::string& contenido) {
    // Under the writers' lock no writer of ours is half-way: what a killed one left goes now.
    quitarTemporalesAbandonados(fichero);
    auto fallo = [&](const std::string& causa) {
        return ErrorRegistro("No se puede guardar el registro en \"" + fichero.string() +
                                 "\": " + causa + ".",
                             fichero.string());
    };
    std::filesystem::path temporal = fichero;
    // The process id in the name is what lets quitarTemporalesAbandonados tell a dead writer's
    // file from a live one.
    temporal += "." + std::to_string(::getpid()) + ".tmp";
    int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw fallo(textoError(errno));
    struct stat datos {};
    // Copies the existing file's permission bits so replacing it keeps them; a new file keeps the
    // mode it was opened with.
    if (::stat(fichero.c_str(), &datos) == 0) ::fchmod(fd, datos.st_mode & 07777);
    // The descriptor is closed whether or not the writing worked.
    int e = plataforma::archivo::escribirYSincronizar(fd, contenido);
    // A close error is kept only when writing succeeded, so the first error is the one reported.
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e != 0) {
        ::unlink(temporal.c_str());
        throw fallo(textoError(e));
    }
    // The temporary file sits in the same folder, so rename swaps it in one step and readers see
    // either the old or the new file.
    if (::rename(temporal.c_str(), fichero.c_str()) != 0) {
        int codigo = errno;
        ::unlink(temporal.c_str());
        throw fallo(textoError(codigo));
    }
    plataforma::archivo::sincronizarCarpeta(fichero.parent_path());
}

namespace {

// Locks held by this process, so that a thread asking again for a lock it holds (a write
// through another Registro while a batch is open) gets an error instead of waiting forever.
std::mutex gMutexCerrojos;
// Pairs of lock key and thread. Another thread of this process is not refused here; it opens its
// own descriptor and waits in flock like another process.
std::vector<std::pair<std::string, std::thread::id>> gCerrojos;

// Absolute and lexically normal, so "a/../registro.reg" and "registro.reg" give the same key; the
// path as given is used when it cannot be made absolute.
std::string claveCerrojo(const std::filesystem::path& fichero) {
    std::error_code ec;
    std::filesystem::path absoluta = std::filesystem::absolute(fichero, ec);
    return (ec ? fichero : absoluta).lexically_normal().string();
}

} // namespace

Cerrojo::Cerrojo(const std::filesystem::path& fichero) : mClave(claveCerrojo(fichero)) {
    {
        std::lock_guard<std::mutex> guarda(gMutexCerrojos);
        std::pair<std::string, std::thread::id> propio{mClave, std::this_thread::get_id()};
        if (std::find(gCerrojos.begin(), gCerrojos.end(), propio) != gCerrojos.end())
            throw ErrorRegistro(
                "No se puede modificar el registro mientras otro cambio del mismo programa "
                "lo tiene bloqueado.",
                fichero.string());
    }
    std::error_code ec;
    // Errors creating the folder are ignored here; open then reports the failure.
    if (!fichero.parent_path().empty())
        std::filesystem::create_directories(fichero.parent_path(), ec);
    std::filesystem::path lock = fichero;
    lock += ".lock";
    mDescriptor = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (mDescriptor < 0)
        throw ErrorRegistro("No se puede bloquear el registro \"" + fichero.string() +
                                "\": " + textoError(errno) + ".",
                            lock.string());
    // flock blocks until the lock is free; interruptions by signals are retried.
    while (::flock(mDescriptor, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int e = errno;
        ::close(mDescriptor);
        throw ErrorRegistro("No se puede bloquear el registro \"" + fichero.string() +
                                "\": " + textoError(e) + ".",
                            lock.string());
    }
    // Registered only once the lock is held, so a constructor that throws leaves no entry behind.
    std::lock_guard<std::mutex> guarda(gMutexCerrojos);
    gCerrojos.emplace_back(mClave, std::this_thread::get_id());
}

// Unregisters this thread's entry first, then releases the lock and closes the side file.
Cerrojo::~Cerrojo() {
    {
        std::lock_guard<std::mutex> guarda(gMutexCerrojos);
        auto it = std::find(gCerrojos.begin(), gCerrojos.end(),
                            std::pair{mClave, std::this_thread::get_id()});
        if (it != gCerrojos.end()) gCerrojos.erase(it);
    }
    if (mDescriptor >= 0) {
        ::flock(mDescriptor, LOCK_UN);
        ::close(mDescriptor);
    }
}

} // namespace plataforma::registro::detalle
