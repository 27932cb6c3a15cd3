#include "plataforma/ui/ServiciosUIQt.h"

#include "plataforma/ui/VentanaAyuda.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

using namespace plataforma::ui;

namespace {

// Runs `accion` on the modal window once it is up. Each pending timer owns the attempt; the
// attempt refers to itself weakly, so nothing is left behind once the window is found.
void cuandoAparezca(std::function<void(QWidget*)> accion) {
    auto intento = std::make_shared<std::function<void()>>();
    *intento = [accion, propio = std::weak_ptr<std::function<void()>>(intento)] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            accion(w);
        } else if (auto otra = propio.lock()) {
            QTimer::singleShot(10, [otra] { (*otra)(); });
        }
    };
    QTimer::singleShot(0, [intento] { (*intento)(); });
}

QStringList textosBotones(QMessageBox* caja) {
    QStringList r;
    for (auto* b : caja->buttons()) {
        r << b->text();
    }
    r.sort();
    return r;
}

} // namespace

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
        auto botones = w->findChild<QDialogButtonBox*>();
        ASSERT_NE(botones, nullptr);
        EXPECT_EQ(botones->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
        EXPECT_EQ(botones->button(QDialogButtonBox::Ok)->text(), "Aceptar");
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(qt.pedirTexto("Activar Página", "Número de página", "1"), std::nullopt);
}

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

namespace {

void escribir(const QString& ruta, const QString& html) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(html.toUtf8());
}

// Clicks the first link whose text is `texto` in the browser, as a person would.
void pulsarEnlace(QTextBrowser* navegador, const QString& texto) {
    const QTextCursor cursor = navegador->document()->find(texto);
    ASSERT_FALSE(cursor.isNull()) << texto.toStdString();
    QTextCursor medio(navegador->document());
    medio.setPosition((cursor.selectionStart() + cursor.selectionEnd()) / 2);
    const QPointF punto = navegador->cursorRect(medio).center();
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, punto, navegador->viewport()->mapToGlobal(punto), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(navegador->viewport(), &evento);
    }
}

} // namespace

// Help needs no outside browser: the page opens in our window, its links followed there.
TEST(ServiciosUIQt, AyudaEnSuVentanaConEnlacesAtrasYAdelante) {
    QTemporaryDir dir;
    escribir(dir.filePath("index.html"), "<html><head><title>Índice</title></head><body>"
                                         "<p><a href=\"AYUDADIBUJO.html\">Esquemas</a></p>"
                                         "</body></html>");
    escribir(dir.filePath("AYUDADIBUJO.html"),
             "<html><head><title>Esquemas</title></head><body><p>Dibujo</p></body></html>");
    ponerDirectorioAyuda(dir.path());
    ServiciosUIQt qt;
    qt.abrirAyuda("AYUDAPRESPED.HLP", 0);
    VentanaAyuda& v = MostrarAyuda(dir.filePath("index.html"));
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), "Índice");
    EXPECT_FALSE(v.BtAtras->isEnabled());
    v.resize(600, 400);
    QApplication::processEvents();
    pulsarEnlace(v.Navegador, "Esquemas");
    EXPECT_EQ(v.Navegador->source(), QUrl::fromLocalFile(dir.filePath("AYUDADIBUJO.html")));
    EXPECT_EQ(v.windowTitle(), "Esquemas");
    ASSERT_TRUE(v.BtAtras->isEnabled());
    v.BtAtras->click();
    EXPECT_EQ(v.windowTitle(), "Índice");
    ASSERT_TRUE(v.BtAdelante->isEnabled());
    v.BtAdelante->click();
    EXPECT_EQ(v.windowTitle(), "Esquemas");
    CerrarAyuda();
    ponerDirectorioAyuda(QString());
}

// Qt blocks every window outside a running modal dialog: help asked for from one belongs to it.
TEST(ServiciosUIQt, AyudaDesdeUnDialogoModalLeQuedaEncima) {
    QTemporaryDir dir;
    escribir(dir.filePath("index.html"), "<html><body>Ayuda</body></html>");
    ponerDirectorioAyuda(dir.path());
    ServiciosUIQt qt;
    QDialog dialogo;
    QWidget* dueno = nullptr;
    bool visible = false;
    QTimer::singleShot(0, &dialogo, [&] {
        qt.abrirAyuda("AYUDADIBUJO.HLP", 220);
        VentanaAyuda& v = MostrarAyuda(dir.filePath("index.html"));
        dueno = v.parentWidget();
        visible = v.isVisible();
        dialogo.reject();
    });
    dialogo.exec();
    EXPECT_EQ(dueno, &dialogo);
    EXPECT_TRUE(visible);
    ponerDirectorioAyuda(QString());
}

TEST(ServiciosUIQt, SinPaginaDeAyudaLoDice) {
    QTemporaryDir dir;
    ponerDirectorioAyuda(dir.path());
    ServiciosUIQt qt;
    QString texto;
    cuandoAparezca([&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        texto = caja->text();
        caja->buttons().at(0)->click();
    });
    qt.abrirAyuda("AYUDADIBUJO.HLP", 0);
    EXPECT_EQ(texto, "No se encuentra la ayuda en " + QDir::toNativeSeparators(dir.path()));
    ponerDirectorioAyuda(QString());
}

TEST(ServiciosUIQt, ProgramaQueNoExisteNoArranca) {
    ServiciosUIQt qt;
    EXPECT_FALSE(qt.iniciarPrograma("/no/existe/Presupuestos", true));
    EXPECT_FALSE(qt.abrirDocumento("/no/existe/ayuda.html"));
}
