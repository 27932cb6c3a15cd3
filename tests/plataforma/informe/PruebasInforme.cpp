/*
 * Exercises report layout and output. Informe turns title, page header, column header, body and
 * footer bands into pages through Maquetar, and the tests check where bands land, how text wraps,
 * rendering to an image, and PDF writing read back with the pdftotext tool. VistaInforme and
 * VentanaPrevia are checked for paging, zoom and printing, and the session printer for how it
 * keeps a real printer but asks for a new PDF file on each print. Dialogs are answered by scripted
 * UI services installed per test, and main runs Qt offscreen.
 */
#include "comun/Hijo.h"
#include "comun/ImpresoraPdf.h"
#include "plataforma/base/Error.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/informe/Informe.h"
#include "plataforma/informe/ProgresoImpresion.h"
#include "plataforma/informe/VentanaPrevia.h"
#include "plataforma/informe/VistaInforme.h"
#include "plataforma/ui/Aplicacion.h"
#include "plataforma/ui/ServiciosUIGuion.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace plataforma::informe;
using pruebas::Hijo;

// The band's only element is a text at x 50, y 2, so in the layout its top is the band's top plus
// 2.
Banda BandaTexto(double alto, const QString& texto) {
    Banda b(alto);
    b << Texto(50, 2, texto);
    return b;
}

// A report with every kind of band and as many 100-unit body bands as asked.
Informe InformeDePrueba(int lineas, bool cabeceraDesdeSegunda = false) {
    Informe inf;
    // Zero margins make band positions equal to page coordinates, and the offsets checked below
    // depend on that.
    inf.PonerMargenes(0, 0);
    inf.PonerTitulo(BandaTexto(200, "TITULO"));
    inf.PonerCabeceraPagina(BandaTexto(50, "CABECERA"), cabeceraDesdeSegunda);
    inf.PonerCabeceraColumnas(BandaTexto(30, "COLUMNAS"));
    Banda pie(40);
    Elemento numero = Texto(300, 10, "Página ");
    // The footer text gets the page number appended, giving "Página 1", "Página 2" and so on.
    numero.conNumeroPagina = true;
    pie << numero;
    inf.PonerPiePagina(pie);
    for (int i = 1; i <= lineas; ++i) inf.Anadir(BandaTexto(100, "L" + QString::number(i)));
    return inf;
}

// The body of an A4 portrait page holds 1122.5 - 50 - 30 - 40 units: 10 lines of 100,
// and 8 on the first page, whose title takes 200.
TEST(InformeTest, MaquetaBandasPorPaginaSinPartirlas) {
    // Twenty 100-unit lines split 8, 10 and 2. On page 1 the page header comes before the title,
    // and each page ends with its footer.
    const auto paginas = InformeDePrueba(20).Maquetar();
    ASSERT_EQ(paginas.size(), 3u);
    QStringList esperadas = {"CABECERA", "TITULO", "COLUMNAS"};
    for (int i = 1; i <= 8; ++i) esperadas << "L" + QString::number(i);
    esperadas << "Página 1";
    EXPECT_EQ(paginas[0].Textos(), esperadas);
    esperadas = {"CABECERA", "COLUMNAS"};
    for (int i = 9; i <= 18; ++i) esperadas << "L" + QString::number(i);
    esperadas << "Página 2";
    EXPECT_EQ(paginas[1].Textos(), esperadas);
    EXPECT_EQ(paginas[2].Textos(), (QStringList{"CABECERA", "COLUMNAS", "L19", "L20", "Página 3"}));
}

TEST(InformeTest, PieAlFinalDeCadaPaginaYBandasApiladas) {
    const auto paginas = InformeDePrueba(1).Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const auto& el = paginas[0].elementos;
    ASSERT_EQ(el.size(), 5u);
    // Bands stack with no gap: header at 0, title at 50, column header at 250 after the 200-unit
    // title, and body at 280. Each text sits 2 lower than its band.
    EXPECT_DOUBLE_EQ(el[0].caja.top(), 2);        // page header
    EXPECT_DOUBLE_EQ(el[1].caja.top(), 52);       // title under it
    EXPECT_DOUBLE_EQ(el[2].caja.top(), 252);      // column header
    EXPECT_DOUBLE_EQ(el[3].caja.top(), 282);      // first body band
    // The footer band sits at the foot of the page, at the page height minus its own 40 units, and
    // its text is 10 below the band top.
    const double pie = 297 * kUnidadesPorMm - 40; // footer band at the foot
    EXPECT_DOUBLE_EQ(el[4].caja.top(), pie + 10);
}

