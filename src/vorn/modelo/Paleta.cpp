/*
 * Gives the drawing control a white background, then sets each kPaleta entry's colour in array
 * order.
 */
#include "vorn/modelo/Paleta.h"

#include "plataforma/cad/Dibujo.h"

namespace vorn {

void PrepararColores(plataforma::cad::Dibujo& control) {
    control.SetBackColor(255, 255, 255);
    for (const auto& e : kPaleta) control.SetPaletteColor(e.indice, e.rojo, e.verde, e.azul);
}

} // namespace vorn
