// The help window.
#include "plataforma/ui/VentanaAyuda.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace plataforma::ui {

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
    connect(Navegador, &QTextBrowser::sourceChanged, this, [this] {
        const QString titulo = Navegador->documentTitle();
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ayuda") : titulo);
    });
}

void VentanaAyuda::mostrar(const QString& pagina) {
    Navegador->setSource(QUrl::fromLocalFile(pagina));
    show();
    raise();
    activateWindow();
}

namespace {

// Owned by the modal dialog in use, if any, else by nobody: it goes with its dialog, or with
// the application object (CerrarAyuda).
QPointer<VentanaAyuda>& Ventana() {
    static QPointer<VentanaAyuda> ventana;
    return ventana;
}

} // namespace

VentanaAyuda& MostrarAyuda(const QString& pagina) {
    QPointer<VentanaAyuda>& ventana = Ventana();
    QWidget* modal = QApplication::activeModalWidget();
    if (ventana && ventana->parentWidget() != modal) {
        ventana->setParent(modal, Qt::Window);
    }
    if (!ventana) {
        ventana = new VentanaAyuda(modal);
        if (modal == nullptr) ventana->setAttribute(Qt::WA_QuitOnClose, false);
    }
    ventana->mostrar(pagina);
    return *ventana;
}

void CerrarAyuda() {
    delete Ventana().data();
}

} // namespace plataforma::ui
