// Page settings, what saving them does to the elements, and deleting a page with renumbering.
#include "vorn/modelo/Paginas.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"
#include "vorn/modelo/TablasEsquema.h"

#include "EsquemaDePrueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::cad::Dibujo;
using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace vorn;

namespace {

// Only a plain page number, spaces around it allowed, is moved when page 2 goes: "2" pointed at
// the deleted page and becomes "0", "4" drops to "3", and " 3 " comes back trimmed as "2". Empty,
// "0", "07", "?" and anything mixed with letters or a sign come back as given.
TEST(ReglasPaginas, DestinoDeConectorTrasBorrarUnaPagina) {
    struct Caso {
        const char* ref;
        const char* esperado;
    };
    const Caso casos[] = {{"2", "0"},   {"4", "3"},     {"1", "1"},   {" 3 ", "2"},
                          {"", ""},     {"0", "0"},     {"07", "07"}, {"?", "?"},
                          {"?3", "?3"}, {"abc", "abc"}, {"3a", "3a"}, {"-4", "-4"}};
    // The reference is streamed into the failure message so a failing case can be told apart from
    // the others.
    for (const Caso& c : casos) EXPECT_EQ(RefTrasBorrarPagina(c.ref, 2), c.esperado) << c.ref;
}

TEST(ReglasPaginas, AvisosDeUnCambioDeModoOTipo) {
    const std::string asistido = "Las referencias de todos los elementos, excepto las de los "
                                 "derivadores deben ser elegidas antes de resolver el esquema";
    const std::string tipo = "Este cambio afecta a las referencias introducidas anteriormente, "
                             "por lo que deben seleccionarse nuevamente.";
    // The exterior text is the type warning with one extra sentence after a single space, so the
    // two never appear as separate entries.
    const std::string exterior = tipo + " Recuerde que en exterior no existen ciertos elementos.";
    struct Caso {
        const char *modoInicial, *tipoInicial, *modo, *tipo;
        bool exterior;
        std::vector<std::string> avisos;
    };
    const Caso casos[] = {
        {"P", "", "A", "M", false, {asistido}}, {"", "", "A", "M", false, {}},
        {"A", "M", "A", "F", false, {tipo}},    {"A", "S", "A", "I", false, {tipo}},
        {"A", "I", "A", "F", false, {}},        {"A", "F", "A", "S", true, {exterior}},
        {"A", "M", "A", "S", false, {tipo}},    {"A", "S", "A", "S", true, {}},
        {"P", "", "A", "S", true, {asistido}},  {"A", "M", "P", "M", false, {}},
    };
    // The vectors are compared whole, so an extra, missing or reordered warning fails the case.
    // The failure message shows the transition, for example "AM -> AF".
    for (const Caso& c : casos) {
        CambioPagina cambio;
        cambio.modoInicial = c.modoInicial;
        cambio.tipoInicial = c.tipoInicial;
        cambio.fila.Modo = c.modo;
        cambio.fila.Tipo = c.tipo;
        cambio.fila.Exterior = c.exterior;
        EXPECT_EQ(AvisosCambioPagina(cambio), c.avisos)
            << c.modoInicial << c.tipoInicial << " -> " << c.modo << c.tipo;
    }
}

// Fixture that builds the ESQ1 rows and page drawings through the schematic it inherits. Its
// helpers read the database and the open drawing back as plain text so results can be compared.
class PruebaPaginas : public prueba::PruebaEsquemaEnDisco {
protected:
    // A schematic of n pages, page k of type tipos[k - 1], with a text "Pk" in its drawing and
    // on each page an element of kind R2 (ID 10 k) and a cable (ID 10 k + 1) tied to it.
    void Paginas(int n, const std::string& tipos = "MFIS") {
        // The schematic row is written first with n pages; the page rows are written next, one per
        // page.
        Ejecutar("INSERT INTO \"Esquemas\" (\"Cod\", \"Paginas\") VALUES ('ESQ1', " +
                 std::to_string(n) + ")");
        for (int k = 1; k <= n; ++k) {
            // Each page's drawing gets its own "Pk" marker and is saved. Marca can then tell which
            // file is open after pages are renumbered.
            mEsquema->PrepararPagina(k);
            mDibujo.AddText("", 10, 10, "CM", 2, 0, 0, "P" + std::to_string(k));
            mDibujo.Guardar();
            const std::string kk = std::to_string(k);
            // Page 2, for example, gets element 20 and cable 21.
            const std::string id = std::to_string(10 * k);
            const std::string cable = std::to_string(10 * k + 1);
            // The type letter is taken from tipos, so tipos needs at least n letters; with the
            // default "MFIS", page 5 would get an empty type. The cable is linked to end 2 of the
            // element's first connection.
            Ejecutar("INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", \"Tipo\", \"Modo\") "
                     "VALUES ('ESQ1', " +
                     kk + ", '" + tipos.substr(k - 1, 1) +
                     "', 'P');"
                     "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", "
                     "\"Ref\") VALUES ('ESQ1', " +
                     id + ", 'R2', " + kk + ", 'R201'), ('ESQ1', " + cable + ", 'CC', " + kk +
                     ", 'C100');"
                     "INSERT INTO \"Cable\" (\"Esquema\", \"ID\", \"Pagina\") VALUES ('ESQ1', " +
                     cable + ", " + kk +
                     ");"
                     "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                     "\"PuntaCable\") VALUES ('ESQ1', " +
                     id + ", " + cable +
                     ", 1, 2);"
                     "INSERT INTO \"Conexiones\" (\"Esquema\", \"ID\", \"Num\", \"IDConectado\") "
                     "VALUES ('ESQ1', " +
                     id + ", 1, " + cable +
                     ");"
                     "INSERT INTO \"Resultado\" (\"Esquema\", \"ID\", \"Num\", \"Banda\") VALUES "
                     "('ESQ1', " +
                     id + ", 1, 1)");
        }
        // The page count is given to the schematic only after every page row and drawing exists.
        mEsquema->PonerNumPaginas(n);
    }
    void Ejecutar(const std::string& sql) { mTablas->ejecutar(sql); }
    int Contar(const std::string& sql) {
        // Only the first column of the first row is read.
        return int(Consulta(*mTablas, sql).escalar().comoEntero());
    }
    std::string Texto(const std::string& sql) {
        return Consulta(*mTablas, sql).escalar().comoTexto();
    }
    // The marker text of the drawing that is open.
    std::string Marca() {
        // Deleted records are skipped. The first live text starting with "P" is taken, and the
        // result is empty if there is none.
        for (const Registro& r : mDibujo.Registros())
            if (!r.borrado && r.tipo == TipoRegistro::Texto && r.texto.starts_with("P"))
                return r.texto;
        return {};
    }
    // A page counts as existing when its drawing's .DBF file is on disk.
    bool Existe(int pagina) { return fs::exists(mEsquema->FicheroPagina(pagina) + ".DBF"); }
    // Pages, rows, links and files as a text, to compare before and after.
    std::string Estado() {
        // Each query adds its result followed by "|". Pages and elements are ordered so that two
        // snapshots compare equal when nothing changed.
        std::string s;
        for (const char* sql :
             {"SELECT group_concat(\"Numero\" || \"Tipo\", ',') FROM (SELECT * FROM \"Paginas\" "
              "ORDER BY \"Numero\")",
              "SELECT group_concat(\"ID\" || ':' || \"Pagina\" || \"Ref\", ',') FROM (SELECT * "
              "FROM \"Elementos\" ORDER BY \"ID\")",
              "SELECT group_concat(\"ID\" || ':' || \"Pagina\", ',') FROM \"Cable\"",
              "SELECT count(*) FROM \"CabElems\"", "SELECT count(*) FROM \"Conexiones\"",
              "SELECT count(*) FROM \"Resultado\"", "SELECT \"Paginas\" FROM \"Esquemas\""})
            s += Texto(sql) + "|";
        // Only pages 1 to 4 are checked. After a 4-page schematic loses a page, this part reads
        // "1110".
        for (int k = 1; k <= 4; ++k) s += Existe(k) ? "1" : "0";
        return s;
    }