TEST(InformeTest, CabeceraDesdeLaSegundaPagina) {
    // Page 1 drops the header yet still fits 8 lines, so the other 4 go to page 2, which starts
    // with the header.
    const auto paginas = InformeDePrueba(12, true).Maquetar();
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_FALSE(paginas[0].Textos().contains("CABECERA"));
    EXPECT_EQ(paginas[1].Textos().first(), "CABECERA");
}

// A 5000-unit band gets a page of its own without being split, and the next band starts a fresh
// page.
TEST(InformeTest, BandaMasAltaQueLaPaginaVaSola) {
    Informe inf;
    inf.Anadir(BandaTexto(100, "A"));
    inf.Anadir(BandaTexto(5000, "ENORME"));
    inf.Anadir(BandaTexto(100, "B"));
    const auto paginas = inf.Maquetar();
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0].Textos(), QStringList{"A"});
    EXPECT_EQ(paginas[1].Textos(), QStringList{"ENORME"});
    EXPECT_EQ(paginas[2].Textos(), QStringList{"B"});
}

// A free text breaks into lines no wider than the column, at the blanks between words: the
// words come back whole and in order; a word wider than the column is cut into pieces that fit;
// empty lines stay.
TEST(InformeTest, AjustarTextoPartePorPalabrasSinPerderNinguna) {
    Fuente f;
    f.pixeles = 12;
    // Using the same family and pixel size as the Fuente lets the test measure each line the way
    // AjustarTexto should.
    QFont letra(f.familia);
    letra.setPixelSize(12);
    letra.setStyleHint(QFont::SansSerif);
    const QFontMetricsF medida(letra);
    const QString frase = QStringLiteral(
        "destinado a 24 viviendas y locales comerciales de planta baja con portero automático");
    // Each case gives the text, the column width and the fewest lines that are acceptable.
    const struct {
        QString texto;
        double ancho;
        int lineasMinimas;
    } casos[] = {
        {frase, 150, 4},
        {frase + "\n\n" + frase, 300, 5},
        {QString(60, QLatin1Char('x')), 100, 2},
        {QStringLiteral("corto"), 660, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const QStringList lineas = AjustarTexto(c.texto, f, c.ancho);
        EXPECT_GE(lineas.size(), c.lineasMinimas);
        for (const QString& l : lineas)
            EXPECT_LE(medida.horizontalAdvance(l), c.ancho + 1) << l.toStdString();
        // Breaking drops blanks, so texts with words are compared after rejoining with spaces and
        // collapsing whitespace. A text with no blanks must rebuild exactly from its cut pieces.
        if (c.texto.contains(QLatin1Char(' ')))
            EXPECT_EQ(lineas.join(QLatin1Char(' ')).simplified(), QString(c.texto).simplified());
        else
            EXPECT_EQ(lineas.join(QString()), c.texto);
        // Each blank line between paragraphs comes back as one empty line. The second case has one
        // "\n\n" and so must yield one empty string.
        EXPECT_EQ(lineas.count(QString()), c.texto.count(QStringLiteral("\n\n")));
    }
}

// An empty report still lays out one page holding only its footer, and Vacio still reports no
// body.
TEST(InformeTest, InformeVacioDaUnaPagina) {
    Informe inf;
    inf.PonerPiePagina(BandaTexto(20, "PIE"));
    const auto paginas = inf.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].Textos(), QStringList{"PIE"});
    EXPECT_TRUE(inf.Vacio());
}

TEST(InformeTest, ApaisadoGiraElTamano) {
    Informe inf(Informe::Orientacion::Apaisada);
    EXPECT_GT(inf.TamanoPagina().width(), inf.TamanoPagina().height());
    // The landscape width is the A4 portrait height, about 1122.5 units.
    EXPECT_NEAR(inf.TamanoPagina().width(), 1122.5, 0.1);
}

