/*
 * Builds the white PnCAD panel with three children: the emblem picture, the drawing control bound
 * to the owned Dibujo, and the page tab bar. An event filter on the panel and on the tab bar
 * redoes the layout when the panel is resized and when the tabs show or hide. The layout then
 * sizes the control from the zoom, the orientation and the room left. View commands act on the
 * control or on the drawing's layers and push the zoom to BarraEstado. Refreshes go through the
 * TEsquema when PonerEsquema has set one.
 */
#include "vorn/editor/AreaDibujo.h"

#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VentanaGeneral.h"
#include "plataforma/cadvista/VistaCad.h"
#include "vorn/editor/BarraEstado.h"
#include "vorn/editor/TamanoDibujo.h"
#include "vorn/modelo/Esquema.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

namespace vorn {

namespace {

// Paints the emblem into a new transparent 640×260 pixmap on each call. The label centres it in
// the panel.
QPixmap fondo() {
    QPixmap p(640, 260);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(0, 0, 128), 3));
    // An antenna mast over a riser with taps: the program's emblem.
    pintor.drawLine(70, 40, 70, 200);
    pintor.drawLine(40, 60, 100, 60);
    pintor.drawLine(48, 80, 92, 80);
    pintor.drawLine(55, 100, 85, 100);
    for (int y = 140; y <= 200; y += 30) {
        pintor.drawRect(64, y - 6, 12, 12);
        pintor.drawLine(76, y, 110, y);
    }
    QFont f = pintor.font();
    f.setBold(true);
    f.setPixelSize(64);
    pintor.setFont(f);
    pintor.drawText(QRect(120, 60, 520, 90), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("VORN 2.0"));
    f.setPixelSize(15);
    f.setBold(false);
    pintor.setFont(f);
    pintor.drawText(QRect(120, 150, 520, 40), Qt::AlignLeft | Qt::AlignTop,
                    QStringLiteral("Programa de Ayuda al Cálculo de Redes SMATV"));
    return p;
}

} // namespace

AreaDibujo::AreaDibujo(QWidget* ventana, BarraEstado& barra, QAction* rejilla, QAction* cajetin,
                       QAction* alinear)
    : mBarra(barra), mRejilla(rejilla), mCajetin(cajetin), mAlinear(alinear) {
    mPnCAD = new QWidget(ventana);
    mPnCAD->setObjectName(QStringLiteral("PnCAD"));
    mPnCAD->setAutoFillBackground(true);
    QPalette blanco = mPnCAD->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    mPnCAD->setPalette(blanco);
    // The panel's resize events reach eventFilter, which redoes the layout.
    mPnCAD->installEventFilter(this);

    mImFondo = new QLabel(mPnCAD);
    mImFondo->setObjectName(QStringLiteral("ImFondo"));
    mImFondo->setPixmap(fondo());
    mImFondo->setAlignment(Qt::AlignCenter);

    // The control keeps only a raw pointer to this drawing, so the drawing must stay alive while
    // the control uses it.
    mDibujo = std::make_unique<plataforma::cad::Dibujo>();
    mVista = new plataforma::cadvista::VistaCad(mDibujo.get(), mPnCAD);
    mVista->setObjectName(QStringLiteral("OCXDbCAD"));
    // The picture shows first. The control appears with MostrarDibujo.
    mVista->hide();
    using plataforma::cadvista::VistaCad;
    connect(mVista, &VistaCad::OnGrMove, this, &AreaDibujo::OCXDbCADGrMove);
    connect(mVista, &VistaCad::OnRegen, this, &AreaDibujo::OCXDbCADRegen);
    connect(mVista, &VistaCad::OnViewChange, this, &AreaDibujo::OCXDbCADViewChange);

    mPestanas = new QTabBar(mPnCAD);
    mPestanas->setObjectName(QStringLiteral("tsCAD"));
    // The tabs sit under the drawing, and PnCADResize places the bar at the panel's bottom.
    mPestanas->setShape(QTabBar::RoundedSouth);
    mPestanas->hide();
    mPestanas->installEventFilter(this); // the view gives up room to the tabs while they show
}