    // The code matches the 'ESQ1' rows that Paginas inserts.
    CodigoEsquema mCodigo{"ESQ1"};
};

// Connector 1 on page 1 points at the page being deleted, connector 2 at a later page, and
// connector 3 sits on page 3 pointing back at page 1. The other connectors hold refs that must not
// change.
TEST_F(PruebaPaginas, BorrarLaPaginaDosDeCuatroRenumeraFilasConectoresYFicheros) {
    Paginas(4);
    Ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"Ref\") "
             "VALUES ('ESQ1', 1, 'PO', 1, '2'), ('ESQ1', 2, 'PO', 1, '4'), ('ESQ1', 3, 'PI', 3, "
             "'1'), ('ESQ1', 4, 'PO', 3, '?'), ('ESQ1', 5, 'PO', 4, ''), ('ESQ1', 6, 'PO', 4, "
             "'0'), ('ESQ1', 7, 'PO', 1, 'x9')");
    // The page to be deleted is the open one, so deleting it also has to change what the control
    // shows.
    mEsquema->IrAPagina(2);
    ASSERT_EQ(Marca(), "P2");

    EXPECT_EQ(BorrarPagina(*mEsquema, *mTablas, mCodigo, 2), ResultadoBorradoPagina::Borrada);

    EXPECT_EQ(Texto("SELECT group_concat(\"Numero\" || \"Tipo\", ',') FROM (SELECT * FROM "
                    "\"Paginas\" ORDER BY \"Numero\")"),
              "1M,2I,3S");
    // Worked trace: ID 1 keeps page 1 but its ref "2" becomes "0". ID 3 moves from page 3 to 2 and
    // keeps ref "1". ID 5 moves from page 4 to 3 with its empty ref. Elements 20 and 21 are
    // removed.
    EXPECT_EQ(Texto("SELECT group_concat(\"ID\" || ':' || \"Pagina\" || \"Ref\", ',') FROM "
                    "(SELECT * FROM \"Elementos\" ORDER BY \"ID\")"),
              "1:10,2:13,3:21,4:2?,5:3,6:30,7:1x9,10:1R201,11:1C100,30:2R201,31:2C100,40:3R201,"
              "41:3C100");
    EXPECT_EQ(Texto("SELECT group_concat(\"ID\" || ':' || \"Pagina\", ',') FROM (SELECT * FROM "
                    "\"Cable\" ORDER BY \"ID\")"),
              "11:1,31:2,41:3");
    // CabElems names the element in IDElem while the other two tables use ID.
    for (const char* tabla : {"CabElems", "Conexiones", "Resultado"})
        EXPECT_EQ(Contar(std::string("SELECT count(*) FROM \"") + tabla + "\" WHERE \"" +
                         (std::string(tabla) == "CabElems" ? "IDElem" : "ID") + "\" = 20"),
                  0)
            << tabla;
    // Three of the four element–cable links remain, one for each surviving page.
    EXPECT_EQ(Contar("SELECT count(*) FROM \"CabElems\""), 3);
    EXPECT_EQ(Contar("SELECT \"Paginas\" FROM \"Esquemas\""), 3);
    // Files are renamed down by one, so file 3 now holds the old page 4 and file 4 no longer
    // exists.
    EXPECT_TRUE(Existe(3));
    EXPECT_FALSE(Existe(4));
    EXPECT_EQ(mEsquema->NumPaginas, 3);
    // The open page number stays 2 but shows the drawing that moved into it.
    EXPECT_EQ(mEsquema->PaginaActual, 2);
    EXPECT_EQ(Marca(), "P3"); // the old page 3 now shown as page 2
    mEsquema->IrAPagina(3);
    EXPECT_EQ(Marca(), "P4");
}

