// The results window and the printed results of a solved schematic, from Resultado rows
// written by hand: levels are the headend's stored level minus the attenuation.
#include "vorn/editor/ComandoResultados.h"

#include "EntornoPrueba.h"
#include "LineasPdf.h"
#include "comun/Hijo.h"
#include "comun/ImpresoraPdf.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/informe/ProgresoImpresion.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/ComandoImprimir.h"
#include "vorn/editor/ComandoResolver.h"
#include "vorn/editor/InformesResultados.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/TfmNivelesCalculados.h"
#include "vorn/editor/TfmResolucion.h"
#include "vorn/editor/dialogos/TfmResElemento.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using namespace vorn;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using pruebas::LineasPdf;

namespace {

// Fixture shared by every test in this file. It builds a main window with the schematic cycle,
// resolver and results commands installed, then creates schematic EJ1 through its scripted
// creation dialog. It sets the outlet level windows and stores a level of 100 for each of bands
// B0..B7. Result rows are inserted afterwards straight into the schematic's tables, so tests never
// run the solver.
class ResultadosPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> w;

    void SetUp() override {
        // Called before the window exists so that a session printer chosen by an earlier test in
        // the same process does not reach this one. The printer tests below depend on that: they
        // check which dialog appears and whether the printer is a PDF.
        plataforma::informe::ImpresoraDeSesion().Olvidar();
        // Must be set before TFmPrincipal is built, because the window takes the context in its
        // constructor.
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        w = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        // The order matters. InstalarResolver needs the cycle returned here, and
        // InstalarResultados needs what InstalarResolver returns.
        CicloEsquemaVentana& ciclo = InstalarCicloEsquema(*w, mEntorno.ctx);
        InstalarResultados(*w, InstalarResolver(*w, mEntorno.ctx, ciclo));
        w->CrearDocumento();
        w->HabilitarMenus(true);
        // Answers the new-schematic dialog once. It sets the code EJ1, empties both folio fields
        // and accepts. Every SQL helper below depends on that code, because each one writes 'EJ1'
        // literally.
        mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& d) {
            Hijo<QLineEdit>(d, "DEdCod")->setText(QStringLiteral("EJ1"));
            Hijo<QLineEdit>(d, "DEdFolio")->clear();
            Hijo<QLineEdit>(d, "DEdFolio1")->clear();
            Hijo<QPushButton>(d, "BuAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w->Ejecutar(QStringLiteral("imNuevo"));
        // Drops the scripted handlers and recorded messages from creating the schematic. Tests
        // that expect exactly one message then count only their own.
        mGuion->olvidar();
        // I-V window 47..68, FM 40..70, IF 47..77, return 45..65.
        w->Contexto().NivelTomaMin = {45, 47, 40, 47, 47, 47, 47, 47};
        // Index 0 is the return channel, indexes 1..5 are BI..BV and 6..7 are IF. BIV, for
        // example, accepts 47..68, so a level of 68.01 falls outside it.
        w->Contexto().NivelTomaMax = {65, 68, 70, 68, 68, 68, 77, 77};
        // These are the headend's stored levels per band. Every expected level in the tests is 100
        // minus the attenuation written by Resultado, unless a test overwrites a band.
        Sql("UPDATE Esquemas SET B0 = 100, B1 = 100, B2 = 100, B3 = 100, B4 = 100, B5 = 100, "
            "B6 = 100, B7 = 100 WHERE Cod = 'EJ1'");
    }
    void TearDown() override { w.reset(); }

    // The schematic's own database connection, which every helper below reads and writes through.
    plataforma::datos::Conexion& Bd() { return w->Esquema()->Tablas(); }
    void Sql(const std::string& sql) { Bd().ejecutar(sql); }
    // Inserts an element of EJ1 on page 1 with Color -1. The colour tests compare against -1 as
    // the "no warning" value.
    void Elemento(int id, const std::string& descr, const std::string& clase,
                  const std::string& ref) {
        plataforma::datos::Consulta(Bd(), "INSERT INTO Elementos (Esquema, ID, Descr, Clase, Ref, "
                                          "Pagina, Color) VALUES ('EJ1', ?, ?, ?, ?, 1, -1)")
            .param(1, id)
            .param(2, descr)
            .param(3, clase)
            .param(4, ref)
            .ejecutar();
    }
    // Rows of one output: band -> attenuation.
    void Resultado(int id, int num, const std::map<int, double>& atenuaciones) {
        // Writes one Resultado row per map entry, keyed by element ID, port Num and band. An empty
        // map inserts nothing. Num -1 is the outlet row and positive Num values are outputs; the
        // tests below show how each is named.
        for (const auto& [banda, a] : atenuaciones)
            plataforma::datos::Consulta(Bd(), "INSERT INTO Resultado (Esquema, ID, Num, Banda, "
                                              "Atenuacion) VALUES ('EJ1', ?, ?, ?, ?)")
                .param(1, id)
                .param(2, num)
                .param(3, banda)
                .param(4, a)
                .ejecutar();
    }
    // Gives every band from desde to hasta, both included, the same attenuation. Igual(1, 5, 0)
    // therefore yields five entries, and a range where desde > hasta yields an empty map.
    static std::map<int, double> Igual(int desde, int hasta, double a) {
        std::map<int, double> m;
        for (int b = desde; b <= hasta; ++b) m[b] = a;
        return m;
    }
    // Reads the colour stored for the element with this ID. The query does not filter by
    // schematic, which is enough here because only EJ1 exists.
    int Color(int id) {
        return static_cast<int>(
            plataforma::datos::Consulta(Bd(), "SELECT Color FROM Elementos WHERE ID = ?")
                .param(1, id)
                .escalar()
                .comoEntero());
    }
    // A MATV schematic: the headend with two outputs, an outlet with one level on each bound
    // of the I-V window and one 0.01 dB above it, a pass-through box, a box whose outlet row is
    // missing, an end box, and a splitter (not an outlet).
    void Matv() {
        // The headend has class CB. Its two outputs (Num 1 and 2) have zero attenuation, so it
        // shows the stored level of 100 in every band.
        Elemento(1, "Cabecera", "CB", "2401");
        Elemento(2, "R1", "R2", "3102");
        Elemento(3, "T1", "T", "4143");
        Elemento(4, "C1", "C", "4201");
        Elemento(5, "CF1", "CF", "4211");
        Elemento(6, "C2", "C", "4201");
        Resultado(1, 1, Igual(1, 5, 0));
        Resultado(1, 2, Igual(1, 5, 0));
        Resultado(2, 2, Igual(1, 5, 4));
        // T1's levels are 60, 70, 47, 68.01 and 68. FM's 70 sits on its maximum and BIII's 47 on
        // its minimum, so neither is out. BIV's 68.01 is 0.01 dB over the 68 maximum and makes T1
        // erroneous.
        Resultado(3, -1, {{1, 40}, {2, 30}, {3, 53}, {4, 31.99}, {5, 32}});
        // C1's outlet row gives 100 - 35.5 = 64.5 in every band, which is inside the window. Its
        // Num 2 row is an output, not an outlet.
        Resultado(4, -1, Igual(1, 5, 35.5));
        Resultado(4, 2, Igual(1, 5, 6));
        Resultado(5, -1, Igual(1, 5, 36.25));
        // C2 has only an output row and no Num -1 row. It therefore gets no line in the results
        // grid or in the print.
        Resultado(6, 2, Igual(1, 5, 8));
    }
    TfmResolucion& Ventana() { return *fmResolucion(); }
    // A widget of the results window, or of another window, by its name.
    template <class T = QTableWidget>
    T* De(const char* nombre) {
        return pruebas::Hijo<T>(Ventana(), nombre);
    }
    template <class T = QTableWidget>
    static T* De(QWidget& ventana, const char* nombre) {
        return pruebas::Hijo<T>(ventana, nombre);
    }
    // Returns an empty string for a cell with no item, so unfilled cells compare equal to "".
    static QString Celda(QTableWidget* t, int fila, int columna) {
        const QTableWidgetItem* i = t->item(fila, columna);
        return i ? i->text() : QString();
    }
    // Returns every column of one row. Row 0 holds the column titles rather than a header view.
    static QStringList Fila(QTableWidget* t, int fila) {
        QStringList textos;
        for (int c = 0; c < t->columnCount(); ++c) textos << Celda(t, fila, c);
        return textos;
    }
};

} // namespace

