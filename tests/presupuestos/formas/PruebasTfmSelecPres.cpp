/*
 * Tests the quote selection list TfmSelecPres, and beside it the order list TfmSelecPed, against a
 * test database and a scripted UI. Each fixture starts from the form environment with the test
 * configuration saved. ListaDePresupuestos then adds two quotes for one customer, with labour,
 * other and catalogue lines and one order. Answers to the list's yes/no questions are queued with
 * ui->responder before the click and used in the order queued. ui->mensajes, ui->dialogos and
 * ui->llamadas record what the list did, and ui->olvidar clears that record between cases that
 * share one fixture.
 */
#include "presupuestos/formas/TfmSelecPres.h"

#include "comun/Hijo.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelecPed.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;

class ListaDePresupuestos : public prueba::EntornoFormas {
protected:
    // Quote 4 owns three labour rows, two other lines, one catalogue line and the order P-4 with
    // one line. Quote 5 owns only one labour row, so deleting 4 should leave exactly one row in
    // ManoObra.
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
        // Quote 4 with three labour rows, two other lines, a catalogue line and an order.
        Cliente(1, "Ana");
        Bd().ejecutar(
            "INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (4, 1), (5, 1)");
        Bd().ejecutar("INSERT INTO \"ManoObra\" (\"Numero\", \"Linea\", \"Total\") VALUES "
                      "(4, 1, 10), (4, 2, 20), (4, 3, 30), (5, 1, 40)");
        Bd().ejecutar("INSERT INTO \"PresupOtros\" (\"Numero\", \"Ref\", \"Descr\", \"Canal1\", "
                      "\"Canal2\") VALUES (4, 'A', '', '', ''), (4, 'B', '', '', '')");
        Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", \"Canal1\", "
                      "\"Canal2\") VALUES (4, 1101, 1, '', '')");
        Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\") VALUES "
                      "('P-4', 4)");
        Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", \"Canal2\") "
                      "VALUES ('P-4', 1101, '', '')");
    }
    // Runs a query that yields a single value and returns it as a Valor, so tests can compare it
    // or check it for null.
    Valor Escalar(const std::string& sql) { return Consulta(Bd(), sql).escalar(); }
    // Counts the rows of a table, wrapping its name in double quotes because the tables use
    // quoted, case-sensitive names.
    int Filas(const char* tabla) {
        return static_cast<int>(
            Escalar(std::string("SELECT COUNT(*) FROM \"") + tabla + "\"").comoEntero());
    }
};

// The first answer confirms the delete and the second declines deleting the order. The order
// question is therefore the second message shown, index 1.
TEST_F(ListaDePresupuestos, BorrarUnPresupuestoConservandoSuPedido) {
    TfmSelecPres f(Bd());
    ASSERT_TRUE(f.Presupuestos().localizar("Numero", Valor(4)));
    EXPECT_EQ(f.Presupuestos().campo("Cliente"), Valor("Ana"));
    ui->responder(BtSi); // delete the quote
    ui->responder(BtNo); // keep its order
    f.buBorrarClick();
    EXPECT_EQ(ui->mensajes()[1].texto.toStdString(),
              "Este presupuesto tiene asociado un pedido  ¿ Desea usted borrarlo también ?");
    // Only quote 5's labour row is left. Quote 4's other and catalogue lines are gone, and so is
    // its header.
    EXPECT_EQ(Filas("ManoObra"), 1);
    EXPECT_EQ(Filas("PresupOtros"), 0);
    EXPECT_EQ(Filas("PresupDet"), 0);
    EXPECT_EQ(Filas("Presupuestos"), 1);
    // The kept order is unlinked: its quote number becomes null while its line in PediDet stays.
    EXPECT_TRUE(Escalar("SELECT \"NumeroPresupuesto\" FROM \"Pedidos\"").esNulo());
    EXPECT_EQ(Filas("PediDet"), 1);
    // The open list drops the deleted row without being reopened, leaving only quote 5.
    EXPECT_EQ(f.Presupuestos().numRegistros(), 1);
}

