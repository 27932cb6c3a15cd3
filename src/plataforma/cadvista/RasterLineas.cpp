#include "plataforma/cadvista/RasterLineas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plataforma::cadvista {

bool RasterLineas::Admite(const QImage& imagen) {
    const auto f = imagen.format();
    return !imagen.isNull() && (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
                                f == QImage::Format_ARGB32_Premultiplied);
}

RasterLineas::RasterLineas(QImage& imagen)
    : mFilas(reinterpret_cast<QRgb*>(imagen.bits())),
      mPaso(imagen.bytesPerLine() / qsizetype(sizeof(QRgb))), mAncho(imagen.width()),
      mAlto(imagen.height()) {}

void RasterLineas::PonerColor(QRgb color, bool discontinuo) {
    mColor = color | 0xff000000u;
    mDiscontinuo = discontinuo;
}

void RasterLineas::PonerZona(const QRect& zona) {
    mZona = zona.intersected(QRect(0, 0, mAncho, mAlto));
    mConZona = true;
}

void RasterLineas::Punto(QPointF p) {
    const double x = std::floor(p.x()), y = std::floor(p.y());
    if (x >= 0 && y >= 0 && x < mAncho && y < mAlto) Pixel(int(x), int(y));
}

void RasterLineas::Linea(QPointF a, QPointF b) {
    // Pixel centres sit at half coordinates: a point maps to the pixel that contains it.
    double x0 = a.x() - 0.5, y0 = a.y() - 0.5, x1 = b.x() - 0.5, y1 = b.y() - 0.5;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;

    // Liang-Barsky clipping to the image's pixel centres.
    // A line that cannot come near the zone writes nothing there.
    if (mConZona && (std::max(x0, x1) < mZona.left() - 1 || std::min(x0, x1) > mZona.right() + 1 ||
                     std::max(y0, y1) < mZona.top() - 1 || std::min(y0, y1) > mZona.bottom() + 1))
        return;

    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0, t1 = 1;
    auto recortar = [&t0, &t1](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    };
    const double maxX = mAncho - 1, maxY = mAlto - 1;
    if (!recortar(-dx, x0) || !recortar(dx, maxX - x0) || !recortar(-dy, y0) ||
        !recortar(dy, maxY - y0))
        return;
    // The clipped ends are not negative: each falls in the pixel whose centre is nearest, the
    // one that contains the point (a point on a pixel border belongs to the pixel after it).
    const auto pixel = [](double c) { return int(std::floor(c + 0.5)); };
    int xa = pixel(x0 + t0 * dx), ya = pixel(y0 + t0 * dy);
    const int xb = pixel(x0 + t1 * dx), yb = pixel(y0 + t1 * dy);

    // Bresenham.
    const int ax = std::abs(xb - xa), ay = std::abs(yb - ya);
    const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
    int error = ax - ay;
    int fase = 0;
    while (true) {
        if (!mDiscontinuo || fase < 4) Pixel(xa, ya);
        if (++fase == 6) fase = 0;
        if (xa == xb && ya == yb) break;
        const int e2 = 2 * error;
        if (e2 > -ay) {
            error -= ay;
            xa += sx;
        }
        if (e2 < ax) {
            error += ax;
            ya += sy;
        }
    }
}

} // namespace plataforma::cadvista