// With no Resultado rows, imResultados must only inform. It shows one message and leaves the
// window hidden.
TEST_F(ResultadosPrueba, SinResultadosAvisaYNoMuestraLaVentana) {
    w->Ejecutar(QStringLiteral("imResultados"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, "Para ver resultados deberá resolver el esquema");
    EXPECT_EQ(mGuion->mensajes()[0].titulo, "!Atención!");
    EXPECT_EQ(mGuion->mensajes()[0].icono, plataforma::ui::Icono::Informacion);
    EXPECT_FALSE(Ventana().isVisible());
}

TEST_F(ResultadosPrueba, RejillasConCabeceraYUnaFilaPorToma) {
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    // Five rows means the title row, the headend, T1, C1 and CF1. R1 is not an outlet and C2 lacks
    // its outlet row.
    ASSERT_TRUE(Ventana().isVisible());
    EXPECT_EQ(Ventana().windowTitle(), "Resolución del esquema");
    EXPECT_EQ(De<QTabWidget>("pgResolucion")->currentIndex(), 0);
    auto* n = De("sgNiveles");
    auto* a = De("sgAtenuaciones");
    // The box without an outlet row adds no row.
    ASSERT_EQ(n->rowCount(), 5);
    ASSERT_EQ(n->columnCount(), 8);
    // Three fixed columns are followed by one column per band present in the results, which here
    // are bands 1..5.
    EXPECT_EQ(Fila(n, 0),
              QStringList({"Elemento", "Referencia", "Erróneo", "BI", "FM", "BIII", "BIV", "BV"}));
    // The headend's row leaves its reference and the Erróneo column empty in the grid. The printed
    // report does show its reference, 2401.
    EXPECT_EQ(Fila(n, 1),
              QStringList({"Cabecera", "", "", "100.00", "100.00", "100.00", "100.00", "100.00"}));
    EXPECT_EQ(Fila(n, 2),
              QStringList({"T1", "4143", "SI", "60.00", "70.00", "47.00", "68.01", "68.00"}));
    EXPECT_EQ(Fila(a, 2),
              QStringList({"T1", "4143", "SI", "40.00", "30.00", "53.00", "31.99", "32.00"}));
    EXPECT_EQ(Fila(n, 3),
              QStringList({"C1", "4201", "", "64.50", "64.50", "64.50", "64.50", "64.50"}));
    // The attenuation grid shows the raw value, 36.25. The level grid shows 100 - 36.25 = 63.75
    // for the same cell.
    EXPECT_EQ(Fila(a, 4),
              QStringList({"CF1", "4211", "", "36.25", "36.25", "36.25", "36.25", "36.25"}));
    // Filling the grid also writes back element colours. T1, which has a level out of its window,
    // gets kColorAviso, while C1 and the headend stay at -1.
    EXPECT_EQ(Color(3), kColorAviso);
    EXPECT_EQ(Color(4), -1);
    EXPECT_EQ(Color(1), -1);
}

TEST_F(ResultadosPrueba, EnRojoSoloLosNivelesFueraDeLaVentanaDeLasTomas) {
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    // Reads the text colour of a level cell. Row 2 is T1 and columns 3..7 are BI..BV.
    auto rojo = [&](int fila, int columna) {
        return De("sgNiveles")->item(fila, columna)->foreground().color() == Qt::red;
    };
    EXPECT_FALSE(rojo(2, 3)); // 60 in BI
    EXPECT_FALSE(rojo(2, 4)); // 70.00 on FM's maximum
    EXPECT_FALSE(rojo(2, 5)); // 47.00 on the minimum
    EXPECT_TRUE(rojo(2, 6));  // 68.01
    EXPECT_FALSE(rojo(2, 7)); // 68.00 on the maximum
    // Only the level grid is coloured. The same BIV cell in the attenuation grid, 31.99, is not
    // red.
    EXPECT_FALSE(De("sgAtenuaciones")->item(2, 6)->foreground().color() == Qt::red);
}

TEST_F(ResultadosPrueba, LaCabeceraNoSeMarcaEnRojoNiConNivelesBajos) {
    // Drops BI and FM to 40 and 30, which lie below the outlet minimums of 47 and 40.
    Sql("UPDATE Esquemas SET B1 = 40, B2 = 30 WHERE Cod = 'EJ1'");
    Elemento(1, "Cabecera", "CB", "2401");
    Resultado(1, 1, Igual(1, 5, 0));
    w->Ejecutar(QStringLiteral("imResultados"));
    EXPECT_EQ(Celda(De("sgNiveles"), 1, 3), "40.00");
    EXPECT_EQ(Celda(De("sgNiveles"), 1, 2), "");
    EXPECT_NE(De("sgNiveles")->item(1, 3)->foreground().color(), Qt::red);
    // The same windows as in SetUp, passed straight to CeldaEnRojo. The function then decides from
    // the cell text, the column and the row's name.
    const LimitesBanda min{45, 47, 40, 47, 47, 47, 47, 47};
    const LimitesBanda max{65, 68, 70, 68, 68, 68, 77, 77};
    // A row named "Cab. ICT" is exempt, so 40.00 in column 1 is not red. The same value on T1 is
    // below BI's minimum of 47 and is red. A blank cell is never red.
    EXPECT_FALSE(CeldaEnRojo("40.00", 1, "Cab. ICT", min, max));
    EXPECT_TRUE(CeldaEnRojo("40.00", 1, "T1", min, max));
    EXPECT_FALSE(CeldaEnRojo(" ", 1, "T1", min, max));
}

// The headend's level against the highest its band accepts, rounded to two decimals.
TEST_F(ResultadosPrueba, ErrorDeCabeceraPorEncimaDelMaximoDeLaBanda) {
    // One case per headend level. error is whether the Erróneo column of the headend's row must
    // read "ERROR".
    struct Caso {
        int banda;
        double nivel;
        bool error;
    };
    // Band 5 accepts up to 117 and band 6 up to 106. 117.004 rounds to 117.00 and passes, while
    // 117.01 is over the limit.
    const Caso casos[] = {{5, 117, false},
                          {5, 117.004, false},
                          {5, 117.01, true},
                          {6, 106, false},
                          {6, 106.01, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "band " << c.banda << " level " << c.nivel);
        // Clears both tables so that each case's grid holds only its own headend.
        Sql("DELETE FROM Elementos; DELETE FROM Resultado");
        Sql("UPDATE Esquemas SET B" + std::to_string(c.banda) + " = " + std::to_string(c.nivel) +
            " WHERE Cod = 'EJ1'");
        Elemento(1, "Cabecera", "CB", "2401");
        // Bands 1..7 are written so that the band-6 cases have a column to judge.
        Resultado(1, 1, Igual(1, 7, 0));
        w->Ejecutar(QStringLiteral("imResultados"));
        EXPECT_EQ(Celda(De("sgNiveles"), 1, 2), c.error ? "ERROR" : "");
        EXPECT_EQ(Celda(De("sgAtenuaciones"), 1, 2), c.error ? "ERROR" : "");
        // Puts both bands back at 100. Without this, band 5's 117.01 from the third case would
        // still flag an error during the band-6 cases.
        Sql("UPDATE Esquemas SET B5 = 100, B6 = 100 WHERE Cod = 'EJ1'");
    }
}

// The band columns follow the bands of the results: MATV, SCATV, SMATV and ICT.
TEST_F(ResultadosPrueba, ColumnasPorJuegoDeBandas) {
    struct Caso {
        int desde, hasta, columnas;
        const char* primera;
        const char* ultima;
    };
    // Eight columns are the 3 fixed ones plus bands 1..5. Adding band 0 (the return channel) or
    // bands 6..7 (IF) adds one column each, up to 3 + 8 = 11.
    const Caso casos[] = {{1, 5, 8, "BI", "BV"},
                          {0, 5, 9, "C.Ret.(5-30)", "BV"},
                          {1, 7, 10, "BI", "FI(2150)"},
                          {0, 7, 11, "C.Ret.(5-30)", "FI(2150)"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columnas);
        Sql("DELETE FROM Elementos; DELETE FROM Resultado");
        Elemento(1, "Cabecera", "CB", "2401");
        Elemento(2, "T1", "T", "4143");
        Resultado(1, 1, Igual(c.desde, c.hasta, 0));
        Resultado(2, -1, Igual(c.desde, c.hasta, 40));
        w->Ejecutar(QStringLiteral("imResultados"));
        auto* n = De("sgNiveles");
        ASSERT_EQ(n->columnCount(), c.columnas);
        EXPECT_EQ(Celda(n, 0, 3), c.primera);
        EXPECT_EQ(Celda(n, 0, c.columnas - 1), c.ultima);
        // Row 2 is T1, and its last band is always 100 - 40 = 60.
        EXPECT_EQ(Celda(n, 2, c.columnas - 1), "60.00");
    }
}

TEST_F(ResultadosPrueba, CerrarOcultaYResultadosVuelveALlenarYColorear) {
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    De<QTabWidget>("pgResolucion")->setCurrentIndex(1);
    De<QPushButton>("buCerrar")->click();
    EXPECT_FALSE(Ventana().isVisible());
    // Clears all colours, so that the checks at the end prove reopening colours the elements
    // again.
    Sql("UPDATE Elementos SET Color = -1");
    // C1's BI attenuation becomes 20, so its BI level is 100 - 20 = 80. That is above the 68
    // maximum and turns C1 erroneous.
    Sql("UPDATE Resultado SET Atenuacion = 20 WHERE ID = 4 AND Num = -1 AND Banda = 1");
    w->Ejecutar(QStringLiteral("imResultados"));
    EXPECT_TRUE(Ventana().isVisible());
    EXPECT_EQ(De<QTabWidget>("pgResolucion")->currentIndex(), 0);
    EXPECT_EQ(Celda(De("sgNiveles"), 3, 2), "SI"); // 80 dB above 68
    EXPECT_EQ(Color(3), kColorAviso);
    EXPECT_EQ(Color(4), kColorAviso);
}

// Esc hides the window as "&Cerrar" does, from whichever control holds the keys.
TEST_F(ResultadosPrueba, EscOcultaLaVentanaDesdeCualquierControl) {
    Matv();
    // Opens the window again on each pass, since Esc from the previous control has hidden it.
    for (const char* control : {"sgNiveles", "sgAtenuaciones", "buImprimir", "buCerrar"}) {
        w->Ejecutar(QStringLiteral("imResultados"));
        ASSERT_TRUE(Ventana().isVisible());
        // sgAtenuaciones sits on the second tab and cannot take focus until that tab is shown.
        if (QString::fromLatin1(control) == "sgAtenuaciones")
            De<QTabWidget>("pgResolucion")->setCurrentIndex(1);
        QWidget* foco = De<QWidget>(control);
        foco->setFocus();
        pruebas::Tecla(foco, Qt::Key_Escape);
        EXPECT_FALSE(Ventana().isVisible()) << control;
    }
}

TEST_F(ResultadosPrueba, ImpresoDeNivelesConSusColumnasYValores) {
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("niveles.pdf"));
    // Renders the report of the active tab, here levels, to a PDF. The lines are then read back as
    // text.
    plataforma::informe::GuardarPdf(Ventana().InformeImpreso(), ruta);
    const QString texto = LineasPdf(ruta);
    EXPECT_TRUE(texto.contains(QStringLiteral("Listado de NIVELES del esquema EJ1")));
    // The printed header keeps a C.Ret. column even though the grid has none for bands 1..5. It
    // drops the IF columns when there are no band 6..7 results.
    EXPECT_TRUE(texto.contains(QStringLiteral("Elemento Ref. Erróneo C.Ret. BI FM BIII BIV BV\n")));
    EXPECT_FALSE(texto.contains("FI ("));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cabecera 2401 100.00 100.00 100.00 100.00 100.00")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("T1 4143 SI 60.00 70.00 47.00 68.01 68.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("C1 4201 64.50")));
    // The print of CF1 shows levels, 100 - 36.25 = 63.75, since the levels tab is active.
    EXPECT_TRUE(texto.contains(QStringLiteral("CF1 4211 63.75")));
    EXPECT_FALSE(texto.contains("R1"));
    EXPECT_FALSE(texto.contains("C2"));
    // The page footer names the report and the page number.
    EXPECT_TRUE(texto.contains(QStringLiteral("VORN 2.0 : Niveles 1")));
}