// Quote 6 has no customer code and quote 7 points to code 2, which is not in Clientes yet. Both
// must show an empty Cliente, not fail.
TEST_F(ListaDePresupuestos, ElClienteDeCadaPresupuestoSigueAlFicheroDeClientes) {
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (6, NULL), "
                  "(7, 2)");
    TfmSelecPres f(Bd());
    // Moves the list to a quote and returns its Cliente column. A failed lookup is reported with
    // the quote number but does not stop the test.
    auto cliente = [&](int numero) {
        EXPECT_TRUE(f.Presupuestos().localizar("Numero", Valor(numero))) << numero;
        return f.Presupuestos().campo("Cliente");
    };
    EXPECT_EQ(cliente(4), Valor("Ana"));
    EXPECT_EQ(cliente(6), Valor());
    EXPECT_EQ(cliente(7), Valor()); // a code without a customer
    // A customer renamed and one added are shown when the list is read again.
    Bd().ejecutar("UPDATE \"Clientes\" SET \"Nombre\" = 'Ana Ruiz' WHERE \"CodCli\" = 1");
    Cliente(2, "Luis");
    // The Cliente column is looked up again when the list is reread. Before refrescar the old
    // names would still show.
    f.Presupuestos().refrescar();
    EXPECT_EQ(cliente(4), Valor("Ana Ruiz"));
    EXPECT_EQ(cliente(5), Valor("Ana Ruiz"));
    EXPECT_EQ(cliente(7), Valor("Luis"));
}

// Two yes answers delete quote 4 and then its order, which also removes the order's line in
// PediDet.
TEST_F(ListaDePresupuestos, BorrarUnPresupuestoYSuPedido) {
    TfmSelecPres f(Bd());
    ASSERT_TRUE(f.Presupuestos().localizar("Numero", Valor(4)));
    ui->responder(BtSi);
    ui->responder(BtSi);
    f.buBorrarClick();
    EXPECT_EQ(Filas("Pedidos"), 0);
    EXPECT_EQ(Filas("PediDet"), 0);
    // The other quote, then nothing: the commands that need a quote are disabled.
    ui->responder(BtSi);
    f.buBorrarClick();
    EXPECT_EQ(ui->mensajes().size(), 3u); // no order question for quote 5
    EXPECT_EQ(Filas("Presupuestos"), 0);
    EXPECT_EQ(Filas("ManoObra"), 0);
    // With no rows left, Editar and Borrar are disabled because they need a current quote.
    EXPECT_FALSE(pruebas::Hijo<QPushButton>(f, "buEditar")->isEnabled());
    EXPECT_FALSE(pruebas::Hijo<QPushButton>(f, "buBorrar")->isEnabled());
}

// The grid's context-menu "&Borrar" opens the quote window on the current row instead of deleting
// from the list.
TEST_F(ListaDePresupuestos, ElBorrarDelMenuAbreElPresupuesto) {
    TfmSelecPres f(Bd());
    // Runs once when the window named fmPresup opens. It checks the window shows quote 4, queues a
    // yes, then closes the window by rejecting it.
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        EXPECT_EQ(pruebas::Hijo<QLineEdit>(d, "edPresupuesto")->text(), "4");
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // Finds the action by its caption among the actions attached to the grid widget. The ASSERT
    // stops the test if no such action exists.
    QAction* borrar = nullptr;
    for (QAction* a : pruebas::Hijo<QWidget>(f, "dbgPresupuestos")->actions())
        if (a->text() == "&Borrar") borrar = a;
    ASSERT_NE(borrar, nullptr);
    borrar->trigger();
    EXPECT_TRUE(ui->dialogos().contains("fmPresup"));
    // Both quotes are still stored, so the menu command did not delete anything.
    EXPECT_EQ(Filas("Presupuestos"), 2);
}

