/*
 * Checks the quote and order reports built by ImprimirPresupuesto and ImprimirPedido against a
 * small database: their totals, captions, free texts, page breaks, layout and errors. The Informes
 * fixture seeds one quote with lines of every kind and builds the configuration and catalogue that
 * each report call takes. Results are read either from the laid-out pages' texts or from a PDF
 * turned back into text by the external pdftotext tool. A parameterised suite then prints each
 * report, directly or from its preview, into PDF files chosen through the scripted UI services.
 */
#include "presupuestos/formas/InformesPresupuestos.h"

#include "comun/Hijo.h"
#include "comun/ImpresoraPdf.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/informe/VistaInforme.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/Dinero.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace presupuestos {
namespace {

using plataforma::informe::Informe;

// Each test gets a fresh database from EntornoFormas plus quote 3, whose numbers the tests below
// recompute; tests may change rows or mConfig before asking for a report.
class Informes : public prueba::EntornoFormas {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        // The copy is changed here and in some tests; the report calls read it, so changes must
        // come before the call.
        mConfig = ConfigDePrueba();
        mConfig.igic = 4.5;
        mConfig.nombre = "Antenas Sur";
        mConfig.cliente = "004512";
        // The expected descriptions and prices of refs 1101, 1102 and 3101 are not in the inserted
        // rows, so they come from what the reports read through this catalogue.
        catalogo = std::make_unique<CatalogoTablas>(Bd());
        // Quote 3: customer without fax; a discounted antenna first in reception, an antenna
        // without discount, three splitters, an other line and a labour line; 10 % global.
        Bd().ejecutar("INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\", \"Direccion\", "
                      "\"Telefono\") VALUES (1, 'Comunidad Sol', 'C/ Mayor 1', '952000000')");
        // DtoGlobal 10 gives the 10 % global discount that the totals test works out as 3,482 on a
        // base of 34,820.
        Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\", \"DtoGlobal\", "
                      "\"TextoCab\", \"TextoPie\") VALUES (3, 1, 10, 'Muy señores nuestros:', "
                      "'Validez: un mes')");
        // Only ref 1101 has a line discount; the NULL on 1102 and 3101 means the line is priced
        // without one.
        Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Seccion\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Cantidad\", \"DtoVenta\") VALUES (3, 1, 1101, '', '', 2, 10), "
                      "(3, 1, 1102, '', '', 1, NULL), (3, 3, 3101, '', '', 3, NULL)");
        Bd().ejecutar("INSERT INTO \"PresupOtros\" (\"Numero\", \"Ref\", \"Descr\", \"Cantidad\", "
                      "\"Tarifa\", \"Canal1\", \"Canal2\") VALUES (3, 'Caja', 'Caja de registro', "
                      "2, 500, '', '')");
        // The stored Total is 2.5 hours x 3,000 = 7,500, the labour figure the totals expect.
        Bd().ejecutar("INSERT INTO \"ManoObra\" (\"Numero\", \"Linea\", \"Descripcion\", "
                      "\"Horas\", \"PtasHora\", \"Total\") VALUES (3, 1, 'Montaje', 2.5, 3000, "
                      "7500)");
    }

    // The -layout flag keeps texts that share a printed line on one output line, which the
    // per-line regex test relies on. The file lives in a temporary folder removed on return, after
    // the output is read.
    static QString TextoPdf(const Informe& informe) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("informe.pdf");
        plataforma::informe::GuardarPdf(informe, ruta, QStringLiteral("Prueba"));
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", ruta, "-"});
        // If the tool is missing or slow this expectation fails and the returned text is empty, so
        // the content checks fail too.
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // Works on the laid-out pages, not on a PDF; at() throws if the report has fewer than n + 1
    // pages.
    static QString Pagina(const Informe& informe, std::size_t n) {
        return informe.Maquetar().at(n).Textos().join('\n');
    }

    // Per-test configuration; tests set tax kind, contact or postcode here before printing.
    TConfig mConfig;
    std::unique_ptr<CatalogoTablas> catalogo;
};

