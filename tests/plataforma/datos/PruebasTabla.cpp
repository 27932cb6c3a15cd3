// The table cursor: order, moving, finding, narrowing, other cursors' writes, master tables.
#include "TablaPrueba.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/Transaccion.h"

using plataforma::ErrorDatos;

TEST_F(TablaPrueba, OrdenDeTablaIndicesYColumnas) {
    Tabla t(*bd, "elementos.db");
    t.abrir();
    // The fixture's four rows come in primary key order, Esquema then ID.
    EXPECT_EQ(recorrer(t, "Descr"), (V{"A1", "T2", "D3", "R1"})); // primary key
    // An index can be given as field names joined by ";".
    t.ponerIndice("Pagina;ID");
    // Field names are matched ignoring case.
    EXPECT_EQ(recorrer(t, "descr"), (V{"T2", "D3", "A1", "R1"})); // ties in key order
    EXPECT_EQ(t.camposIndice(), (V{"Pagina", "ID"}));
    t.ponerIndice("ESQOCXPAG");
    EXPECT_EQ(t.camposIndice(), (V{"Esquema", "IDOCX", "Pagina"}));
    // A refused ponerIndice keeps the index set before it.
    EXPECT_THROW(t.ponerIndice("NoHay"), ErrorDatos);
    EXPECT_EQ(t.indice(), "ESQOCXPAG");

    // A table without key walks in insertion order.
    Consulta ins(*bd, "INSERT INTO Atenuac (Ref, Tipo, Banda) VALUES (:r, 1, :b)");
    for (auto [r, b] : std::vector<std::pair<const char*, int>>{{"Z", 3}, {"A", 1}, {"M", 2}})
        ins.param("r", r).param("b", b).ejecutar();
    Tabla a(*bd, "Atenuac");
    a.abrir();
    // Z, A, M is the insertion order, not the order of Ref.
    EXPECT_EQ(recorrer(a, "Ref"), (V{"Z", "A", "M"}));
}

TEST_F(TablaPrueba, NavegacionEofBof) {
    Tabla t(*bd, "Elementos");
    // Moving a table that is not open throws.
    EXPECT_THROW(t.primero(), ErrorDatos); // closed
    t.abrir();
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.numRegistros(), 4);
    // After ultimo, eof is true while the cursor sits on the last row, whose fields still read.
    t.ultimo();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.campo("Descr"), Valor("R1"));
    t.anterior();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.campo("Descr"), Valor("D3"));
    t.irA(1);
    EXPECT_EQ(t.posicion(), 1);
    // From position 1, the first step back reaches 0; the second cannot move and sets bof.
    t.anterior();
    t.anterior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.posicion(), 0);

    Tabla vacia(*bd, "Atenuac");
    vacia.abrir();
    // An empty table is at both ends; its fields read NULL and its position is -1.
    EXPECT_TRUE(vacia.eof());
    EXPECT_TRUE(vacia.bof());
    EXPECT_TRUE(vacia.campo("Ref").esNulo());
    EXPECT_EQ(vacia.posicion(), -1);
}