// The quote and order lists as a user sees them: title, columns, buttons and their hints, the
// help topic of "&Ayuda", and the commands an empty list leaves enabled.
struct CasoLista {
    // Label for SCOPED_TRACE, so a failure names the list it came from.
    const char* ventana;
    // Builds a fresh list on the given connection. It is called once on the empty table and once
    // after alta.
    std::function<std::unique_ptr<QDialog>(plataforma::datos::Conexion&)> crear;
    // SQL that inserts one row, so the second list has a current row.
    const char* alta; // a row for the list
    // Expected window title, compared exactly.
    QString titulo;
    // Expected window flags, compared as a whole value, so any extra or missing hint fails.
    Qt::WindowFlags banderas;
    // Object name of the grid whose header captions are read.
    const char* rejilla;
    // Expected horizontal header captions, in column order.
    QStringList columnas;
    // Name, caption, tool tip and status tip of each button, top to bottom.
    std::vector<std::array<QString, 4>> botones;
    // Help topic number expected in the single "ayuda" call recorded when the Ayuda button is
    // clicked.
    int ayuda;
};

class ListasDeSeleccion : public prueba::EntornoFormas {
protected:
    // Only the form environment and the test configuration are set up. Each case inserts its own
    // row later through alta.
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigDePrueba();
    }
};

// The quote list leaves tool tips empty and has no status tip on Ayuda. The order list sets both
// on every button, each keeping its text exactly as written. Its help topic is 2006 where the
// quote list's is 100.
TEST_F(ListasDeSeleccion, TextosColumnasBotonesYAyudaDeCadaLista) {
    const CasoLista casos[] = {
        {"TfmSelecPres",
         [](plataforma::datos::Conexion& bd) { return std::make_unique<TfmSelecPres>(bd); },
         "INSERT INTO \"Presupuestos\" (\"Numero\") VALUES (1)",
         "Selección de Presupuesto",
         Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
         "dbgPresupuestos",
         {"Nº presup", "Cliente"},
         {{"buCerrar", "Cerra&r", "", "Cierra  la pantalla"},
          {"buCrear", "&Crear", "", "Crear un presupuesto nuevo"},
          {"buEditar", "&Editar", "", "Edita el presupuesto seleccionado"},
          {"buBorrar", "&Borrar", "", "Borra el presupuesto seleccionado"},
          {"buVistaPreliminar", "&Vista preliminar", "Imprimir", "Imprimir"},
          {"buAyuda", "&Ayuda", "", ""}},
         100},
        {"TfmSelecPed",
         [](plataforma::datos::Conexion& bd) { return std::make_unique<TfmSelecPed>(bd); },
         "INSERT INTO \"Pedidos\" (\"NumeroPedido\") VALUES ('P-1')",
         "Selección de Pedido",
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
         "dbgPedidos",
         {"Nº Pedido", "Nº Presupuesto"},
         {{"buCerrar", "Cerra&r", "Cerrrar la pantalla", "Cerrrar la pantalla"},
          {"buCrear", "&Crear", "Crear un pedido nuevo", "Crear un pedido nuevo"},
          {"buEditar", "&Editar", "Editar el pedido seleccionado", "Editar el pedido seleccionado"},
          {"buBorrar", "&Borrar", "Borrar el  pedido seleccionado",
           "Borrar el  pedido seleccionado"},
          {"buVistaPreliminar", "&Vista preliminar", "Vista preliminar del pedido",
           "Vista preliminar del pedido"},
          {"buAyuda", "&Ayuda", "Ayuda", "Ayuda"}},
         2006},
    };
    for (const CasoLista& c : casos) {
        SCOPED_TRACE(c.ventana);
        {
            const auto vacia = c.crear(Bd());
            EXPECT_EQ(vacia->windowTitle(), c.titulo);
            EXPECT_EQ(vacia->windowFlags(), c.banderas);
            auto* rejilla = pruebas::Hijo<QAbstractItemView>(*vacia, c.rejilla);
            QStringList columnas;
            for (int i = 0; i < rejilla->model()->columnCount(); ++i)
                columnas << rejilla->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_EQ(columnas, c.columnas);
            // Buttons are compared by position, so the order in which findChildren returns them
            // must match the order in botones.
            const auto botones = vacia->findChildren<QPushButton*>();
            ASSERT_EQ(botones.size(), c.botones.size());
            for (std::size_t i = 0; i < c.botones.size(); ++i) {
                const auto& [nombre, texto, tip, barra] = c.botones[i];
                const QPushButton* b = botones[static_cast<qsizetype>(i)];
                EXPECT_EQ(b->objectName(), nombre);
                EXPECT_EQ(b->text(), texto);
                EXPECT_EQ(b->toolTip(), tip);
                EXPECT_EQ(b->statusTip(), barra);
                // Indices 2 to 4 are buEditar, buBorrar and buVistaPreliminar. They act on the
                // current row, so they start disabled on an empty list while the other three stay
                // enabled.
                const bool necesitaFila = i >= 2 && i <= 4;
                EXPECT_EQ(b->isEnabled(), !necesitaFila) << nombre.toStdString();
            }
            // Editar is the default button even though it is disabled here.
            EXPECT_TRUE(botones[2]->isDefault());
            // Index 5 is buAyuda. Clicking it must record exactly one help call, with this list's
            // topic number.
            botones[5]->click();
            const auto ayuda = ui->llamadas("ayuda");
            ASSERT_EQ(ayuda.size(), 1u);
            EXPECT_EQ(ayuda[0].numero, c.ayuda);
        }
        Bd().ejecutar(c.alta);
        const auto llena = c.crear(Bd());
        for (const char* nombre : {"buEditar", "buBorrar", "buVistaPreliminar"})
            EXPECT_TRUE(pruebas::Hijo<QPushButton>(*llena, nombre)->isEnabled()) << nombre;
        // Clears the recorded calls, so the next case's "ayuda" count starts again from zero.
        ui->olvidar();
    }
}

