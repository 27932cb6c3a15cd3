/*
 * Lays the four buttons across the panel: the first edge is the gap, and each next edge is the
 * previous plus 79 plus the gap.
 */
#include "presupuestos/MantenimientoCabeceras.h"

#include "plataforma/base/Redondeo.h"

namespace presupuestos {

std::array<int, 4> PosicionesBotonesMantenimiento(int anchoPanel) {
    // Example: a panel 416 wide gives a gap of (416 - 316) x 0.2 = 20, so the edges are 20, 119,
    // 218 and 317.
    const int hueco = plataforma::RedondearEntero((anchoPanel - 316) * 0.2);
    std::array<int, 4> izquierda{};
    izquierda[0] = hueco;
    for (std::size_t i = 1; i < izquierda.size(); ++i) izquierda[i] = izquierda[i - 1] + 79 + hueco;
    return izquierda;
}

} // namespace presupuestos