TEST_F(TablaPrueba, LocalizarYBuscarClave) {
    elemento("EJ3", 1, "Ñandú");
    // This row's Descr is NULL, the target of the blank and "" searches.
    Consulta(*bd, "INSERT INTO Elementos (Esquema, ID) VALUES ('EJ4', 1)").ejecutar();
    Tabla t(*bd, "Elementos");
    t.abrir();
    struct Caso {
        std::vector<std::string> campos;
        std::vector<Valor> valores;
        OpcionesLocalizar opciones;
        const char* esperado; // nullptr: not found
    };
    // The first option ignores case, the second matches a prefix; "ñAN" to Ñandú shows the case
    // folding covers Ñ.
    const std::vector<Caso> casos{
        {{"Esquema", "ID"}, {"EJ1", 3}, {}, "D3"},
        {{"Esquema", "ID"}, {"ej1", 3}, {}, nullptr}, // codes are case-sensitive
        {{"Esquema", "ID"}, {"ej1", 3}, {true, false}, "D3"},
        {{"Descr"}, {"ñAN"}, {true, true}, "Ñandú"},
        {{"Descr"}, {"ÑAN"}, {false, true}, nullptr},
        {{"Descr"}, {"Ñan"}, {false, true}, "Ñandú"},
        {{"ID"}, {"2"}, {}, "T2"},                   // a number sought as text
        {{"Descr"}, {Valor()}, {}, ""},              // a blank field
        {{"Esquema", "Descr"}, {"EJ4", ""}, {}, ""}, // reads as ""
        {{"Descr"}, {"A"}, {false, true}, "A1"},
    };
    for (const Caso& c : casos) {
        // Each search starts from the first row, so a miss leaves A1 current.
        t.primero();
        const bool hallado = t.localizar(c.campos, c.valores, c.opciones);
        EXPECT_EQ(hallado, c.esperado != nullptr) << c.valores[0].depuracion();
        if (c.esperado)
            EXPECT_EQ(t.campo("Descr").comoTexto(), c.esperado);
        else
            EXPECT_EQ(t.campo("Descr").comoTexto(), "A1"); // the current row is kept
    }
    EXPECT_THROW(t.localizar("NoHay", 1), ErrorDatos);

    EXPECT_TRUE(t.buscarClave({"EJ2", 1}));
    EXPECT_EQ(t.campo("Descr"), Valor("R1"));
    // A partial key lands on the first row with that prefix.
    EXPECT_TRUE(t.buscarClave({"EJ1"}));
    EXPECT_EQ(t.campo("Descr"), Valor("A1"));
    // EJ1/5 does not exist; the nearest key after it is EJ2/1, R1.
    t.buscarCercano({"EJ1", 5});
    EXPECT_EQ(t.campo("Descr"), Valor("R1"));
}

TEST_F(TablaPrueba, RangoFiltrosYPredicado) {
    Tabla t(*bd, "Elementos");
    t.abrir();
    t.ponerRango({"EJ1"}, {"EJ1"});
    EXPECT_EQ(recorrer(t, "Descr"), (V{"A1", "T2", "D3"}));
    // The bounds are inclusive over whole keys: EJ2/1 lies above EJ2/0 and is left out.
    t.ponerRango({"EJ1", 2}, {"EJ2", 0});
    EXPECT_EQ(recorrer(t, "Descr"), (V{"T2", "D3"}));
    t.quitarRango();
    EXPECT_EQ(t.numRegistros(), 4);

    t.ponerFiltroIgual({"Esquema", "Pagina"}, {"EJ1", 1});
    EXPECT_EQ(recorrer(t, "Descr"), (V{"T2", "D3"}));
    t.ponerFiltro("\"Pagina\" = :p OR \"Descr\" = :d", {{"p", 2}, {"d", "D3"}});
    EXPECT_EQ(recorrer(t, "Descr"), (V{"A1", "D3", "R1"}));
    // The bad filter throws and the one before it still holds, three rows.
    EXPECT_THROW(t.ponerFiltro("\"NoHay\" = 1"), ErrorDatos);
    EXPECT_EQ(t.numRegistros(), 3); // the previous filter stays
    t.quitarFiltro();
    t.ponerFiltro([](const Tabla& x) { return x.campo("ID").comoEntero() == 1; });
    EXPECT_EQ(recorrer(t, "Descr"), (V{"A1", "R1"}));
    // A filtered table sees a new row only when it passes.
    elemento("EJ9", 1, "N1");
    elemento("EJ9", 2, "N2");
    // N2 fails the predicate; N1, with ID 1, passes and comes last in key order.
    EXPECT_EQ(recorrer(t, "Descr"), (V{"A1", "R1", "N1"}));
    t.quitarFiltro();
    EXPECT_EQ(t.numRegistros(), 6);
}

