/*
 * Hit-test geometry in sheet coordinates. DistanciaSegmento projects a point onto a segment.
 * DentroOCerca uses it to check every outline edge first, then falls back to an even-odd crossing
 * test for the interior. Girar rotates a point about the origin.
 */
#include "plataforma/cad/Geometria.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plataforma::cad::geometria {

double DistanciaSegmento(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double largo2 = dx * dx + dy * dy;
    double t = 0.0;
    // t is the projection parameter clamped to the segment. A zero-length segment keeps t at 0, so
    // the distance is measured to (x1, y1). E.g. point (5, 3) against (0,0)-(4,0): t = 20/16,
    // clamped to 1, giving hypot(1, 3).
    if (largo2 > 0.0) t = std::clamp(((px - x1) * dx + (py - y1) * dy) / largo2, 0.0, 1.0);
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

bool DentroOCerca(const std::vector<Punto>& poligono, double x, double y, double tolerancia) {
    const std::size_t n = poligono.size();
    if (n == 0) return false;
    const double margen = tolerancia + kEpsilon;
    if (n == 1) return std::hypot(x - poligono[0][0], y - poligono[0][1]) <= margen;
    for (std::size_t i = 0; i < n; ++i) {
        const Punto& a = poligono[i];
        // The modulo closes the outline with the last-to-first edge. With two vertices the same
        // segment is checked twice.
        const Punto& b = poligono[(i + 1) % n];
        if (DistanciaSegmento(x, y, a[0], a[1], b[0], b[1]) <= margen) return true;
    }
    if (n < 3) return false;
    bool dentro = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Punto& a = poligono[i];
        const Punto& b = poligono[j];
        // Only edges straddling the horizontal line through y count, which also keeps b[1] - a[1]
        // nonzero in the division. Each crossing right of x flips dentro.
        if ((a[1] > y) != (b[1] > y)) {
            const double xc = a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
            if (x < xc) dentro = !dentro;
        }
    }
    return dentro;
}

Punto Girar(double x, double y, double angulo) {
    if (angulo == 0.0) return {x, y};
    const double r = angulo * std::numbers::pi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return {c * x - s * y, s * x + c * y};
}

} // namespace plataforma::cad::geometria