TEST_F(ResultadosPrueba, ImpresoDeAtenuacionesSmatvConIfYCRetVacio) {
    Elemento(1, "Cabecera", "CB", "2401");
    Elemento(2, "T1", "T", "4143");
    Resultado(1, 1, Igual(1, 7, 0));
    // T1's outlet attenuations are printed as they are, since this report is for the attenuations
    // tab. The return column appears in the header but this row has no value for it.
    Resultado(2, -1, {{1, 30}, {2, 31}, {3, 32}, {4, 33}, {5, 34}, {6, 35.5}, {7, 36.5}});
    w->Ejecutar(QStringLiteral("imResultados"));
    De<QTabWidget>("pgResolucion")->setCurrentIndex(1);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("atenuaciones.pdf"));
    plataforma::informe::GuardarPdf(Ventana().InformeImpreso(), ruta);
    const QString texto = LineasPdf(ruta);
    EXPECT_TRUE(texto.contains(QStringLiteral("Listado de ATENUACIONES del esquema EJ1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("C.Ret. BI FM BIII BIV BV FI (750) FI (2150)")));
    EXPECT_TRUE(
        texto.contains(QStringLiteral("T1 4143 SI 30.00 31.00 32.00 33.00 34.00 35.50 36.50")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("VORN 2.0 : Atenuaciones 1")));
}

// Ninety outlets T10..T99 force the report onto more than one page.
TEST_F(ResultadosPrueba, ImpresoLargoRepiteCabecerasEnCadaPagina) {
    Elemento(1, "Cabecera", "CB", "2401");
    Resultado(1, 1, Igual(1, 5, 0));
    for (int i = 0; i < 90; ++i) {
        Elemento(10 + i, "T" + std::to_string(10 + i), "T", "4143");
        Resultado(10 + i, -1, Igual(1, 5, 40));
    }
    w->Ejecutar(QStringLiteral("imResultados"));
    // 92 rows are the title row, the headend and the 90 outlets.
    ASSERT_EQ(De("sgNiveles")->rowCount(), 92);
    const auto paginas = Ventana().InformeImpreso().Maquetar();
    ASSERT_GE(paginas.size(), 2u);
    int lineas = 0;
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        const QStringList textos = paginas[p].Textos();
        SCOPED_TRACE(p);
        // Each page must repeat the title and the column header and carry its own page number.
        EXPECT_TRUE(textos.contains("Listado de NIVELES del esquema "));
        EXPECT_TRUE(textos.contains("Erróneo"));
        EXPECT_TRUE(textos.contains(QString::number(p + 1)));
        // Every outlet name has three characters starting with T. Counting them over all pages
        // checks that each row is printed exactly once, with none lost or repeated at a page
        // break.
        for (const QString& t : textos)
            if (t.startsWith('T') && t.size() == 3) ++lineas;
    }
    EXPECT_EQ(lineas, 90);
    EXPECT_TRUE(paginas.back().Textos().contains("T99"));
}

TEST_F(ResultadosPrueba, ImprimirVaALaImpresoraDelProceso) {
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("impresora.pdf"));
    // Scripts the printer choice so that imConfigurarImpresora makes a PDF the session printer.
    // responderFichero then answers the file dialog that the print opens.
    pruebas::ElegirPdf(*mGuion, ruta);
    w->Ejecutar(QStringLiteral("imConfigurarImpresora"));
    mGuion->responderFichero(ruta);
    // The scripted run does not start the print by itself. The handler calls Imprimir on the
    // progress window.
    mGuion->manejarUnaVez(QStringLiteral("ProgresoImpresion"), [](QDialog& d) {
        static_cast<plataforma::informe::ProgresoImpresion&>(d).Imprimir();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    De<QPushButton>("buImprimir")->click();
    EXPECT_TRUE(mGuion->mensajes().empty());
    EXPECT_TRUE(LineasPdf(ruta).contains("Listado de NIVELES del esquema"));
}

// "Definir Impresora" chooses the session's printer and prints nothing, and its dialog does
// not look like a print: its own title, "Aceptar" where the print button was.
TEST_F(ResultadosPrueba, DefinirImpresoraEligeSinParecerUnaImpresion) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("definida.pdf"));
    QString titulo;
    QStringList botones;
    // Catches the printer dialog. It records its title and the text of its visible buttons without
    // mnemonics, then points the printer at a PDF file and accepts.
    mGuion->manejarUnaVez(QStringLiteral("DlgImprimir"), [&](QDialog& d) {
        titulo = d.windowTitle();
        for (const QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isVisibleTo(&d)) botones << b->text().remove(QLatin1Char('&'));
        QPrinter* impresora = static_cast<QPrintDialog&>(d).printer();
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(ruta);
        return int(QDialog::Accepted);
    });
    w->Ejecutar(QStringLiteral("imConfigurarImpresora"));
    EXPECT_EQ(titulo, QStringLiteral("Definir Impresora"));
    EXPECT_TRUE(botones.contains(QStringLiteral("Aceptar"))) << botones.join('|').toStdString();
    for (const QString& b : botones)
        EXPECT_FALSE(b.contains(QStringLiteral("Imprimir")) || b.contains(QStringLiteral("Print")))
            << b.toStdString();
    // The dialog did name a PDF file, yet choosing a printer must not print. The file must not
    // exist, while the session printer is now a PDF.
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_TRUE(plataforma::informe::ImpresoraDeSesion().EsPdf());
}