TEST_F(Informes, PresupuestoConLineasTotalesYEuros) {
    const auto informe = ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true);
    ASSERT_TRUE(informe.has_value());
    // Sums: 16,020 + 6,400 + 3,900 + 1,000 = 27,320 of materials; plus 7,500 of labour = 34,820;
    // less 3,482 = 31,338; 16 % of that is 5,014.08, printed as 5,014; total 36,352. The 218.48 is
    // that total in euros.
    const QString texto = TextoPdf(*informe);
    // Lines: 2 x (8,900 less 10 %) = 16,020; 1 x 6,400; 3 x 1,300; other 2 x 500; labour 7,500.
    for (const char* t : {"Datos del Cliente :",
                          "Comunidad Sol",
                          "Telef :",
                          "Presupuesto nº :",
                          "Muy señores",
                          "MATERIALES",
                          "Referencia",
                          "Dto.",
                          "1101",
                          "Antena UHF 43 elementos",
                          "16,020",
                          "10.00",
                          "Elementos de Distribución:",
                          "3,900",
                          "Caja de registro",
                          "SUBTOTAL MATERIALES",
                          "27,320",
                          "MANO DE OBRA",
                          "2.50",
                          "7,500",
                          "BASE IMPONIBLE :",
                          "34,820",
                          "DESCUENTO GLOBAL :",
                          "3,482",
                          "SUBTOTAL :",
                          "31,338",
                          "I.V.A.",
                          "( 16% )",
                          "5,014",
                          "TOTAL :",
                          "36,352",
                          "218.48",
                          "Validez: un mes",
                          "Presupuesto realizado con VORN 2.0"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // Only the fax caption is checked absent; the customer row leaves Fax unset.
    EXPECT_FALSE(texto.contains("Fax :")); // the customer has no fax
    EXPECT_FALSE(texto.contains("Elementos de Cabecera:"));
}

TEST_F(Informes, PresupuestoSinReferenciasNiDescuentos) {
    // Removing every line discount, the global discount and the customer should drop the Dto.
    // column, the discount and subtotal lines and the customer block.
    Bd().ejecutar("UPDATE \"PresupDet\" SET \"DtoVenta\" = NULL");
    Bd().ejecutar("UPDATE \"Presupuestos\" SET \"DtoGlobal\" = 0, \"CodCli\" = NULL");
    // With the last flag false the reference column and the codes are expected to vanish.
    const auto informe = ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, false);
    ASSERT_TRUE(informe.has_value());
    const QString texto = Pagina(*informe, 0);
    for (const char* t :
         {"Referencia", "1101", "Dto.", "DESCUENTO GLOBAL :", "SUBTOTAL :", "Datos del Cliente :"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << t;
    // 17,800 + 6,400 + 3,900 + 1,000 + 7,500 = 36,600; tax 5,856 on it.
    EXPECT_TRUE(texto.contains("36,600"));
    // 36,600 x 16 % = 5,856, and 36,600 + 5,856 = 42,456 is the total.
    EXPECT_TRUE(texto.contains("5,856"));
    EXPECT_TRUE(texto.contains("42,456"));
}

TEST_F(Informes, DescuentoGlobalFraccionarioSeMuestra) {
    // A discount below 1 % still counts as present: the caption must print rather than be hidden
    // as zero.
    Bd().ejecutar("UPDATE \"Presupuestos\" SET \"DtoGlobal\" = 0.5");
    const auto informe = ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true);
    ASSERT_TRUE(informe.has_value());
    const QString texto = Pagina(*informe, 0);
    EXPECT_TRUE(texto.contains("DESCUENTO GLOBAL :"));
    EXPECT_TRUE(texto.contains("174")); // round(0.5 % of 34,820) = round(174.1)
}

TEST_F(Informes, ElTotalEnEurosEsElDeLaPantalla) {
    // Base 170, tax 27.2: the screen shows (170 + 27.2) / 166.386 = 1.185..., not 197 / 166.386.
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"DtoGlobal\") VALUES (9, 0)");
    Bd().ejecutar("INSERT INTO \"ManoObra\" (\"Numero\", \"Linea\", \"Descripcion\", "
                  "\"Horas\", \"PtasHora\", \"Total\") VALUES (9, 1, 'Ajuste', 1, 170, 170)");
    // Computes the total as the editing screen does, from the same single 170 labour line as quote
    // 9, so the report's euro figure can be compared with it.
    const ResumenPresupuesto pantalla =
        CalcularResumen(SumasPresupuesto{0, 0, 0, 170, 0}, std::nullopt, mConfig.iva);
    const std::string euros = FormatoEuros(*AEuros(pantalla.totalSinRedondear, mConfig.euro));
    EXPECT_EQ(euros, "1.19");
    const auto informe = ImprimirPresupuesto(Bd(), mConfig, *catalogo, 9, true);
    ASSERT_TRUE(informe.has_value());
    const QString texto = Pagina(*informe, 0);
    EXPECT_TRUE(texto.contains(QString::fromStdString(euros))) << texto.toStdString();
    // Rules out the euro figure that would come from converting the already rounded total.
    EXPECT_FALSE(texto.contains("1.18"));
}

