// Printing: a drawing printed to a PDF file gives a PDF page holding its texts; the page is laid
// 1:1 with the offsets given; a printer that cannot start is an error, not a silent success.
#include "ComunCadvista.h"

#include "plataforma/base/Error.h"
#include "plataforma/cadvista/ImpresionCad.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace plataforma;
using namespace plataforma::cadvista;
using namespace pruebas;

namespace {

// The page painted at 4 px/mm on an A4 portrait image.
QImage PintarEnPagina(const cad::Dibujo& dibujo, const OpcionesImpresion& opciones) {
    // 210 x 297 mm at 4 px/mm gives an 840 x 1188 image.
    QImage imagen(210 * 4, 297 * 4, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    // Painted with a painter on a paper size given in millimetres, separately from any printer.
    PintarPagina(pintor, dibujo, QSizeF(210, 297), 4, opciones);
    return imagen;
}

} // namespace

TEST(ImpresionCad, ImprimirAPdfDaUnPdfConLosTextosDelDibujo) {
    PaginaPrueba p;
    p.DefinirBloque();
    p.dibujo.AddLine("", 25, 11, 199, 11);
    p.dibujo.AddText("", 105, 280, "TM", 4, 0, 0, "ESQUEMA IMPRESO");
    // REF77 is the first value in the bar-separated text, and the extracted text is checked for it
    // below.
    p.dibujo.InsertBlock("", "AM", 100, 100, 1, 1, 0, "REF77|AMPLI");

    const QString fichero = p.carpeta.filePath("pagina.pdf");
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(fichero);
    impresora.setPageSize(QPageSize(QPageSize::A4));
    impresora.setPageOrientation(QPageLayout::Portrait);
    impresora.setDocName(QStringLiteral("VORN 2.0 - PRUEBA"));
    ImprimirDibujo(p.dibujo, impresora);

    QFile pdf(fichero);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The file must begin with the PDF header and be larger than an empty page would be.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_GT(pdf.size(), 1000);
    pdf.close();

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without pdftotext the file checks above still count, but the text checks are skipped.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext no está instalado";
    QProcess proceso;
    // The output file "-" sends the extracted text to standard output, which is read below.
    proceso.start(pdftotext, {fichero, QStringLiteral("-")});
    ASSERT_TRUE(proceso.waitForFinished(30000));
    const QString texto = QString::fromUtf8(proceso.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("ESQUEMA IMPRESO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("REF77"))) << texto.toStdString();
}

TEST(ImpresionCad, LaHojaSeColocaEnElPapelAEscalaUnoConLosDesplazamientos) {
    PaginaPrueba p;
    p.dibujo.AddLine("", 100, 100, 150, 100);
    const struct { double dx, dy; } casos[] = {{0, 0}, {10, 0}, {0, 10}, {-20, -20}};
    for (const auto& c : casos) {
        OpcionesImpresion opciones;
        opciones.desplazamientoX = c.dx;
        opciones.desplazamientoY = c.dy;
        const QImage imagen = PintarEnPagina(p.dibujo, opciones);
        // Sheet point (125, 100) on paper mm (125 + dx, 100 + dy) from the lower-left corner.
        const QPoint donde = PixelDe(125 + c.dx, 100 + c.dy, 4);
        EXPECT_TRUE(HayPixel(imagen, donde, 1, NoEsBlanco)) << c.dx << ", " << c.dy;
        // A point 10 mm above the line must stay clear, so the offset moves the line and does not
        // smear it.
        EXPECT_FALSE(HayPixel(imagen, PixelDe(125 + c.dx, 110 + c.dy, 4), 3, NoEsBlanco));
    }
}

TEST(ImpresionCad, AjustadaALaPaginaLaHojaApaisadaCabeEntera) {
    PaginaPrueba p;
    p.dibujo.NewBackground(1485, 1050);
    // A 297 x 210 mm landscape sheet whose raster corners map onto its corners.
    p.dibujo.CalibrateBackground(0, 1049, 1484, 0, 0, 0, 297, 210);
    p.dibujo.AddLine("", 290, 5, 290, 205); // near the right edge of the landscape sheet
    OpcionesImpresion opciones;
    // escala 0 fits the sheet to the page instead of printing it 1:1.
    opciones.escala = 0;
    const QImage imagen = PintarEnPagina(p.dibujo, opciones);
    // 297 mm fitted into 210 mm: scale 210 / 297, centred vertically.
    const double escala = 210.0 / 297;
    // The fitted sheet is about 148.5 mm high, leaving about 74.25 mm above and below it on the
    // 297 mm paper.
    const double arriba = (297 - 210 * escala) / 2;
    // The line's sheet point (290, 100) is 110 mm below the sheet's top edge, giving pixel (820,
    // 608).
    const QPoint donde(int(290 * escala * 4), int((arriba + (210 - 100) * escala) * 4));
    EXPECT_TRUE(HayPixel(imagen, donde, 2, NoEsBlanco));
}

TEST(ImpresionCad, UnaImpresoraQueNoArrancaEsUnError) {
    PaginaPrueba p;
    QPrinter impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    // The folders in this path do not exist, so the printer cannot open its output file.
    impresora.setOutputFileName(p.carpeta.filePath("no/existe/pagina.pdf"));
    // The failure must be raised as plataforma::Error rather than ending as a silent success.
    EXPECT_THROW(ImprimirDibujo(p.dibujo, impresora), plataforma::Error);
}
