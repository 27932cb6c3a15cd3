/*
 * Tests the catalogue browser TfmDatos and the discount editor TfmDescuentos against the fixture
 * database. The helpers find family nodes in the tvFamilias tree by their text, select them, and
 * move the finishes table cursor to a reference. Choosing a family filters Acabados() to that
 * family's finishes. ElegirAcabado shows the browser modally, a scripted handler makes the choice,
 * and the call returns the chosen finish with its channels, or "0" on cancel. The discount tests
 * read the stored values back with direct SQL on Familias and Acabados.
 */
#include "presupuestos/formas/TfmDatos.h"

#include "comun/Hijo.h"
#include "comun/Teclear.h"
#include "plataforma/base/Error.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmDescuentos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

// Walks every item of the tree in pre-order, children included, and returns the first whose column
// 0 text matches, or nullptr. Node texts are the code, two spaces and the description, e.g. "1210
// Amplificadores de mástil".
QTreeWidgetItem* Nodo(QWidget& w, const QString& texto) {
    auto* arbol = pruebas::Hijo<QTreeWidget>(w, "tvFamilias");
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->text(0) == texto) return *it;
    return nullptr;
}

// A failed ASSERT here returns only from this helper, so the calling test goes on after recording
// the failure.
void ElegirNodo(QWidget& w, const QString& texto) {
    QTreeWidgetItem* n = Nodo(w, texto);
    ASSERT_NE(n, nullptr) << texto.toStdString();
    pruebas::Hijo<QTreeWidget>(w, "tvFamilias")->setCurrentItem(n);
    // Lets the tree's selection change be handled, so the filtering and box checks it triggers
    // have run before the caller continues.
    pruebas::Procesar(); // a watched tree confirms the window's inputs first
}

// Moves the table cursor to the row whose Ref matches. The assertion fails when no such row is
// visible under the current filter.
void IrARef(plataforma::datos::Tabla& t, const char* ref) {
    ASSERT_TRUE(t.localizar("Ref", Valor(ref))) << ref;
}

using Explorador = prueba::EntornoFormas;

// The tree has two top-level families, with 1210 nested under 1200 under 1000. Seven finishes show
// until a family is chosen, and four after 1210 is chosen.
TEST_F(Explorador, ArbolYFamiliaElegida) {
    TfmDatos f(Bd());
    auto* arbol = pruebas::Hijo<QTreeWidget>(f, "tvFamilias");
    ASSERT_EQ(arbol->topLevelItemCount(), 2);
    EXPECT_EQ(arbol->topLevelItem(0)->text(0), "1000  Captación");
    EXPECT_EQ(arbol->topLevelItem(0)->child(1)->text(0), "1200  Amplificadores");
    EXPECT_EQ(arbol->topLevelItem(0)->child(1)->child(0)->text(0),
              "1210  Amplificadores de mástil");
    // Until a family is chosen the whole catalogue shows.
    EXPECT_EQ(f.Acabados().numRegistros(), 7);
    EXPECT_FALSE(pruebas::Hijo<QLineEdit>(f, "edCanal1")->isVisibleTo(&f));

    ElegirNodo(f, "1210  Amplificadores de mástil");
    EXPECT_EQ(f.Acabados().numRegistros(), 4);
    // The boxes follow the finish under the cursor.
    IrARef(f.Acabados(), "2350");
    EXPECT_TRUE(pruebas::Hijo<QLineEdit>(f, "edCanal2")->isVisibleTo(&f));
    EXPECT_EQ(pruebas::Hijo<QLabel>(f, "lbCanales")->text(), "Especifique los canales");
    IrARef(f.Acabados(), "2345");
    EXPECT_TRUE(pruebas::Hijo<QLineEdit>(f, "edCanal1")->isVisibleTo(&f));
    EXPECT_FALSE(pruebas::Hijo<QLineEdit>(f, "edCanal2")->isVisibleTo(&f));
    EXPECT_EQ(pruebas::Hijo<QLabel>(f, "lbCanales")->text(), "Especifique un canal");
    IrARef(f.Acabados(), "2360");
    EXPECT_FALSE(pruebas::Hijo<QLineEdit>(f, "edCanal1")->isVisibleTo(&f));
}