TEST_F(PruebaPaginas, BorrarLaUltimaPaginaMuestraLaAnterior) {
    Paginas(4);
    mEsquema->IrAPagina(4);
    // Deleting the open last page leaves nothing at that number, so the page before it is shown.
    EXPECT_EQ(BorrarPagina(*mEsquema, *mTablas, mCodigo, 4), ResultadoBorradoPagina::Borrada);
    EXPECT_EQ(mEsquema->PaginaActual, 3);
    EXPECT_EQ(Marca(), "P3");
    EXPECT_FALSE(Existe(4));
}

TEST_F(PruebaPaginas, UltimaPaginaYFilaDeEsquemaQueFaltaNoCambianNada) {
    Paginas(1);
    mEsquema->IrAPagina(1);
    const std::string una = Estado();
    // Deleting the only page of a schematic is refused with UltimaPagina, and no row or file
    // changes.
    EXPECT_EQ(BorrarPagina(*mEsquema, *mTablas, mCodigo, 1), ResultadoBorradoPagina::UltimaPagina);
    EXPECT_EQ(Estado(), una);

    // The schematic row is removed while a second page is set up, so a page count of 2 cannot lead
    // to the UltimaPagina refusal. The missing row alone has to stop the deletion.
    Ejecutar("DELETE FROM \"Esquemas\"");
    mEsquema->PonerNumPaginas(2);
    mEsquema->PrepararPagina(2);
    Ejecutar("INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", \"Tipo\") VALUES ('ESQ1', 2, "
             "'M')");
    // Preparing page 2 switched the drawing, so page 1 is opened again before the snapshot.
    mEsquema->IrAPagina(1);
    const std::string dos = Estado();
    EXPECT_EQ(BorrarPagina(*mEsquema, *mTablas, mCodigo, 1), ResultadoBorradoPagina::SinEsquema);
    EXPECT_EQ(Estado(), dos);
    EXPECT_EQ(mEsquema->NumPaginas, 2);
    EXPECT_EQ(Marca(), "P1");
}