TEST_F(TablaPrueba, CambiosDeOtrosCursoresYConsultas) {
    Tabla a(*bd, "Elementos");
    Tabla b(*bd, "Elementos");
    a.abrir();
    b.abrir();
    b.localizar({"Esquema", "ID"}, {"EJ1", 2});
    a.localizar({"Esquema", "ID"}, {"EJ1", 2});
    b.editar();
    b.ponerCampo("Descr", "Cambiado");
    b.grabar();
    // refrescar makes a reread its current row to see b's post.
    a.refrescar();
    EXPECT_EQ(a.campo("Descr"), Valor("Cambiado"));

    // A delete by a query is noticed at the next move; the cursor stays valid.
    Consulta(*bd, "DELETE FROM Elementos WHERE Esquema = 'EJ1' AND ID = 3").ejecutar();
    // From T2, siguiente skips the deleted D3 and lands on R1.
    a.siguiente();
    EXPECT_EQ(a.campo("Descr"), Valor("R1"));
    EXPECT_EQ(a.numRegistros(), 3);

    // editar() reads the row afresh.
    Consulta(*bd, "UPDATE Elementos SET Descr = 'Nuevo' WHERE Esquema = 'EJ2'").ejecutar();
    a.editar();
    EXPECT_EQ(a.campo("Descr"), Valor("Nuevo"));
    a.cancelar();

    // A rolled back transaction is noticed too.
    {
        // The transaction is never confirmed, so it is rolled back at the end of the block.
        Transaccion tr(*bd);
        elemento("EJ5", 1, "Deshecho");
        EXPECT_EQ(a.numRegistros(), 4);
    }
    EXPECT_EQ(a.numRegistros(), 3);

    // vaciar through b empties the table for every cursor.
    b.vaciar();
    EXPECT_EQ(a.numRegistros(), 0);
}

TEST_F(TablaPrueba, MaestroDetalleYCamposCalculados) {
    Consulta(*bd, "INSERT INTO Acabados (Ref, Activo, Denominacion) VALUES ('EJ1', 1, 'uno'), "
                  "('EJ2', 1, 'dos'), ('EJ3', 1, 'tres')")
        .ejecutar();
    Tabla maestro(*bd, "Acabados");
    Tabla detalle(*bd, "Elementos");
    detalle.anadirCampoCalculado("Doble");
    detalle.alCalcularCampos = [](Tabla& x) {
        x.ponerCampo("Doble", x.campo("ID").comoEntero() * 2);
    };
    // The detail shows only rows whose Esquema equals the master's current Ref; the link is set
    // before either is opened.
    detalle.ponerMaestro(&maestro, {"Ref"}, {"Esquema"});
    maestro.abrir();
    detalle.abrir();
    EXPECT_EQ(recorrer(detalle, "Descr"), (V{"A1", "T2", "D3"}));
    EXPECT_EQ(recorrer(detalle, "Doble"), (V{"2", "4", "6"}));
    // The lookup ignores case and finds the calculated field at index 8.
    EXPECT_EQ(detalle.indiceCampo("doble"), 8);
    maestro.siguiente();
    EXPECT_EQ(recorrer(detalle, "Descr"), (V{"R1"}));
    maestro.siguiente();
    // EJ3 has no detail rows.
    EXPECT_EQ(detalle.numRegistros(), 0);
    // A detail insert takes the master's key.
    detalle.anadir();
    EXPECT_EQ(detalle.campo("Esquema"), Valor("EJ3"));
    detalle.ponerCampo("ID", 1);
    detalle.grabar();
    // After grabar the calculated field is recomputed from the stored ID: 1 times 2.
    EXPECT_EQ(detalle.campo("Doble"), Valor(2));
    EXPECT_EQ(detalle.numRegistros(), 1);
}