TEST_F(Informes, PresupuestoSinLineasNoSeImprime) {
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\") VALUES (9)");
    // A quote with no detail, other or labour rows yields no report, and exactly one message is
    // shown.
    EXPECT_FALSE(ImprimirPresupuesto(Bd(), mConfig, *catalogo, 9, true).has_value());
    EXPECT_EQ(Textos(), std::vector<std::string>{textos::kSinLineasParaImprimir.texto});
}

TEST_F(Informes, UnaFechaIlegibleSeMuestraYNoSeImprimeNada) {
    // Whoever asks for the report (a list, an editor) gets no report and the error is shown.
    Bd().ejecutar("UPDATE \"Presupuestos\" SET \"Fecha\" = '31/02/2024' WHERE \"Numero\" = 3");
    Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"Fecha\") VALUES ('P-1', 'x')");
    const std::pair<std::function<std::optional<Informe>()>, const char*> casos[] = {
        {[&] { return ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true); },
         "'31/02/2024' no es una fecha válida"},
        {[&] { return ImprimirPedido(Bd(), mConfig, *catalogo, "P-1"); },
         "'x' no es una fecha válida"}};
    // Messages are cleared per case, so each case must show its own single message.
    for (const auto& [imprimir, mensaje] : casos) {
        ui->olvidar();
        EXPECT_FALSE(imprimir().has_value()) << mensaje;
        EXPECT_EQ(Textos(), std::vector<std::string>{mensaje});
    }
}