AreaDibujo::~AreaDibujo() {
    // The control outlives this object (a child of the window): it lets go of the drawing first.
    mVista->PonerDibujo(nullptr);
}

void AreaDibujo::MostrarDibujo() {
    mImFondo->hide();
    mPestanas->show();
    mVista->show();
}

void AreaDibujo::MostrarFondo() {
    mVista->hide();
    mImFondo->show();
    mPestanas->hide();
}

void AreaDibujo::OcultarAlCerrar() {
    mImFondo->hide();
    mPestanas->hide();
}

void AreaDibujo::VaciarPestanas() {
    // The blocker keeps currentChanged from leaving the bar while the index resets and the tabs
    // go.
    const QSignalBlocker bloqueo(mPestanas);
    mPestanas->setCurrentIndex(-1);
    while (mPestanas->count() > 0) {
        mPestanas->removeTab(mPestanas->count() - 1);
    }
}

// Tabs are only removed from or added at the end, so existing labels stay. With 3 tabs and paginas
// 5, "Pág 4" and "Pág 5" are added. actual is 1-based, so 0 leaves no tab current.
void AreaDibujo::PonerPestanas(int paginas, int actual) {
    const QSignalBlocker bloqueo(mPestanas);
    while (mPestanas->count() > paginas) {
        mPestanas->removeTab(mPestanas->count() - 1);
    }
    while (mPestanas->count() < paginas) {
        mPestanas->addTab(QStringLiteral("Pág ") + QString::number(mPestanas->count() + 1));
    }
    mPestanas->setCurrentIndex(actual - 1);
}

void AreaDibujo::MarcarPestana(int actual) {
    const QSignalBlocker bloqueo(mPestanas);
    mPestanas->setCurrentIndex(actual - 1);
}

// ---- View commands ----------------------------------------------------------------------

void AreaDibujo::imZoomInClick() {
    mVista->ZoomCommand(1);
    mBarra.MostrarZoom(mVista->Zoom());
    // Zooming in always ends with the grid hidden.
    mRejilla->setChecked(true);
    // The item is checked first, so AlternarCapa always sees it checked. It turns GRID off and
    // unchecks the item, whatever its state before.
    Mostrargrid1Click();
}

void AreaDibujo::imZoomOutClick() {
    mVista->ZoomCommand(-1);
    mBarra.MostrarZoom(mVista->Zoom());
    mRejilla->setChecked(true);
    Mostrargrid1Click();
}

void AreaDibujo::imZoomNormalClick() {
    mVista->ZoomCommand(100);
    mBarra.MostrarZoom(mVista->Zoom());
}

void AreaDibujo::imZoomZonaClick() {
    mVista->ZoomCommand(2);
    mBarra.MostrarZoom(mVista->Zoom());
}

void AreaDibujo::imOverviewClick() {
    // Until the person places it, the overview opens over the drawing's top right corner, not
    // where a new window lands without a window manager: over the menus at the screen's corner.
    QWidget* ventana = mVista->VentanaGeneralCad();
    if (!ventana->testAttribute(Qt::WA_Moved)) {
        // A window never resized has no real size yet, so its size hint stands in for it.
        const QSize tam =
            ventana->testAttribute(Qt::WA_Resized) ? ventana->size() : ventana->sizeHint();
        constexpr int kMargen = 8;
        // Places it at the panel's right edge less its width and the margin. A panel 800 wide with
        // a 300-wide window gives x 492 and y 8 inside the panel. A panel too narrow for that puts
        // it at x 0.
        QPoint esquina = mPnCAD->mapToGlobal(
            QPoint(std::max(0, mPnCAD->width() - tam.width() - kMargen), kMargen));
        if (const QScreen* pantalla = mPnCAD->window()->screen()) {
            const QRect libre = pantalla->availableGeometry();
            // Horizontally the window is kept within the free screen area. Vertically only its
            // bottom edge is pulled up.
            esquina.setX(std::clamp(esquina.x(), libre.left(),
                                    std::max(libre.left(), libre.right() + 1 - tam.width())));
            esquina.setY(
                std::min(esquina.y(), std::max(libre.top(), libre.bottom() + 1 - tam.height())));
        }
        ventana->move(esquina);
    }
    mVista->Overview();
}