TEST_F(ResultadosPrueba, ImprimirCanceladoEnSuVentanaDeProgresoAvisa) {
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("cancelado.pdf"));
    pruebas::ElegirPdf(*mGuion, ruta);
    w->Ejecutar(QStringLiteral("imConfigurarImpresora"));
    mGuion->responderFichero(ruta);
    QString titulo;
    mGuion->manejarUnaVez(QStringLiteral("ProgresoImpresion"), [&](QDialog& d) {
        auto& ventana = static_cast<plataforma::informe::ProgresoImpresion&>(d);
        titulo = ventana.windowTitle();
        // The cancel click is queued on a zero timer rather than made directly. It reaches the
        // button only when the event loop runs during Imprimir. The expected result is the cancel
        // message and no file.
        QTimer::singleShot(0, De<QPushButton>(ventana, "BtCancelar"), &QPushButton::click);
        ventana.Imprimir();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    De<QPushButton>("buImprimir")->click();
    EXPECT_EQ(titulo, "Impresión de resultados");
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, "Impresión cancelada");
    EXPECT_FALSE(QFile::exists(ruta));
}

// ---- One element's results

namespace {

// Adds a helper for cable-to-element links and opens the single-element results window on EJ1.
class ResultadosElementoPrueba : public ResultadosPrueba {
protected:
    // Links a cable to an element's connection point toma, with PuntaCable 2. The element's input
    // row is read from the cable's Num -1 result.
    void CabElem(int elemento, int cable, int toma) {
        plataforma::datos::Consulta(Bd(), "INSERT INTO CabElems (Esquema, IDElem, IDCable, Toma, "
                                          "PuntaCable) VALUES ('EJ1', ?, ?, ?, 2)")
            .param(1, elemento)
            .param(2, cable)
            .param(3, toma)
            .ejecutar();
    }
    // The grid's rows as texts, title row first.
    QStringList Filas(QTableWidget* t) {
        QStringList filas;
        for (int f = 0; f < t->rowCount(); ++f) filas << Fila(t, f).join('|');
        return filas;
    }
    // Load is checked with EXPECT, so a failed load is reported but the test still goes on with
    // the window.
    std::unique_ptr<TfmResElemento> Abrir(int id) {
        auto v = std::make_unique<TfmResElemento>(Bd(), w.get());
        EXPECT_TRUE(v->Cargar("EJ1", id));
        return v;
    }
};

} // namespace

