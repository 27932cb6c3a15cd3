#pragma once
// The pictures of the main window's buttons. A palette button that places an element shows that
// element's symbol, drawn from the very block definition the page drawings use; the other
// buttons show small pictures drawn here.

#include "vorn/modelo/Clases.h"

#include <QIcon>
#include <QString>

namespace vorn {

// Side of the square pictures, in pixels.
inline constexpr int kLadoIcono = 22;

// The symbol of an element kind, scaled to fit the picture; a null icon for the kinds with an
// empty block (text label, cable) or none (kind 0).
QIcon IconoSimbolo(TClaseElemento clase);

// A button's picture by its name in DefinicionMenus: an element's class code ("CB") gives its
// symbol, any other name one of the drawn pictures. Unknown names raise std::logic_error.
QIcon IconoBoton(const QString& nombre);

} // namespace vorn
