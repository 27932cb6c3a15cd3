#pragma once
// A small page drawing for the view tests and helpers that look at painted pixels.

#include "plataforma/cad/Dibujo.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

namespace pruebas {

// A portrait page drawing in a temporary folder: white A4 background calibrated to the sheet,
// the palette the program sets, and the layers of a page ("0", "CAJA", "GRID", "OBJECTS").
struct PaginaPrueba {
    QTemporaryDir carpeta;
    plataforma::cad::Dibujo dibujo;

    PaginaPrueba();
    // A block "AM" (a triangle and the tags REF and DESCR) as the symbols are defined.
    void DefinirBloque();
};

// The whole sheet painted at the given pixels per mm (5 = 100 %), by the view's own road
// (straight into the image) or through a painter (as printing does).
QImage PintarHoja(const plataforma::cad::Dibujo& dibujo, double pixelesPorMm = 5,
                  bool conPintor = false);

// Pixel of a sheet point (mm) in such a picture.
QPoint PixelDe(double x, double y, double pixelesPorMm = 5, double altoHoja = 297);

// True when some pixel within radio pixels of p satisfies the test.
bool HayPixel(const QImage& imagen, QPoint p, int radio, bool (*prueba)(QColor));
bool EsRojo(QColor c);
bool NoEsBlanco(QColor c);
bool EsGris(QColor c);

// Pixels that are not the given colour inside a rectangle of the picture.
int ContarDistintos(const QImage& imagen, const QRect& zona, QColor fondo);

} // namespace pruebas
