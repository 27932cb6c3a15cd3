/*
 * Lets the user drag a rectangle over the drawing area, then copies that part of the main window
 * to the clipboard or saves it as a BMP file. A translucent panel, a child of the window, is
 * created hidden. Opening the "Capturar" submenu lays the panel over the CAD view, and this
 * object's event filter turns the panel's mouse press, move and release into the drag.
 * mArrastrando links the three steps. On release the panel hides, the window is repainted, and the
 * rectangle is grabbed and sent to mDestino. Any value other than "fichero", including the initial
 * empty one, means the clipboard.
 */
#include "vorn/editor/CapturaPantalla.h"

#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/Configuracion.h"

#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>

namespace vorn {

namespace {

namespace ui = plataforma::ui;

// The panel paints nothing but the rectangle being dragged: a dotted black line over a white
// one, seen on any drawing (an inverted or XOR line is lost on a translucent widget).
class PanelTransparente : public QWidget {
public:
    using QWidget::QWidget;
    QRect rectangulo;

protected:
    void paintEvent(QPaintEvent*) override {
        // A null rectangle, which is the state before a drag and after a release, paints nothing,
        // so the panel stays fully see-through.
        if (rectangulo.isNull()) return;
        QPainter p(this);
        // With a 1 px pen, drawRect covers one pixel past the right and bottom edges. Shrinking by
        // one keeps the outline inside the dragged area.
        const QRect marco = rectangulo.normalized().adjusted(0, 0, -1, -1);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(marco);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(marco);
    }
};

} // namespace

CapturaPantalla::CapturaPantalla(TFmPrincipal& ventana, ContextoConfiguracion& ctx)
    : QObject(&ventana), mVentana(ventana), mCtx(ctx) {
    setObjectName(QStringLiteral("CapturaPantalla"));
    auto* panel = new PanelTransparente(&ventana);
    panel->setObjectName(QStringLiteral("PnTranspa"));
    panel->setAttribute(Qt::WA_NoSystemBackground);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setCursor(Qt::CrossCursor);
    panel->hide();
    // The filter sends the panel's mouse events to this object rather than to a subclass handler.
    panel->installEventFilter(this);
    mPanel = panel;
}

void CapturaPantalla::imCapturarClick() {
    // The panel covers the drawing area, so the drawing gets no clicks until the capture ends.
    QWidget* vista = mVentana.OCXDbCAD();
    // mapTo gives the view's top-left corner in window coordinates, so the panel covers exactly
    // the view.
    mPanel->setGeometry(QRect(vista->mapTo(&mVentana, QPoint(0, 0)), vista->size()));
    mPanel->raise();
    mPanel->show();
}

bool CapturaPantalla::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != mPanel) return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(evento);
        PnTranspaMouseDown(e->position().toPoint(), e->button() == Qt::LeftButton);
        // Returning true consumes the event, so nothing under the panel reacts while the capture
        // is active.
        return true;
    }
    case QEvent::MouseMove:
        PnTranspaMouseMove(static_cast<QMouseEvent*>(evento)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        PnTranspaMouseUp(static_cast<QMouseEvent*>(evento)->position().toPoint());
        return true;
    default:
        return QObject::eventFilter(objeto, evento);
    }
}

// Any button starts the drag, but only the left one resets the start point. With another button
// the rectangle grows from the previous start point, or from (0,0) the first time.
void CapturaPantalla::PnTranspaMouseDown(QPoint punto, bool izquierdo) {
    mArrastrando = true;
    if (izquierdo) {
        mInicio = punto;
        mRectangulo = QRect(punto, punto);
    }
}

void CapturaPantalla::PnTranspaMouseMove(QPoint punto) {
    if (!mArrastrando) return;
    // Normalizing lets a drag up or to the left still paint a proper outline.
    mRectangulo = QRect(mInicio, punto).normalized();
    static_cast<PanelTransparente*>(mPanel)->rectangulo = mRectangulo;
    mPanel->update();
}

void CapturaPantalla::PnTranspaMouseUp(QPoint punto) {
    if (!mArrastrando) return;
    // The rectangle dragged, whichever way: from its upper left corner, positive sizes.
    const QRect enPanel(std::min(mInicio.x(), punto.x()), std::min(mInicio.y(), punto.y()),
                        std::abs(punto.x() - mInicio.x()), std::abs(punto.y() - mInicio.y()));
    static_cast<PanelTransparente*>(mPanel)->rectangulo = QRect();
    mPanel->hide();
    // The panel is hidden and the window is repainted before the grab below, so the dotted outline
    // is not part of the image.
    mVentana.repaint();
    Capturar(enPanel);
    // The closing message is shown every time, even when nothing was captured or the save dialog
    // was cancelled.
    ui::mostrarMensaje(QStringLiteral("Fin de captura"), ui::tituloAplicacion(),
                       ui::Icono::Ninguno);
    mArrastrando = false;
    mRectangulo = QRect();
}

void CapturaPantalla::Capturar(const QRect& enPanel) {
    // A plain click, with no movement, gives zero width or height, and nothing is captured.
    if (enPanel.width() <= 0 || enPanel.height() <= 0) return;
    // The rectangle is in panel coordinates; grab needs window coordinates.
    const QRect enVentana(mPanel->mapTo(&mVentana, enPanel.topLeft()), enPanel.size());
    const QImage imagen = mVentana.grab(enVentana).toImage();
    if (mDestino != QLatin1String("fichero")) {
        ui::servicios().copiarImagen(imagen);
        return;
    }
    const QString carpeta = QString::fromStdString(mCtx.DirPrograma);
    const auto ruta = ui::servicios().guardarFichero(
        QString(), QDir(carpeta).filePath(QStringLiteral("captvorn.bmp")), QStringLiteral("*.bmp"));
    // A cancelled dialog or an empty path ends the capture without saving and without a message.
    if (!ruta || ruta->isEmpty()) return;
    if (!imagen.save(*ruta, "BMP")) {
        ui::mostrarMensaje(QStringLiteral("No se ha podido guardar la captura en ") + *ruta,
                           ui::tituloAplicacion(), ui::Icono::Aviso);
    }
}

CapturaPantalla& InstalarCaptura(TFmPrincipal& ventana, ContextoConfiguracion& ctx) {
    // The window is the capture's QObject parent and owns it, so the raw pointer held by the
    // lambdas stays valid while the window lives.
    auto* captura = new CapturaPantalla(ventana, ctx);
    ventana.PonerManejador(QStringLiteral("Afichero1"), [captura] { captura->Afichero1Click(); });
    ventana.PonerManejador(QStringLiteral("Alportapapeles1"),
                           [captura] { captura->Alportapapeles1Click(); });
    // Opening the submenu starts the capture; its two items choose the destination.
    if (auto* menu = ventana.findChild<QMenu*>(QStringLiteral("imCapturar"))) {
        QObject::connect(menu, &QMenu::aboutToShow, captura,
                         [captura] { captura->imCapturarClick(); });
    }
    return *captura;
}

} // namespace vorn
