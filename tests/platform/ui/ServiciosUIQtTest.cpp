/*
 * Drives the real Qt user-interface services and checks the boxes they show. Each call to a
 * service blocks in a modal loop, so every test first registers a callback through cuandoAparezca.
 * The callback finds the box once it is up, inspects its buttons and texts, then clicks, accepts
 * or rejects it so the blocking call returns with the result to check. The file also checks how
 * paginaAyuda picks a help page from a folder's contents, and that launching a missing program or
 * document fails.
 */
#include "platform/ui/ServiciosUIQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace plataforma::ui;

namespace {

// Runs `accion` on the modal window once it is up.
void cuandoAparezca(std::function<void(QWidget*)> accion) {
    // The function lives in a shared_ptr so the lambda can schedule itself again by capturing its
    // own holder. The first try at 0 ms runs once the modal call's event loop is turning. Later
    // tries repeat every 10 ms until a modal widget exists.
    auto intento = std::make_shared<std::function<void()>>();
    *intento = [accion, intento] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            accion(w);
        } else {
            QTimer::singleShot(10, *intento);
        }
    };
    QTimer::singleShot(0, *intento);
}

// The captions are sorted, so the expected lists in the test do not depend on the order the box
// lays its buttons out.
QStringList textosBotones(QMessageBox* caja) {
    QStringList r;
    for (auto* b : caja->buttons()) {
        r << b->text();
    }
    r.sort();
    return r;
}

} // namespace

// Each case gives a button mask, the sorted Spanish captions it must produce, the caption to
// click, and the Boton value mensaje must return for that click.
TEST(ServiciosUIQt, CajaDeMensajeConBotonesEnEspanol) {
    ServiciosUIQt qt;
    struct Caso {
        unsigned botones;
        QStringList textos;
        QString pulsar;
        Boton esperado;
    };
    const Caso casos[] = {
        {BtSi | BtNo, {"No", "Sí"}, "No", BtNo},
        {BtSi | BtNo | BtCancelar, {"Cancelar", "No", "Sí"}, "Sí", BtSi},
        {BtAceptar | BtCancelar, {"Aceptar", "Cancelar"}, "Cancelar", BtCancelar},
        {BtAceptar, {"Aceptar"}, "Aceptar", BtAceptar},
    };
    for (const auto& c : casos) {
        QStringList vistos;
        QString titulo;
        // The callback must be registered before qt.mensaje(m), which blocks until the box closes.
        // The reference captures stay valid because the box is handled before mensaje returns.
        cuandoAparezca([&](QWidget* w) {
            auto* caja = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(caja, nullptr);
            vistos = textosBotones(caja);
            titulo = caja->windowTitle();
            for (auto* b : caja->buttons()) {
                if (b->text() == c.pulsar) {
                    b->click();
                }
            }
        });
        Mensaje m;
        m.texto = "¿Desea Ud. terminar la ejecución de la aplicación?";
        m.titulo = "Salir de VORN 2.0";
        m.icono = Icono::Pregunta;
        m.botones = c.botones;
        EXPECT_EQ(qt.mensaje(m), c.esperado);
        EXPECT_EQ(vistos, c.textos);
        EXPECT_EQ(titulo, "Salir de VORN 2.0");
    }
}

// pedirTexto shows the initial value ("1") and returns the edited text on accept. On reject it
// returns std::nullopt.
TEST(ServiciosUIQt, CajaDeTextoDevuelveElTextoOCancela) {
    ServiciosUIQt qt;
    cuandoAparezca([](QWidget* w) {
        auto* caja = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->textValue(), "1");
        caja->setTextValue("4");
        caja->accept();
    });
    EXPECT_EQ(qt.pedirTexto("Activar Página", "Número de página", "1"), QStringLiteral("4"));
    cuandoAparezca([](QWidget* w) {
        // The reject path also checks that the dialog's OK and Cancel buttons carry the Spanish
        // captions "Aceptar" and "Cancelar".
        auto botones = w->findChild<QDialogButtonBox*>();
        ASSERT_NE(botones, nullptr);
        EXPECT_EQ(botones->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
        EXPECT_EQ(botones->button(QDialogButtonBox::Ok)->text(), "Aceptar");
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(qt.pedirTexto("Activar Página", "Número de página", "1"), std::nullopt);
}

// The page chosen depends on which files exist. An empty folder or an empty path gives an empty
// string. With only index.html present, that file is chosen. NAME.html beats index.html, and
// NAME_context.html beats both. For example, with all three files, context 1030 gives
// AYUDADIBUJO_1030.html, while context 0 falls back to AYUDADIBUJO.html.
TEST(ServiciosUIQt, PaginaDeAyudaSegunLoQueHayEnLaCarpeta) {
    QTemporaryDir dir;
    auto crear = [&](const QString& n) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(paginaAyuda(dir.path(), "AYUDADIBUJO.HLP", 1030), QString());
    EXPECT_EQ(paginaAyuda(QString(), "AYUDADIBUJO.HLP", 0), QString());
    crear("index.html");
    EXPECT_EQ(paginaAyuda(dir.path(), "AYUDADIBUJO.HLP", 1030), dir.filePath("index.html"));
    crear("AYUDADIBUJO.html");
    EXPECT_EQ(paginaAyuda(dir.path(), "AYUDADIBUJO.HLP", 1030), dir.filePath("AYUDADIBUJO.html"));
    crear("AYUDADIBUJO_1030.html");
    EXPECT_EQ(paginaAyuda(dir.path(), "AYUDADIBUJO.HLP", 1030),
              dir.filePath("AYUDADIBUJO_1030.html"));
    EXPECT_EQ(paginaAyuda(dir.path(), "AYUDADIBUJO.HLP", 0), dir.filePath("AYUDADIBUJO.html"));
}

// Both launchers report false for paths that do not exist, with no box to answer.
TEST(ServiciosUIQt, ProgramaQueNoExisteNoArranca) {
    ServiciosUIQt qt;
    EXPECT_FALSE(qt.iniciarPrograma("/no/existe/Presupuestos", true));
    EXPECT_FALSE(qt.abrirDocumento("/no/existe/ayuda.html"));
}
