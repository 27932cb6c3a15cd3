/*
 * Tests the program start-up in InicioVorn and the main window's Iniciar. They check the step
 * order recorded by the logo and the main window, which registry values are written or kept,
 * removal of a registry temporary file, completion of an interrupted update, and handing over to
 * an instance already running. Each test drives InicioVorn through OpcionesInicio. espera replaces
 * the splash wait. alCrearPrincipal gets the main window and queues, on a zero-delay timer, a yes
 * answer and a close so that the start returns. alTerminar receives the logo to read its steps.
 * EntornoVorn supplies the installation directory, registry file and data, and GuionInstalado
 * records messages and gives scripted answers.
 */
#include "vorn/editor/InicioVorn.h"

#include "EntornoPrueba.h"
#include "compartido/ClavesRegistro.h"
#include "comun/Hijo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/instancia/InstanciaUnica.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/TfmResolucion.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusTipEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn;
namespace reg = plataforma::registro;

namespace {

class InicioVornPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;

    // Opens the key without creating it. A missing key reads as "<sin clave>", distinct from an
    // empty value.
    std::string leer(reg::Raiz raiz, const char* clave, const char* valor) {
        reg::Registro r(raiz, mEntorno.registro());
        return r.abrirClave(clave, false) ? r.leerTexto(valor) : std::string("<sin clave>");
    }
    // Creates the Principal key under Usuarios if needed and writes one text value.
    void escribir(const char* valor, const std::string& texto) {
        reg::Registro r(reg::Raiz::Usuarios, mEntorno.registro());
        r.abrirClave(compartido::claves::Principal, true);
        r.escribirTexto(valor, texto);
    }
};

// Finds a top-level widget by object name, or null when there is none, such as the logo once
// freed.
QWidget* ventana(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(nombre)) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(InicioVornPrueba, ArrancaEnOrdenYTerminaAlCerrar) {
    // Points VornDir at the test installation.
    escribir("VornDir", mEntorno.dir().toStdString());
    std::vector<std::chrono::milliseconds> esperas;
    bool logoVisibleAlEsperar = false;
    QStringList pasosPrincipal;
    QStringList pasosLogo;
    bool resolucionViva = false;
    int peticiones = 0;

    OpcionesInicio op;
    // Records each wait asked for and checks, at that moment, that the logo is shown with its
    // label and welcome title.
    op.espera = [&](std::chrono::milliseconds ms) {
        esperas.push_back(ms);
        QWidget* logo = ventana("FmLogo");
        logoVisibleAlEsperar = logo != nullptr && logo->isVisible() &&
                               pruebas::Hijo<QLabel>(*logo, "Label1")->isVisible() &&
                               logo->windowTitle() == "Bienvenido a VORN 2.0";
    };
    op.alCrearPrincipal = [&](TFmPrincipal& w) {
        // By the time the main window exists the logo is hidden and the resolution form is alive.
        // After the start it is gone.
        EXPECT_EQ(ventana("FmLogo")->isVisible(), false);
        resolucionViva = fmResolucion() != nullptr;
        // A control missing here still closes the window, or the start would wait for ever.
        QTimer::singleShot(0, &w, [&] {
            pruebas::DesdeQt(
                [&] {
                    pasosPrincipal = w.PasosInicio();
                    EXPECT_TRUE(w.isVisible());
                    EXPECT_TRUE(w.isMaximized());
                    EXPECT_EQ(w.windowTitle(), "VORN 2.0");
                    EXPECT_NE(w.Esquema(), nullptr);
                    EXPECT_TRUE(w.Accion("imNuevo")->isEnabled());
                    EXPECT_FALSE(w.Accion("imEdicion")->isEnabled());
                    EXPECT_TRUE(pruebas::Hijo<QLabel>(w, "ImFondo")->isVisible());
                    EXPECT_FALSE(w.OCXDbCAD()->isVisible());
                    EXPECT_FALSE(pruebas::Hijo<QWidget>(w, "PnElementos")->isVisible());
                    EXPECT_FALSE(
                        w.BarraComandos().Estado().tasalia); // no Bin/Tasalia in this installation
                    // Panels 0 to 4 start empty.
                    for (int i = 0; i < 5; ++i) {
                        EXPECT_EQ(w.BarraEstado().Panel(i), "") << i;
                    }
                    // Hints reach panel 5.
                    QStatusTipEvent pista("Crear un nuevo esquema");
                    QCoreApplication::sendEvent(&w, &pista);
                    EXPECT_EQ(w.BarraEstado().Panel(5), "Crear un nuevo esquema");
                    // Start-up emptied the block clipboard and loaded the connection points.
                    EXPECT_EQ(mEntorno.filas("Bloque"), 0);
                    EXPECT_EQ(mEntorno.filas("Bloque2"), 0);
                    // The yes answer is queued before Salir, so the exit question is confirmed.
                    mGuion->responder(plataforma::ui::BtSi);
                    w.Accion("imSalir")->trigger();
                },
                [&] {
                    mGuion->responder(plataforma::ui::BtSi);
                    w.close();
                });
        });
    };
    op.alTerminar = [&](const TFmLogo& logo) { pasosLogo = logo.Pasos(); };

    EXPECT_EQ(InicioVorn(op), 0);

    // Exactly one splash wait, of 1296 ms.
    EXPECT_EQ(esperas, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1296)});
    EXPECT_TRUE(logoVisibleAlEsperar);
    EXPECT_TRUE(resolucionViva);
    EXPECT_EQ(fmResolucion(), nullptr);
    EXPECT_EQ(pasosLogo,
              QStringList({"ConfiguracionRegional", "Espera", "OcultarLogo", "fmResolucion",
                           "FmPrincipal", "Iniciar", "LiberarResolucion"}));
    EXPECT_EQ(pasosPrincipal,
              QStringList({"LeerRegistro", "CargarPrefijoDatos", "LimpiarRestos",
                           "RecuperarEsquema", "BotonesPresupuestos", "FinCorrecto", "VaciarBloque",
                           "CrearDocumento", "HabilitarMenus", "CargarPuntosConexion", "Mostrar"}));
    EXPECT_EQ(leer(reg::Raiz::UsuarioActual, compartido::claves::Internacional, "sShortDate"),
              "d/M/yyyy");
    EXPECT_EQ(leer(reg::Raiz::UsuarioActual, compartido::claves::Internacional, "sDecimal"), ".");
    // A normal close leaves the FinCorrecto marker empty.
    EXPECT_EQ(leer(reg::Raiz::Usuarios, compartido::claves::Principal, "FinCorrecto"), "");
    // Help pages come from the installation's Ayuda folder.
    EXPECT_EQ(plataforma::ui::directorioAyuda(), mEntorno.dir() + "/Ayuda");
    // Only the exit question was shown: no error on the way.
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "Salir de VORN 2.0");
    (void)peticiones;
}

