// The headend levels dialog and the bill of materials of a stored schematic.

#include "EntornoCatalogo.h"
#include "comun/Hijo.h"

#include "comun/Hijo.h"
#include "vorn/editor/dialogos/TFmListaElementos.h"
#include "vorn/editor/dialogos/TFmNiveles.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/ResumenEsquema.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace pruebas {
namespace {

using vorn::TFmListaElementos;
using vorn::TFmNiveles;

// The level box of band b of the levels dialog.
QLineEdit* Nivel(TFmNiveles& d, int b) {
    // Builds the box name from the band number, so band 3 is the box "EdB3"; the tests reach the
    // level boxes only through this name.
    return Hijo<QLineEdit>(d, QStringLiteral("EdB%1").arg(b));
}

// Each test starts from schematic ESQ1, with band levels B0 to B7 of 10, 101, 102, 103, 104, 105,
// 96 and 97, and three catalogue finishes; the tests then add its page and its elements.
class Resumen : public CatalogoPrueba {
protected:
    Resumen() {
        // These levels are the ones the tests read back: B3 shows as "103.00", and B0 (10) and B6
        // (96) must survive unchanged while their boxes are hidden.
        bd->ejecutar("INSERT INTO \"Esquemas\"(\"Cod\",\"Paginas\",\"B0\",\"B1\",\"B2\",\"B3\","
                     "\"B4\",\"B5\",\"B6\",\"B7\") VALUES ('ESQ1',1,10,101,102,103,104,105,96,97)");
        // R and S give the bill's description column a name and C1 gives the cables grid one; a
        // reference missing here, such as "?", gets an empty description.
        bd->ejecutar("INSERT INTO \"Acabados\"(\"Ref\",\"Activo\",\"Denominacion\") VALUES "
                     "('R',1,'Derivador R'),('S',1,'Derivador S'),('C1',1,'Cable C1')");
    }
    // Adds page 1 of ESQ1 with the given type; the levels dialog picks its visible bands from the
    // first page's type, so each test calls this once per dialog.
    void Tipo(const char* tipo) {
        bd->ejecutar(std::string("INSERT INTO \"Paginas\"(\"Esquema\",\"Numero\",\"Tipo\") "
                                 "VALUES ('ESQ1',1,'") +
                     tipo + "')");
    }
    // The values are bound as parameters rather than pasted into the SQL; only cables are given a
    // length, and other elements keep 0.
    void Elemento(int id, const char* clase, const char* ref, double longitud = 0) {
        Consulta q(*bd, "INSERT INTO \"Elementos\"(\"Esquema\",\"ID\",\"Clase\",\"Ref\","
                        "\"Longitud\") VALUES ('ESQ1',?,?,?,?)");
        q.param(1, Valor(std::int64_t(id)));
        q.param(2, Valor(std::string(clase)));
        q.param(3, Valor(std::string(ref)));
        q.param(4, Valor(longitud));
        q.ejecutar();
    }
    // Opens the levels dialog on ESQ1 and lets `manejo` drive it.
    void Niveles(std::function<void(TFmNiveles&)> manejo) {
        // The dialog is built before the handler is registered because the handler captures it by
        // reference; it runs when Editar shows "FmNiveles" and gives `manejo` the concrete
        // TFmNiveles rather than the plain QDialog it is passed.
        TFmNiveles dlg(*bd);
        guion->manejarUnaVez(QStringLiteral("FmNiveles"), [&](QDialog&) {
            manejo(dlg);
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // Editar's true only says the schematic was found: the cancel cases expect it too, and
        // only a missing code gets false.
        EXPECT_TRUE(dlg.Editar("ESQ1"));
    }
    // Reads column B<b> of ESQ1 as text; for example, Banda(3) after storing 110.5 gives "110.5",
    // and the untouched B0 gives "10".
    std::string Banda(int b) {
        return Consulta(*bd, "SELECT \"B" + std::to_string(b) +
                                 "\" FROM \"Esquemas\" WHERE \"Cod\"='ESQ1'")
            .escalar()
            .comoTexto();
    }
};

// Elements 1 to 3 are D2/R and 4 to 5 are D2/S, so D2 gives two rows, while the PO and CB elements
// are expected in no row and the two CC cables only in the cables grid.
TEST_F(Resumen, ListaPorClaseYReferenciaConElNombreDeClaseUnaVez) {
    for (int id = 1; id <= 3; ++id) Elemento(id, "D2", "R");
    Elemento(4, "D2", "S");
    Elemento(5, "D2", "S");
    Elemento(6, "B", "?");
    Elemento(7, "PO", "");
    Elemento(8, "CB", "");
    Elemento(9, "CC", "C1", 12.5);
    Elemento(10, "CC", "C1", 7.5);
    TFmListaElementos lista(*bd);
    lista.Cargar("ESQ1");
    const auto* t = Hijo<QTableWidget>(lista, "DgrElementos");
    // The three rows are B/"?", D2/R and D2/S; only the first row of a class carries the class
    // name, and column 3 holds the count.
    ASSERT_EQ(t->rowCount(), 3);
    // Ordered by class, then reference: "B" before "D2".
    EXPECT_EQ(t->item(0, 1)->text(), "?");
    EXPECT_EQ(t->item(0, 2)->text(), ""); // not in the catalogue
    EXPECT_EQ(t->item(1, 0)->text().toStdString(), vorn::NombreClase(vorn::ClaseDeCodigo("D2")));
    EXPECT_EQ(t->item(1, 1)->text(), "R");
    EXPECT_EQ(t->item(1, 3)->text(), "3");
    EXPECT_EQ(t->item(2, 0)->text(), ""); // same class: no name again
    EXPECT_EQ(t->item(2, 3)->text(), "2");
    const auto* cables = Hijo<QTableWidget>(lista, "gridCables");
    ASSERT_EQ(cables->rowCount(), 1);
    EXPECT_EQ(cables->item(0, 2)->text(), "Cable C1");
    // The two lengths of cable C1 are summed, 12.5 + 7.5 = 20, and shown with two decimals.
    EXPECT_EQ(cables->item(0, 3)->text(), "20.00");
    // The total counts 3 + 2 + 1 = 6 elements, with no cable lengths, right-aligned in 19
    // characters: 18 spaces, then "6".
    EXPECT_EQ(Hijo<QLineEdit>(lista, "EdTotal")->text(), QString(18, ' ') + "6");
}

// A wide reference and a four-digit length make the text outgrow the default widths, so this
// checks that columns 0, 1 and 3 of both grids are widened to fit; column 2 is not checked.
TEST_F(Resumen, LasColumnasCabenSuTextoYSuTitulo) {
    bd->ejecutar("INSERT INTO \"Acabados\"(\"Ref\",\"Activo\",\"Denominacion\") VALUES "
                 "('WWWW',1,'Cable ancho')");
    Elemento(1, "CC", "WWWW", 1234.5);
    Elemento(2, "B", "WWWW");
    TFmListaElementos lista(*bd);
    lista.Cargar("ESQ1");
    for (const char* rejilla : {"DgrElementos", "gridCables"}) {
        const auto* t = Hijo<QTableWidget>(lista, rejilla);
        // Cell text needs the focus frame margin plus one pixel on each side; the header title is
        // compared with no margin.
        const int margen =
            2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        for (int c : {0, 1, 3}) {
            int necesario = t->fontMetrics().horizontalAdvance(t->horizontalHeaderItem(c)->text());
            for (int f = 0; f < t->rowCount(); ++f)
                necesario = std::max(
                    necesario, t->fontMetrics().horizontalAdvance(t->item(f, c)->text()) + margen);
            EXPECT_GE(t->columnWidth(c), necesario) << t->objectName().toStdString() << " " << c;
        }
    }
}

// Counts 1000 + 234 = 1234 come back with a thousands comma and padded to 19 characters (14 spaces
// and "1,234"); an empty list gives 18 spaces and "0".
TEST_F(Resumen, TotalConMilesEnDiecinueveCaracteres) {
    std::vector<vorn::FilaMateriales> filas(2);
    filas[0].Cantidad = 1000;
    filas[1].Cantidad = 234;
    EXPECT_EQ(vorn::TotalElementos(filas), "              1,234");
    EXPECT_EQ(vorn::TotalElementos({}), "                  0");
}

TEST_F(Resumen, NivelesDeUnaPaginaMatvSoloBandasIaV) {
    Tipo("M");
    Niveles([&](TFmNiveles& d) {
        EXPECT_TRUE(Nivel(d, 0)->isHidden());
        EXPECT_TRUE(Nivel(d, 6)->isHidden());
        EXPECT_FALSE(Nivel(d, 1)->isHidden());
        EXPECT_EQ(Nivel(d, 1)->y(), Nivel(d, 2)->y() - 32); // rows from the top
        EXPECT_EQ(d.height(), 209);
        EXPECT_EQ(Nivel(d, 3)->text(), "103.00");
        // The accepted text is stored as typed, with no rounding to the two decimals shown.
        Nivel(d, 3)->setText("110.5");
        Hijo<QPushButton>(d, "BtAceptar")->click();
    });
    EXPECT_EQ(Banda(3), "110.5");
    EXPECT_EQ(Banda(0), "10"); // hidden bands keep their levels
    EXPECT_EQ(Banda(6), "96");
}

TEST_F(Resumen, NivelesSegunElTipoDeLaPrimeraPagina) {
    // Each first-page type gives a number of visible level rows and a dialog height; a blank type
    // behaves as "I", with all 8 bands shown.
    const struct {
        const char* tipo;
        int filas;
        int alto;
    } casos[] = {{"S", 6, 241}, {"F", 7, 272}, {"I", 8, 306}, {" ", 8, 306}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Pages are deleted on each pass so that the page just added is the first, and only, one.
        bd->ejecutar("DELETE FROM \"Paginas\"");
        Tipo(c.tipo);
        Niveles([&](TFmNiveles& d) {
            int visibles = 0;
            // The count runs over every band of NivelesBanda, so any band outside the listed ones
            // that were shown would change it.
            for (int b = 0; b < int(std::tuple_size_v<vorn::NivelesBanda>); ++b)
                visibles += Nivel(d, b)->isHidden() ? 0 : 1;
            EXPECT_EQ(visibles, c.filas);
            EXPECT_EQ(d.height(), c.alto);
            // Cancel stores nothing, yet Editar is still expected to return true.
            Hijo<QPushButton>(d, "BtCancelar")->click();
        });
    }
}

// A level above the range is refused with one warning, the dialog stays open with the typed text
// kept, and corrected values are then stored on the second accept.
TEST_F(Resumen, NivelFueraDeRangoSeRechazaYElDialogoSigue) {
    Tipo("I");
    Niveles([&](TFmNiveles& d) {
        Nivel(d, 6)->setText("106.5"); // IF bands end at 106 dB
        Hijo<QPushButton>(d, "BtAceptar")->click();
        // A zero result means the refused accept did not close the dialog.
        EXPECT_FALSE(d.result());
        EXPECT_EQ(Nivel(d, 6)->text(), "106.5");
        Nivel(d, 6)->setText("106");
        Nivel(d, 5)->setText("117");
        Hijo<QPushButton>(d, "BtAceptar")->click();
    });
    // Only the refusal produces a message; the second, valid accept adds none.
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].titulo, "ATENCIÓN.Niveles incorrectos.");
    EXPECT_EQ(guion->mensajes()[0].icono, plataforma::ui::Icono::Aviso);
    EXPECT_EQ(Banda(6), "106");
    EXPECT_EQ(Banda(5), "117");
}

// An unknown code makes Editar return false and report that the schematic cannot be found.
TEST_F(Resumen, EsquemaInexistente) {
    TFmNiveles dlg(*bd);
    EXPECT_FALSE(dlg.Editar("NOHAY"));
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].texto, "No se ha podido localizar el esquema");
}

} // namespace
} // namespace pruebas
