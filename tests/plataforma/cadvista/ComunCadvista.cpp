/*
 * Builds the A4 page drawing the view tests start from, and the helpers that paint a sheet and
 * read its pixels. PaginaPrueba's constructor creates the drawing in its own temporary folder and
 * leaves layer OBJECTS, colour 7 and line type 256 current. DefinirBloque defines block AM under
 * other settings and then restores that same state. PintarHoja paints the sheet to an image,
 * PixelDe maps sheet millimetres onto that image, and HayPixel, the colour tests and
 * ContarDistintos inspect it.
 */
#include "ComunCadvista.h"

#include "plataforma/cadvista/EscenaCad.h"
#include "plataforma/cadvista/PintorDibujo.h"

#include <QPainter>

#include <cmath>

namespace pruebas {

using namespace plataforma;

PaginaPrueba::PaginaPrueba() {
    dibujo.BeginSession();
    dibujo.SetCreateOption(1);
    dibujo.CreateDrawing(carpeta.filePath("P01").toStdString(), 20);
    // 1050 x 1485 pixels are the 210 x 297 mm sheet at 5 px/mm, so one background pixel is one
    // image pixel of PintarHoja at its default scale.
    dibujo.NewBackground(1050, 1485);
    // Pairs raster pixels (0, 1484) and (1049, 0) with sheet points (0, 0) and (210, 297), so the
    // raster's bottom row is the sheet's y = 0.
    dibujo.CalibrateBackground(0, 1484, 1049, 0, 0, 0, 210, 297);
    dibujo.SetBackColor(255, 255, 255);
    // Each row is a palette index followed by its red, green and blue.
    const int paleta[][4] = {{6, 255, 255, 255}, {1, 0, 0, 0},        {3, 0, 0, 128},
                             {2, 0, 0, 0},       {4, 0, 128, 128},    {5, 128, 128, 128},
                             {12, 0, 0, 255},    {10, 192, 192, 192}, {7, 0, 0, 0},
                             {8, 255, 0, 0},     {9, 0, 128, 0}};
    for (const auto& c : paleta) dibujo.SetPaletteColor(c[0], c[1], c[2], c[3]);
    dibujo.AddTextStyle("STANDARD", "Arial", 400, 0, 1.0);
    dibujo.AddLayer("0", 7, 1);
    dibujo.AddLayer("CAJA", 7, 1);
    dibujo.AddLayer("GRID", 7, 1);
    dibujo.AddLayer("OBJECTS", 1, 1);
    dibujo.SetLayer("OBJECTS");
    dibujo.SetColor(7);
    dibujo.SetLineType(256);
}

void PaginaPrueba::DefinirBloque() {
    // The block's geometry takes the layer, colour and line type that are current when BeginBlock
    // runs; the attributes take colour 3, set after the lines.
    dibujo.SetLayer("0");
    dibujo.SetColor(0);
    dibujo.SetLineType(0);
    dibujo.BeginBlock("AM");
    dibujo.AddLine("", 3, 3, -3, 3);
    dibujo.AddLine("", 3, 3, 0, -3);
    dibujo.AddLine("", -3, 3, 0, -3);
    dibujo.SetColor(3);
    dibujo.AddAttribute("", -4, 2, "CT", 2, 0.5, 0, "", "REF");
    dibujo.AddAttribute("", -4, -2, "CT", 2, 0.5, 0, "", "DESCR");
    dibujo.SetColor(1);
    dibujo.EndBlock();
    // Restores the constructor's final state so later Add calls in a test draw exactly as they
    // would without the block.
    dibujo.SetLayer("OBJECTS");
    dibujo.SetColor(7);
    dibujo.SetLineType(256);
}

QImage PintarHoja(const cad::Dibujo& dibujo, double pixelesPorMm, bool conPintor) {
    const QRectF hoja = cadvista::HojaDe(dibujo);
    // Rounds up, so a fractional sheet size still fits: 210 mm at 5 px/mm gives 1050 columns.
    QImage imagen(int(std::ceil(hoja.width() * pixelesPorMm)),
                  int(std::ceil(hoja.height() * pixelesPorMm)), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    cadvista::EscenaCad escena;
    cadvista::ConstruirEscena(dibujo, escena);
    // (left, bottom) is the corner with the largest y, the same corner PixelDe puts at pixel row
    // 0.
    const QTransform t =
        cadvista::HojaADispositivo(QPointF(hoja.left(), hoja.bottom()), pixelesPorMm);
    if (conPintor) {
        // The painter lives only inside this block, so it has finished painting before the image
        // is returned.
        QPainter pintor(&imagen);
        escena.Pintar(pintor, t, hoja);
    } else {
        escena.PintarEnImagen(imagen, t);
    }
    return imagen;
}

QPoint PixelDe(double x, double y, double pixelesPorMm, double altoHoja) {
    // Flips y because sheet y grows upward. Example: (50, 20) at 5 px/mm with a 297 mm sheet gives
    // pixel (250, 1385).
    return QPoint(int(std::floor(x * pixelesPorMm)),
                  int(std::floor((altoHoja - y) * pixelesPorMm)));
}

bool HayPixel(const QImage& imagen, QPoint p, int radio, bool (*prueba)(QColor)) {
    // Scans the (2 * radio + 1)-wide square around p and skips points outside the image; radio 0
    // tests p alone.
    for (int dy = -radio; dy <= radio; ++dy)
        for (int dx = -radio; dx <= radio; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (imagen.rect().contains(q) && prueba(imagen.pixelColor(q))) return true;
        }
    return false;
}

bool EsRojo(QColor c) {
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool NoEsBlanco(QColor c) {
    return c.lightness() < 230;
}
bool EsGris(QColor c) {
    // Each channel must lie within 30 of mid grey 128.
    return std::abs(c.red() - 128) < 30 && std::abs(c.green() - 128) < 30 &&
           std::abs(c.blue() - 128) < 30;
}

int ContarDistintos(const QImage& imagen, const QRect& zona, QColor fondo) {
    int n = 0;
    // Clipping first keeps pixelColor inside the image. QRect's right and bottom are inclusive,
    // hence the <= loops.
    const QRect r = zona.intersected(imagen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (imagen.pixelColor(x, y) != fondo) ++n;
    return n;
}

} // namespace pruebas
