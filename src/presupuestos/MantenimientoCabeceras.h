#pragma once
// Where the main window puts the four buttons of the template list when it opens it to maintain
// the templates ("&Aceptar" hidden, "&Cancelar" renamed "&Cerrar"): spread evenly over the top
// panel, each 75 wide, with gap g = round((panel width - 316) x 0.2), halves to even.

#include <array>

namespace presupuestos {

// Left edges of "&Definir", "&Borrar", "&Editar" and "&Cerrar".
std::array<int, 4> PosicionesBotonesMantenimiento(int anchoPanel);

} // namespace presupuestos
