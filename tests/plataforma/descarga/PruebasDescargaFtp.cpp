// Downloads from a real local FTP server.
#include "comun/ServidorFtp.h"
#include "plataforma/descarga/DescargaFtp.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace plataforma::descarga;

// Each test gets its own folder, holding a server tree with one 300000-byte remote file and an
// empty local folder, and options aimed at 127.0.0.1. Tests set the port from the server they
// start.
class DescargaFtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the process id and the test name, so concurrent runs and successive tests
        // do not share a folder.
        raiz = fs::temp_directory_path() /
               ("vorn-ftp-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes anything left by an earlier run with the same name before the tree is created.
        fs::remove_all(raiz);
        fs::create_directories(raiz / "servidor/VORN/TARIFA");
        fs::create_directories(raiz / "local");
        contenido.resize(300000);
        for (std::size_t i = 0; i < contenido.size(); ++i) {
            // Each byte is (i * 7919) % 251, so values span 0 to 250. A transfer that rewrote line
            // endings would therefore change the content the tests compare.
            contenido[i] = static_cast<char>((i * 7919) % 251); // binary, with CR and LF bytes
        }
        std::ofstream(raiz / "servidor/VORN/TARIFA/actualizacion.zip", std::ios::binary)
            << contenido;
        opciones.servidor = "127.0.0.1";
        opciones.usuario = pruebas::ServidorFtp::kUsuario;
        opciones.contrasena = pruebas::ServidorFtp::kContrasena;
        opciones.carpetaRemota = "/VORN/TARIFA";
        opciones.ficheroRemoto = "actualizacion.zip";
        opciones.tiempoConexion = std::chrono::seconds(5);
        opciones.tiempoSinDatos = std::chrono::seconds(2);
        destino = raiz / "local/actualizacion.zip";
    }
    void TearDown() override { fs::remove_all(raiz); }

    std::string Leer(const fs::path& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Whatever the failure, the local folder holds nothing afterwards.
    void EsperarCarpetaVacia() {
        // The streamed path is only evaluated when the check fails, so the iterator is
        // dereferenced only on a non-empty folder, where it names the first leftover.
        EXPECT_TRUE(fs::is_empty(raiz / "local")) << fs::directory_iterator(raiz / "local")->path();
    }
    // Runs one download that is expected to fail and returns its reason. The default empty aviso
    // passes no progress callback.
    ErrorDescarga::Motivo MotivoDelFallo(const AvisoProgreso& aviso = {}) {
        try {
            DescargarFtp(opciones, destino, aviso);
        } catch (const ErrorDescarga& e) {
            return e.motivo();
        }
        ADD_FAILURE() << "the download did not fail";
        // Any motive will do here, because the failure is already recorded and the caller only
        // needs a value to compare.
        return ErrorDescarga::Motivo::Escritura;
    }

    fs::path raiz, destino;
    std::string contenido;
    OpcionesFtp opciones;
};

TEST_F(DescargaFtpTest, DescargaElFicheroEnteroYAvisaDeCadaFase) {
    pruebas::ServidorFtp servidor(raiz / "servidor");
    opciones.puerto = servidor.puerto();
    std::vector<Progreso> avisos;
    DescargarFtp(opciones, destino, [&](const Progreso& p) {
        avisos.push_back(p);
        return true;
    });
    EXPECT_EQ(Leer(destino), contenido);
    // The first two notices come in a fixed order, the last one carries the full byte count, and a
    // TamanoConocido notice somewhere in between carries the remote size in total.
    ASSERT_GE(avisos.size(), 4u);
    EXPECT_EQ(avisos[0].fase, Progreso::Fase::Conectado);
    EXPECT_EQ(avisos[1].fase, Progreso::Fase::Identificado);
    EXPECT_EQ(avisos.back().fase, Progreso::Fase::Transferido);
    EXPECT_EQ(avisos.back().bytes, contenido.size());
    const auto tam = std::find_if(avisos.begin(), avisos.end(), [](const Progreso& p) {
        return p.fase == Progreso::Fase::TamanoConocido;
    });
    ASSERT_NE(tam, avisos.end());
    EXPECT_EQ(tam->total, static_cast<std::int64_t>(contenido.size()));
    // Bytes so far never go back.
    std::uint64_t antes = 0;
    for (const auto& p : avisos) {
        if (p.fase != Progreso::Fase::Transfiriendo) continue;
        EXPECT_GE(p.bytes, antes);
        antes = p.bytes;
    }
}

