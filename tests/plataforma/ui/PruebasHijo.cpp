// A control a test asks for and does not find fails that test once, naming the control and the
// window, and stops it cleanly: in the test's body, in a timer that answers a modal dialog and
// in the reader of a scripted message that the event loop shows.
#include "comun/Hijo.h"
#include "comun/ModalEmulado.h"
#include "plataforma/ui/ServiciosUIGuion.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using pruebas::ControlAusente;
using pruebas::Hijo;
using pruebas::HijoSiHay;

namespace {

// A dialog with a panel holding a box, its label and a box without a name, and a second box
// outside the panel.
struct Ventana {
    QDialog dialogo;
    QWidget* panel = new QWidget(&dialogo);
    QLineEdit* nombre = new QLineEdit(panel);
    QLabel* etiqueta = new QLabel(panel);
    QLineEdit* notas = new QLineEdit(&dialogo);
    QLineEdit* sinNombre = new QLineEdit(panel);
    Ventana() {
        dialogo.setObjectName(QStringLiteral("FmPrueba"));
        panel->setObjectName(QStringLiteral("PnDatos"));
        nombre->setObjectName(QStringLiteral("EdNombre"));
        etiqueta->setObjectName(QStringLiteral("LbNombre"));
        notas->setObjectName(QStringLiteral("EdNotas"));
    }
};

// What a lookup did: the failures it recorded (fatal ones first marked "F: "), whether it
// stopped its caller, and what it found.
struct Visto {
    std::vector<std::string> fallos;
    bool detenido = false;
    const QObject* hallado = nullptr;
};

template <class F>
Visto Ver(F&& buscar) {
    testing::TestPartResultArray resultados;
    Visto v;
    {
        testing::ScopedFakeTestPartResultReporter espia(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &resultados);
        try {
            v.hallado = buscar();
        } catch (const ControlAusente&) {
            v.detenido = true;
        }
    }
    for (int i = 0; i < resultados.size(); ++i) {
        const testing::TestPartResult& r = resultados.GetTestPartResult(i);
        const std::string texto = r.message();
        // Without the trace a SCOPED_TRACE of the caller adds.
        v.fallos.push_back((r.fatally_failed() ? "F: " : "") +
                           texto.substr(0, texto.find("\nGoogle Test trace:")));
    }
    return v;
}

std::string Fallo(const char* texto) {
    return std::string("F: Failed\n") + texto;
}

} // namespace

