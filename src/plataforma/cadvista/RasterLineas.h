#pragma once
// One-pixel lines and dots written straight into a 32-bit image: the bulk of a page (symbol
// sides, cable segments, outlines, cable joints) without the per-call cost of a painter.
// Lines are clipped to the image; dashed lines follow a 4-on, 2-off pixel pattern. With a zone
// set, only the pixels inside it are written, the very ones the whole image would have there.

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRect>

namespace plataforma::cadvista {

class RasterLineas {
public:
    // The image must be Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied.
    explicit RasterLineas(QImage& imagen);

    static bool Admite(const QImage& imagen);

    void PonerColor(QRgb color, bool discontinuo);
    // Pixels outside zona are left alone (the lines still run from their clipped ends).
    void PonerZona(const QRect& zona);
    // End points in image pixels.
    void Linea(QPointF a, QPointF b);
    void Punto(QPointF p);

private:
    void Pixel(int x, int y) {
        if (mConZona &&
            (x < mZona.left() || x > mZona.right() || y < mZona.top() || y > mZona.bottom()))
            return;
        mFilas[static_cast<qsizetype>(y) * mPaso + x] = mColor;
    }

    QRgb* mFilas = nullptr;
    qsizetype mPaso = 0; // pixels per row
    int mAncho = 0;
    int mAlto = 0;
    QRgb mColor = 0xff000000;
    bool mDiscontinuo = false;
    bool mConZona = false;
    QRect mZona;
};

} // namespace plataforma::cadvista
