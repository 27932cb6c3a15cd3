// The help window.
#include "plataforma/ui/VentanaAyuda.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace plataforma::ui {

// Builds the window: Back and Forward start disabled and then follow the browser's history
// signals, Close and a bare Esc close it, and the title follows each page's document title,
// falling back to "Ayuda" when the page has none.
VentanaAyuda::VentanaAyuda(QWidget* padre) : QWidget(padre, Qt::Window) {
    setObjectName(QStringLiteral("VentanaAyuda"));
    setWindowTitle(QStringLiteral("Ayuda"));
    resize(760, 680);
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    BtAtras = boton("BtAtras", "< &Atrás");
    BtAdelante = boton("BtAdelante", "A&delante >");
    BtCerrar = boton("BtCerrar", "&Cerrar");
    Navegador = new QTextBrowser(this);
    Navegador->setObjectName(QStringLiteral("Navegador"));
    // Links to outside addresses open in the desktop's browser instead of replacing the help page.
    Navegador->setOpenExternalLinks(true);

    auto* barra = new QHBoxLayout;
    barra->addWidget(BtAtras);
    barra->addWidget(BtAdelante);
    barra->addStretch(1);
    barra->addWidget(BtCerrar);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(barra);
    capa->addWidget(Navegador, 1);

    BtAtras->setEnabled(false);
    BtAdelante->setEnabled(false);
    connect(BtAtras, &QPushButton::clicked, Navegador, &QTextBrowser::backward);
    connect(BtAdelante, &QPushButton::clicked, Navegador, &QTextBrowser::forward);
    connect(BtCerrar, &QPushButton::clicked, this, &QWidget::close);
    connect(Navegador, &QTextBrowser::backwardAvailable, BtAtras, &QPushButton::setEnabled);
    connect(Navegador, &QTextBrowser::forwardAvailable, BtAdelante, &QPushButton::setEnabled);
    // Fires on every navigation, including Back and Forward, so the title always matches the page
    // in view.
    connect(Navegador, &QTextBrowser::sourceChanged, this, [this] {
        const QString titulo = Navegador->documentTitle();
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ayuda") : titulo);
    });
}

void VentanaAyuda::keyPressEvent(QKeyEvent* evento) {
    // The keys its controls leave come here: Esc closes, as in a dialog.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// The page loads before the window shows, and raise and activate also bring forward a window that
// was already visible.
void VentanaAyuda::mostrar(const QUrl& pagina) {
    Navegador->setSource(pagina);
    show();
    raise();
    activateWindow();
}

namespace {

// Owned by the modal dialog in use, if any, else by nobody: it goes with its dialog, or with
// the application object (CerrarAyuda).
QPointer<VentanaAyuda>& Ventana() {
    // The QPointer turns null when its window is deleted, whether with its parent modal or by
    // CerrarAyuda, so the next MostrarAyuda builds a new one.
    static QPointer<VentanaAyuda> ventana;
    return ventana;
}

} // namespace

QPoint PosicionAyuda(const QSize& ayuda, const QRect& quien, const QRect& pantalla) {
    constexpr int kHueco = 8;
    const auto dentro = [&](QPoint p) {
        p.setX(std::clamp(p.x(), pantalla.left(),
                          std::max(pantalla.left(), pantalla.right() + 1 - ayuda.width())));
        p.setY(std::clamp(p.y(), pantalla.top(),
                          std::max(pantalla.top(), pantalla.bottom() + 1 - ayuda.height())));
        return p;
    };
    if (quien.right() + kHueco + ayuda.width() <= pantalla.right() + 1)
        return dentro({quien.right() + 1 + kHueco, quien.top()});
    if (quien.left() - kHueco - ayuda.width() >= pantalla.left())
        return dentro({quien.left() - kHueco - ayuda.width(), quien.top()});
    // With no room on either side, the window is centred over `quien`: a 760-wide window over an
    // 800-wide window at x=100 goes to x=120, then `dentro` clamps it into the screen.
    return dentro({quien.left() + (quien.width() - ayuda.width()) / 2,
                   quien.top() + (quien.height() - ayuda.height()) / 2});
}

VentanaAyuda& MostrarAyuda(const QUrl& pagina) {
    QPointer<VentanaAyuda>& ventana = Ventana();
    QWidget* modal = QApplication::activeModalWidget();
    // Moves to the current modal, or to no parent, so the help window is deleted along with that
    // modal.
    if (ventana && ventana->parentWidget() != modal) {
        ventana->hide();
        ventana->setParent(modal, Qt::Window);
    }
    if (!ventana) {
        ventana = new VentanaAyuda(modal);
        // A window with no parent must not make the application quit when it is closed.
        if (modal == nullptr) ventana->setAttribute(Qt::WA_QuitOnClose, false);
    }
    // A window not yet in view opens beside the one that asked: placed from its size before
    // it shows, and again once its frame is known.
    std::function<void()> colocar;
    if (!ventana->isVisible()) {
        const QWidget* quien = modal != nullptr ? modal : QApplication::activeWindow();
        // With no other window to follow, the help window goes beside the centre of its own
        // screen.
        if (quien == ventana) quien = nullptr;
        const QScreen* pantalla = quien != nullptr ? quien->screen() : ventana->screen();
        if (pantalla != nullptr) {
            const QRect area = pantalla->availableGeometry();
            const QRect junto =
                quien != nullptr ? quien->frameGeometry() : QRect(area.center(), QSize(1, 1));
            // Keeps the 760×680 size where the available area allows it, otherwise shrinks to fit.
            ventana->resize(ventana->size().boundedTo(area.size()));
            colocar = [v = ventana.data(), area, junto] {
                v->move(PosicionAyuda(v->frameGeometry().size(), junto, area));
            };
            colocar();
        }
    }
    ventana->mostrar(pagina);
    // The second placement uses the frame size known once the window is shown.
    if (colocar) colocar();
    return *ventana;
}

VentanaAyuda* VentanaAyudaActual() {
    return Ventana().data();
}

void CerrarAyuda() {
    // Deleting null does nothing; the QPointer clears itself.
    delete Ventana().data();
}

} // namespace plataforma::ui