TEST_F(DescargaFtpTest, ReemplazaUnFicheroAnterior) {
    pruebas::ServidorFtp servidor(raiz / "servidor");
    opciones.puerto = servidor.puerto();
    // A stale file is written at the destination first. Equality with contenido proves it was
    // replaced whole, not appended to.
    std::ofstream(destino) << "viejo";
    DescargarFtp(opciones, destino);
    EXPECT_EQ(Leer(destino), contenido);
}

// Without a user the download logs in as "anonymous", whatever the password.
TEST_F(DescargaFtpTest, SinUsuarioEntraComoAnonimo) {
    pruebas::ServidorFtp servidor(raiz / "servidor", true);
    opciones.puerto = servidor.puerto();
    opciones.usuario.clear();
    for (const char* contrasena : {"", "vorn@example.com"}) {
        SCOPED_TRACE(contrasena);
        // Removes the previous pass's file, so each password has to produce the file itself.
        fs::remove(destino);
        opciones.contrasena = contrasena;
        DescargarFtp(opciones, destino);
        EXPECT_EQ(Leer(destino), contenido);
    }
}

TEST_F(DescargaFtpTest, FallosNoDejanNada) {
    pruebas::ServidorFtp servidor(raiz / "servidor");
    opciones.puerto = servidor.puerto();
    {
        SCOPED_TRACE("missing remote file");
        // Each block saves the options, breaks one field and then restores them, so later blocks
        // start from the working setup.
        auto o = opciones;
        // This name is absent from the server tree. A missing file is reported with the same
        // Conexion motive as a bad login.
        opciones.ficheroRemoto = "actualizacioncan.zip";
        EXPECT_EQ(MotivoDelFallo(), ErrorDescarga::Motivo::Conexion);
        opciones = o;
        EsperarCarpetaVacia();
    }
    {
        SCOPED_TRACE("wrong password");
        auto o = opciones;
        opciones.contrasena = "otra";
        EXPECT_EQ(MotivoDelFallo(), ErrorDescarga::Motivo::Conexion);
        opciones = o;
        EsperarCarpetaVacia();
    }
    {
        SCOPED_TRACE("larger than allowed");
        auto o = opciones;
        // The limit is 1000 bytes, against the 300000-byte file.
        opciones.tamanoMaximo = 1000;
        EXPECT_EQ(MotivoDelFallo(), ErrorDescarga::Motivo::Demasiado);
        opciones = o;
        EsperarCarpetaVacia();
    }
    {
        SCOPED_TRACE("cancelled half-way");
        // The callback answers false at the first Transfiriendo notice that has bytes, which
        // cancels after some data has been written.
        EXPECT_EQ(MotivoDelFallo([](const Progreso& p) {
                      return p.fase != Progreso::Fase::Transfiriendo || p.bytes == 0;
                  }),
                  ErrorDescarga::Motivo::Cancelada);
        EsperarCarpetaVacia();
    }
}