// Every word of a free text longer than a line is on the paper, in its order: the lines wrap at
// the column's edge, and a text longer than a page goes on to the next. Read from the PDF's
// words, whatever the font's widths.
TEST_F(Informes, LosTextosLibresLargosSeImprimenEnteros) {
    // About two printed lines long, so wrapping is exercised at any of the fonts used below.
    const QString parrafo = QString::fromUtf8(
        "Instalación de la infraestructura común de telecomunicaciones para el edificio de la "
        "calle Mayor 14, destinado a 24 viviendas y locales comerciales de planta baja.");
    QString largo; // longer than a page: paragraphs and empty lines
    // Every fifth part adds a second newline: i = 5 gives " Parte 5.\n\n", an empty line; i = 1
    // gives " Parte 1.\n".
    for (int i = 1; i <= 40; ++i)
        largo += parrafo + QStringLiteral(" Parte %1.\n%2").arg(i).arg(i % 5 ? "" : "\n");
    plataforma::informe::Fuente grande = LetraTextosPresupuesto();
    // A larger font wraps into more lines, checking the wrap follows the font and not a fixed
    // width.
    grande.pixeles = 24;
    const struct {
        const char* que;
        QString texto;
        bool pedido;
        const char* columna; // the column that holds it
        plataforma::informe::Fuente letra;
    } casos[] = {
        {"cabecera", parrafo, false, "TextoCab", LetraTextosPresupuesto()},
        {"cabecera en letra grande", parrafo, false, "TextoCab", grande},
        {"cabecera de varias páginas", largo, false, "TextoCab", LetraTextosPresupuesto()},
        {"observaciones", parrafo + "\n" + parrafo, false, "TextoObs", grande},
        {"pie", parrafo, false, "TextoPie", LetraTextosPresupuesto()},
        {"pedido", parrafo + "\n\n" + parrafo, true, "Observaciones", {}},
    };
    // Order P-2 needs a detail row, since a report with no lines is not printed.
    Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\") "
                  "VALUES ('P-2', 3)");
    Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", \"Canal2\", "
                  "\"Unidades necesarias\", \"Unidades a pedir\") VALUES "
                  "('P-2', 1101, '', '', 1, 1)");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const std::string tabla = c.pedido ? "Pedidos" : "Presupuestos";
        // The UPDATE has no WHERE, so it writes every row of the table; here each table holds only
        // quote 3 or order P-2.
        plataforma::datos::Consulta(Bd(), "UPDATE \"" + tabla + "\" SET \"" + c.columna + "\" = :t")
            .param("t", c.texto.toStdString())
            .ejecutar();
        LetrasTextos letras;
        // The same font goes to all three free texts, so whichever column the case fills is
        // printed in it.
        letras.cabecera = letras.observaciones = letras.pie = c.letra;
        const auto informe = c.pedido
                                 ? ImprimirPedido(Bd(), mConfig, *catalogo, "P-2")
                                 : ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true, letras);
        ASSERT_TRUE(informe.has_value());
        // Ligatures ("ﬁ") are read back as their letters.
        const QStringList enPdf = TextoPdf(*informe)
                                      .normalized(QString::NormalizationForm_KC)
                                      .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        // A subsequence search: each word must be found at or after the position just past the
        // previous match, so missing words and words out of order both fail. Words keep their
        // punctuation, so a word split or hyphenated on paper would not match.
        qsizetype desde = 0;
        for (const QString& palabra :
             c.texto.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            const qsizetype i = enPdf.indexOf(palabra, desde);
            ASSERT_GE(i, 0) << palabra.toStdString() << " después de la palabra " << desde;
            desde = i + 1;
        }
        // Only the text longer than a page must spill onto a second page.
        if (c.texto == largo) {
            EXPECT_GE(informe->Maquetar().size(), 2u);
        }
    }
}

