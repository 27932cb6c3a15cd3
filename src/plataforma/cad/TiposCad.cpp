/*
 * Maps each record kind to its section letter and grows a bounding box point by point; an empty
 * box takes its first point as both corners.
 */
#include "plataforma/cad/TiposCad.h"

#include <algorithm>

namespace plataforma::cad {

char SeccionDe(TipoRegistro tipo) noexcept {
    switch (tipo) {
    case TipoRegistro::Atributo:
        return 'A';
    case TipoRegistro::Vertice:
        return 'P';
    case TipoRegistro::NombreBloque:
        return 'N';
    default:
        return 'E';
    }
}

void Caja::Incluir(double x, double y) noexcept {
    if (vacia) {
        x0 = x1 = x;
        y0 = y1 = y;
        vacia = false;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void Caja::Incluir(const Caja& otra) noexcept {
    // An empty box adds nothing; otherwise its two opposite corners are enough to cover it.
    if (otra.vacia) return;
    Incluir(otra.x0, otra.y0);
    Incluir(otra.x1, otra.y1);
}

} // namespace plataforma::cad
