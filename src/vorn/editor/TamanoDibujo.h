#pragma once
// The size of the drawing control inside the drawing area: the whole sheet when it fits,
// else the available room, leaving space for the scroll bars the control then shows.

namespace vorn {

struct TamanoControl {
    int ancho = 0;
    int alto = 0;
};

// factor: the view's zoom factor; apaisado: a landscape schematic; anchoPanel: the drawing
// area's width; altoDisponible: its height less the page tabs. Sheet in pixels at factor 0:
// 1485 x 1050 (landscape) or 1050 x 1485 (portrait), times |round(f)| + 1 for f >= 0 and
// 1 / (|round(f)| + 1) below.
TamanoControl TamanoControlDibujo(double factor, bool apaisado, int anchoPanel, int altoDisponible);

} // namespace vorn
