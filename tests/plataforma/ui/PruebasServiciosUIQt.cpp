/*
 * Exercises the real Qt services: Spanish message boxes, boxes placed beside a related window, the
 * text input box, help page lookup and the help window, and launch failures. A modal dialog blocks
 * inside exec(), so each test first calls cuandoAparezca; its timers poll for the active modal
 * widget and drive it from within that loop. The placement functions posicionJunto and
 * PosicionAyuda are checked on a fixed 1000x800 screen with traced numbers. Tests that change the
 * help folder with ponerDirectorioAyuda put back an empty path at the end.
 */
#include "plataforma/ui/ServiciosUIQt.h"

#include "comun/Hijo.h"
#include "plataforma/ui/VentanaAyuda.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

using namespace plataforma::ui;

namespace {

// Runs `accion` on the modal window once it is up (a control it misses closes the window).
// Each pending timer owns the attempt; the attempt refers to itself weakly, so nothing is left
// behind once the window is found.
void cuandoAparezca(std::function<void(QWidget*)> accion) {
    // The shared attempt is held strongly only by pending timer lambdas; the lambda itself keeps a
    // weak_ptr, so it does not form a cycle with itself.
    auto intento = std::make_shared<std::function<void()>>();
    *intento = [accion, propio = std::weak_ptr<std::function<void()>>(intento)] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            pruebas::DesdeQt([&] { accion(w); });
        } else if (auto otra = propio.lock()) {
            // No modal window yet, so it tries again in 10 ms. The new timer's copy of the pointer
            // keeps the attempt alive until then.
            QTimer::singleShot(10, [otra] { (*otra)(); });
        }
    };
    // Zero delay: the first try runs once the event loop is turning, which includes the loop
    // inside the modal box's exec().
    QTimer::singleShot(0, [intento] { (*intento)(); });
}

