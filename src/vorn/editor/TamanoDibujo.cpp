/*
 * Sizes the drawing control from the zoom factor, orientation and room: each side takes the room
 * when the sheet less 19 still reaches it, otherwise the sheet plus 19 when the other side
 * scrolls, or plus 3.
 */
#include "vorn/editor/TamanoDibujo.h"

#include "plataforma/base/Redondeo.h"

#include <cmath>

namespace vorn {

TamanoControl TamanoControlDibujo(double factor, bool apaisado, int anchoPanel,
                                  int altoDisponible) {
    const double pasos = std::fabs(double(plataforma::Redondear(factor))) + 1;
    const double escala = factor >= 0 ? pasos : 1 / pasos;
    const int largo = plataforma::RedondearEntero(escala * 1485);
    const int corto = plataforma::RedondearEntero(escala * 1050);
    const int w = apaisado ? largo : corto;
    const int h = apaisado ? corto : largo;
    const int p = anchoPanel;
    const int a = altoDisponible;

    TamanoControl t;
    // At factor 0 landscape the sheet is 1485 x 1050; with room 1600 x 600 the height scrolls, so
    // the width becomes 1504 and the height 600.
    if (w - 19 >= p) {
        t.ancho = p;
    } else if (h - 19 >= a) {
        t.ancho = w + 19;
    } else {
        t.ancho = w + 3;
    }
    if (h - 19 >= a) {
        t.alto = a;
    } else if (w - 19 >= p) {
        t.alto = h + 19;
    } else {
        t.alto = h + 3;
    }
    return t;
}

} // namespace vorn
