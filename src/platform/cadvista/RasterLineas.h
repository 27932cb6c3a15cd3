#pragma once
// One-pixel lines and dots written straight into a 32-bit image: the bulk of a page (symbol
// sides, cable segments, outlines, cable joints) without the per-call cost of a painter.
// Lines are clipped to the image; dashed lines follow a 4-on, 2-off pixel pattern.

#include <QImage>
#include <QLineF>
#include <QPointF>

namespace plataforma::cadvista {

class RasterLineas {
public:
    // The image must be Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied.
    explicit RasterLineas(QImage& imagen);

    static bool Admite(const QImage& imagen);

    void PonerColor(QRgb color, bool discontinuo);
    // End points in image pixels.
    void Linea(QPointF a, QPointF b);
    void Punto(QPointF p);

private:
    void Pixel(int x, int y) { mFilas[static_cast<qsizetype>(y) * mPaso + x] = mColor; }

    QRgb* mFilas = nullptr;
    qsizetype mPaso = 0; // pixels per row
    int mAncho = 0;
    int mAlto = 0;
    QRgb mColor = 0xff000000;
    bool mDiscontinuo = false;
};

} // namespace plataforma::cadvista