TEST_F(InicioVornPrueba, SinRecuperacionDisponibleSeConservaLaMarca) {
    // The marker a start finds when the previous run did not end normally.
    escribir("FinCorrecto", "EDIF1");
    OpcionesInicio op;
    op.espera = [](std::chrono::milliseconds) {};
    op.alCrearPrincipal = [&](TFmPrincipal& w) {
        // A recovery that fails (here: none at all) must leave the marker for the next start.
        w.CicloEsquema().RecuperarEsquema = nullptr;
        QTimer::singleShot(0, &w, [&] {
            mGuion->responder(plataforma::ui::BtSi);
            w.close();
        });
    };
    InicioVorn(op);
    // Nothing restored the schematic, so the next start must still know about it.
    EXPECT_EQ(leer(reg::Raiz::Usuarios, compartido::claves::Principal, "FinCorrecto"), "EDIF1");

    // With the life cycle's recovery in place the marker is emptied once it succeeds.
    std::string recibido;
    op.alCrearPrincipal = [&](TFmPrincipal& w) {
        w.CicloEsquema().RecuperarEsquema = [&](const std::string& codigo,
                                                const std::string& prefijo) {
            recibido = codigo + "|" + prefijo;
            return true;
        };
        QTimer::singleShot(0, &w, [&] {
            mGuion->responder(plataforma::ui::BtSi);
            w.close();
        });
    };
    InicioVorn(op);
    // The recovery receives the marker's code and the data prefix, joined here with "|".
    EXPECT_EQ(recibido, "EDIF1|" + mEntorno.datos());
    EXPECT_EQ(leer(reg::Raiz::Usuarios, compartido::claves::Principal, "FinCorrecto"), "");
}

// A registry writer killed half-way left its temporary file; a start that writes nothing to
// the registry removes it all the same.
TEST_F(InicioVornPrueba, ArrancarQuitaLosTemporalesDelRegistro) {
    escribir("VornDir", mEntorno.dir().toStdString());
    OpcionesInicio op;
    op.espera = [](std::chrono::milliseconds) {};
    op.alCrearPrincipal = [&](TFmPrincipal& w) {
        QTimer::singleShot(0, &w, [&] {
            mGuion->responder(plataforma::ui::BtSi);
            w.close();
        });
    };
    // A first start writes what a fresh registry lacks; the next one writes nothing.
    InicioVorn(op);
    // A child that exits at once and is reaped gives a process ID that is no longer running. The
    // temporary file named after it looks like one left by a killed writer.
    const pid_t muerto = ::fork();
    ASSERT_GE(muerto, 0);
    if (muerto == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(muerto, nullptr, 0), muerto);
    const QString registro = QString::fromStdString(mEntorno.registro());
    const QString temporal = registro + "." + QString::number(muerto) + ".tmp";
    QFile f(temporal);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a medias");
    f.close();
    const auto contenido = [&] {
        QFile r(registro);
        EXPECT_TRUE(r.open(QIODevice::ReadOnly));
        return r.readAll();
    };
    // The second start must leave the registry byte-identical and still delete the temporary file.
    const QByteArray antes = contenido();
    InicioVorn(op);
    EXPECT_EQ(contenido(), antes);
    EXPECT_FALSE(QFileInfo::exists(temporal));
}

