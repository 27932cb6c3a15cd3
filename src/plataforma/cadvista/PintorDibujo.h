#pragma once
// From the headless drawing to its painted picture, and the maps from sheet millimetres
// (y upwards) to device pixels (y downwards) that the view, the overview and printing share.

#include "plataforma/cadvista/EscenaCad.h"

#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace plataforma::cad {
class Dibujo;
}

namespace plataforma::cadvista {

// Pixels per millimetre at 100 %: a 297 mm sheet is 1485 pixels wide.
inline constexpr double kPixelesPorMm = 5.0;

// The sheet of a drawing in mm: the calibrated background's rectangle when there is a
// background, else an A4 portrait sheet (0, 0)-(210, 297).
QRectF HojaDe(const cad::Dibujo& dibujo);

// Builds the picture of everything visible in the drawing (layers that are off left out,
// colours, highlight and background resolved).
void ConstruirEscena(const cad::Dibujo& dibujo, EscenaCad& escena);
// Rebuilds in a picture built from the drawing only what the given records own (as
// cad::Dibujo::CambiosDesde gives them) and returns the boxes (mm) to repaint.
std::vector<QRectF> ActualizarEscena(const cad::Dibujo& dibujo, EscenaCad& escena,
                                     const std::vector<std::int32_t>& propietarios);

// The rectangles of an image (pixels, through t) to repaint for boxes of the sheet (mm), as
// ActualizarEscena gives them: a margin around each, those that meet merged, few in all.
std::vector<QRect> ZonasEnImagen(const std::vector<QRectF>& cajas, const QTransform& t,
                                 const QRect& imagen);

// Map that shows sheet point esquina (the top-left corner of what is shown, mm) at device
// point origen, at escala device pixels per mm, with y turned downwards.
QTransform HojaADispositivo(QPointF esquina, double escala, QPointF origen = {});

// The largest map that fits the whole rectangle hoja into destino, centred.
QTransform AjustarHoja(const QRectF& hoja, const QRectF& destino);

} // namespace plataforma::cadvista