TEST_F(PruebaPaginas, BorradoFallidoDejaFilasFicherosYPaginaAbiertaComoEstaban) {
    Paginas(4);
    mEsquema->IrAPagina(2);
    const std::string antes = Estado();
    // The trigger aborts any change to a cable's page, making the renumbering fail partway.
    Ejecutar("CREATE TRIGGER falla BEFORE UPDATE OF \"Pagina\" ON \"Cable\" BEGIN "
             "SELECT RAISE(ABORT, 'sin escritura'); END");
    EXPECT_ANY_THROW(BorrarPagina(*mEsquema, *mTablas, mCodigo, 2));
    // Rows, files, the page count, the current page and the open drawing all have to match the
    // snapshot.
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(mEsquema->NumPaginas, 4);
    EXPECT_EQ(mEsquema->PaginaActual, 2);
    EXPECT_EQ(Marca(), "P2");
}

TEST_F(PruebaPaginas, PaginaAsistidaPasadaAAutomaticaDevuelveAutoMSalvoALosExcluidos) {
    Paginas(2);
    // AutoM is cleared everywhere, and one element of each class under test is added on pages 1
    // and 2.
    Ejecutar("UPDATE \"Elementos\" SET \"AutoM\" = 0;"
             "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"AutoM\") "
             "VALUES ('ESQ1', 1, 'CB', 1, 0), ('ESQ1', 2, 'AM', 2, 0), ('ESQ1', 3, 'A2', 1, 0), "
             "('ESQ1', 4, 'PI', 1, 0), ('ESQ1', 5, 'PO', 2, 0), ('ESQ1', 6, 'D2', 2, 0), "
             "('ESQ1', 7, 'A3', 1, 0)");
    mEsquema->IrAPagina(1);
    CambioPagina c;
    c.numero = 1;
    c.modoInicial = "A";
    c.tipoInicial = "M";
    // With an assisted M page saved using a default row, AutoM comes back on both pages. It is set
    // for D2, A3 and the R2 elements, but not for CB, AM, A2, PI, PO or the CC cables.
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    EXPECT_EQ(Texto("SELECT group_concat(\"ID\", ',') FROM (SELECT * FROM \"Elementos\" WHERE "
                    "\"AutoM\" ORDER BY \"ID\")"),
              "6,7,10,20");
}

