#pragma once
// The overview window of the drawing view ("Ventana Auxiliar"): the whole sheet at a small
// scale with the view's visible area framed in red. A click or a drag in it centres the view
// on that point of the sheet.

#include <QImage>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <cstdint>

namespace plataforma::cadvista {

class VistaCad;

class VentanaGeneral : public QWidget {
    Q_OBJECT
public:
    explicit VentanaGeneral(VistaCad& vista, QWidget* padre = nullptr);

    // The frame of the visible area in this window's pixels (empty without a view).
    QRectF MarcoVisible() const;
    // Widget pixel -> sheet mm.
    QPointF PixelAHoja(QPointF pixel) const;

    QSize sizeHint() const override { return {220, 300}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    QTransform Transformacion() const;
    void CentrarEn(QPointF pixel);

    QPointer<VistaCad> mVista;
    // The sheet as painted last, kept while the view's picture and this window's size stay.
    QImage mImagen;
    std::uint64_t mGeneracion = 0;
    QTransform mTransformacionImagen;
};

} // namespace plataforma::cadvista
