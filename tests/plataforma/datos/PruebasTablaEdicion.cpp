// Editing through the table cursor: pending inserts, refusals, deletes while walking, handlers
// that reload, many inserts in one transaction.
#include "TablaPrueba.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/Transaccion.h"

using plataforma::ErrorDatos;

TEST_F(TablaPrueba, SinEditarOSoloLecturaNoSeCambiaNada) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    EXPECT_THROW(t.ponerCampo("Descr", "X"), ErrorDatos); // not editing

    Tabla ro(*bd, "Elementos");
    ro.ponerSoloLectura(true);
    ro.abrir();
    EXPECT_THROW(ro.editar(), ErrorDatos);
    EXPECT_THROW(ro.borrar(), ErrorDatos);
}

// A pending insert is not stored until it is posted.
TEST_F(TablaPrueba, InsercionPendienteNoSeGuardaHastaGrabar) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    t.anadir();
    EXPECT_EQ(t.estado(), EstadoTabla::Insertando);
    t.ponerCampo("Esquema", "EJ1");
    t.ponerCampo("ID", 7);
    t.ponerCampo("Descr", "Etiqueta muy larga");
    t.ponerCampo("Longitud", "");
    t.ponerCampo("AutoM", true);
    EXPECT_EQ(t.campo("Descr"), Valor("Etiqueta m")); // cut to 10
    EXPECT_TRUE(t.campo("Longitud").esNulo());
    EXPECT_EQ(Consulta(*bd, "SELECT count(*) FROM Elementos WHERE ID = 7").escalar(), Valor(1 - 1));
    t.grabar();
    EXPECT_EQ(t.estado(), EstadoTabla::Navegando);
    EXPECT_EQ(t.campo("ID"), Valor(7));
    EXPECT_EQ(t.posicion(), 3); // in key order
    Consulta q(*bd,
               "SELECT Descr, Longitud, AutoM FROM Elementos WHERE Esquema = 'EJ1' AND ID = 7");
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0), Valor("Etiqueta m"));
    EXPECT_TRUE(q.valor(1).esNulo());
    EXPECT_EQ(q.valor(2), Valor(1));
}

// Before-post refuses by throwing: nothing stored, the edit stays open.
TEST_F(TablaPrueba, AntesDeGrabarRechazaLanzandoYLaEdicionSigueAbierta) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    int despues = 0;
    t.antesDeGrabar = [](Tabla& x) {
        if (x.campo("Descr").comoTexto().empty()) throw ErrorDatos("Falta la descripción");
    };
    t.despuesDeGrabar = [&](Tabla&) { ++despues; };
    t.primero();
    t.editar();
    t.ponerCampo("Descr", Valor(""));
    EXPECT_THROW(t.grabar(), ErrorDatos);
    EXPECT_EQ(t.estado(), EstadoTabla::Editando);
    EXPECT_EQ(despues, 0);
    EXPECT_EQ(Consulta(*bd, "SELECT Descr FROM Elementos WHERE Esquema='EJ1' AND ID=1").escalar(),
              Valor("A1"));
    t.ponerCampo("Descr", "B7");
    t.grabar();
    EXPECT_EQ(despues, 1);
    EXPECT_EQ(Consulta(*bd, "SELECT Descr FROM Elementos WHERE Esquema='EJ1' AND ID=1").escalar(),
              Valor("B7"));
}

// Cancel drops the buffer; required field and duplicate key refuse the post.
TEST_F(TablaPrueba, CancelarYGrabacionesRechazadas) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    t.primero();
    t.editar();
    t.ponerCampo("Descr", "ZZ");
    t.cancelar();
    EXPECT_EQ(t.campo("Descr"), Valor("A1"));
    t.insertar();
    t.ponerCampo("ID", 9);
    EXPECT_THROW(t.grabar(), ErrorCampoRequerido); // Esquema is required
    t.ponerCampo("Esquema", "EJ1");
    t.ponerCampo("ID", 1);
    t.ponerCampo("Descr", "X");
    EXPECT_THROW(t.grabar(), ErrorClaveDuplicada);
    EXPECT_EQ(t.estado(), EstadoTabla::Insertando);
    t.cancelar();
    EXPECT_EQ(t.numRegistros(), 4);
}

TEST_F(TablaPrueba, DespuesDeInsertarPoneLosValoresIniciales) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    t.despuesDeInsertar = [](Tabla& x) { x.ponerCampo("Pagina", 1); };
    t.anadir();
    EXPECT_EQ(t.campo("Pagina"), Valor(1));
    t.cancelar();
    EXPECT_EQ(t.numRegistros(), 4);
}