TEST_F(PruebaPaginas, PaginaPasadaAExteriorReiniciaReferenciasPeroConservaDestinosDeConector) {
    Paginas(2, "SS");
    mEsquema->IrAPagina(1);
    // The amplifier and the R2 element are created through the model so they have drawing handles
    // whose REF attribute can be read.
    const auto amp =
        CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::AM, "AM01", "A1", 0, 50, 50);
    const auto rep =
        CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::R2, "R201", "R1", 0, 80, 80);
    Ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"Ref\") "
             "VALUES ('ESQ1', 1, 'PO', 1, '2'), ('ESQ1', 2, 'EQ', 2, 'EQ01'), ('ESQ1', 3, 'D1', "
             "2, 'D101')");
    // This writes the references into the drawing, so the AM01 check below reads a real attribute.
    mEsquema->ActualizarReferencias();
    ASSERT_EQ(LeerAtributo(*mEsquema, compartido::HexAEntero(amp.handle), "REF"), "AM01");
    CambioPagina c;
    c.numero = 2;
    c.modoInicial = "A";
    c.tipoInicial = "S";
    // Page 2 stays SCATV in mode A with 80 stored, and the exterior flag is now requested, so the
    // page becomes exterior.
    c.fila = {"S", "A", 80, false, true};
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    // The AM amplifier (22) and the D1 element (3) are reset to "?". The connector's target "2",
    // EQ01, the R2 elements and the cables keep their refs.
    EXPECT_EQ(Texto("SELECT group_concat(\"ID\" || \"Ref\", ',') FROM (SELECT * FROM "
                    "\"Elementos\" ORDER BY \"ID\")"),
              "12,2EQ01,3?,10R201,11C100,20R201,21C100,22?,23R201");
    EXPECT_EQ(LeerAtributo(*mEsquema, compartido::HexAEntero(amp.handle), "REF"), "");
    EXPECT_EQ(LeerAtributo(*mEsquema, compartido::HexAEntero(rep.handle), "REF"), "R201");
    const auto fila = LeerFilaPagina(*mTablas, mCodigo, 2);
    ASSERT_TRUE(fila);
    EXPECT_TRUE(fila->Exterior);
    EXPECT_EQ(fila->NDer, 80);

    // Saving it exterior again resets nothing more.
    Ejecutar("UPDATE \"Elementos\" SET \"Ref\" = 'AM01' WHERE \"ID\" = 22");
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    EXPECT_EQ(Texto("SELECT \"Ref\" FROM \"Elementos\" WHERE \"ID\" = 22"), "AM01");
}

