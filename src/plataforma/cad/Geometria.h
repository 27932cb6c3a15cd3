#pragma once
// Plane geometry for the hit tests and searches of the drawing (sheet mm).

#include <array>
#include <vector>

namespace plataforma::cad::geometria {

using Punto = std::array<double, 2>;

// Comparisons at "exact" positions tolerate this much rounding noise.
inline constexpr double kEpsilon = 1e-7;

double DistanciaSegmento(double px, double py, double x1, double y1, double x2, double y2);
// Inside the closed polygon (the first vertex need not be repeated) or within tolerancia of its
// outline. Fewer than three vertices: within tolerancia of its points or segment.
bool DentroOCerca(const std::vector<Punto>& poligono, double x, double y, double tolerancia);
// Turns (x, y) by angulo degrees counter-clockwise about the origin.
Punto Girar(double x, double y, double angulo);

} // namespace plataforma::cad::geometria