// Colours and alignment reach the picture where the layout puts them.
TEST(InformeTest, RenderizaRellenosYTextoAlineadoALaDerecha) {
    Informe inf;
    inf.PonerMargenes(0, 0);
    Banda b(100);
    b << Relleno(QRectF(10, 10, 20, 20), Qt::black);
    Fuente grande;
    grande.pixeles = 30;
    b << TextoDerecha(400, 40, "WWWW", grande);
    inf.Anadir(b);
    const auto paginas = inf.Maquetar();
    // At scale 2 the fill, 10 to 30 units on each axis, covers pixels 20 to 59. So pixel (40,40)
    // is black, and (10,10), outside the fill, stays white.
    const QImage img = RenderizarPagina(inf, paginas[0], 2.0);
    EXPECT_EQ(img.pixelColor(40, 40), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::white));
    int derecha = -1, izquierda = img.width();
    // The text starts 40 units down, which is pixel row 80 at this scale, and its 30-unit font
    // reaches 60 pixels. The extremes of the dark pixels in these rows locate the drawn text.
    for (int y = 80; y < 160; ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                derecha = std::max(derecha, x);
                izquierda = std::min(izquierda, x);
            }
        }
    }
    ASSERT_GE(derecha, 0) << "the text was not drawn";
    // The right edge at 400 units is pixel 800, so the text must end at that pixel or before it,
    // and close to it.
    EXPECT_LE(derecha, 800);
    EXPECT_GT(derecha, 740);   // ends at its right edge
    EXPECT_GT(izquierda, 500); // and runs to the left of it
}

TEST(InformeTest, PdfLlevaLosTextosDeCadaPagina) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("informe.pdf");
    // Twelve lines give two pages, so pdftotext prints two form feeds. "Página 2" shows that page
    // numbering reached the PDF.
    GuardarPdf(InformeDePrueba(12), ruta, "Prueba");
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", ruta, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("TITULO"));
    EXPECT_TRUE(texto.contains("L12"));
    EXPECT_TRUE(texto.contains("Página 2"));
    EXPECT_EQ(texto.count('\f'), 2); // one form feed per page
}

TEST(InformeTest, PdfEnCarpetaInexistenteDaErrorEnEspanol) {
    try {
        // The folder does not exist, so writing fails with an ErrorFichero whose message names the
        // path.
        GuardarPdf(InformeDePrueba(1), "/nonexistent-folder/x.pdf");
        FAIL() << "no error";
    } catch (const plataforma::ErrorFichero& e) {
        EXPECT_EQ(e.mensaje(), "No se ha podido escribir el fichero /nonexistent-folder/x.pdf.");
    }
}

TEST(VistaInformeTest, PaginasZoomYAjustes) {
    VistaInforme vista;
    vista.resize(500, 400);
    vista.PonerInforme(InformeDePrueba(20));
    EXPECT_EQ(vista.NumPaginas(), 3);
    // MostrarPagina keeps the page in range: 7 shows page 3 and 0 shows page 1.
    vista.MostrarPagina(7);
    EXPECT_EQ(vista.PaginaActual(), 3);
    vista.MostrarPagina(0);
    EXPECT_EQ(vista.PaginaActual(), 1);
    vista.PonerZoom(50);
    // At 50% the 793.7-unit page width becomes 397 pixels after rounding.
    EXPECT_EQ(vista.widget()->width(), 397);
    const int ancho = vista.ZoomAncho();
    const int hoja = vista.ZoomHoja();
    EXPECT_LT(hoja, ancho); // a portrait page is limited by the height
    // Fitting to width takes the viewport width less 2 pixels as a percentage of the 793.7-unit
    // page width.
    EXPECT_NEAR(ancho, 100.0 * (vista.viewport()->width() - 2) / 793.7, 1.0);
}

TEST(VentanaPreviaTest, PasaPaginasConSusBotones) {
    VentanaPrevia ventana(InformeDePrueba(20));
    EXPECT_EQ(ventana.windowTitle(), "Vista preliminar");
    // Controls are found by object name, so renaming them in the window breaks these lookups.
    const auto boton = [&](const char* nombre) { return Hijo<QPushButton>(ventana, nombre); };
    auto* pagina = Hijo<QLabel>(ventana, "LbPagina");
    auto* vista = Hijo<VistaInforme>(ventana, "Vista");
    EXPECT_EQ(pagina->text(), "Página 1 de 3");
    // On page 1 there is no previous page, and on the last page there is no next one.
    EXPECT_FALSE(boton("BtAnterior")->isEnabled());
    boton("BtUltima")->click();
    EXPECT_EQ(vista->PaginaActual(), 3);
    EXPECT_FALSE(boton("BtSiguiente")->isEnabled());
    boton("BtAnterior")->click();
    EXPECT_EQ(pagina->text(), "Página 2 de 3");
    boton("BtZoom100")->click();
    EXPECT_EQ(vista->Zoom(), 100);
}