// "Cajas C/dc" is cleared on the other types; the exterior flag stays stored but counts only on
// a SCATV page, and an exterior page that comes back to SCATV is not newly exterior.
TEST_F(PruebaPaginas, CambioDeTipoLimpiaPasoCYGuardaLaMarcaExteriorSinAplicarla) {
    Paginas(1, "S");
    // The stored exterior and PasoC flags start set, so the test can tell clearing from keeping.
    Ejecutar("UPDATE \"Paginas\" SET \"Exterior\" = 1, \"PasoC\" = 1, \"Modo\" = 'A'");
    mEsquema->IrAPagina(1);
    CambioPagina c;
    c.numero = 1;
    c.modoInicial = "A";
    c.tipoInicial = "S";
    c.fila = {"M", "A", 75, true, true};
    // On an M page PasoC is cleared and the exterior flag stays stored. Neither reader reports
    // exterior, because the page is not SCATV.
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    auto fila = LeerFilaPagina(*mTablas, mCodigo, 1);
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->Tipo, "M");
    EXPECT_TRUE(fila->Exterior);
    EXPECT_FALSE(fila->PasoC);
    EXPECT_FALSE(PaginaExterior(*mTablas, mCodigo, 1));
    EXPECT_FALSE(LeerDatosPagina(*mTablas, mCodigo, 1).Exterior);

    c.fila = {"I", "P", 75, true, false};
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    fila = LeerFilaPagina(*mTablas, mCodigo, 1);
    EXPECT_TRUE(fila->PasoC);
    EXPECT_TRUE(fila->Exterior);
    EXPECT_FALSE(PaginaExterior(*mTablas, mCodigo, 1));
    // Each save updates the one page row and never adds another.
    EXPECT_EQ(Contar("SELECT count(*) FROM \"Paginas\""), 1);

    // Back to SCATV, exterior: the references stay.
    c.fila = {"S", "A", 75, false, true};
    // The page was exterior in storage already, so coming back to SCATV is not a new exterior page
    // and references 10 and 11 survive.
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    EXPECT_TRUE(PaginaExterior(*mTablas, mCodigo, 1));
    EXPECT_EQ(Texto("SELECT \"Ref\" FROM \"Elementos\" WHERE \"ID\" = 10"), "R201");
    EXPECT_EQ(Texto("SELECT \"Ref\" FROM \"Elementos\" WHERE \"ID\" = 11"), "C100");

    // Unchecked on a SCATV page, the flag goes; checked again, the page is newly exterior.
    c.fila.Exterior = false;
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    EXPECT_FALSE(LeerFilaPagina(*mTablas, mCodigo, 1)->Exterior);
    // The class is changed to R4 so the next exterior save has an element whose reference it
    // resets.
    Ejecutar("UPDATE \"Elementos\" SET \"Clase\" = 'R4' WHERE \"ID\" = 10");
    c.fila.Exterior = true;
    GuardarPagina(*mEsquema, *mTablas, mCodigo, c);
    // After the flag was cleared, checking it again makes the page newly exterior and the R4
    // reference becomes "?".
    EXPECT_EQ(Texto("SELECT \"Ref\" FROM \"Elementos\" WHERE \"ID\" = 10"), "?");
}

TEST_F(PruebaPaginas, PaginaAnadidaTieneSuFilaYUnDibujoConRejillaYCajetin) {
    Paginas(1);
    mEsquema->IrAPagina(1);
    // With the grid option on, the new drawing is expected to contain grid lines as well as the
    // title-block lines.
    mOpciones.MostrarGrid = true;
    CambioPagina c;
    c.numero = 2;
    c.fila = {"F", "A", 70, false, false};
    // Adding page 2 raises the page count, writes its row with type F and its drawing file, and
    // leaves it as the open page.
    AnadirPagina(*mEsquema, *mTablas, mCodigo, c);
    EXPECT_EQ(mEsquema->NumPaginas, 2);
    EXPECT_EQ(mEsquema->PaginaActual, 2);
    EXPECT_TRUE(Existe(2));
    EXPECT_EQ(LeerFilaPagina(*mTablas, mCodigo, 2)->Tipo, "F");
    int rejilla = 0;
    int cajetin = 0;
    for (const Registro& r : mDibujo.Registros()) {
        // Grid and title-block lines are recognised by their record description, and at least one
        // of each is required.
        if (r.descr == "LINE GRID") ++rejilla;
        if (r.descr == "LINE CAJA") ++cajetin;
    }
    EXPECT_GT(rejilla, 0);
    EXPECT_GT(cajetin, 0);
}

} // namespace
