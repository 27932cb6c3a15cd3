/*
 * Tests the customer selector, both on its own through Elegir and when the quote editor opens it
 * from its customer name. Elegir registers a one-off handler that runs a script inside the shown
 * selector and then closes it with a named button. It returns what ElegirCliente gave back: the
 * chosen code, 0 when an empty list is accepted, or -1 on cancel. Navigator buttons are pressed
 * through Pulsar, or as real clicks and keystrokes in the last test.
 */
#include "presupuestos/formas/TfmSelClientes.h"

#include "comun/Hijo.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/PanelCabecera.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::EstadoTabla;
using plataforma::datos::Valor;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;

class Clientes : public prueba::EntornoFormas {
protected:
    Valor Escalar(const std::string& sql) { return Consulta(Bd(), sql).escalar(); }
    // Shows the window, lets `guion` work in it, then closes it with the button named.
    int Elegir(TfmSelClientes& f, int codCli, std::function<void(TfmSelClientes&)> guion,
               const char* boton) {
        ui->manejarUnaVez("fmSelClientes", [&](QDialog& d) {
            guion(static_cast<TfmSelClientes&>(d));
            prueba::Hijo<QPushButton>(d, boton)->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // The handler registered above runs while this call shows the selector.
        return f.ElegirCliente(codCli);
    }
};

TEST_F(Clientes, LosNuevosTomanElCodigoSiguienteAlMayor) {
    Cliente(1, "Ana");
    Cliente(2, "Luis");
    Cliente(7, "Marta");
    TfmSelClientes f(Bd());
    // UltimoCodigo is the highest code, 7, not the count of customers, 3.
    EXPECT_EQ(f.UltimoCodigo(), 7);
    const int elegido = Elegir(
        f, -1,
        [](TfmSelClientes& d) {
            d.Pulsar(BotonNavegador::Anadir);
            EXPECT_EQ(d.Clientes().campo("CodCli"), Valor(8));
            // A new row gets the highest code plus one, 8. Cancelling it does not give 8 back, so
            // the next new row gets 9.
            d.Pulsar(BotonNavegador::Cancelar); // a cancelled row used its number
            d.Pulsar(BotonNavegador::Anadir);
            d.Clientes().ponerCampo("Nombre", Valor("Pedro"));
            d.Pulsar(BotonNavegador::Grabar);
        },
        "buAceptar");
    EXPECT_EQ(elegido, 9);
    EXPECT_EQ(Escalar("SELECT \"Nombre\" FROM \"Clientes\" WHERE \"CodCli\" = 9"), Valor("Pedro"));
}

TEST_F(Clientes, ListaVaciaYCancelar) {
    {
        TfmSelClientes f(Bd());
        EXPECT_EQ(Elegir(
                      f, -1, [](TfmSelClientes&) {}, "buAceptar"),
                  0);
    }
    Cliente(3, "Ana");
    TfmSelClientes f(Bd());
    // Accepting with no customers returns 0; cancelling returns -1 even though the selector was
    // given code 3.
    EXPECT_EQ(Elegir(
                  f, 3, [](TfmSelClientes&) {}, "buCancelar"),
              -1);
}

TEST_F(Clientes, NoSeCierraConUnaFilaSinGrabar) {
    TfmSelClientes f(Bd());
    const int elegido = Elegir(
        f, -1,
        [&](TfmSelClientes& d) {
            d.Pulsar(BotonNavegador::Anadir);
            // Closing with a row added but not stored is refused with a message, and the window
            // stays open for the cancel that follows.
            d.reject();
            EXPECT_EQ(Textos(), std::vector<std::string>{
                                    "Debe Aceptar o Cancelar los últimos datos introducidos"});
            d.Pulsar(BotonNavegador::Cancelar);
        },
        "buCancelar");
    EXPECT_EQ(elegido, -1);
}

TEST_F(Clientes, UnClienteConPresupuestoNoSeBorra) {
    Cliente(1, "Ana");
    Cliente(2, "Luis");
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (12, 1)");
    TfmSelClientes f(Bd());
    Elegir(
        f, -1,
        [&](TfmSelClientes& d) {
            // Ana is refused before any question, with the quote's number in the message, so the
            // No queued next answers Luis's first question.
            d.Pulsar(BotonNavegador::Borrar); // Ana, in quote 12
            ui->responder(BtNo);
            d.Pulsar(BotonNavegador::Siguiente);
            d.Pulsar(BotonNavegador::Borrar); // Luis: asked, kept
            ui->responder(BtSi);
            // The Yes is used here, so only Ana, code 1, remains.
            d.Pulsar(BotonNavegador::Borrar); // asked again, deleted
        },
        "buCancelar");
    EXPECT_EQ(Textos(), (std::vector<std::string>{
                            "No puede borrar este cliente porque tiene asociado el presupuesto 12",
                            "¿ Está seguro de que desea borrar este cliente ?",
                            "¿ Está seguro de que desea borrar este cliente ?"}));
    EXPECT_EQ(Escalar("SELECT group_concat(\"CodCli\") FROM \"Clientes\""), Valor("1"));
}

TEST_F(Clientes, ElEditorDePresupuestosEligeElCliente) {
    GrabarConfigDePrueba();
    Cliente(1, "Ana");
    Cliente(2, "Luis");
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (5, 1)");
    TfmPresup f(Bd());
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        EXPECT_EQ(prueba::Hijo<QLineEdit>(d, "edNombre")->text(), "Ana");
        ui->manejarUnaVez("fmSelClientes", [](QDialog& s) {
            auto& clientes = static_cast<TfmSelClientes&>(s);
            EXPECT_EQ(clientes.Clientes().campo("CodCli"), Valor(1)); // opened at the quote's
            clientes.Pulsar(BotonNavegador::Siguiente);
            prueba::Hijo<QPushButton>(s, "buAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // Opens the selector on the quote's customer. Choosing the next one, Luis, fills the name
        // box and, once the quote is left, stores CodCli 2.
        f.PanelDeCabecera().edNombreEnter();
        EXPECT_EQ(prueba::Hijo<QLineEdit>(d, "edNombre")->text(), "Luis");
        ui->responder(BtSi);
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    f.EditarPresupuesto(5);
    EXPECT_EQ(Escalar("SELECT \"CodCli\" FROM \"Presupuestos\""), Valor(2));
}

// A person adds a customer: "+", every cell typed and left by Tab, the last one too (which stores
// the row and moves the grid on), then ✔ and "&Aceptar". The new customer is the one chosen,
// although the grid's Tab went on to the row shown below the new one.
TEST_F(Clientes, ElClienteAnadidoConTabEsElElegido) {
    Cliente(1, "Ana");
    Cliente(2, "Luis");
    TfmSelClientes f(Bd());
    const int elegido = Elegir(
        f, -1,
        [](TfmSelClientes& d) {
            pruebas::Activar(d);
            // Real clicks and keys: the widget path nvClientes/nbInsert finds the navigator's
            // insert button, and each character goes to whichever widget has the focus.
            prueba::Hijo<QAbstractButton>(d, "nvClientes/nbInsert")->click();
            pruebas::Procesar();
            // Seven values, one per cell from name to fax, each left with Tab; the last Tab stores
            // the row and moves the grid on.
            for (const char* texto : {"Zoe", "Mayor 3", "Soria", "Soria", "42001", "975", "976"}) {
                for (const QChar letra : QString::fromUtf8(texto))
                    pruebas::Tecla(QApplication::focusWidget(), 0, letra);
                pruebas::Tecla(QApplication::focusWidget(), Qt::Key_Tab);
                // Processing after each Tab lets the focus move to the next cell before the next
                // value is typed.
                pruebas::Procesar();
            }
            prueba::Hijo<QAbstractButton>(d, "nvClientes/nbPost")->click();
            pruebas::Procesar();
        },
        "buAceptar");
    // The new customer takes code 3, one past the highest, 2, and is returned even though the grid
    // moved off it.
    EXPECT_EQ(elegido, 3);
    EXPECT_EQ(Escalar("SELECT \"Nombre\" || \"Fax\" FROM \"Clientes\" WHERE \"CodCli\" = 3"),
              Valor("Zoe976"));
}

} // namespace
} // namespace presupuestos