TEST(VentanaPreviaTest, ImprimeTodasLasPaginasSoloSiSeAceptaElDialogo) {
    // GuionInstalado answers dialogs for the test, and Olvidar clears any choice an earlier test
    // left in the session printer.
    plataforma::ui::GuionInstalado guion;
    QTemporaryDir dir;
    const QString ruta = dir.filePath("previa.pdf");
    ImpresoraDeSesion().Olvidar();
    VentanaPrevia ventana(InformeDePrueba(20));
    // The first print's dialog is refused: nothing is printed, no file appears and the session
    // keeps no choice.
    guion->manejarUnaVez("DlgImprimir", [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(ventana.Imprimir());
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_FALSE(ImpresoraDeSesion().HayEleccion());
    // ElegirPdf scripts the dialog to choose PDF output at ruta, so the 20-line report then prints
    // all three pages there.
    pruebas::ElegirPdf(*guion, ruta);
    EXPECT_TRUE(ventana.Imprimir());
    QProcess pdftotext;
    pdftotext.start("pdftotext", {ruta, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(pdftotext.readAllStandardOutput()).count('\f'), 3);
}

// The ways a report reaches the session's printer. With a PDF file chosen for the session,
// each print asks for its file: in the print dialog when the way shows one, else in the save
// dialog.
struct FormaDeImprimir {
    const char* nombre;
    // Tells RespuestaPdf whether to answer the file question in the print dialog or in the save
    // dialog.
    bool dialogoImpresion;
    std::function<bool(plataforma::ui::ServiciosUIGuion&)> imprimir;
};

Informe InformeConNombre() {
    Informe informe = InformeDePrueba(20);
    informe.PonerNombre(QStringLiteral("Obra: 3/B"));
    return informe;
}

// Four ways to print the same named report. Each parameterized test below runs once per way.
const FormaDeImprimir kFormasDeImprimir[] = {
    {"ConDialogo", true,
     [](plataforma::ui::ServiciosUIGuion&) {
         return ImprimirConDialogo(InformeConNombre(), nullptr);
     }},
    {"SinDialogo", false,
     [](plataforma::ui::ServiciosUIGuion&) {
         return ImprimirSinDialogo(InformeConNombre(), nullptr);
     }},
    {"VentanaPrevia", true,
     [](plataforma::ui::ServiciosUIGuion&) {
         VentanaPrevia ventana(InformeConNombre());
         return ventana.Imprimir();
     }},
    {"ConProgreso", false,
     [](plataforma::ui::ServiciosUIGuion& guion) {
         // The progress window is scripted to run its own printing and then return its own result,
         // as it would when shown.
         guion.manejar("ProgresoImpresion", [](QDialog& d) {
             static_cast<ProgresoImpresion&>(d).Imprimir();
             return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
         });
         return ImprimirSinDialogo(InformeConNombre(), nullptr, {}, "Informe");
     }},
};

class ImpresoraSesionTest : public ::testing::TestWithParam<FormaDeImprimir> {
protected:
    // Prints once, the dialog that asks for the file answered with ruta; returns what the
    // dialog proposed.
    QString Imprimir(plataforma::ui::ServiciosUIGuion& guion, const std::optional<QString>& ruta,
                     bool esperado = true) {
        // RespuestaPdf has to stay alive across the print, so its scripted answer is in place when
        // the dialog appears.
        pruebas::RespuestaPdf respuesta(guion, GetParam().dialogoImpresion, ruta);
        EXPECT_EQ(GetParam().imprimir(guion), esperado);
        return respuesta.Propuesta();
    }
};

// A file that is missing or cannot be read gives an empty array, which the tests take as nothing
// printed.
QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A printer whose start failed must not stay unusable: the same session prints to the next
// file chosen.
TEST_P(ImpresoraSesionTest, TrasUnFalloImprimeEnElPdfElegido) {
    plataforma::ui::GuionInstalado guion;
    QTemporaryDir dir;
    // mala lies in a folder that does not exist, so starting the printer on it fails.
    const QString mala = dir.filePath("no-existe/informe.pdf");
    const QString buena = dir.filePath("informe.pdf");
    pruebas::ElegirPdf(*guion, mala);
    ASSERT_TRUE(ImpresoraDeSesion().Elegir(nullptr));
    pruebas::RespuestaPdf respuesta(*guion, GetParam().dialogoImpresion, mala);
    // The failed start throws ErrorFichero out of every way of printing.
    EXPECT_THROW(GetParam().imprimir(*guion), plataforma::ErrorFichero);
    pruebas::ElegirPdf(*guion, buena);
    ASSERT_TRUE(ImpresoraDeSesion().Elegir(nullptr));
    Imprimir(*guion, buena);
    // Zero pending answers means every scripted dialog answer was used.
    EXPECT_EQ(guion->respuestasPendientes(), 0);
    EXPECT_EQ(pruebas::TextoPdf(buena).count('\f'), 3);
}

// Two prints in a row to the session's PDF: each asks for its file, proposing the report's
// name (made safe for a file) in the folder written to last, numbered past a file already
// there; both files stay. A cancelled dialog prints nothing and changes nothing.
TEST_P(ImpresoraSesionTest, CadaImpresionEnPdfPideSuFicheroSinSobrescribir) {
    plataforma::ui::GuionInstalado guion;
    QTemporaryDir primera;
    QTemporaryDir dir;
    pruebas::ElegirPdf(*guion, dir.filePath("elegido.pdf"));
    ASSERT_TRUE(ImpresoraDeSesion().Elegir(nullptr));
    ASSERT_TRUE(ImpresoraDeSesion().EsPdf());

    // The name "Obra: 3/B" becomes "Obra_ 3_B": the colon and the slash turn into underscores, and
    // the space stays.
    const QString uno = dir.filePath("Obra_ 3_B.pdf");
    EXPECT_EQ(Imprimir(*guion, uno), uno);
    const QByteArray primero = Contenido(uno);
    ASSERT_FALSE(primero.isEmpty());

    const QString dos = dir.filePath("Obra_ 3_B (2).pdf");
    // With no path given, the dialog is cancelled. The proposal has already moved to " (2)"
    // because uno exists, nothing is written, and the session stays on PDF.
    EXPECT_EQ(Imprimir(*guion, std::nullopt, false), dos);
    EXPECT_FALSE(QFile::exists(dos));
    EXPECT_TRUE(ImpresoraDeSesion().EsPdf());
    EXPECT_EQ(Imprimir(*guion, dos), dos);
    EXPECT_EQ(Contenido(uno), primero);
    EXPECT_EQ(pruebas::TextoPdf(dos).count('\f'), 3);
    EXPECT_EQ(guion->respuestasPendientes(), 0);
    // The next proposal follows the folder of the file written last.
    EXPECT_EQ(Imprimir(*guion, primera.filePath("otra.pdf")), dir.filePath("Obra_ 3_B (3).pdf"));
    EXPECT_EQ(ImpresoraDeSesion().Propuesta("Obra: 3/B"), primera.filePath("Obra_ 3_B.pdf"));
    ImpresoraDeSesion().Olvidar();
}

// Each instance takes the way's nombre as its test name suffix.
INSTANTIATE_TEST_SUITE_P(CadaForma, ImpresoraSesionTest, ::testing::ValuesIn(kFormasDeImprimir),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// A printer, unlike a file, stays chosen: later prints go to it without a dialog.
TEST(ImpresoraSesionTest, UnaImpresoraQuedaElegidaSinPreguntarMas) {
    const QStringList impresoras = QPrinterInfo::availablePrinterNames();
    if (impresoras.isEmpty()) GTEST_SKIP() << "the system has no printer";
    plataforma::ui::GuionInstalado guion;
    // The scripted dialog switches to native output on the first printer the system lists.
    guion->manejarUnaVez("DlgImprimir", [&](QDialog& d) {
        QPrinter* impresora = static_cast<QPrintDialog&>(d).printer();
        impresora->setOutputFormat(QPrinter::NativeFormat);
        impresora->setPrinterName(impresoras.front());
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(ImpresoraDeSesion().Elegir(nullptr, "Informe"));
    EXPECT_FALSE(ImpresoraDeSesion().EsPdf());
    for (int i = 0; i < 2; ++i) {
        const auto impresora = ImpresoraDeSesion().Preparar(nullptr, "Informe");
        ASSERT_NE(impresora, nullptr);
        EXPECT_EQ(impresora->outputFormat(), QPrinter::NativeFormat);
    }
    // Across Elegir and two Preparar calls only one dialog appeared, and no save dialog was
    // requested.
    EXPECT_EQ(guion->dialogos(), QStringList{"DlgImprimir"});
    EXPECT_TRUE(guion->llamadas("guardar").empty());
    ImpresoraDeSesion().Olvidar();
}

TEST(ImpresoraSesionTest, SinImpresoraNiEleccionPreguntaAntesDeImprimir) {
    // Runs only on a system with no default printer, where printing without a dialog must first
    // ask.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "the system has a printer";
    plataforma::ui::GuionInstalado guion;
    ImpresoraDeSesion().Olvidar();
    guion->manejarUnaVez("DlgImprimir", [](QDialog&) { return int(QDialog::Rejected); });
    // Refusing that question prints nothing. Once a PDF is chosen, the next print goes to it.
    EXPECT_FALSE(ImprimirSinDialogo(InformeDePrueba(1), nullptr));
    QTemporaryDir dir;
    const QString ruta = dir.filePath("primera.pdf");
    pruebas::ElegirPdf(*guion, ruta);
    EXPECT_TRUE(ImprimirSinDialogo(InformeDePrueba(1), nullptr));
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(guion->respuestasPendientes(), 0);
}

// Prints a 3-page report to a PDF file through the progress window; while it prints, a timer
// notes each text the window shows and asks, from that text, whether to press "&Cancelar".
bool ImprimirVigilando(const QString& ruta, QStringList& vistos,
                       const std::function<bool(const QString&)>& cancelarSi) {
    plataforma::ui::GuionInstalado guion;
    QPrinter impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta);
    // The handler stands in for showing the progress window: it starts a watching timer and runs
    // the printing itself.
    guion->manejarUnaVez("ProgresoImpresion", [&](QDialog& d) {
        auto& ventana = static_cast<ProgresoImpresion&>(d);
        EXPECT_EQ(ventana.windowTitle(), "Impresión de prueba");
        const QLabel* pagina = Hijo<QLabel>(ventana, "LbPagina");
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // A text is recorded only when it differs from the last one, so repeated ticks on one
            // page add a single entry.
            if (vistos.isEmpty() || vistos.back() != pagina->text()) vistos << pagina->text();
            if (!cancelarSi(pagina->text())) return;
            Hijo<QPushButton>(ventana, "BtCancelar")->click();
            // The label's text is recorded again after the click, which is how the cancel message
            // reaches vistos.
            vistos << pagina->text();
        });
        // A zero-interval timer fires whenever the event loop is idle, so it only sees the label
        // while the printing lets events run.
        vigia.start(0);
        ventana.Imprimir();
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    return ImprimirConProgreso(InformeDePrueba(20), impresora, "Impresión de prueba");
}

TEST(ProgresoImpresionTest, MuestraCadaPaginaEnSuTurno) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("progreso.pdf");
    QStringList vistos;
    // When nothing is cancelled, each page's text appears once and in order, and the PDF has three
    // pages.
    EXPECT_TRUE(ImprimirVigilando(ruta, vistos, [](const QString&) { return false; }));
    EXPECT_EQ(vistos, (QStringList{"Imprimiendo página 1 de 3", "Imprimiendo página 2 de 3",
                                   "Imprimiendo página 3 de 3"}));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {ruta, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(pdftotext.readAllStandardOutput()).count('\f'), 3);
}

TEST(ProgresoImpresionTest, CancelarParaAntesDeLaSiguientePaginaYNoDejaFichero) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("cancelado.pdf");
    QStringList vistos;
    EXPECT_FALSE(ImprimirVigilando(
        ruta, vistos, [](const QString& pagina) { return pagina == "Imprimiendo página 2 de 3"; }));
    EXPECT_EQ(vistos.last(), "Cancelando la impresión...");
    EXPECT_FALSE(vistos.contains("Imprimiendo página 3 de 3"));
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST(ProgresoImpresionTest, ErrorDeLaImpresoraLlegaAlQueImprime) {
    QStringList vistos;
    // The printer's failure on a missing folder reaches the caller of ImprimirConProgreso as
    // ErrorFichero, passing through the progress window.
    EXPECT_THROW(ImprimirVigilando("/nonexistent-folder/x.pdf", vistos,
                                   [](const QString&) { return false; }),
                 plataforma::ErrorFichero);
}

} // namespace

int main(int argc, char** argv) {
    // The platform has to be set before the application object is created, so widgets and dialogs
    // run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plataforma::ui::Aplicacion app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