TEST_F(ResultadosElementoPrueba, DerivadorConSuEntradaYDosSalidas) {
    Elemento(2, "R1", "R2", "3102");
    Elemento(10, "K1", "CC", "5101");
    CabElem(2, 10, 1);
    // The input is the cable's row, 100 - 10 = 90. No headend element is needed, since the stored
    // band levels give the 100.
    Resultado(10, -1, Igual(1, 5, 10));
    Resultado(2, 2, Igual(1, 5, 14));
    // Output Num 2 is shown as "Salida 1" and Num 3 as "Salida 2". For example, BIV is 100 - 15.25
    // = 84.75.
    Resultado(2, 3, {{1, 14.5}, {2, 14.5}, {3, 15}, {4, 15.25}, {5, 16}});
    const auto v = Abrir(2);
    EXPECT_EQ(Filas(De(*v, "sgNiveles")),
              QStringList({"BANDA|BI|FM|BIII|BIV|BV", "Entrada|90.00|90.00|90.00|90.00|90.00",
                           "Salida 1|86.00|86.00|86.00|86.00|86.00",
                           "Salida 2|85.50|85.50|85.00|84.75|84.00"}));
    EXPECT_EQ(Filas(De(*v, "sgAtenuaciones"))[3], "Salida 2|14.50|14.50|15.00|15.25|16.00");
    EXPECT_EQ(v->windowTitle(), "Propiedades del elemento");
}