// A download killed half-way leaves its temporary file beside the destination; the next
// download and the start-up's clean-up each remove it, and only what is a killed download's.
TEST_F(DescargaFtpTest, ElTemporalDeUnaDescargaMatadaSeQuita) {
    pruebas::ServidorFtp servidor(raiz / "servidor");
    opciones.puerto = servidor.puerto();
    const fs::path local = raiz / "local";
    std::ofstream(local / "otro.zip") << "x";
    // These names look like a temporary but differ in the leading dot, the suffix length or the
    // base name, and one of them is a symlink. All of them must survive both clean-ups.
    const std::vector<std::string> ajenos = {".actualizacion.zip.bak", ".actualizacion.zipAb1",
                                             "actualizacion.zipAbCd12", ".otro.zipAbCd12",
                                             ".actualizacion.zipEnlace"};
    for (const auto& n : ajenos) {
        if (n == ".actualizacion.zipEnlace")
            fs::create_symlink(local / "otro.zip", local / n);
        else
            std::ofstream(local / n) << "del usuario";
    }
    // A download that runs in another process: its file is locked.
    std::ofstream(local / ".actualizacion.zipEnUso") << "a medias";
    // An exclusive flock held by the test stands for a download still running elsewhere. The end
    // of each pass expects that file untouched.
    const int enUso = ::open((local / ".actualizacion.zipEnUso").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(enUso, LOCK_EX), 0);
    // The killed download's temporary is expected to be a dot, the destination's file name and six
    // more characters: 18 + 6 = 24. The symlink has the same length, so it is excluded by name.
    const auto temporales = [&] {
        std::vector<fs::path> r;
        for (const auto& e : fs::directory_iterator(local)) {
            const std::string n = e.path().filename().string();
            if (n.starts_with(".actualizacion.zip") && n.size() == 24 &&
                n != ".actualizacion.zipEnUso" && n != ".actualizacion.zipEnlace")
                r.push_back(e.path());
        }
        return r;
    };
    // The first pass cleans up with quitarDescargasAbandonadas, and the second by starting a new
    // download to the same destination.
    for (const bool alArrancar : {true, false}) {
        SCOPED_TRACE(alArrancar ? "al arrancar" : "en la descarga siguiente");
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            try {
                DescargarFtp(opciones, destino, [](const Progreso& p) {
                    // _exit ends the child at once, with no destructors and no stack unwinding, so
                    // nothing removes the temporary. Status 77 tells the parent that the transfer
                    // really started.
                    if (p.fase == Progreso::Fase::Transfiriendo && p.bytes > 0) ::_exit(77);
                    return true;
                });
            } catch (...) {}
            ::_exit(0);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 77);
        const auto dejados = temporales();
        ASSERT_EQ(dejados.size(), 1u);
        if (alArrancar) {
            // The clean-up returns the paths it removed, and these must be exactly the one file
            // the killed child left.
            EXPECT_EQ(quitarDescargasAbandonadas(destino), dejados);
        } else {
            DescargarFtp(opciones, destino);
            EXPECT_EQ(Leer(destino), contenido);
        }
        EXPECT_TRUE(temporales().empty());
        // symlink_status checks the link itself, so a removed link is caught even though its
        // target remains.
        for (const auto& n : ajenos) EXPECT_TRUE(fs::exists(fs::symlink_status(local / n))) << n;
        EXPECT_EQ(Leer(local / ".actualizacion.zipEnUso"), "a medias");
    }
    ::close(enUso);
}

// A server that accepts the connection but never answers must fail on the limits set in SetUp, 5 s
// to connect and 2 s without data, well within 20 seconds.
TEST_F(DescargaFtpTest, ServidorQueNoContestaAgotaElTiempo) {
    pruebas::ServidorMudo mudo;
    opciones.puerto = mudo.puerto();
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(MotivoDelFallo(), ErrorDescarga::Motivo::Conexion);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
    EsperarCarpetaVacia();
}

// Stopping takes effect while the server has not said a word yet, long before any timeout.
TEST_F(DescargaFtpTest, DetenerTerminaLaEsperaDeUnServidorMudo) {
    pruebas::ServidorMudo mudo;
    opciones.puerto = mudo.puerto();
    // With one-hour limits, only the cancel flag can end the wait in time.
    opciones.tiempoConexion = std::chrono::seconds(3600);
    opciones.tiempoSinDatos = std::chrono::seconds(3600);
    std::atomic<bool> cancelar{false};
    std::vector<Progreso::Fase> fases;
    try {
        // "Detener" pressed once the port answered, while the server stays silent.
        DescargarFtp(
            opciones, destino,
            [&](const Progreso& p) {
                fases.push_back(p.fase);
                // The flag is raised on the first notice while the callback still returns true, so
                // the cancellation comes through the flag alone.
                cancelar = true;
                return true;
            },
            &cancelar);
        ADD_FAILURE() << "the download did not fail";
    } catch (const ErrorDescarga& e) {
        EXPECT_EQ(e.motivo(), ErrorDescarga::Motivo::Cancelada);
    }
    // The port answered, the server never did.
    EXPECT_EQ(fases, std::vector<Progreso::Fase>{Progreso::Fase::Conectado});
    EsperarCarpetaVacia();
}

TEST_F(DescargaFtpTest, SinServidorConfiguradoLoDice) {
    // An empty server name fails with its own message instead of a connection error.
    opciones.servidor.clear();
    try {
        DescargarFtp(opciones, destino);
        FAIL();
    } catch (const ErrorDescarga& e) {
        EXPECT_EQ(e.mensaje(), "No hay servidor de actualizaciones configurado.");
    }
}

TEST_F(DescargaFtpTest, NadieEscuchandoEnElPuerto) {
    // PuertoLibre gives a port with no listener, so the connection itself is refused.
    opciones.puerto = pruebas::ServidorFtp::PuertoLibre();
    EXPECT_EQ(MotivoDelFallo(), ErrorDescarga::Motivo::Conexion);
    EsperarCarpetaVacia();
}

} // namespace
