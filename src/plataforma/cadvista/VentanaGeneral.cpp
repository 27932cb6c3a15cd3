/*
 * Shows a small copy of the view's sheet with the view's visible area framed, and re-centres the
 * view where it is clicked or dragged. Transformacion fits the sheet into the widget, inset by 4
 * pixels, and all painting and mouse mapping go through it. The sheet is painted once into mImagen
 * and only blitted afterwards, until the widget size, the view's scene generation or the transform
 * changes. The view's AreaVisibleCambiada and OnRegen signals schedule the repaints.
 */
#include "plataforma/cadvista/VentanaGeneral.h"

#include "plataforma/cadvista/PintorDibujo.h"
#include "plataforma/cadvista/VistaCad.h"

#include <QMouseEvent>
#include <QPainter>

namespace plataforma::cadvista {

VentanaGeneral::VentanaGeneral(VistaCad& vista, QWidget* padre)
    : QWidget(padre, Qt::Tool), mVista(&vista) {
    setWindowTitle(QStringLiteral("Ventana Auxiliar"));
    setObjectName(QStringLiteral("VentanaGeneral"));
    setMinimumSize(120, 120);
    resize(sizeHint());
    auto repintar = [this] { update(); };
    connect(&vista, &VistaCad::AreaVisibleCambiada, this, repintar);
    connect(&vista, &VistaCad::OnRegen, this, repintar);
}

QTransform VentanaGeneral::Transformacion() const {
    // mVista is a QPointer, so once the view is destroyed it reads null and an identity transform
    // is returned.
    if (!mVista) return QTransform();
    return AjustarHoja(mVista->Hoja(), QRectF(rect()).adjusted(4, 4, -4, -4));
}

QRectF VentanaGeneral::MarcoVisible() const {
    if (!mVista) return QRectF();
    return Transformacion().mapRect(mVista->AreaVisible());
}

QPointF VentanaGeneral::PixelAHoja(QPointF pixel) const {
    return Transformacion().inverted().map(pixel);
}

void VentanaGeneral::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().window());
    if (!mVista) return;
    const QTransform t = Transformacion();
    const QRectF hoja = mVista->Hoja();
    const EscenaCad& escena = mVista->Escena();
    // Repainting the whole sheet is the costly step, so it is redone only when one of the three
    // things it depends on has moved.
    if (mImagen.size() != size() || mGeneracion != mVista->GeneracionEscena() ||
        mTransformacionImagen != t) {
        mImagen = QImage(size(), QImage::Format_RGB32);
        escena.PintarEnImagen(mImagen, t);
        mGeneracion = mVista->GeneracionEscena();
        mTransformacionImagen = t;
    }
    pintor.drawImage(0, 0, mImagen);
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setBrush(Qt::NoBrush);
    pintor.setPen(QPen(Qt::darkGray, 0));
    pintor.drawRect(t.mapRect(hoja));
    pintor.setPen(QPen(Qt::red, 1));
    // The frame is clipped to the widget shrunk by one pixel, so a 1-pixel pen on the right and
    // bottom edges still lands inside the widget.
    pintor.drawRect(MarcoVisible().intersected(QRectF(rect()).adjusted(0, 0, -1, -1)));
}

void VentanaGeneral::CentrarEn(QPointF pixel) {
    if (!mVista) return;
    const QPointF p = PixelAHoja(pixel);
    mVista->Centrar(p.x(), p.y());
}

void VentanaGeneral::mousePressEvent(QMouseEvent* evento) {
    // A press on the left button centres at once, and holding it while moving keeps the view
    // following the pointer.
    if (evento->button() == Qt::LeftButton) CentrarEn(evento->position());
}

void VentanaGeneral::mouseMoveEvent(QMouseEvent* evento) {
    if (evento->buttons() & Qt::LeftButton) CentrarEn(evento->position());
}

} // namespace plataforma::cadvista