TEST_F(ResultadosElementoPrueba, NombresDeFilasPorClase) {
    struct Caso {
        const char* clase;
        std::vector<int> puertos;
        QStringList nombres;
    };
    // For the outlet classes, port -1 is named "Salida toma". The output with Num 2 is "Salida 1",
    // and so on.
    const Caso casos[] = {
        {"T", {-1}, {"Entrada", "Salida toma"}},
        {"CF", {-1}, {"Entrada", "Salida toma"}},
        {"BF", {-1}, {"Entrada", "Salida toma"}},
        {"C", {-1, 2}, {"Entrada", "Salida toma", "Salida 1"}},
        {"B", {-1, 2}, {"Entrada", "Salida toma", "Salida 1"}},
        {"D2", {2, 3}, {"Entrada", "Salida 1", "Salida 2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        // CabElems is cleared as well, so that one case's cable link does not carry into the next.
        Sql("DELETE FROM Elementos; DELETE FROM Resultado; DELETE FROM CabElems");
        Elemento(3, "X1", c.clase, "4143");
        CabElem(3, 9, 1);
        Resultado(9, -1, Igual(1, 5, 10));
        for (int p : c.puertos) Resultado(3, p, Igual(1, 5, 12));
        const auto v = Abrir(3);
        QStringList nombres;
        auto* n = De(*v, "sgNiveles");
        // Row 0 holds the titles, so names are read from row 1 on.
        for (int f = 1; f < n->rowCount(); ++f) nombres << Celda(n, f, 0);
        EXPECT_EQ(nombres, c.nombres);
    }
}

// A two-input amplifier on an SMATV page: point 1 brings the IF bands, point 2 the others,
// whichever cable was drawn first.
TEST_F(ResultadosElementoPrueba, AmplificadorDeDosEntradasPorPuntoDeConexion) {
    // Both orders of drawing the cables are tried, by swapping the cable IDs 20 and 21. The input
    // rows must follow the connection point, not the ID.
    for (const bool ifPrimero : {true, false}) {
        SCOPED_TRACE(ifPrimero);
        Sql("DELETE FROM Elementos; DELETE FROM Resultado; DELETE FROM CabElems");
        const int cableFI = ifPrimero ? 20 : 21, cableTerrestre = ifPrimero ? 21 : 20;
        Elemento(4, "A31", "A3", "2101");
        CabElem(4, cableFI, 1);
        CabElem(4, cableTerrestre, 2);
        Resultado(cableFI, -1, Igual(1, 7, 5));
        Resultado(cableTerrestre, -1, Igual(1, 7, 8));
        // An attenuation of -20 is gain, so the output is 100 + 20 = 120 in every band.
        Resultado(4, 3, Igual(1, 7, -20));
        const auto v = Abrir(4);
        // Entrada 1 (point 1) carries only IF, 100 - 5 = 95, and Entrada 2 only I..V, 100 - 8 =
        // 92. A band that an input does not carry shows "-".
        EXPECT_EQ(Filas(De(*v, "sgNiveles")),
                  QStringList({"BANDA|BI|FM|BIII|BIV|BV|FI(950)|FI(2150)",
                               "Entrada 1|-|-|-|-|-|95.00|95.00",
                               "Entrada 2|92.00|92.00|92.00|92.00|92.00|-|-",
                               "Salida |120.00|120.00|120.00|120.00|120.00|120.00|120.00"}));
    }
}

TEST_F(ResultadosElementoPrueba, MezcladorConSoloElPuntoDos) {
    Elemento(4, "CO1", "CO", "2601");
    CabElem(4, 21, 2);
    Resultado(21, -1, Igual(1, 7, 8));
    Resultado(4, 3, Igual(1, 7, 9));
    const auto v = Abrir(4);
    // With only point 2 linked, the single input is named plainly "Entrada". It carries bands 1..5
    // and shows "-" for the IF bands.
    EXPECT_EQ(Filas(De(*v, "sgAtenuaciones"))[1], "Entrada|8.00|8.00|8.00|8.00|8.00|-|-");
}

TEST_F(ResultadosElementoPrueba, EntradaDePaginaMuestraLaSalidaDeIgualEtiqueta) {
    // Two page outputs, P2 and P1, and one page input, P1. The input must take its values from the
    // output with the same description.
    Elemento(7, "P2", "PO", "2");
    Elemento(8, "P1", "PO", "3");
    Elemento(9, "P1", "PI", "1");
    Resultado(7, 1, Igual(0, 7, 3));
    Resultado(8, 1, Igual(0, 7, 11));
    Resultado(9, 1, Igual(0, 7, 11));
    const auto v = Abrir(9);
    ASSERT_EQ(De(*v, "sgAtenuaciones")->columnCount(), 9);
    // 11 is P1 output's attenuation. P2's 3 must not appear. Band 0 is present, so the grid has
    // the name column plus 8 bands.
    EXPECT_EQ(Filas(De(*v, "sgAtenuaciones"))[1],
              "Entrada|11.00|11.00|11.00|11.00|11.00|11.00|11.00|11.00");
    EXPECT_EQ(Celda(De(*v, "sgAtenuaciones"), 0, 1), "C.Ret.(5-30)");
    EXPECT_EQ(Celda(De(*v, "sgAtenuaciones"), 2, 0), "Salida 0");
}

TEST_F(ResultadosElementoPrueba, LaCabeceraNoTieneValores) {
    Elemento(1, "Cabecera", "CB", "2401");
    Resultado(1, 1, Igual(1, 5, 0));
    // Mostrar rather than Abrir, because the headend must refuse to show its window.
    TfmResElemento v(Bd(), w.get());
    v.Mostrar("EJ1", 1);
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, "No hay valores para la cabecera");
    // Only the message is shown; no dialog is opened.
    EXPECT_TRUE(mGuion->dialogos().isEmpty());
}

TEST_F(ResultadosElementoPrueba, ImpresoConLasFilasDeLaPestanaActiva) {
    Elemento(1, "Cabecera", "CB", "2401");
    // The headend's bands 1..7 give the schematic IF results. The element's printed header then
    // has the FI columns even though R1's rows only have bands 1..5.
    Resultado(1, 1, Igual(1, 7, 0)); // the schematic has IF results
    Elemento(2, "R1", "R2", "3102");
    CabElem(2, 10, 1);
    Resultado(10, -1, Igual(1, 5, 10));
    Resultado(2, 2, Igual(1, 5, 14));
    auto v = Abrir(2);
    // Tab 1 is attenuations, so the print must use that tab's rows and title.
    De<QTabWidget>(*v, "pgPropiedades")->setCurrentIndex(1);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("elemento.pdf"));
    plataforma::informe::GuardarPdf(v->InformeImpreso(), ruta);
    const QString texto = LineasPdf(ruta);
    EXPECT_TRUE(texto.contains(QStringLiteral("Listado de ATENUACIONES del esquema EJ1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Elemento : R1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Referencia : 3102")));
    EXPECT_TRUE(texto.contains(QStringLiteral("C.Ret. BI FM BIII BIV BV FI (750) FI (2150)")));
    // The trailing newline shows the rows end after BV, with nothing printed in the FI columns.
    EXPECT_TRUE(texto.contains(QStringLiteral("Entrada 10.00 10.00 10.00 10.00 10.00\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Salida 1 14.00 14.00 14.00 14.00 14.00\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VORN 2.0 : Atenuaciones 1")));
}

