/*
 * Prints a drawing by building its picture afresh and painting it once onto a printer's painter.
 * ImprimirDibujo puts the printer in full-page mode, opens a painter on it, works out device
 * pixels per paper millimetre and hands the paper size to PintarPagina. PintarPagina either fits
 * the window into the page or lays it at a fixed scale from the paper's lower-left corner, then
 * clips and paints.
 */
#include "plataforma/cadvista/ImpresionCad.h"

#include "plataforma/base/Error.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/PintorDibujo.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace plataforma::cadvista {

void PintarPagina(QPainter& pintor, const cad::Dibujo& dibujo, QSizeF paginaMm, double pixelesPorMm,
                  const OpcionesImpresion& opciones) {
    EscenaCad escena;
    ConstruirEscena(dibujo, escena);
    if (!opciones.fuente.isEmpty()) escena.PonerFuentePorDefecto(opciones.fuente);

    const QRectF hoja = HojaDe(dibujo);
    const QRectF ventana = opciones.ventana.isEmpty() ? hoja : opciones.ventana.normalized();
    const QRectF pagina(QPointF(0, 0), paginaMm * pixelesPorMm);

    QTransform t;
    // A scale of zero or below fits the window into the page, centred, instead of using a fixed
    // scale.
    if (opciones.escala <= 0) {
        t = AjustarHoja(ventana, pagina);
    } else {
        // The window's lower-left corner on the paper's lower-left corner plus the offsets.
        const double escala = opciones.escala * pixelesPorMm;
        // Example: A4 at 10 px/mm, scale 1, no offsets and a 297 mm high window give origen.y =
        // 2970 - 0 - 2970 = 0, so the window's top meets the paper's top and its bottom the
        // paper's bottom.
        const QPointF origen(opciones.desplazamientoX * pixelesPorMm,
                             pagina.height() - opciones.desplazamientoY * pixelesPorMm -
                                 ventana.height() * escala);
        t = HojaADispositivo(QPointF(ventana.left(), ventana.bottom()), escala, origen);
    }
    pintor.save();
    // Clipping to the window's image, cut to the page, stops items that cross the window's edge
    // from painting beyond it; save and restore keep this clip off the caller's painter.
    pintor.setClipRect(t.mapRect(ventana).intersected(pagina));
    escena.Pintar(pintor, t, ventana, false);
    pintor.restore();
}

void ImprimirDibujo(const cad::Dibujo& dibujo, QPrinter& impresora,
                    const OpcionesImpresion& opciones) {
    // The paper itself is the reference, not its printable area.
    impresora.setFullPage(true);
    QPainter pintor;
    if (!pintor.begin(&impresora))
        throw Error("No se puede imprimir en la impresora seleccionada.",
                    impresora.printerName().toStdString() + " " +
                        impresora.outputFileName().toStdString());
    const QRectF papel = impresora.paperRect(QPrinter::Millimeter);
    const QRectF papelPx = impresora.paperRect(QPrinter::DevicePixel);
    // Device pixels of the paper's width over its width in mm; a paper of zero width falls back to
    // 1.
    const double pixelesPorMm = papel.width() > 0 ? papelPx.width() / papel.width() : 1;
    PintarPagina(pintor, dibujo, papel.size(), pixelesPorMm, opciones);
    if (!pintor.end())
        throw Error("No se ha podido terminar la impresión.",
                    impresora.printerName().toStdString());
}

} // namespace plataforma::cadvista