// Each list's preview stops with an error message and opens no preview window, and the list is
// still there to be used.
TEST_F(ListasDeSeleccion, UnaOrdenQueFallaLoDiceYLaListaSigue) {
    // A stored date that is no date: the preview cannot be made, and the list says why.
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"Fecha\") VALUES (1, 'mal')");
    Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"Fecha\") VALUES ('P-1', 'mal')");
    // The bool marks the quote list, which gets a no queued for a question it asks before the
    // preview; the order list gets none.
    const std::pair<std::function<std::unique_ptr<QDialog>()>, bool> casos[] = {
        {[this] { return std::make_unique<TfmSelecPres>(Bd()); }, true},
        {[this] { return std::make_unique<TfmSelecPed>(Bd()); }, false}};
    for (const auto& [crear, preguntaReferencias] : casos) {
        // Clears the previous case's messages, so back() reads only this list's error.
        ui->olvidar();
        if (preguntaReferencias) ui->responder(BtNo);
        const auto lista = crear();
        SCOPED_TRACE(lista->objectName().toStdString());
        pruebas::Hijo<QPushButton>(*lista, "buVistaPreliminar")->click();
        ASSERT_FALSE(ui->mensajes().empty());
        EXPECT_EQ(ui->mensajes().back().texto, "'mal' no es una fecha válida");
        EXPECT_EQ(ui->mensajes().back().icono, plataforma::ui::Icono::Error);
        // No dialog named fmVistaPreliminar was opened, so the failure stopped before the preview
        // window.
        EXPECT_FALSE(ui->dialogos().contains("fmVistaPreliminar"));
    }
}

} // namespace
} // namespace presupuestos
