#pragma once
// The pictures of the main window's buttons. A palette button that places an element shows that
// element's symbol, drawn from the very block definition the page drawings use; the other
// buttons show small pictures drawn here.

#include "vorn/modelo/Clases.h"

#include <QIcon>
#include <QLineF>
#include <QPixmap>
#include <QString>

#include <vector>

namespace vorn {

// Side of the square pictures, in pixels.
inline constexpr int kLadoIcono = 22;

// The symbol of an element kind, scaled to fit the picture; a null icon for the kinds with an
// empty block (text label, cable) or none (kind 0).
QIcon IconoSimbolo(TClaseElemento clase);

// A symbol placed in a picture: its kind, insertion point in millimetres (y upwards) and angle.
struct PiezaImagen {
    TClaseElemento clase = TClaseElemento::Ninguno;
    double x = 0, y = 0;
    int angulo = 0;
};
// A picture of symbols, drawn from the same block definitions as the page drawings, with the
// lines (millimetres) that join them, scaled to fit ancho x alto pixels with a margin.
QPixmap ImagenSimbolos(const std::vector<PiezaImagen>& piezas, const std::vector<QLineF>& lineas,
                       int ancho, int alto);

// A button's picture by its name in DefinicionMenus: an element's class code ("CB") gives its
// symbol, any other name one of the drawn pictures. Unknown names raise std::logic_error.
QIcon IconoBoton(const QString& nombre);

} // namespace vorn