void AreaDibujo::Regenerar() {
    // With a schematic open, it refreshes and reapplies its colours. Otherwise only the control
    // redraws.
    if (mEsquema != nullptr) {
        mEsquema->Refrescar();
        mEsquema->AplicarColores();
    } else {
        mVista->Refrescar();
    }
}

void AreaDibujo::imrefrescarClick() {
    if (mEsquema != nullptr) {
        mEsquema->ActualizarReferencias();
    }
    Regenerar();
}

// Acts on the item's current state. A checked item turns the layer off and is unchecked; an
// unchecked one turns it on and is checked. The drawing then regenerates so the change shows.
void AreaDibujo::AlternarCapa(QAction* item, const char* capa) {
    if (item->isChecked()) {
        mDibujo->LayerOff(capa);
        item->setChecked(false);
    } else {
        mDibujo->LayerOn(capa);
        item->setChecked(true);
    }
    Regenerar();
}

void AreaDibujo::Mostrargrid1Click() {
    AlternarCapa(mRejilla, "GRID");
}
void AreaDibujo::MostrarCajetinClick() {
    AlternarCapa(mCajetin, "CAJA");
}

void AreaDibujo::AlinearClick() {
    // Only the check mark changes here; nothing is redrawn.
    mAlinear->setChecked(!mAlinear->isChecked());
}

// ---- Drawing-control events and sizing --------------------------------------------------

void AreaDibujo::OCXDbCADGrMove(double x, double y) {
    mBarra.MostrarCoordenadas(x, y);
}

void AreaDibujo::OCXDbCADRegen() {
    mBarra.MostrarZoom(mVista->Zoom());
}

void AreaDibujo::OCXDbCADViewChange() {
    // The tab bar's height counts only while the bar shows. Without a schematic the drawing counts
    // as upright.
    const int altoPestanas = mPestanas->isHidden() ? 0 : mPestanas->sizeHint().height();
    const int disponible = mPnCAD->height() - altoPestanas;
    const TamanoControl t =
        TamanoControlDibujo(mVista->FactorZoom(), mEsquema != nullptr && mEsquema->Apaisado,
                            mPnCAD->width(), disponible);
    // A zero or negative size from TamanoControlDibujo leaves the control as it was.
    if (t.ancho > 0 && t.alto > 0) {
        mVista->resize(t.ancho, t.alto);
    }
}

void AreaDibujo::PnCADResize() {
    const int altoPestanas = mPestanas->isHidden() ? 0 : mPestanas->sizeHint().height();
    // If the panel is shorter than the tab bar, the view gets height 0 rather than a negative one.
    const int disponible = std::max(0, mPnCAD->height() - altoPestanas);
    mVista->setGeometry(0, 0, mPnCAD->width(), disponible);
    // The tabs go right under the view, at full width, and have height 0 while hidden.
    mPestanas->setGeometry(0, disponible, mPnCAD->width(), altoPestanas);
    mImFondo->setGeometry(0, 0, mPnCAD->width(), mPnCAD->height());
    // setGeometry first fills the room. The zoom-derived size then replaces it, keeping the
    // top-left corner.
    OCXDbCADViewChange();
}

bool AreaDibujo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == mPnCAD && evento->type() == QEvent::Resize) {
        PnCADResize();
    } else if (objeto == mPestanas &&
               (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent)) {
        PnCADResize();
    }
    // The filter never consumes an event; every event continues to its target.
    return QObject::eventFilter(objeto, evento);
}

} // namespace vorn