TEST_F(Informes, PedidoDeVariasPaginasConCabecerasRepetidas) {
    mConfig.tipo = 1; // I.G.I.C.
    // ModoEnvio 3 is the value the first page is expected to print as the shipping mode checked
    // below.
    Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\", "
                  "\"ModoEnvio\", \"Observaciones\") VALUES ('P-1', 3, 3, 'Entregar en obra')");
    // 1101 at 8,900 less 15 %: 1,335 off per unit, 7,565 x 10 = 75,650; then 39 splitters.
    Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", \"Canal2\", "
                  "\"Unidades necesarias\", \"Unidades a pedir\", \"DtoCompra\") VALUES "
                  "('P-1', 1101, '', '', 7, 10, 15)");
    // Canal1 runs from 21 to 59, so each of the 39 rows is distinct; together they overflow the
    // first page.
    for (int i = 1; i <= 39; ++i)
        Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Unidades necesarias\", \"Unidades a pedir\") VALUES "
                      "('P-1', 3101, '" +
                      std::to_string(20 + i) + "', '', 1, 1)");
    const auto informe = ImprimirPedido(Bd(), mConfig, *catalogo, "P-1");
    ASSERT_TRUE(informe.has_value());
    const auto paginas = informe->Maquetar();
    ASSERT_GE(paginas.size(), 2u);
    const QString primera = paginas[0].Textos().join('\n');
    // The first page carries no page number; later pages must show it one-based, page index p
    // printing p + 1.
    EXPECT_FALSE(primera.contains("Página"));
    EXPECT_TRUE(primera.contains("Transporte Urgente"));
    EXPECT_TRUE(primera.contains("Antenas Sur"));
    EXPECT_TRUE(primera.contains("004512"));
    EXPECT_TRUE(primera.contains("75,650"));
    for (std::size_t p = 1; p < paginas.size(); ++p) {
        const QString t = paginas[p].Textos().join('\n');
        EXPECT_TRUE(t.contains("Página : " + QString::number(p + 1))) << p;
        EXPECT_TRUE(t.contains("PEDIDO :")) << p;
        EXPECT_TRUE(t.contains("Pedido  realizado con VORN 2.0")) << p;
    }
    // Base 75,650 + 39 x 1,300 = 126,350; I.G.I.C. 4.5 % = 5,685.75 -> 5,686; total 132,036.
    const QString texto = TextoPdf(*informe);
    // The figures follow the comment above, with the I.G.I.C. caption and rate in place of I.V.A.;
    // 793.55 is the total in euros.
    for (const char* t : {"BASE IMPONIBLE:", "126,350", "I.G.I.C.", "( 4.5% )", "5,686", "132,036",
                          "793.55", "OBSERVACIONES :", "Entregar en obra"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    // An order number with no row yields no report and the not-printable message as the last one
    // shown.
    EXPECT_FALSE(ImprimirPedido(Bd(), mConfig, *catalogo, "NO").has_value());
    EXPECT_EQ(Textos().back(), textos::kPedidoNoImprimible.texto);
}

TEST_F(Informes, EnElPedidoCadaValorQuedaJuntoASuEtiqueta) {
    mConfig.tipo = 1; // I.G.I.C.
    mConfig.contacto = "Juan Pérez";
    mConfig.cp = "50006";
    Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\") VALUES ('P-2')");
    Bd().ejecutar(
        "INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", \"Canal2\", "
        "\"Unidades necesarias\", \"Unidades a pedir\") VALUES ('P-2', 3101, '', '', 1, 1)");
    const auto informe = ImprimirPedido(Bd(), mConfig, *catalogo, "P-2");
    ASSERT_TRUE(informe.has_value());
    // On one printed line, apart from its label: 1,300 at 4.5 % is 58.5, rounded to 58.
    const QStringList lineas = TextoPdf(*informe).split('\n');
    // Each pattern must match within one line of the layout text, so a value that drifted onto
    // another line, or lost its label, fails.
    for (const char* patron : {R"(I\.G\.I\.C\..*\s58\s*$)", R"(Persona de Contacto :\s+Juan Pérez)",
                               R"(C\.P\. :\s+50006)"}) {
        const QRegularExpression re(QString::fromUtf8(patron));
        EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(),
                                [&](const QString& l) { return re.match(l).hasMatch(); }))
            << patron << "\n"
            << lineas.join('\n').toStdString();
    }
}

// On every printed line of both printouts, no free text reaches the next one: a caption and the
// value printed after it keep a gap, whatever the caption's width as printed.
TEST_F(Informes, NingunTextoTocaAlSiguienteEnSuLinea) {
    // Filling the customer's optional fields makes every caption and value of the customer block
    // print, so all of them are checked for overlap.
    Bd().ejecutar("UPDATE \"Clientes\" SET \"Codigo Postal\" = '29001', \"Ciudad\" = 'Málaga', "
                  "\"Fax\" = '952000001' WHERE \"CodCli\" = 1");
    mConfig.contacto = "Juan Pérez";
    mConfig.cp = "50006";
    Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\") VALUES "
                  "('P-2', 3)");
    Bd().ejecutar(
        "INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", \"Canal2\", "
        "\"Unidades necesarias\", \"Unidades a pedir\") VALUES ('P-2', 3101, '', '', 1, 1)");
    const std::vector<std::pair<const char*, std::optional<Informe>>> informes{
        {"presupuesto", ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true)},
        {"pedido", ImprimirPedido(Bd(), mConfig, *catalogo, "P-2")}};
    for (const auto& [nombre, informe] : informes) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(informe.has_value());
        for (const auto& pagina : informe->Maquetar()) {
            // Free left-aligned texts (a position, no box), by line.
            std::map<long, std::vector<const plataforma::informe::Elemento*>> lineas;
            // Texts with a box width are laid out in a box and are left out; only point-positioned
            // left-aligned texts can run into their neighbour.
            for (const auto& e : pagina.elementos)
                if (e.tipo == plataforma::informe::Elemento::Tipo::Texto && e.caja.width() == 0 &&
                    e.alineacion == plataforma::informe::Alineacion::Izquierda &&
                    !e.texto.isEmpty())
                    lineas[std::lround(e.caja.top())].push_back(&e);
            for (auto& [y, textos] : lineas) {
                // Sorted by left edge so each text is compared only with the next one to its
                // right.
                std::sort(textos.begin(), textos.end(),
                          [](auto* a, auto* b) { return a->caja.left() < b->caja.left(); });
                for (std::size_t i = 1; i < textos.size(); ++i) {
                    const auto& a = *textos[i - 1];
                    // Rebuilds the element's font to measure how far its text reaches when drawn;
                    // the style hint gives a sans fallback if the family is not installed.
                    QFont letra(a.fuente.familia);
                    letra.setPixelSize(static_cast<int>(std::lround(a.fuente.pixeles)));
                    letra.setBold(a.fuente.negrita);
                    letra.setItalic(a.fuente.cursiva);
                    letra.setStyleHint(QFont::SansSerif);
                    const double fin =
                        a.caja.left() + QFontMetricsF(letra).horizontalAdvance(a.texto);
                    // The next text must start at least 2 units past where this one ends, so
                    // touching texts fail as well as overlapping ones.
                    EXPECT_LE(fin + 2, textos[i]->caja.left())
                        << '"' << a.texto.toStdString() << "\" touches \""
                        << textos[i]->texto.toStdString() << "\" at y " << y;
                }
            }
        }
    }
}

