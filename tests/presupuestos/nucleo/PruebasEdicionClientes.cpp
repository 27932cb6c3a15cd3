/*
 * Tests the client editor against the fixture's database. It covers codes for new clients, a save
 * refused for a duplicate key, deletion guarded by quotes and by a question, and an empty table.
 * Cliente(...) stores rows directly, voz.responder sets the answer to the next question and
 * voz.mensajes records every notice. Guardados reads back the stored rows after each step.
 */
#include "presupuestos/nucleo/EdicionClientes.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/ErroresDatos.h"
#include "presupuestos/comun/EntornoNucleo.h"

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

class EdicionDeClientes : public prueba::EntornoNucleo {
protected:
    // The stored codes and names, "1 Ana,2 Luis".
    std::string Guardados() {
        // The outer group_concat runs over a subquery ordered by code, so codes come out ascending
        // and separated by commas with no spaces.
        return Consulta(Bd(), "SELECT group_concat(\"CodCli\" || ' ' || \"Nombre\") FROM "
                              "(SELECT * FROM \"Clientes\" ORDER BY \"CodCli\")")
            .escalar()
            .comoTexto();
    }
};

// A new client takes the code after the highest stored code. The 8 offered to the cancelled
// addition is not reused: the next new client gets 9.
TEST_F(EdicionDeClientes, LosNuevosTomanElCodigoSiguienteAlMayorAunqueSeDescarten) {
    Cliente(2, "Ana");
    Cliente(7, "Luis");
    EdicionClientes e(Bd(), voz.Dar());
    EXPECT_EQ(e.UltimoCodigo(), 7);
    EXPECT_EQ(e.ClienteActual(), 2); // opened at the first row
    e.Anadir();
    EXPECT_TRUE(e.Editando());
    EXPECT_EQ(e.Clientes().campo("CodCli"), Valor(8));
    e.Cancelar();
    EXPECT_FALSE(e.Editando());
    e.Anadir();
    e.Clientes().ponerCampo("Nombre", Valor("Zoe"));
    e.Grabar();
    EXPECT_EQ(e.ClienteActual(), 9);
    EXPECT_EQ(Guardados(), "2 Ana,7 Luis,9 Zoe");
    e.Editar();
    e.Clientes().ponerCampo("Nombre", Valor("Zoa"));
    // Enter on a row in edit stores it the same way Grabar does.
    e.GrabarTeclado();
    EXPECT_EQ(Guardados(), "2 Ana,7 Luis,9 Zoa");
    EXPECT_TRUE(voz.mensajes().empty());
}

// A duplicate code throws and leaves the row in edit. Changing the code and saving again then
// succeeds without retyping the name.
TEST_F(EdicionDeClientes, UnaGrabacionRechazadaNoGuardaNadaYSigueEnEdicion) {
    Cliente(1, "Ana");
    EdicionClientes e(Bd(), voz.Dar());
    e.Anadir();
    e.Clientes().ponerCampo("CodCli", Valor(1)); // the code of Ana
    e.Clientes().ponerCampo("Nombre", Valor("Zoe"));
    EXPECT_THROW(e.Grabar(), plataforma::datos::ErrorClaveDuplicada);
    EXPECT_TRUE(e.Editando());
    EXPECT_EQ(Guardados(), "1 Ana");
    e.Clientes().ponerCampo("CodCli", Valor(2));
    e.Grabar();
    EXPECT_EQ(Guardados(), "1 Ana,2 Zoe");
    // Enter on a row only browsed stores nothing.
    EXPECT_THROW(e.GrabarTeclado(), plataforma::ErrorDatos);
    EXPECT_EQ(Guardados(), "1 Ana,2 Zoe");
}

// Ana is linked to quotes 12 and 4. The notice names 4, the lower number, although 12 was inserted
// first, and no question follows the refusal. Luis is asked twice: No keeps him and Yes deletes
// him.
TEST_F(EdicionDeClientes, BorrarAvisaDelPresupuestoYPreguntaAntes) {
    Cliente(1, "Ana");
    Cliente(2, "Luis");
    Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (12, 1), (4, 1)");
    EdicionClientes e(Bd(), voz.Dar());
    EXPECT_FALSE(e.Borrar()); // Ana: in quotes 4 and 12, never asked
    e.Clientes().siguiente();
    voz.responder(false);
    EXPECT_FALSE(e.Borrar()); // Luis: asked, kept
    voz.responder(true);
    EXPECT_TRUE(e.Borrar());
    const Aviso pregunta{"¿ Está seguro de que desea borrar este cliente ?", "CONFIRMACIÓN",
                         IconoAviso::Pregunta};
    EXPECT_EQ(voz.mensajes(),
              (std::vector<Aviso>{{"No puede borrar este cliente porque tiene asociado el "
                                   "presupuesto 4",
                                   "ATENCIÓN", IconoAviso::Aviso},
                                  pregunta,
                                  pregunta}));
    EXPECT_EQ(Guardados(), "1 Ana");
}

// With a row in edit, Borrar refuses silently and Refrescar keeps the typed name. Saving then
// stores Eva beside the row inserted meanwhile.
TEST_F(EdicionDeClientes, NadaSeBorraNiRecargaConUnaFilaEnEdicion) {
    Cliente(1, "Ana");
    EdicionClientes e(Bd(), voz.Dar());
    e.Editar();
    e.Clientes().ponerCampo("Nombre", Valor("Eva"));
    Cliente(5, "Luis"); // written by another program meanwhile
    EXPECT_FALSE(e.Borrar());
    e.Refrescar();
    EXPECT_TRUE(e.Editando());
    EXPECT_EQ(e.Clientes().campo("Nombre"), Valor("Eva"));
    EXPECT_TRUE(voz.mensajes().empty());
    e.Grabar();
    EXPECT_EQ(Guardados(), "1 Eva,5 Luis");
}

// On an empty table, the last code and the current client are both 0, and editing or deleting does
// nothing.
TEST_F(EdicionDeClientes, ElegirUnClienteYUnFicheroVacio) {
    {
        EdicionClientes vacio(Bd(), voz.Dar());
        EXPECT_EQ(vacio.UltimoCodigo(), 0);
        EXPECT_EQ(vacio.ClienteActual(), 0);
        vacio.Editar(); // no row: nothing to edit
        EXPECT_FALSE(vacio.Editando());
        EXPECT_FALSE(vacio.Borrar());
    }
    Cliente(1, "Ana");
    Cliente(3, "Luis");
    EdicionClientes e(Bd(), voz.Dar());
    e.IrACliente(3);
    EXPECT_EQ(e.ClienteActual(), 3);
    // A code that is not stored, here 2 or 0, leaves the cursor on the current client.
    e.IrACliente(2); // not found: stays
    e.IrACliente(0);
    EXPECT_EQ(e.ClienteActual(), 3);
}

} // namespace
} // namespace presupuestos
