#include "plataforma/datos/CandadosSqlite.h"

#include <sqlite3.h>

#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plataforma::datos {

#if defined(F_OFD_SETLK)

namespace {

using Fcntl = int (*)(int, int, ...);
using Close = int (*)(int);

Fcntl gFcntl = nullptr;
Close gClose = nullptr;

// The private descriptor of one file and SQLite's descriptors that locked through it.
struct Privado {
    int fd = -1;
    std::set<int> usuarios;
};

// The state below is reached from SQLite's close, which a connection kept in static storage
// runs after main has returned, in any order with the other statics: it is made once and never
// destroyed, so it outlives every connection.
std::mutex& cerrojo() {
    static auto* m = new std::mutex;
    return *m;
}

std::map<std::pair<dev_t, ino_t>, Privado>& privados() {
    static auto* p = new std::map<std::pair<dev_t, ino_t>, Privado>;
    return *p;
}

// SQLite's descriptors that locked already, with their private descriptor: a lock is taken
// and left at each read, and looking the file up each time would double its cost. SQLite closes
// its descriptors through closePropio, which forgets them, so a number never names another file.
std::map<int, int>& conocidos() {
    static auto* c = new std::map<int, int>;
    return *c;
}

// The private descriptor of fd's file, opened afresh (its own open file description) the
// first time; -1 with errno set when it cannot be had.
int privadoDe(int fd) {
    {
        std::lock_guard<std::mutex> g(cerrojo());
        if (const auto it = conocidos().find(fd); it != conocidos().end()) return it->second;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    std::lock_guard<std::mutex> g(cerrojo());
    const auto clave = std::make_pair(st.st_dev, st.st_ino);
    Privado& p = privados()[clave];
    if (p.fd < 0) {
        char ruta[48];
        std::snprintf(ruta, sizeof ruta, "/proc/self/fd/%d", fd);
        p.fd = ::open(ruta, O_RDWR | O_CLOEXEC);
        if (p.fd < 0) p.fd = ::open(ruta, O_RDONLY | O_CLOEXEC);
        if (p.fd < 0) {
            privados().erase(clave);
            return -1;
        }
    }
    p.usuarios.insert(fd);
    conocidos()[fd] = p.fd;
    return p.fd;
}

// SQLite's fcntl: record locks become open-file-description locks on the private descriptor.
int fcntlPropio(int fd, int orden, ...) {
    va_list args;
    va_start(args, orden);
    void* argumento = va_arg(args, void*); // as the C library reads it, whatever the command
    va_end(args);
    int ordenOfd = 0;
    switch (orden) {
    case F_SETLK:
        ordenOfd = F_OFD_SETLK;
        break;
    case F_SETLKW:
        ordenOfd = F_OFD_SETLKW;
        break;
    case F_GETLK:
        ordenOfd = F_OFD_GETLK;
        break;
    default:
        return gFcntl(fd, orden, argumento);
    }
    const int privado = privadoDe(fd);
    if (privado < 0) return -1;
    auto* bloqueo = static_cast<struct flock*>(argumento);
    struct flock copia = *bloqueo;
    copia.l_pid = 0; // required by OFD locks
    const int r = gFcntl(privado, ordenOfd, &copia);
    if (r == 0 && orden == F_GETLK) *bloqueo = copia;
    return r;
}

// SQLite's close: when its last descriptor of a file goes, the private one goes too (SQLite
// holds no lock on a file it no longer has open).
int closePropio(int fd) {
    {
        std::lock_guard<std::mutex> g(cerrojo());
        conocidos().erase(fd);
        auto& p = privados();
        for (auto it = p.begin(); it != p.end(); ++it)
            if (it->second.usuarios.erase(fd) > 0) {
                if (it->second.usuarios.empty()) {
                    gClose(it->second.fd);
                    p.erase(it);
                }
                break;
            }
    }
    return gClose(fd);
}

// True when the kernel takes OFD locks.
bool hayCandadosOfd() {
    char plantilla[] = "/tmp/vorn-ofd-XXXXXX";
    const int fd = ::mkstemp(plantilla);
    if (fd < 0) return false;
    ::unlink(plantilla);
    struct flock b {};
    b.l_type = F_RDLCK;
    b.l_whence = SEEK_SET;
    const bool hay = ::fcntl(fd, F_OFD_SETLK, &b) == 0;
    ::close(fd);
    return hay;
}

} // namespace

void instalarCandados() {
    static std::once_flag unaVez;
    std::call_once(unaVez, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall || !hayCandadosOfd()) return;
        gFcntl = reinterpret_cast<Fcntl>(vfs->xGetSystemCall(vfs, "fcntl"));
        gClose = reinterpret_cast<Close>(vfs->xGetSystemCall(vfs, "close"));
        if (!gFcntl || !gClose) return;
        vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&fcntlPropio));
        vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&closePropio));
    });
}

std::size_t descriptoresDeCandados() {
    std::lock_guard<std::mutex> g(cerrojo());
    return privados().size();
}

#else

void instalarCandados() {}
std::size_t descriptoresDeCandados() {
    return 0;
}

#endif

} // namespace plataforma::datos