TEST(Hijo, DaElControlPorSuRutaONombraLoQueFalta) {
    Ventana v;
    struct Caso {
        const char* nombre;
        const QObject* hallado;
        const char* fallo; // nullptr: found, no failure
    };
    const Caso casos[] = {
        {"EdNombre", v.nombre, nullptr},
        {"PnDatos/EdNombre", v.nombre, nullptr},
        {"EdNotas", v.notas, nullptr},
        {"EdApellido", nullptr,
         "control \"EdApellido\" (QLineEdit) of FmPrueba (QDialog): not there"},
        {"PnDatos/EdNotas", nullptr,
         "control \"PnDatos/EdNotas\" (QLineEdit) of FmPrueba (QDialog): not there"},
        {"PnOtro/EdNombre", nullptr,
         "control \"PnOtro/EdNombre\" (QLineEdit) of FmPrueba (QDialog): no \"PnOtro\" on the "
         "way"},
        {"LbNombre", nullptr,
         "control \"LbNombre\" (QLineEdit) of FmPrueba (QDialog): it is a QLabel"},
        // Qt matches any unnamed control by an empty name; the lookup does not.
        {"", nullptr, "control \"\" (QLineEdit) of FmPrueba (QDialog): a name is empty"},
        {"PnDatos/", nullptr,
         "control \"PnDatos/\" (QLineEdit) of FmPrueba (QDialog): a name is empty"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Visto visto = Ver([&] { return Hijo<QLineEdit>(v.dialogo, c.nombre); });
        EXPECT_EQ(visto.hallado, c.hallado);
        EXPECT_EQ(visto.detenido, c.fallo != nullptr);
        EXPECT_EQ(visto.fallos,
                  c.fallo ? std::vector<std::string>{Fallo(c.fallo)} : std::vector<std::string>{});
        // The companion answers the same question without failing.
        EXPECT_EQ(Ver([&] { return HijoSiHay<QLineEdit>(v.dialogo, c.nombre); }).fallos,
                  std::vector<std::string>{});
        EXPECT_EQ(HijoSiHay<QLineEdit>(v.dialogo, c.nombre), c.hallado);
    }
}

TEST(Hijo, ElUnicoDeSuTipoHaDeSerUnoSolo) {
    Ventana v;
    EXPECT_EQ(Ver([&] { return Hijo<QLabel>(v.dialogo); }).hallado, v.etiqueta);
    // A window nameless and with three boxes.
    v.dialogo.setObjectName({});
    const Visto dos = Ver([&] { return Hijo<QLineEdit>(v.dialogo); });
    EXPECT_TRUE(dos.detenido);
    EXPECT_EQ(dos.fallos,
              std::vector<std::string>{Fallo("the only QLineEdit of QDialog: there are 3")});
    const Visto ninguno = Ver([&] { return Hijo<QPushButton>(v.dialogo); });
    EXPECT_TRUE(ninguno.detenido);
    EXPECT_EQ(ninguno.fallos,
              std::vector<std::string>{Fallo("the only QPushButton of QDialog: there are 0")});
}

// The failure is recorded at the line that asked, not inside the lookup.
TEST(Hijo, ElFalloSeAnotaEnLaLineaQuePregunta) {
    Ventana v;
    testing::TestPartResultArray resultados;
    int linea = 0;
    {
        testing::ScopedFakeTestPartResultReporter espia(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &resultados);
        try {
            linea = __LINE__ + 1;
            Hijo<QLineEdit>(v.dialogo, "EdApellido");
        } catch (const ControlAusente&) {}
    }
    ASSERT_EQ(resultados.size(), 1);
    EXPECT_EQ(resultados.GetTestPartResult(0).line_number(), linea);
    EXPECT_STREQ(resultados.GetTestPartResult(0).file_name(), __FILE__);
}

// A timer that answers a modal dialog runs inside the dialog's loop: the lookup's exception must
// not leave the timer, and the dialog must close, or the test would wait for ever.
TEST(Hijo, EnUnTemporizadorFallaYCierraElModal) {
    Ventana v;
    bool respondido = false;
    bool colgado = false;
    int r = -1;
    const Visto visto = Ver([&] {
        QTimer::singleShot(0, &v.dialogo, [&] {
            respondido =
                pruebas::DesdeQt([&] { Hijo<QPushButton>(v.dialogo, "BtAceptar")->click(); });
        });
        QTimer::singleShot(5000, &v.dialogo, [&] {
            colgado = true;
            v.dialogo.accept();
        });
        r = v.dialogo.exec();
        return nullptr;
    });
    EXPECT_FALSE(visto.detenido);
    EXPECT_EQ(visto.fallos, std::vector<std::string>{
                                Fallo("control \"BtAceptar\" (QPushButton) of FmPrueba (QDialog): "
                                      "not there")});
    EXPECT_FALSE(respondido);
    EXPECT_FALSE(colgado);
    EXPECT_EQ(r, QDialog::Rejected);
}

// A message the program shows from the event loop: the reader that does not find its control
// fails the test there and the message is answered as it would have been.
TEST(Hijo, AlLeerUnMensajeFallaYLoContesta) {
    Ventana v;
    plataforma::ui::GuionInstalado guion;
    plataforma::ui::Boton respuesta = plataforma::ui::BtNinguno;
    bool leido = false;
    const Visto visto = Ver([&] {
        pruebas::ModalEmulado modal(*guion, false, [&](const plataforma::ui::Mensaje&) {
            Hijo<QLineEdit>(v.dialogo, "EdApellido")->clear();
            leido = true;
        });
        plataforma::ui::Mensaje m;
        m.texto = QStringLiteral("Falta el nombre.");
        QTimer::singleShot(0, &v.dialogo, [&] { respuesta = guion->mensaje(m); });
        for (int i = 0; i < 50 && respuesta == plataforma::ui::BtNinguno; ++i)
            QCoreApplication::processEvents();
        return nullptr;
    });
    EXPECT_FALSE(visto.detenido);
    EXPECT_EQ(visto.fallos, std::vector<std::string>{
                                Fallo("control \"EdApellido\" (QLineEdit) of FmPrueba (QDialog): "
                                      "not there")});
    EXPECT_FALSE(leido);
    EXPECT_EQ(respuesta, plataforma::ui::BtAceptar);
}

// The three places as GoogleTest runs them (below): each test fails once, with the control's
// name, the body stops at the lookup, and the binary ends normally.
TEST(Hijo, CadaTestQueNoEncuentraSuControlFallaUnaVezYTerminaBien) {
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=HijoAusente.DISABLED_*"),
                QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const std::string salida = hijo.readAll().toStdString();
    ASSERT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida;
    EXPECT_EQ(hijo.exitCode(), 1) << salida;
    std::size_t fallos = 0;
    for (std::size_t p = 0; (p = salida.find(": Failure\n", p)) != std::string::npos; ++p) ++fallos;
    EXPECT_EQ(fallos, 3u) << salida;
    EXPECT_NE(salida.find("3 FAILED TESTS"), std::string::npos) << salida;
    EXPECT_NE(salida.find("control \"PnDatos/EdApellido\" (QLineEdit) of FmPrueba (QDialog)"),
              std::string::npos)
        << salida;
    EXPECT_EQ(salida.find("tras la busqueda"), std::string::npos) << salida;
    EXPECT_EQ(salida.find("exception"), std::string::npos) << salida;
    // The two whose lookup ran inside the event loop came to their end.
    std::size_t finales = 0;
    for (std::size_t p = 0; (p = salida.find("hasta el final", p)) != std::string::npos; ++p)
        ++finales;
    EXPECT_EQ(finales, 2u) << salida;
}

// Run only by the test above.
TEST(HijoAusente, DISABLED_EnElCuerpo) {
    Ventana v;
    Hijo<QLineEdit>(v.dialogo, "PnDatos/EdApellido")->clear();
    std::puts("tras la busqueda");
}

TEST(HijoAusente, DISABLED_EnUnTemporizador) {
    Ventana v;
    QTimer::singleShot(0, &v.dialogo, [&] {
        pruebas::DesdeQt([&] { Hijo<QPushButton>(v.dialogo, "BtAceptar")->click(); });
    });
    v.dialogo.exec();
    std::puts("hasta el final");
}

TEST(HijoAusente, DISABLED_AlLeerUnMensaje) {
    Ventana v;
    plataforma::ui::GuionInstalado guion;
    pruebas::ModalEmulado modal(*guion, false, [&](const plataforma::ui::Mensaje&) {
        Hijo<QLineEdit>(v.dialogo, "EdApellido")->clear();
    });
    bool contestado = false;
    QTimer::singleShot(0, &v.dialogo, [&] {
        guion->mensaje(plataforma::ui::Mensaje{});
        contestado = true;
    });
    for (int i = 0; i < 50 && !contestado; ++i) QCoreApplication::processEvents();
    std::puts("hasta el final");
}