TEST_F(Explorador, ElegirAcabadoConCanales) {
    struct Caso {
        const char* ref;
        const char* canal1;
        const char* canal2;
        std::string resultado;
    };
    // Each result is ten characters: the ref, a space, then five characters for the channels,
    // blank-padded. For example, "2350 S5 69" is 2350, a space, then S5, a space and 69, while
    // "2345 5    " pads the single channel. 2360 takes no channel, so the typed 21 and 22 are
    // dropped and the five characters stay blank.
    for (const Caso& c :
         {Caso{"2345", "21", "", "2345 21   "}, Caso{"2345", "5", "", "2345 5    "},
          Caso{"2350", "S5", "69", "2350 S5 69"}, Caso{"2360", "21", "22", "2360      "}}) {
        TfmDatos f(Bd());
        // Each case builds a new browser, and the handler runs while ElegirAcabado is showing it.
        ui->manejarUnaVez("fmDatos", [&](QDialog& d) {
            auto& dlg = static_cast<TfmDatos&>(d);
            ElegirNodo(dlg, "1210  Amplificadores de mástil");
            IrARef(dlg.Acabados(), c.ref);
            pruebas::Hijo<QLineEdit>(dlg, "edCanal1")->setText(c.canal1);
            pruebas::Hijo<QLineEdit>(dlg, "edCanal2")->setText(c.canal2);
            pruebas::Hijo<QPushButton>(dlg, "buAceptar")->click();
            return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
        });
        EXPECT_EQ(f.ElegirAcabado(), c.resultado) << c.ref;
    }
    EXPECT_TRUE(ui->mensajes().empty());
}

