/*
 * Tests the quote list TfmSelecPres on seeded rows. Quotes 4 and 5 belong to customer 1. Labour
 * rows exist for both, other and catalogue lines exist for 4, and order P-4 refers to quote 4.
 * Deleting is driven through buBorrarClick with queued Sí/No answers, and row counts afterwards
 * show which dependent rows went with the quote. The list's Cliente column is checked against the
 * Clientes table, and the grid's menu entry against the quote window.
 */
#include "presupuestos/TfmSelecPres.h"

#include "EntornoFormas.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/ConfigPresupuestos.h"
#include "presupuestos/TfmPresup.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;

class ListaDePresupuestos : public prueba::EntornoFormas {
protected:
    // The settings are stored first so the windows opened by the tests can read them.
    void SetUp() override {
        EntornoFormas::SetUp();
        TConfig c;
        c.iva = 16;
        c.euro = 166.386;
        GrabarConfigPresupuestos(c);
        // Quote 4 with three labour rows, two other lines, a catalogue line and an order.
        Bd().ejecutar("INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\") VALUES (1, 'Ana')");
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
    // Escalar returns the single value of a query. Filas counts the rows of a table whose name is
    // quoted into the SQL.
    Valor Escalar(const std::string& sql) { return Consulta(Bd(), sql).escalar(); }
    int Filas(const char* tabla) {
        return static_cast<int>(
            Escalar(std::string("SELECT COUNT(*) FROM \"") + tabla + "\"").comoEntero());
    }
};

// Two questions are answered: delete the quote (Sí), then delete its order (No). ManoObra drops
// from 4 rows to 1 (quote 5's row). PresupOtros and PresupDet drop to 0, and Presupuestos drops
// from 2 to 1. The order and its PediDet line stay, but the order's NumeroPresupuesto becomes
// null. mensajes()[1] is the second question.
TEST_F(ListaDePresupuestos, BorrarUnPresupuestoConservandoSuPedido) {
    TfmSelecPres f(Bd());
    ASSERT_TRUE(f.Presupuestos().localizar("Numero", Valor(4)));
    EXPECT_EQ(f.Presupuestos().campo("Cliente"), Valor("Ana"));
    ui->responder(BtSi); // delete the quote
    ui->responder(BtNo); // keep its order
    f.buBorrarClick();
    EXPECT_EQ(ui->mensajes()[1].texto.toStdString(),
              "Este presupuesto tiene asociado un pedido  ¿ Desea usted borrarlo también ?");
    EXPECT_EQ(Filas("ManoObra"), 1);
    EXPECT_EQ(Filas("PresupOtros"), 0);
    EXPECT_EQ(Filas("PresupDet"), 0);
    EXPECT_EQ(Filas("Presupuestos"), 1);
    EXPECT_TRUE(Escalar("SELECT \"NumeroPresupuesto\" FROM \"Pedidos\"").esNulo());
    EXPECT_EQ(Filas("PediDet"), 1);
    EXPECT_EQ(f.Presupuestos().numRegistros(), 1);
}

// Quote 6 has no customer code, and quote 7 has code 2 with no customer yet, so both show a null
// Cliente. After the rename and the new customer, refrescar re-reads the list: quotes 4 and 5 show
// "Ana Ruiz" and quote 7 shows "Luis".
TEST_F(ListaDePresupuestos, ElClienteDeCadaPresupuestoSigueAlFicheroDeClientes) {
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (6, NULL), "
                  "(7, 2)");
    TfmSelecPres f(Bd());
    auto cliente = [&](int numero) {
        EXPECT_TRUE(f.Presupuestos().localizar("Numero", Valor(numero))) << numero;
        return f.Presupuestos().campo("Cliente");
    };
    EXPECT_EQ(cliente(4), Valor("Ana"));
    EXPECT_EQ(cliente(6), Valor());
    EXPECT_EQ(cliente(7), Valor()); // a code without a customer
    // A customer renamed and one added are shown when the list is read again.
    Bd().ejecutar("UPDATE \"Clientes\" SET \"Nombre\" = 'Ana Ruiz' WHERE \"CodCli\" = 1");
    Bd().ejecutar("INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\") VALUES (2, 'Luis')");
    f.Presupuestos().refrescar();
    EXPECT_EQ(cliente(4), Valor("Ana Ruiz"));
    EXPECT_EQ(cliente(5), Valor("Ana Ruiz"));
    EXPECT_EQ(cliente(7), Valor("Luis"));
}

TEST_F(ListaDePresupuestos, BorrarUnPresupuestoYSuPedido) {
    TfmSelecPres f(Bd());
    ASSERT_TRUE(f.Presupuestos().localizar("Numero", Valor(4)));
    // Both answers are Sí, so the order P-4 and its line are deleted with quote 4.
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
    // With no rows left, the commands that need a current quote are disabled.
    EXPECT_FALSE(f.findChild<QPushButton*>("buEditar")->isEnabled());
    EXPECT_FALSE(f.findChild<QPushButton*>("buBorrar")->isEnabled());
}

// The grid's "&Borrar" menu entry opens quote 4 in fmPresup instead of deleting it. The handler
// queues a Sí and rejects the window, so both quotes remain.
TEST_F(ListaDePresupuestos, ElBorrarDelMenuAbreElPresupuesto) {
    TfmSelecPres f(Bd());
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("edPresupuesto")->text(), "4");
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    QAction* borrar = nullptr;
    for (QAction* a : f.findChild<QWidget*>("dbgPresupuestos")->actions())
        if (a->text() == "&Borrar") borrar = a;
    ASSERT_NE(borrar, nullptr);
    borrar->trigger();
    EXPECT_TRUE(ui->dialogos().contains("fmPresup"));
    EXPECT_EQ(Filas("Presupuestos"), 2);
}

} // namespace
} // namespace presupuestos