TEST_F(TablaPrueba, MoverseMientrasSeEditaGrabaElRegistro) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    t.primero();
    t.editar();
    t.ponerCampo("Descr", "A1b");
    t.siguiente();
    EXPECT_EQ(t.estado(), EstadoTabla::Navegando);
    EXPECT_EQ(Consulta(*bd, "SELECT Descr FROM Elementos WHERE Esquema='EJ1' AND ID=1").escalar(),
              Valor("A1b"));
}

TEST_F(TablaPrueba, BorrarMientrasSeRecorre) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    int borradas = 0;
    t.despuesDeBorrar = [&](Tabla&) { ++borradas; };
    // The usual loop: delete the matching rows, step over the others.
    t.primero();
    while (!t.eof()) {
        if (t.campo("Pagina").comoEntero() == 2)
            t.borrar();
        else
            t.siguiente();
    }
    EXPECT_EQ(borradas, 2);
    EXPECT_EQ(recorrer(t, "Descr"), (V{"T2", "D3"}));
    t.ultimo();
    t.borrar(); // the last row: the previous one becomes current
    EXPECT_EQ(t.campo("Descr"), Valor("T2"));
    t.borrar();
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_THROW(t.borrar(), ErrorDatos);
}

// A handler that reloads the cursor frees the rows it held; rows before the current one
// (EJ0) move it down. The operation still acts on the row it was asked for.
class ManejadorQueRecarga : public TablaPrueba {
protected:
    void SetUp() override {
        TablaPrueba::SetUp();
        tabla = std::make_unique<Tabla>(*bd, "Elementos");
        tabla->abrir();
        ASSERT_TRUE(tabla->localizar("Descr", Valor("T2")));
    }
    void recargar(Tabla& t) {
        elemento("EJ0", 1, "N0");
        t.refrescar();
    }
    std::unique_ptr<Tabla> tabla;
};

TEST_F(ManejadorQueRecarga, BorrarBorraLaFilaPedida) {
    Tabla& t = *tabla;
    t.antesDeBorrar = [this](Tabla& x) { recargar(x); };
    t.borrar();
    EXPECT_EQ(recorrer(t, "Descr"), (V{"N0", "A1", "D3", "R1"}));
    Tabla otra(*bd, "Elementos");
    otra.abrir();
    EXPECT_EQ(recorrer(otra, "Descr"), (V{"N0", "A1", "D3", "R1"}));
}

TEST_F(ManejadorQueRecarga, EditarEditaLaFilaPedida) {
    Tabla& t = *tabla;
    t.antesDeEditar = [this](Tabla& x) { recargar(x); };
    t.editar();
    EXPECT_EQ(t.campo("Descr"), Valor("T2"));
    t.ponerCampo("Descr", Valor("X2"));
    t.grabar();
    Tabla otra(*bd, "Elementos");
    otra.abrir();
    EXPECT_EQ(recorrer(otra, "Descr"), (V{"N0", "A1", "X2", "D3", "R1"}));
}

TEST_F(ManejadorQueRecarga, UnaFilaQueElManejadorBorraNoSeBorraDosVeces) {
    Tabla& t = *tabla;
    t.antesDeBorrar = [this](Tabla&) {
        Consulta(*bd, "DELETE FROM Elementos WHERE Descr = 'T2'").ejecutar();
    };
    EXPECT_THROW(t.borrar(), ErrorDatos);
    EXPECT_EQ(recorrer(t, "Descr"), (V{"A1", "D3", "R1"}));
}

TEST_F(TablaPrueba, MuchasAltasSeguidas) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    Transaccion tr(*bd);
    for (int i = 100; i < 2100; ++i) {
        t.anadir();
        t.ponerCampo("Esquema", "GRAN");
        t.ponerCampo("ID", 4000 - i);
        t.grabar();
    }
    tr.confirmar();
    EXPECT_EQ(t.numRegistros(), 2004);
    EXPECT_EQ(t.campo("ID"), Valor(4000 - 2099));
    t.primero();
    t.siguiente();
    EXPECT_EQ(t.campo("ID"), Valor(2));
}

TEST_F(TablaPrueba, RecorrerModificandoYCambiarLaClave) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    // Each row is visited once while every row is edited.
    int vistas = 0;
    for (t.primero(); !t.eof(); t.siguiente()) {
        t.editar();
        t.ponerCampo("Descr", t.campo("Descr").comoTexto() + "*");
        t.grabar();
        ++vistas;
    }
    EXPECT_EQ(vistas, 4);
    EXPECT_EQ(recorrer(t, "Descr"), (V{"A1*", "T2*", "D3*", "R1*"}));

    // A key change moves the row in the order; the cursor stays on it.
    t.primero();
    t.editar();
    t.ponerCampo("ID", 10);
    t.grabar();
    EXPECT_EQ(t.campo("Descr"), Valor("A1*"));
    EXPECT_EQ(t.posicion(), 2);
    t.siguiente();
    EXPECT_EQ(t.campo("Descr"), Valor("R1*"));
}