TEST_F(ResultadosElementoPrueba, ImpresoSinFiOcultaSusColumnas) {
    Elemento(2, "R1", "R2", "3102");
    CabElem(2, 10, 1);
    Resultado(10, -1, Igual(1, 5, 10));
    Resultado(2, 2, Igual(1, 5, 14));
    const auto v = Abrir(2);
    const auto paginas = v->InformeImpreso().Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList textos = paginas[0].Textos();
    EXPECT_TRUE(textos.contains("C.Ret."));
    EXPECT_TRUE(textos.contains("BV"));
    EXPECT_FALSE(textos.contains("FI (750)"));
    EXPECT_TRUE(textos.contains("VORN 2.0 : Niveles"));
    // Five cells of 86.00 are Salida 1's 100 - 14 in each band of the levels report.
    EXPECT_EQ(textos.count("86.00"), 5);
}

// ---- Printing the current page

TEST_F(ResultadosPrueba, ImprimirLaPaginaEnLaImpresoraElegida) {
    // Adds the command that prints the current page. It is not part of the fixture.
    InstalarImprimir(*w);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("pagina.pdf"));
    w->BarraEstado().PonerMensaje(QStringLiteral("antes"));
    pruebas::ElegirPdf(*mGuion, ruta);
    w->Ejecutar(QStringLiteral("imImprimir"));
    EXPECT_TRUE(mGuion->mensajes().empty());
    // Printing must leave the status bar message as it was.
    EXPECT_EQ(w->BarraEstado().Mensaje(), "antes");
    QProcess info;
    // Reads the PDF's metadata with the external pdfinfo tool, waiting up to 30 seconds.
    info.start(QStringLiteral("pdfinfo"), {ruta});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString texto = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QRegularExpression("Title: +VORN 2.0 - EJ1")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("Pages: +1"))) << texto.toStdString();
}

TEST_F(ResultadosPrueba, ImprimirCanceladoNoImprime) {
    InstalarImprimir(*w);
    mGuion->manejarUnaVez(QStringLiteral("DlgImprimir"),
                          [](QDialog&) { return int(QDialog::Rejected); });
    w->Ejecutar(QStringLiteral("imImprimir"));
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, "Impresión cancelada");
}

TEST_F(ResultadosPrueba, LasVentanasDeResultadosSeAbrenCentradasSobreLaPrincipal) {
    Matv();
    w->setGeometry(100, 100, 700, 500);
    // The main window's frame centre, which both result windows must match within 4 pixels.
    const QPoint centro = w->frameGeometry().center();
    w->Ejecutar(QStringLiteral("imResultados"));
    ASSERT_TRUE(Ventana().isVisible());
    TfmNivelesCalculados niveles(w.get());
    niveles.show();
    for (const QWidget* v : {static_cast<QWidget*>(&Ventana()), static_cast<QWidget*>(&niveles)})
        EXPECT_LE((v->frameGeometry().center() - centro).manhattanLength(), 4)
            << v->objectName().toStdString() << " at " << v->x() << "," << v->y();
    // Its caption line is not cut.
    const auto* etiqueta = Hijo<QLabel>(niveles); // the window's one label
    // The label must be at least as wide as its text needs, so the caption is not cut off.
    EXPECT_GE(etiqueta->width(), etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()));
}

// ---- The session's printer

