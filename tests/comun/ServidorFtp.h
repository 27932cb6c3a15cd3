/*
 * ServidorFtp picks a free loopback port, forks, and the child execs pyftpdlib on it with its
 * output sent to /dev/null. The parent polls that port with TCP connects until one succeeds. If
 * none does, it stops the child and throws. The destructor sends SIGTERM and waits for the child.
 * ServidorMudo listens on a kernel-chosen port and never accepts or sends anything, so a client's
 * connection completes but no reply ever comes.
 */
#pragma once
// A real FTP server for tests: pyftpdlib serving a folder on a free local port with a user and
// password (or to anonymous users only), stopped and reaped when the object goes.

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace pruebas {

class ServidorFtp {
public:
    static constexpr char kUsuario[] = "vorn";
    static constexpr char kContrasena[] = "clave";

    explicit ServidorFtp(const std::filesystem::path& carpeta, bool anonimo = false) {
        mPuerto = PuertoLibre();
        const std::string puerto = std::to_string(mPuerto);
        mPid = ::fork();
        // Only the child sees 0 here and becomes the server; the parent goes on to the polling
        // loop.
        if (mPid == 0) {
            const int nulo = ::open("/dev/null", O_WRONLY);
            ::dup2(nulo, STDERR_FILENO);
            ::dup2(nulo, STDOUT_FILENO);
            // The anonymous form leaves out -u and -P, so pyftpdlib takes anonymous logins only.
            if (anonimo)
                ::execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p",
                        puerto.c_str(), "-d", carpeta.c_str(), static_cast<char*>(nullptr));
            else
                ::execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p",
                        puerto.c_str(), "-d", carpeta.c_str(), "-u", kUsuario, "-P", kContrasena,
                        static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // 200 tries 50 ms apart give the server about 10 seconds to start listening.
        for (int i = 0; i < 200; ++i) {
            if (Acepta()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A constructor that throws never runs its destructor, so the child must be stopped and
        // reaped here.
        Parar();
        throw std::runtime_error("the FTP server did not start");
    }
    ~ServidorFtp() { Parar(); }
    ServidorFtp(const ServidorFtp&) = delete;
    ServidorFtp& operator=(const ServidorFtp&) = delete;

    int puerto() const { return mPuerto; }

    // A port nobody listens on at the moment.
    static int PuertoLibre() {
        // The zeroed address has port 0, so bind lets the kernel choose a port, and getsockname
        // reads it back. The socket is closed so the child can bind that port.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        socklen_t largo = sizeof dir;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
        ::close(s);
        return ntohs(dir.sin_port);
    }

private:
    // A successful connect means the server is listening; the socket is closed at once either way.
    bool Acepta() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_port = htons(static_cast<std::uint16_t>(mPuerto));
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0;
        ::close(s);
        return ok;
    }
    // Skips a failed fork (-1) and a second call, since mPid is reset after the child is reaped.
    void Parar() {
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            ::waitpid(mPid, nullptr, 0);
            mPid = -1;
        }
    }

    int mPuerto = 0;
    pid_t mPid = -1;
};

// A server that takes connections and never says a word: a transfer to it must time out.
class ServidorMudo {
public:
    // Binding to port 0 lets the kernel pick the port; the backlog of 4 holds connections that are
    // never accepted.
    ServidorMudo() {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mSocket, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        ::listen(mSocket, 4);
        socklen_t largo = sizeof dir;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&dir), &largo);
        mPuerto = ntohs(dir.sin_port);
    }
    ~ServidorMudo() { ::close(mSocket); }
    ServidorMudo(const ServidorMudo&) = delete;
    ServidorMudo& operator=(const ServidorMudo&) = delete;
    int puerto() const { return mPuerto; }

private:
    int mSocket = -1;
    int mPuerto = 0;
};

} // namespace pruebas