TEST_F(Explorador, CancelarYCanalNoValido) {
    {
        TfmDatos f(Bd());
        ui->manejarUnaVez("fmDatos", [](QDialog& d) {
            pruebas::Hijo<QPushButton>(d, "buCancelar")->click();
            return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
        });
        // Cancelling returns "0" instead of a finish.
        EXPECT_EQ(f.ElegirAcabado(), "0");
    }
    TfmDatos f(Bd());
    ElegirNodo(f, "1210  Amplificadores de mástil");
    IrARef(f.Acabados(), "2345");
    // The finish is chosen before ElegirAcabado runs, so the handler starts on 2345, which takes
    // one channel.
    ui->manejarUnaVez("fmDatos", [this](QDialog& d) {
        pruebas::Activar(d);
        auto* canal = pruebas::Hijo<QLineEdit>(d, "edCanal1");
        canal->setFocus();
        pruebas::Escribir(canal, "13");
        pruebas::Tecla(canal, Qt::Key_Tab);
        pruebas::Procesar();
        // 13 is outside the accepted ranges, so the text is kept but the focus does not leave the
        // box.
        EXPECT_EQ(canal->text(), "13");
        EXPECT_TRUE(canal->hasFocus());
        pruebas::Escribir(canal, "");
        pruebas::Tecla(canal, Qt::Key_Tab);
        pruebas::Procesar();
        // An emptied box is refilled with 2 when it is left. By then one message has been shown.
        EXPECT_EQ(canal->text(), "2");
        EXPECT_EQ(ui->mensajes().size(), 1u);
        // Accepting with a bad channel keeps the browser open with the message.
        pruebas::Clic(canal);
        pruebas::Escribir(canal, "70");
        pruebas::Clic(pruebas::Hijo<QPushButton>(d, "buAceptar"));
        pruebas::Procesar();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(canal->hasFocus());
        pruebas::Clic(pruebas::Hijo<QPushButton>(d, "buCancelar"));
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    // The refused accept adds the second message, and cancelling still returns "0".
    EXPECT_EQ(f.ElegirAcabado(), "0");
    ASSERT_EQ(ui->mensajes().size(), 2u);
    for (const auto& m : ui->mensajes()) {
        EXPECT_EQ(m.texto,
                  "Los canales a especificar estarán comprendidos entre 2-12, 21-69, S1-S38.");
        EXPECT_EQ(m.titulo, "CANAL NO VÁLIDO");
    }
}

// Quick search tries descriptions first, then references. "amp" selects family 1210 with the
// cursor on its first finish, and "2350" finds that exact reference. "23" matches a reference
// prefix but no exact reference, so the family and cursor stay as they were after "amp". "deriv"
// moves to 2100 and its finish 3101.
TEST_F(Explorador, BusquedaRapida) {
    TfmDatos f(Bd());
    auto* busca = pruebas::Hijo<QLineEdit>(f, "edBusca");
    auto* arbol = pruebas::Hijo<QTreeWidget>(f, "tvFamilias");
    busca->setText("amp");
    f.buBuscarClick();
    EXPECT_EQ(arbol->currentItem()->text(0), "1210  Amplificadores de mástil");
    EXPECT_EQ(f.Acabados().numRegistros(), 4); // the family's finishes
    EXPECT_EQ(f.Acabados().posicion(), 0);     // on its first one
    const Valor primero = f.Acabados().campo("Ref");

    busca->setText("2350");
    f.buBuscarClick();
    EXPECT_EQ(f.Acabados().campo("Ref"), Valor("2350"));

    busca->setText("23"); // no description begins so: a reference prefix, then no exact 23
    f.buBuscarClick();
    EXPECT_EQ(arbol->currentItem()->text(0), "1210  Amplificadores de mástil");
    EXPECT_EQ(f.Acabados().campo("Ref"), primero);
    EXPECT_EQ(f.Acabados().numRegistros(), 4);

    busca->setText("deriv");
    f.buBuscarClick();
    EXPECT_EQ(arbol->currentItem()->text(0), "2100  Derivadores");
    EXPECT_EQ(f.Acabados().campo("Ref"), Valor("3101"));
    EXPECT_TRUE(ui->mensajes().empty());

    busca->setText("zzz");
    // Return in the search box runs the search, so the browser's result stays Rejected, and a
    // failed search shows one warning.
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(busca, &intro); // Enter searches; it does not accept the browser
    EXPECT_EQ(f.result(), QDialog::Rejected);
    ASSERT_EQ(ui->mensajes().size(), 1u);
    EXPECT_EQ(ui->mensajes()[0].texto, "No se encuentra coinicidencia");
    EXPECT_EQ(ui->mensajes()[0].titulo, "ATENCIÓN");
}

using Descuentos = prueba::EntornoFormas;

// Runs the SQL and returns its single scalar value.
Valor Leer(plataforma::datos::Conexion& bd, const std::string& sql) {
    return Consulta(bd, sql).escalar();
}

// The family discount is stored when the box is left, either by a click on the tree or by Tab.
// 1200 goes from 15 to 20. 150 for 1110 is refused and the box shows its stored empty value again.
// 1100's 10 is emptied and the close stores it as null. The nvPrimero navigator shows only for a
// family that has finishes.
TEST_F(Descuentos, DescuentoDeFamiliaGuardadoYLeido) {
    {
        TfmDescuentos f(Bd());
        ui->manejarUnaVez("fmDescuentos", [this](QDialog& d) {
            pruebas::Activar(d);
            auto* ed = pruebas::Hijo<QLineEdit>(d, "edFamilia");
            auto* arbol = pruebas::Hijo<QTreeWidget>(d, "tvFamilias");
            EXPECT_EQ(ed->text(), ""); // the first family (1000) has none
            EXPECT_FALSE(pruebas::Hijo<QToolButton>(d, "nvPrimero")->isVisibleTo(&d));
            ElegirNodo(d, "1200  Amplificadores");
            EXPECT_EQ(pruebas::Hijo<QLabel>(d, "lbFamilia")->text(), "  Amplificadores");
            EXPECT_EQ(ed->text(), "15");
            EXPECT_FALSE(
                pruebas::Hijo<QToolButton>(d, "nvPrimero")->isVisibleTo(&d)); // no finishes
            pruebas::Clic(ed);
            pruebas::Escribir(ed, "20");
            // A click on another family leaves the box before the family changes.
            pruebas::Clic(arbol);
            ElegirNodo(d, "1110  Antenas UHF");
            EXPECT_TRUE(pruebas::Hijo<QToolButton>(d, "nvPrimero")->isVisibleTo(&d));
            pruebas::Clic(ed);
            pruebas::Escribir(ed, "150");
            pruebas::Tecla(ed, Qt::Key_Tab);
            pruebas::Procesar(); // refused: nothing stored, the stored one is back
            EXPECT_EQ(ed->text(), "");
            EXPECT_EQ(Textos(), std::vector<std::string>{"Descuento no válido"});
            pruebas::Clic(arbol);
            ElegirNodo(d, "1100  Antenas terrestres");
            EXPECT_EQ(ed->text(), "10");
            pruebas::Clic(ed);
            pruebas::Escribir(ed, ""); // emptied: no discount at all, stored by the close
            d.reject();
            return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
        });
        plataforma::ui::servicios().ejecutar(f);
    }
    const std::string familias =
        "SELECT \"DtoVenta\" FROM " + Bd().tabla("Familias").nombreCalificado();
    EXPECT_EQ(Leer(Bd(), familias + " WHERE \"Ref\" = 1200"), Valor(20));
    EXPECT_TRUE(Leer(Bd(), familias + " WHERE \"Ref\" = 1110").esNulo());
    EXPECT_TRUE(Leer(Bd(), familias + " WHERE \"Ref\" = 1100").esNulo());
}

// Discounts of finishes are edited through the grid's model. Column 3 is "Dto.Venta" and column 1
// cannot be set. nvAceptar stores 12.5, and a value of 150 is refused with a message. A discount
// emptied on 2350 and left unstored is saved as null by reject().
TEST_F(Descuentos, DescuentoDeAcabado) {
    const std::string acabados = "SELECT \"Dto.Venta\" FROM " +
                                 Bd().tabla("Acabados").nombreCalificado() + " WHERE \"Ref\" = ";
    {
        TfmDescuentos f(Bd());
        ElegirNodo(f, "1210  Amplificadores de mástil");
        auto& modelo = pruebas::Hijo<RejillaTabla>(f, "dbgAcabados")->Modelo();
        IrARef(f.Acabados(), "2345");
        const int fila = f.Acabados().posicion();
        // Only "Dto.Venta" can be typed in.
        EXPECT_FALSE(modelo.setData(modelo.index(fila, 1), QString("otro")));
        EXPECT_TRUE(modelo.setData(modelo.index(fila, 3), QString("12.5")));
        pruebas::Hijo<QToolButton>(f, "nvAceptar")->click();
        // Refused: the grid shows why and stays usable.
        EXPECT_FALSE(modelo.setData(modelo.index(fila, 3), QString("150")));
        ASSERT_FALSE(ui->mensajes().empty());
        EXPECT_EQ(ui->mensajes().back().texto, "Descuento no válido");
        pruebas::Hijo<QToolButton>(f, "nvCancelar")->click();
        // A discount typed and left unstored when the dialog closes is kept.
        IrARef(f.Acabados(), "2350");
        EXPECT_TRUE(modelo.setData(modelo.index(f.Acabados().posicion(), 3), QString("")));
        f.reject();
    }
    EXPECT_EQ(Leer(Bd(), acabados + "'2345'"), Valor(12.5));
    EXPECT_TRUE(Leer(Bd(), acabados + "'2350'").esNulo());
    // Only that column changed.
    EXPECT_EQ(Leer(Bd(), "SELECT \"Tarifa\" FROM " + Bd().tabla("Acabados").nombreCalificado() +
                             " WHERE \"Ref\" = '2345'"),
              Valor(15600.0));
}

} // namespace
} // namespace presupuestos
