// Preview window of a report.
#include "plataforma/informe/VentanaPrevia.h"

#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/informe/VistaInforme.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plataforma::informe {

// The view lays out its own copy of the report once. The window opens on page 1.
VentanaPrevia::VentanaPrevia(const Informe& informe, QWidget* padre)
    : QDialog(padre), mInforme(informe) {
    setObjectName(QStringLiteral("VentanaPrevia"));
    setWindowTitle(QStringLiteral("Vista preliminar"));
    resize(820, 900);
    // Labels are read as UTF-8 so accented text shows. Buttons are parented to the window, which
    // owns them.
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    BtZoomHoja = boton("BtZoomHoja", "Hoja entera");
    BtZoom100 = boton("BtZoom100", "100 %");
    BtZoomAncho = boton("BtZoomAncho", "Ancho de página");
    BtPrimera = boton("BtPrimera", "|<");
    BtAnterior = boton("BtAnterior", "<");
    BtSiguiente = boton("BtSiguiente", ">");
    BtUltima = boton("BtUltima", ">|");
    BtImprimir = boton("BtImprimir", "&Imprimir");
    BtCerrar = boton("BtCerrar", "&Cerrar");
    // Closing is its button's alone: Enter never closes the preview.
    plataforma::ui::PonerBotonIntro(*this, nullptr);
    LbPagina = new QLabel(this);
    LbPagina->setObjectName(QStringLiteral("LbPagina"));
    Vista = new VistaInforme(this);
    Vista->setObjectName(QStringLiteral("Vista"));

    auto* barra = new QHBoxLayout;
    // Paging sits around the page label; the final stretch packs the whole bar to the left.
    for (QPushButton* b : {BtZoomHoja, BtZoom100, BtZoomAncho, BtPrimera, BtAnterior})
        barra->addWidget(b);
    barra->addWidget(LbPagina);
    for (QPushButton* b : {BtSiguiente, BtUltima, BtImprimir, BtCerrar}) barra->addWidget(b);
    barra->addStretch(1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(barra);
    // Stretch factor 1 gives the view all the spare height.
    capa->addWidget(Vista, 1);

    // The fitting zooms are worked out at click time from the view's current size, so they follow
    // resizing.
    connect(BtZoomHoja, &QPushButton::clicked, this,
            [this] { Vista->PonerZoom(Vista->ZoomHoja()); });
    connect(BtZoom100, &QPushButton::clicked, this, [this] { Vista->PonerZoom(100); });
    connect(BtZoomAncho, &QPushButton::clicked, this,
            [this] { Vista->PonerZoom(Vista->ZoomAncho()); });
    connect(BtPrimera, &QPushButton::clicked, this, [this] { IrA(1); });
    // On page 1 this asks for page 0, which the view clamps back to 1.
    connect(BtAnterior, &QPushButton::clicked, this, [this] { IrA(Vista->PaginaActual() - 1); });
    connect(BtSiguiente, &QPushButton::clicked, this, [this] { IrA(Vista->PaginaActual() + 1); });
    connect(BtUltima, &QPushButton::clicked, this, [this] { IrA(Vista->NumPaginas()); });
    connect(BtImprimir, &QPushButton::clicked, this,
            [this] { ui::protegido([this] { Imprimir(); }); });
    connect(BtCerrar, &QPushButton::clicked, this, &QDialog::accept);

    // The report must be set before IrA, which needs the page count for its label.
    Vista->PonerInforme(mInforme);
    IrA(1);
}

// Reads the page back after the view has clamped it, so the label and buttons match what is shown.
// IrA(7) on a 5-page report shows "Página 5 de 5" and disables next and last. An empty report
// shows "Página 1 de 0" with all four paging buttons disabled.
void VentanaPrevia::IrA(int pagina) {
    Vista->MostrarPagina(pagina);
    const int actual = Vista->PaginaActual();
    const int total = Vista->NumPaginas();
    LbPagina->setText(QStringLiteral("Página %1 de %2").arg(actual).arg(total));
    BtPrimera->setEnabled(actual > 1);
    BtAnterior->setEnabled(actual > 1);
    BtSiguiente->setEnabled(actual < total);
    BtUltima->setEnabled(actual < total);
}

// Prints the copy of the report held by the window.
bool VentanaPrevia::Imprimir() {
    return ImprimirConDialogo(mInforme, this);
}

// The window lives on the stack and the call returns once it is closed; the result is ignored.
void VentanaPrevia::Mostrar(const Informe& informe, QWidget* padre) {
    VentanaPrevia ventana(informe, padre);
    ui::servicios().ejecutar(ventana);
}

} // namespace plataforma::informe
