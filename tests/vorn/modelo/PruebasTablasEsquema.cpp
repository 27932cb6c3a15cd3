/*
 * Checks the vorn schema over the fresh data folder that DatosPrueba builds. Every listed index
 * exists, and each table in TablasEsquema has its field count and a six-wide code as its first
 * column. Lookups by name ignore case and the .db suffix, and a second creation returns 0. Field
 * tests show text cut to its width, unset fields reading as null, and missing or duplicate keys
 * throwing ErrorDatos. The last test shows codes compared with case, and tables walked in key
 * order or, without a key, in insertion order.
 */
#include "PruebasTablasComun.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Tabla.h"

using namespace plataforma::datos;
using vorn::pruebas_tablas::DatosPrueba;

using TablasVorn = DatosPrueba;

TEST_F(TablasVorn, TodasLasTablasEIndicesConElCodigoPrimero) {
    // Pairs of table and index; each table is opened on its index and the open must not throw.
    const std::vector<std::pair<const char*, const char*>> indices{
        {"Esquemas", "iDescr"},
        {"Esquemas", "iFechaCreacion"},
        {"Esquemas", "iFechaModificacion"},
        {"Elementos", "esqocxpag"},
        {"CabElems", "indexEsqIdelToma"},
        {"Conexiones", "EsqID"},
        {"CorrespEls", "indidold"},
        {"CorrespCabs", "indidold"}};
    for (auto [tabla, indice] : indices) {
        Tabla t(*bd, tabla);
        t.ponerIndice(indice);
        EXPECT_NO_THROW(t.abrir()) << tabla << " " << indice;
    }
    for (const auto& d : vorn::TablasEsquema()) {
        // Looked up with the .DB suffix; the later lookups of elementos, ESQUEMAS and bloque2.db
        // show that case and suffix are ignored as well.
        const InfoTabla& info = bd->tabla(d.nombre + ".DB");
        EXPECT_EQ(info.campos.size(), d.campos.size()) << d.nombre;
        // The schematic copy relies on the code being the first column.
        EXPECT_EQ(info.campos[0].nombre, d.nombre == "Esquemas" ? "Cod" : "Esquema");
        EXPECT_EQ(info.campos[0].tamano, 6);
    }
    EXPECT_EQ(bd->tabla("elementos").campos.size(), 27u);
    EXPECT_EQ(bd->tabla("ESQUEMAS").campos.size(), 21u);
    EXPECT_EQ(bd->tabla("Resultado").clavePrimaria,
              (std::vector<std::string>{"Esquema", "ID", "Num", "Banda"}));
    EXPECT_EQ(bd->tabla("idstemp").clavePrimaria, std::vector<std::string>{"IDOCX"});
    EXPECT_EQ(vorn::DefinicionTablaVorn("bloque2.db")->nombre, "Bloque2");
    EXPECT_EQ(vorn::DefinicionTablaVorn("Acabados"), nullptr);
    // A second CrearTablasVorn over tables that already exist returns 0.
    EXPECT_EQ(vorn::CrearTablasVorn(*bd), 0);

    // TablaTemporal: created at run time, again without harm; cod numbers itself.
    vorn::CrearTablaTemporal(*bd);
    Ejecutar("INSERT INTO TablaTemporal (a) VALUES ('x')");
    // The second call keeps the row inserted just above, which took cod 1, so the row added next
    // gets cod 2; its 24-character text is cut to the first 12 characters.
    vorn::CrearTablaTemporal(*bd);
    Tabla tmp(*bd, "TablaTemporal");
    tmp.abrir();
    tmp.anadir();
    tmp.ponerCampo("a", "una celda de más de doce");
    tmp.grabar();
    EXPECT_EQ(tmp.campo("cod"), Valor(2));
    EXPECT_EQ(tmp.campo("a"), Valor("una celda de"));
}

TEST_F(TablasVorn, SemanticaDeCampos) {
    Tabla e(*bd, "Elementos");
    e.abrir();
    e.anadir();
    e.ponerCampo("Esquema", "EJ1");
    e.ponerCampo("ID", 1);
    // Twelve characters, of which Descr keeps only the first ten (R123456789); the three-letter
    // Clase likewise keeps two.
    e.ponerCampo("Descr", "R12345678901");
    e.ponerCampo("Clase", "CCX");
    e.grabar();
    struct Caso {
        const char* campo;
        Valor esperado;
    };
    for (const Caso& c : {Caso{"Descr", "R123456789"}, Caso{"Clase", "CC"}, Caso{"Color", Valor()},
                          Caso{"Ref", Valor()}, Caso{"Longitud", Valor()}})
        EXPECT_EQ(e.campo(c.campo), c.esperado) << c.campo;
    // Blank reads: 0, "" and false.
    EXPECT_EQ(e.campo("Color").comoEntero(), 0);
    EXPECT_EQ(e.campo("Ref").comoTexto(), "");
    EXPECT_FALSE(e.campo("AutoM").comoLogico());

    // Required code, duplicate key, and a required Paginas count in Esquemas.
    e.anadir();
    // The new row has no Esquema, so the save throws; it then takes the key EJ1/1 already stored
    // and throws again as a duplicate.
    e.ponerCampo("ID", 2);
    EXPECT_THROW(e.grabar(), plataforma::ErrorDatos);
    e.ponerCampo("Esquema", "EJ1");
    e.ponerCampo("ID", 1);
    EXPECT_THROW(e.grabar(), plataforma::ErrorDatos);
    // Discards the unsaved row before the raw insert into Esquemas.
    e.cancelar();
    EXPECT_THROW(Ejecutar("INSERT INTO Esquemas (Cod) VALUES ('EJ2')"), plataforma::ErrorDatos);
}

TEST_F(TablasVorn, CodigosSensiblesAMayusculasYOrdenDeTabla) {
    // Two schematics may both have an element 1; a key walks in key order, an unkeyed table in
    // insertion order.
    Ejecutar("INSERT INTO Elementos (Esquema, ID, Descr) VALUES ('EJ1', 2, 'b'), ('ej1', 1, 'x'), "
             "('EJ1', 1, 'a'),"
             " ('EJ2', 1, 'c')");
    Ejecutar("INSERT INTO Bloque (ID, Descr) VALUES (9, 'p'), (1, 'q'), (5, 'r')");
    // The parameter is written :esquema in the SQL but set as Esquema and still binds; the match
    // on 'EJ1' leaves out the 'ej1' row, so codes compare with case.
    Consulta q(*bd, "SELECT Descr FROM Elementos WHERE Esquema = :esquema ORDER BY ID");
    q.param("Esquema", "EJ1");
    std::vector<std::string> vistos;
    while (q.siguiente()) vistos.push_back(q.valor(0).comoTexto());
    EXPECT_EQ(vistos, (std::vector<std::string>{"a", "b"}));

    Tabla e(*bd, "Elementos");
    e.abrir();
    std::string orden;
    // Walking Elementos follows its key, Esquema then ID: EJ1/1 a, EJ1/2 b, EJ2/1 c, ej1/1 x, with
    // uppercase sorting before lowercase.
    for (e.primero(); !e.eof(); e.siguiente()) orden += e.campo("Descr").comoTexto();
    EXPECT_EQ(orden, "abcx"); // "EJ1" < "EJ2" < "ej1"
    Tabla b(*bd, "Bloque");
    b.abrir();
    orden.clear();
    for (b.primero(); !b.eof(); b.siguiente()) orden += b.campo("Descr").comoTexto();
    // Bloque was filled with IDs 9, 1, 5 and is walked in that same order, not by ID.
    EXPECT_EQ(orden, "pqr");
}