namespace {

// Selects which print a parameterised test runs: the current page, the results window or one
// element's results.
enum class Impreso { Pagina, Resultados, ResultadosElemento };

// Runs the same printer tests against each of the three prints, chosen by the test parameter.
class ImpresoraSesionPrueba : public ResultadosElementoPrueba,
                              public ::testing::WithParamInterface<Impreso> {
protected:
    // Runs the print of the case, the dialog that asks for its PDF file (the print dialog, or
    // the save dialog once a PDF is the session's printer) answered with `pdf`; returns the
    // file that dialog proposed.
    QString Imprimir(const QString& pdf) {
        // Results printed on a PDF session printer ask for the file in a save dialog. Every other
        // case answers through the print dialog.
        const bool dialogoImpresion =
            GetParam() != Impreso::Resultados || !plataforma::informe::ImpresoraDeSesion().EsPdf();
        pruebas::RespuestaPdf respuesta(*mGuion, dialogoImpresion, pdf);
        switch (GetParam()) {
        case Impreso::Pagina:
            w->Ejecutar(QStringLiteral("imImprimir"));
            break;
        case Impreso::Resultados:
            mGuion->manejarUnaVez(QStringLiteral("ProgresoImpresion"), [](QDialog& d) {
                static_cast<plataforma::informe::ProgresoImpresion&>(d).Imprimir();
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            De<QPushButton>("buImprimir")->click();
            break;
        case Impreso::ResultadosElemento: {
            // The element window lives only in this case's block. Its print goes through a preview
            // window whose own print button is clicked.
            auto v = Abrir(2);
            mGuion->manejarUnaVez(QStringLiteral("VentanaPrevia"), [&](QDialog& d) {
                De<QPushButton>(d, "BtImprimir")->click();
                return int(QDialog::Accepted);
            });
            De<QPushButton>(*v, "buImprimir")->click();
            break;
        }
        }
        // The file name the answered dialog proposed, so tests can compare it with the expected
        // name and folder.
        return respuesta.Propuesta();
    }
    // The name a print to PDF proposes for its file.
    QString Nombre() const {
        switch (GetParam()) {
        case Impreso::Pagina:
            return QStringLiteral("EJ1 - Página 1");
        case Impreso::Resultados:
            return QStringLiteral("EJ1 - Niveles");
        case Impreso::ResultadosElemento:
            return QStringLiteral("EJ1 - R1 - Niveles");
        }
        return {};
    }
    // A text the printed report holds (the page's title for the page).
    QString Texto() const {
        switch (GetParam()) {
        case Impreso::Pagina:
            return QStringLiteral("VORN 2.0 - EJ1");
        case Impreso::Resultados:
            return QStringLiteral("Listado de NIVELES del esquema");
        case Impreso::ResultadosElemento:
            return QStringLiteral("Referencia :");
        }
        return {};
    }
};

// Names each instantiation after its parameter. The array is indexed by the enum's value, so its
// order must match Impreso's.
std::string NombreImpreso(const ::testing::TestParamInfo<Impreso>& info) {
    constexpr const char* kNombres[] = {"Pagina", "Resultados", "ResultadosElemento"};
    return kNombres[int(info.param)];
}

} // namespace

TEST_P(ImpresoraSesionPrueba, TrasUnFalloElInformeLlegaAlPdfElegido) {
    InstalarImprimir(*w);
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    QTemporaryDir dir;
    // The folder no-existe is never created inside the temporary directory, so printing there
    // fails. The test expects one error message.
    const QString mala = dir.filePath(QStringLiteral("no-existe/informe.pdf"));
    const QString buena = dir.filePath(QStringLiteral("informe.pdf"));
    mGuion->olvidar();
    pruebas::ElegirPdf(*mGuion, mala);
    w->Ejecutar(QStringLiteral("imConfigurarImpresora"));
    Imprimir(mala);
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].icono, plataforma::ui::Icono::Error);

    mGuion->olvidar();
    pruebas::ElegirPdf(*mGuion, buena);
    w->Ejecutar(QStringLiteral("imConfigurarImpresora"));
    Imprimir(buena);
    EXPECT_TRUE(mGuion->mensajes().empty());
    // Every scripted answer must have been used. An unused one would mean a dialog the test
    // expected never opened.
    EXPECT_EQ(mGuion->respuestasPendientes(), 0);
    const QString impreso =
        GetParam() == Impreso::Pagina ? pruebas::InfoPdf(buena) : pruebas::TextoPdf(buena);
    EXPECT_TRUE(impreso.contains(Texto())) << impreso.toStdString();
}

// Two prints of the same report in a row with a PDF as the session's printer: each asks for
// its file, proposing the report's name in the folder of the last file, and the second does
// not replace the first.
TEST_P(ImpresoraSesionPrueba, DosImpresionesSeguidasEnPdfDanDosFicheros) {
    InstalarImprimir(*w);
    Matv();
    w->Ejecutar(QStringLiteral("imResultados"));
    QTemporaryDir dir;
    pruebas::ElegirPdf(*mGuion, dir.filePath(QStringLiteral("elegido.pdf")));
    w->Ejecutar(QStringLiteral("imConfigurarImpresora"));
    mGuion->olvidar();
    const QString uno = dir.filePath(Nombre() + QStringLiteral(".pdf"));
    EXPECT_EQ(Imprimir(uno), uno);
    QFile primero(uno);
    ASSERT_TRUE(primero.open(QIODevice::ReadOnly));
    const QByteArray antes = primero.readAll();
    primero.close();
    // The second print of the same report must propose the name with " (2)".
    const QString dos = dir.filePath(Nombre() + QStringLiteral(" (2).pdf"));
    EXPECT_EQ(Imprimir(dos), dos);
    ASSERT_TRUE(primero.open(QIODevice::ReadOnly));
    // The first file's bytes must be unchanged after the second print.
    EXPECT_EQ(primero.readAll(), antes);
    EXPECT_TRUE(mGuion->mensajes().empty());
    EXPECT_EQ(mGuion->respuestasPendientes(), 0);
    for (const QString& ruta : {uno, dos}) {
        const QString impreso =
            GetParam() == Impreso::Pagina ? pruebas::InfoPdf(ruta) : pruebas::TextoPdf(ruta);
        EXPECT_TRUE(impreso.contains(Texto())) << ruta.toStdString();
    }
}

// Instantiates both parameterised tests once per print kind, named by NombreImpreso.
INSTANTIATE_TEST_SUITE_P(CadaInforme, ImpresoraSesionPrueba,
                         ::testing::Values(Impreso::Pagina, Impreso::Resultados,
                                           Impreso::ResultadosElemento),
                         NombreImpreso);