QStringList textosBotones(QMessageBox* caja) {
    QStringList r;
    for (auto* b : caja->buttons()) {
        r << b->text();
    }
    // Sorted so that the expected lists, written in alphabetical order, match whatever order the
    // box lays its buttons out in.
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
    // Each case gives the button set, the sorted texts expected on screen, the text to click, and
    // the Boton that mensaje should return.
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
            // Clicks the button whose text matches; if none matches, nothing is clicked.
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

// A question about a window opens beside it and leaves it readable, wherever it stands.
TEST(ServiciosUIQt, PreguntaJuntoALaVentanaDeLaQueTrata) {
    ServiciosUIQt qt;
    const QRect pantalla = QApplication::primaryScreen()->availableGeometry();
    QWidget niveles(nullptr, Qt::Dialog);
    // The window is 213x163, so subtracting (106,81) from the screen centre centres it. The other
    // two spots put it 230 px in from the right edge and 20 px down, and 10 px in and 180 px up
    // from the bottom left.
    niveles.resize(213, 163);
    const QPoint sitios[] = {pantalla.center() - QPoint(106, 81),       // centred
                             pantalla.topRight() - QPoint(230, -20),    // at the right edge
                             pantalla.bottomLeft() - QPoint(-10, 180)}; // bottom left
    for (const QPoint& sitio : sitios) {
        niveles.move(sitio);
        niveles.show();
        QRect caja;
        cuandoAparezca([&](QWidget* w) {
            // Once the box has taken its final size.
            QTimer::singleShot(50, w, [&caja, w] {
                caja = w->frameGeometry();
                static_cast<QMessageBox*>(w)->buttons().at(0)->click();
            });
        });
        Mensaje m;
        m.texto = "¿Quiere mantener los niveles de cabecera existentes?. Si es la primera vez "
                  "que resuelve, conteste no.";
        m.titulo = "Confirm";
        m.icono = Icono::Pregunta;
        m.botones = BtSi | BtNo;
        m.junto = &niveles;
        qt.mensaje(m);
        SCOPED_TRACE(QStringLiteral("ventana en %1,%2, caja %3,%4 %5x%6")
                         .arg(niveles.x())
                         .arg(niveles.y())
                         .arg(caja.x())
                         .arg(caja.y())
                         .arg(caja.width())
                         .arg(caja.height())
                         .toStdString());
        ASSERT_FALSE(caja.isEmpty());
        // The box must neither cover the window it talks about nor leave the available screen.
        EXPECT_FALSE(caja.intersects(niveles.frameGeometry()));
        EXPECT_TRUE(pantalla.contains(caja));
    }
}

TEST(ServiciosUIQt, PosicionJuntoALaDerechaIzquierdaDebajoOEncima) {
    const QRect pantalla(0, 0, 1000, 800);
    const QSize caja(300, 120);
    struct Caso {
        QRect junto;
        QPoint esperada;
    };
    // Traced with a 300x120 box and an 8 px gap. Right: 400+200+8 = 608. Left: 650-300-8 = 342.
    // Raised: bottom 800-120 = 680. Below: 100+150+8 = 258. Above, since 758+120 passes 800:
    // 600-120-8 = 472.
    const Caso casos[] = {
        {{400, 300, 200, 150}, {608, 300}}, // right
        {{650, 300, 200, 150}, {342, 300}}, // no room on the right: left
        {{100, 700, 200, 150}, {308, 680}}, // right, raised into the screen
        {{10, 100, 980, 150}, {10, 258}},   // as wide as the screen: below
        {{10, 600, 980, 150}, {10, 472}},   // and at its foot: above
    };
    for (const Caso& c : casos) {
        const QPoint p = posicionJunto(caja, c.junto, pantalla);
        EXPECT_EQ(p, c.esperada) << c.junto.x() << "," << c.junto.y();
        EXPECT_FALSE(QRect(p, caja).intersects(c.junto));
        EXPECT_TRUE(pantalla.contains(QRect(p, caja)));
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
        auto* botones = pruebas::Hijo<QDialogButtonBox>(*w); // the input box's one button row
        EXPECT_EQ(botones->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
        EXPECT_EQ(botones->button(QDialogButtonBox::Ok)->text(), "Aceptar");
        // Rejecting the box makes pedirTexto return nullopt instead of a string.
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(qt.pedirTexto("Activar Página", "Número de página", "1"), std::nullopt);
}

TEST(ServiciosUIQt, PaginaDeAyudaSegunLoQueHayEnLaCarpeta) {
    QTemporaryDir dir;
    auto crear = [&](const QString& n, const QByteArray& texto = {}) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    auto pagina = [&](int contexto) {
        return paginaAyuda(dir.path(), "AYUDADIBUJO.HLP", contexto);
    };
    auto local = [&](const QString& n) { return QUrl::fromLocalFile(dir.filePath(n)); };
    // An empty folder, or an empty folder path, gives an empty URL.
    EXPECT_EQ(pagina(1030), QUrl());
    EXPECT_EQ(paginaAyuda(QString(), "AYUDADIBUJO.HLP", 0), QUrl());
    // Lookup order for context 1030: index.html, then the base page, then the page numbered with
    // the context. Context 0 still gets the base page.
    crear("index.html");
    EXPECT_EQ(pagina(1030), local("index.html"));
    crear("AYUDADIBUJO.html");
    EXPECT_EQ(pagina(1030), local("AYUDADIBUJO.html"));
    crear("AYUDADIBUJO_1030.html");
    EXPECT_EQ(pagina(1030), local("AYUDADIBUJO_1030.html"));
    EXPECT_EQ(pagina(0), local("AYUDADIBUJO.html"));
    // The map wins; a page it names that is missing, or outside the folder, does not count.
    crear("elemento.html");
    // The map is named after the help file without .HLP. Entry 1030 names a missing page and 240
    // steps outside the folder, so both fall back as if unmapped.
    crear("AYUDADIBUJO.mapa", "; contexto pagina\n130 elemento.html\n230 elemento.html#eliminar\n"
                              "1030 falta.html\n240 ../elemento.html\n");
    EXPECT_EQ(pagina(130), local("elemento.html"));
    QUrl eliminar = local("elemento.html");
    eliminar.setFragment("eliminar");
    // An anchor in the map entry becomes the URL fragment.
    EXPECT_EQ(pagina(230), eliminar);
    EXPECT_EQ(pagina(1030), local("AYUDADIBUJO_1030.html"));
    EXPECT_EQ(pagina(240), local("AYUDADIBUJO.html"));
}

namespace {

// Writes the text as UTF-8. ASSERT here only returns from this helper, not from the test.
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
    // Aims at the middle of the found text so that the click lands inside the link and not on its
    // edge.
    medio.setPosition((cursor.selectionStart() + cursor.selectionEnd()) / 2);
    const QPointF punto = navegador->cursorRect(medio).center();
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, punto, navegador->viewport()->mapToGlobal(punto), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                           Qt::NoModifier);
        // Mouse events go to the viewport, the widget a QTextBrowser takes clicks on; the press
        // and release together make one click.
        QApplication::sendEvent(navegador->viewport(), &evento);
    }
}

} // namespace

