#pragma once
// The element symbols of a page drawing (one block per element kind, named by its class code),
// the outline polygon drawn beside every placed element, and the segment record of a cable
// being drawn. Geometry in sheet millimetres relative to the insertion point at angle 0.

#include "vorn/modelo/Clases.h"

#include <string>

namespace plataforma::cad {
class Dibujo;
}

namespace vorn {

// Defines the block of one kind with the control's current layer, colour and line type. Kind 0
// gets no block; the text label and the cable get empty blocks. Attribute tags (REF, DESCR,
// REF2; PAG, NUM) are defined in the order insertion values fill them; their colour is index 3
// and the colour left afterwards index 1.
void DefinirSimbolo(plataforma::cad::Dibujo& control, TClaseElemento clase);

// Draws the outline polygon of the element with that handle, inserted at (x, y) and turned by
// angulo whole degrees; it is what selection and hit tests find. Pass-through boxes, outlets,
// cables and kind 0 have none. The control's record position is kept and its colour left at
// index 7.
void DibujarContorno(plataforma::cad::Dibujo& control, const std::string& handle, int angulo,
                     double x, double y, TClaseElemento clase);

// Removes the outline (polygon and vertex records) of the element with that handle, whatever
// the letter case, leaving its symbol and attributes; the record position is kept.
void BorrarContorno(plataforma::cad::Dibujo& control, const std::string& handle);

// A point (dx, dy) about the insertion point turned by a radians, counter-clockwise: the offsets
// GirarX and GirarY add to the insertion point.
double GirarX(double dx, double dy, double a);
double GirarY(double dx, double dy, double a);

// One segment of a cable while it is drawn.
class TTramo {
public:
    void Init(double x1, double y1, double x2, double y2) noexcept {
        mX1 = x1;
        mY1 = y1;
        mX2 = x2;
        mY2 = y2;
    }
    double X1() const noexcept { return mX1; }
    double Y1() const noexcept { return mY1; }
    double X2() const noexcept { return mX2; }
    double Y2() const noexcept { return mY2; }

private:
    double mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
};

} // namespace vorn