TEST_F(Informes, VistaPreliminarDeUnaPaginaYZoom) {
    const auto informe = ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true);
    ASSERT_TRUE(informe.has_value());
    // Quote 3 fits on one page, so the page selector stays hidden and a fixed label shows page 1.
    TfmVistaPreliminar vista(*informe);
    EXPECT_EQ(vista.windowTitle(), "Vista Preliminar del Presupuesto");
    EXPECT_EQ(vista.Vista().NumPaginas(), 1);
    EXPECT_FALSE(vista.SelectorPagina()->isVisibleTo(&vista));
    EXPECT_EQ(pruebas::Hijo<QLabel>(vista, "lbPaginaFija")->text(), "1");
    EXPECT_EQ(vista.SelectorZoom()->value(), 100);
    vista.resize(1000, 700);
    // Fitting to the width must land on a multiple of 10 and keep the selector and the view's zoom
    // equal.
    vista.buMostrarAnchoClick();
    EXPECT_EQ(vista.SelectorZoom()->value() % 10, 0);
    EXPECT_EQ(vista.Vista().Zoom(), vista.SelectorZoom()->value());
    vista.buZoomNormalClick();
    EXPECT_EQ(vista.Vista().Zoom(), 100);
}

// The quote and the order, printed straight away or from their preview.
struct Impresion {
    // Used as the generated test name.
    const char* nombre;
    // True prints order P-1, false prints quote 3.
    bool pedido;
    // True prints through the preview's print button, false through ImprimirDirecto.
    bool desdeLaVista;
    const char* texto; // a text of the printed report
};

// The same prints are run for each Impresion value listed at the end.
class ImpresionDeInformes : public Informes, public ::testing::WithParamInterface<Impresion> {
protected:
    void SetUp() override {
        Informes::SetUp();
        // Clears the session's printer so each case starts with none chosen and the first print
        // asks for one.
        plataforma::informe::ImpresoraDeSesion().Olvidar();
        Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\", "
                      "\"ModoEnvio\", \"Observaciones\") VALUES ('P-1', 3, 3, 'Entregar en obra')");
    }
    // Prints the report of the case with its print dialog answered by the PDF file `ruta`.
    bool Imprimir(const QString& ruta) {
        // Builds a new report each call, so two calls print independently.
        const auto informe = GetParam().pedido
                                 ? ImprimirPedido(Bd(), mConfig, *catalogo, "P-1")
                                 : ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true);
        EXPECT_TRUE(informe.has_value());
        // Queues the answer for the print dialog this call is expected to open; it must be set
        // before printing.
        pruebas::ElegirPdf(*ui, ruta);
        if (!GetParam().desdeLaVista) return ImprimirDirecto(*informe, "Informe");
        TfmVistaPreliminar vista(*informe);
        return vista.buImprimirClick();
    }
};