// Help needs no outside browser: the help call itself opens the page in our window, at the
// topic's anchor, its links followed there; Esc closes it.
TEST(ServiciosUIQt, AyudaEnSuVentanaConEnlacesAtrasYAdelante) {
    QTemporaryDir dir;
    escribir(dir.filePath("index.html"), "<html><head><title>Índice</title></head><body>"
                                         "<p><a href=\"AYUDADIBUJO.html\">Esquemas</a></p>"
                                         "</body></html>");
    escribir(dir.filePath("AYUDADIBUJO.html"),
             "<html><head><title>Esquemas</title></head><body><p>Dibujo</p>"
             "<h2 id=\"rotar\">Rotar</h2></body></html>");
    // The map for AYUDAPRESPED sends context 7 to the index page. The map for AYUDADIBUJO sends
    // 240 to the rotar anchor.
    escribir(dir.filePath("AYUDAPRESPED.mapa"), "7 index.html\n");
    escribir(dir.filePath("AYUDADIBUJO.mapa"), "240 AYUDADIBUJO.html#rotar\n");
    ponerDirectorioAyuda(dir.path());
    ServiciosUIQt qt;
    // Closes any help window first, so VentanaAyudaActual below refers to the one this test opens.
    CerrarAyuda();
    qt.abrirAyuda("AYUDAPRESPED.HLP", 7);
    VentanaAyuda* v = VentanaAyudaActual();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Índice");
    auto* navegador = pruebas::Hijo<QTextBrowser>(*v, "Navegador");
    auto* atras = pruebas::Hijo<QPushButton>(*v, "BtAtras");
    auto* adelante = pruebas::Hijo<QPushButton>(*v, "BtAdelante");
    // On the first page there is no history, so Back starts disabled.
    EXPECT_FALSE(atras->isEnabled());
    v->resize(600, 400);
    // Lets the resize and layout finish before link positions are worked out from the cursor
    // rectangle.
    QApplication::processEvents();
    pulsarEnlace(navegador, "Esquemas");
    EXPECT_EQ(navegador->source(), QUrl::fromLocalFile(dir.filePath("AYUDADIBUJO.html")));
    EXPECT_EQ(v->windowTitle(), "Esquemas");
    ASSERT_TRUE(atras->isEnabled());
    atras->click();
    EXPECT_EQ(v->windowTitle(), "Índice");
    ASSERT_TRUE(adelante->isEnabled());
    adelante->click();
    EXPECT_EQ(v->windowTitle(), "Esquemas");
    // A second help call reuses the same window and moves to the mapped anchor.
    qt.abrirAyuda("AYUDADIBUJO.HLP", 240);
    EXPECT_EQ(VentanaAyudaActual(), v);
    EXPECT_EQ(navegador->source().fragment(), "rotar");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc sent to the browser hides the whole help window.
    QApplication::sendEvent(navegador, &escape);
    EXPECT_FALSE(v->isVisible());
    CerrarAyuda();
    ponerDirectorioAyuda(QString());
}

