#pragma once
// Printing a page drawing: the sheet is laid on the paper at a fixed scale (1 sheet mm on
// 1 paper mm by default), its lower-left corner on the paper's lower-left corner moved by the
// given offsets. The caller sets the printer (title, copies, orientation) and handles errors.

#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

namespace plataforma::cad {
class Dibujo;
}

namespace plataforma::cadvista {

struct OpcionesImpresion {
    double desplazamientoX = 0; // mm on the paper, to the right
    double desplazamientoY = 0; // mm on the paper, upwards
    double escala = 1;          // paper mm per sheet mm; 0 fits the sheet into the page
    QRectF ventana;             // part of the sheet to print (mm); empty: the whole sheet
    QString fuente = QStringLiteral("Arial"); // font of texts whose style names none
};

// Paints the drawing on pintor, whose device has the given size in mm and resolution
// (pixels per mm), as it would print on that page.
void PintarPagina(QPainter& pintor, const cad::Dibujo& dibujo, QSizeF paginaMm, double pixelesPorMm,
                  const OpcionesImpresion& opciones = {});

// Prints the drawing as one page on the printer: title, copies, paper and orientation as the
// caller set them; the printer is put in full-page mode, so positions count from the paper's
// edge. Throws plataforma::Error when the printer cannot be started.
void ImprimirDibujo(const cad::Dibujo& dibujo, QPrinter& impresora,
                    const OpcionesImpresion& opciones = {});

} // namespace plataforma::cadvista