// With no printer installed the first print asks for one; after a print that failed, the
// report still reaches the next file chosen.
TEST_P(ImpresionDeInformes, TrasUnFalloLlegaAlPdfElegido) {
    QTemporaryDir dir;
    // The folder does not exist, so writing the PDF fails; that print returns false with one error
    // message.
    EXPECT_FALSE(Imprimir(dir.filePath("no-existe/informe.pdf")));
    ASSERT_EQ(ui->mensajes().size(), 1u);
    EXPECT_EQ(ui->mensajes()[0].icono, plataforma::ui::Icono::Error);
    const QString ruta = dir.filePath("informe.pdf");
    EXPECT_TRUE(Imprimir(ruta));
    // The count staying at 1 shows the successful print added no message, and no queued answer is
    // left unused.
    EXPECT_EQ(ui->mensajes().size(), 1u);
    EXPECT_EQ(ui->respuestasPendientes(), 0);
    EXPECT_TRUE(pruebas::TextoPdf(ruta).contains(GetParam().texto));
}

// Two prints in a row with a PDF as the session's printer: each asks for its file (the save
// dialog for a straight print, the print dialog from the preview), proposing the report's name
// in the folder of the last file, and the second does not replace the first.
TEST_P(ImpresionDeInformes, DosImpresionesSeguidasEnPdfDanDosFicheros) {
    QTemporaryDir dir;
    // Answers the printer choice made just below, so the session's printer becomes a PDF.
    pruebas::ElegirPdf(*ui, dir.filePath("elegido.pdf"));
    ASSERT_TRUE(plataforma::informe::ImpresoraDeSesion().Elegir(nullptr));
    const QString nombre = GetParam().pedido ? "Pedido P-1" : "Presupuesto 3";
    const auto informe = GetParam().pedido ? ImprimirPedido(Bd(), mConfig, *catalogo, "P-1")
                                           : ImprimirPresupuesto(Bd(), mConfig, *catalogo, 3, true);
    ASSERT_TRUE(informe.has_value());
    auto imprimir = [&](const QString& ruta) {
        // Answers the next file dialog with ruta and records the path the dialog proposed; the
        // preview and the direct print open different dialogs, hence the flag.
        pruebas::RespuestaPdf respuesta(*ui, GetParam().desdeLaVista, ruta);
        if (GetParam().desdeLaVista) {
            TfmVistaPreliminar vista(*informe);
            EXPECT_TRUE(vista.buImprimirClick());
        } else {
            EXPECT_TRUE(ImprimirDirecto(*informe, "Informe"));
        }
        return respuesta.Propuesta();
    };
    const QString uno = dir.filePath(nombre + ".pdf");
    // The first proposal is the report's name in the folder of the last chosen file.
    EXPECT_EQ(imprimir(uno), uno);
    QFile primero(uno);
    ASSERT_TRUE(primero.open(QIODevice::ReadOnly));
    const QByteArray antes = primero.readAll();
    primero.close();
    // As the first file already exists, the second proposal must add " (2)" rather than reuse the
    // name.
    const QString dos = dir.filePath(nombre + " (2).pdf");
    EXPECT_EQ(imprimir(dos), dos);
    ASSERT_TRUE(primero.open(QIODevice::ReadOnly));
    // Comparing the first file's bytes proves the second print did not overwrite it.
    EXPECT_EQ(primero.readAll(), antes);
    EXPECT_TRUE(pruebas::TextoPdf(dos).contains(GetParam().texto));
    EXPECT_TRUE(ui->mensajes().empty());
    EXPECT_EQ(ui->respuestasPendientes(), 0);
    // Forgets the PDF printer so it does not carry into tests run later.
    plataforma::informe::ImpresoraDeSesion().Olvidar();
}

// Four cases: each report, printed directly and from its preview; the name lambda turns nombre
// into the test name.
INSTANTIATE_TEST_SUITE_P(
    CadaInforme, ImpresionDeInformes,
    ::testing::Values(Impresion{"Presupuesto", false, false, "Validez: un mes"},
                      Impresion{"PresupuestoDesdeLaVista", false, true, "Validez: un mes"},
                      Impresion{"Pedido", true, false, "Entregar en obra"},
                      Impresion{"PedidoDesdeLaVista", true, true, "Entregar en obra"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
} // namespace presupuestos