// Qt blocks every window outside a running modal dialog: help asked for from one belongs to
// it, and opens beside it, or centred on it when neither side has room.
TEST(ServiciosUIQt, AyudaDesdeUnDialogoModalJuntoAEl) {
    QTemporaryDir dir;
    escribir(dir.filePath("index.html"), "<html><body>Ayuda</body></html>");
    ponerDirectorioAyuda(dir.path());
    ServiciosUIQt qt;
    const QRect pantalla = QApplication::primaryScreen()->availableGeometry();
    struct Caso {
        QRect dialogo;
        bool alLado;
    };
    // A narrow dialog at either edge leaves room beside it; a large one does not.
    const Caso casos[] = {
        {{pantalla.left(), pantalla.top() + 10, 16, 100}, true},
        {{pantalla.right() - 15, pantalla.top() + 10, 16, 100}, true},
        {pantalla.adjusted(100, 50, -100, -50), false},
    };
    for (const Caso& c : casos) {
        CerrarAyuda();
        QDialog dialogo;
        dialogo.setGeometry(c.dialogo);
        QWidget* dueno = nullptr;
        bool visible = false;
        QRect ayuda;
        // Parented to the dialog, the timer fires inside dialogo.exec(), so help is asked for
        // while that dialog is the running modal.
        QTimer::singleShot(0, &dialogo, [&] {
            qt.abrirAyuda("AYUDADIBUJO.HLP", 220);
            if (VentanaAyuda* v = VentanaAyudaActual()) {
                dueno = v->parentWidget();
                visible = v->isVisible();
                ayuda = v->frameGeometry();
            }
            dialogo.reject();
        });
        dialogo.exec();
        SCOPED_TRACE(QStringLiteral("dialogo %1,%2 %3x%4, ayuda %5,%6 %7x%8")
                         .arg(dialogo.frameGeometry().x())
                         .arg(dialogo.frameGeometry().y())
                         .arg(dialogo.frameGeometry().width())
                         .arg(dialogo.frameGeometry().height())
                         .arg(ayuda.x())
                         .arg(ayuda.y())
                         .arg(ayuda.width())
                         .arg(ayuda.height())
                         .toStdString());
        // The help window is parented to the dialog it was asked for from.
        EXPECT_EQ(dueno, &dialogo);
        EXPECT_TRUE(visible);
        EXPECT_TRUE(pantalla.contains(ayuda));
        // Within the few pixels a window frame adds once shown.
        EXPECT_LE((ayuda.topLeft() - PosicionAyuda(ayuda.size(), dialogo.frameGeometry(), pantalla))
                      .manhattanLength(),
                  4);
        EXPECT_EQ(ayuda.intersects(dialogo.frameGeometry()), !c.alLado);
        if (!c.alLado) {
            // With no room beside the dialog, the help window is centred on it to within 2 px.
            EXPECT_LE((ayuda.center() - dialogo.frameGeometry().center()).manhattanLength(), 2);
        }
    }
    CerrarAyuda();
    ponerDirectorioAyuda(QString());
}

TEST(ServiciosUIQt, PosicionDeLaAyudaAlLadoOCentrada) {
    const QRect pantalla(0, 0, 1000, 800);
    const QSize ayuda(400, 300);
    // Traced for a 400x300 help window and an 8 px gap. Right: 100+200+8 = 308. Left: 500-400-8 =
    // 92. The third fits on neither side, so it is centred at (500-200, 675-150) = (300, 525) and
    // raised into the screen at 800-300 = 500. A full-screen window gives its centre (300, 250).
    EXPECT_EQ(PosicionAyuda(ayuda, {100, 100, 200, 200}, pantalla), QPoint(308, 100));
    EXPECT_EQ(PosicionAyuda(ayuda, {500, 100, 200, 200}, pantalla), QPoint(92, 100));
    EXPECT_EQ(PosicionAyuda(ayuda, {150, 600, 700, 150}, pantalla), QPoint(300, 500));
    EXPECT_EQ(PosicionAyuda(ayuda, {0, 0, 1000, 800}, pantalla), QPoint(300, 250));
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
    // The temporary folder holds no page at all, so a message box naming the folder appears
    // instead of a help window.
    qt.abrirAyuda("AYUDADIBUJO.HLP", 0);
    EXPECT_EQ(texto, "No se encuentra la ayuda en " + QDir::toNativeSeparators(dir.path()));
    ponerDirectorioAyuda(QString());
}

TEST(ServiciosUIQt, ProgramaQueNoExisteNoArranca) {
    ServiciosUIQt qt;
    // A missing program or document makes both calls return false.
    EXPECT_FALSE(qt.iniciarPrograma("/no/existe/Presupuestos", true));
    EXPECT_FALSE(qt.abrirDocumento("/no/existe/ayuda.html"));
}