// An update a kill interrupted is finished at the start; when it replaced the program file
// this vorn runs, the old program would go on running: the user is told to start it again, and
// this start ends there.
TEST_F(InicioVornPrueba, UnaActualizacionQueReemplazaEsteProgramaPideVolverAIniciarlo) {
    const std::filesystem::path base = mEntorno.dir().toStdString();
    std::filesystem::create_directories(base / "Bin");
    // Runs once with ProgramaPropio as the replaced Bin/vorn and once as another program.
    for (const bool propio : {true, false}) {
        SCOPED_TRACE(propio ? "este programa" : "otro programa");
        std::ofstream(base / "Bin/vorn") << "viejo";
        std::ofstream(base / "Bin/.vorn.nuevo") << "nuevo";
        // A journal entry that replaces Bin/vorn with the new file, keeping the old one under the
        // backup name. Starting completes it in both runs.
        std::ofstream(base / "Db/.cambio.diario")
            << "VORN cambio de ficheros 1\n../Bin/vorn\t../Bin/.vorn.nuevo\t../Bin/"
               ".vorn.anterior\t1\nfin\n";
        mEntorno.ctx.ProgramaPropio = base / (propio ? "Bin/vorn" : "Bin/presupuestos");
        // Messages are counted from here, so the second run ignores those of the first.
        const std::size_t antes = mGuion->mensajes().size();
        TFmPrincipal w(mEntorno.ctx);
        QTimer::singleShot(0, &w, [&] {
            mGuion->responder(plataforma::ui::BtSi);
            w.close();
        });
        w.Iniciar();
        std::ifstream instalado(base / "Bin/vorn");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(instalado), {}), "nuevo");
        // When its own file was replaced the start takes the Reiniciar step and never reaches
        // Mostrar.
        EXPECT_EQ(w.PasosInicio().contains(QStringLiteral("Reiniciar")), propio);
        EXPECT_EQ(w.PasosInicio().contains(QStringLiteral("Mostrar")), !propio);
        const auto& mensajes = mGuion->mensajes();
        const bool avisado =
            std::any_of(mensajes.begin() + static_cast<std::ptrdiff_t>(antes), mensajes.end(),
                        [](const auto& m) {
                            return m.texto == "Se ha terminado de instalar una actualización de "
                                              "VORN 2.0. Vuelva a iniciar el programa para usarla.";
                        });
        EXPECT_EQ(avisado, propio);
    }
}

TEST_F(InicioVornPrueba, UnaSegundaInstanciaTraeLaPrimeraYNoTocaNada) {
    escribir("FinCorrecto", "EDIF1");
    // The first instance holds the lock keyed on "vorn" and the registry path, so InicioVorn meets
    // OtraInstancia.
    plataforma::instancia::InstanciaUnica primera(plataforma::instancia::InstanciaUnica::claveDe(
        "vorn", QString::fromStdString(mEntorno.registro())));
    ASSERT_TRUE(primera.adquirir());
    int peticiones = 0;
    QObject::connect(&primera, &plataforma::instancia::InstanciaUnica::peticionRecibida,
                     [&] { ++peticiones; });

    auto huella = [&] {
        QFile f(QString::fromStdString(mEntorno.registro()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    };
    const QByteArray antes = huella();
    const QDateTime modificado =
        QFileInfo(QString::fromStdString(mEntorno.registro())).lastModified();

    QStringList pasos;
    bool principalMostrada = false;
    OpcionesInicio op;
    op.espera = [](std::chrono::milliseconds) {};
    op.alCrearPrincipal = [&](TFmPrincipal&) { principalMostrada = true; };
    op.alTerminar = [&](const TFmLogo& logo) { pasos = logo.Pasos(); };
    EXPECT_EQ(InicioVorn(op), 0);

    EXPECT_FALSE(principalMostrada);
    EXPECT_EQ(pasos, QStringList({"Espera", "OcultarLogo", "fmResolucion", "FmPrincipal",
                                  "OtraInstancia", "LiberarResolucion"}));
    // The registry's hash and modification time are unchanged, and both block tables keep their
    // row, so nothing was cleaned or written.
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(QFileInfo(QString::fromStdString(mEntorno.registro())).lastModified(), modificado);
    EXPECT_EQ(mEntorno.filas("Bloque"), 1);
    EXPECT_EQ(mEntorno.filas("Bloque2"), 1);
    EXPECT_TRUE(mGuion->mensajes().empty());
    QElapsedTimer t;
    t.start();
    // The request reaches the first instance asynchronously, so events are processed for up to
    // three seconds.
    while (peticiones == 0 && t.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(peticiones, 1);
}
