// Saving an element's edit: the row and its symbol's attributes land together or not at all.
#include "vorn/modelo/EdicionElemento.h"

#include "EsquemaDePrueba.h"
#include "compartido/Numeros.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"

using namespace vorn;
using plataforma::datos::Consulta;

namespace {

// Works on page 1 and creates one element at a time.
class PruebaEdicionElemento : public prueba::PruebaEsquemaEnDisco {
protected:
    void SetUp() override {
        PruebaEsquemaEnDisco::SetUp();
        if (HasFatalFailure()) return;
        mEsquema->PrepararPagina(1);
    }
    // Creates an element of the class with label X1 and the given reference on schema ESQ1,
    // returning its handle as an integer.
    std::int32_t Elemento(TClaseElemento clase, const char* ref) {
        const auto e = CrearElemento(*mEsquema, *mTablas, CodigoEsquema("ESQ1"), 0, clase, ref,
                                     "X1", 0, 100, 100);
        return compartido::HexAEntero(e.handle);
    }
    // Joins Descr, Ref and AutoM with | from the first Elementos row; the tests keep only one.
    std::string Fila() {
        return Consulta(*mTablas, "SELECT \"Descr\" || '|' || \"Ref\" || '|' || \"AutoM\" FROM "
                                  "\"Elementos\"")
            .escalar()
            .comoTexto();
    }
    // Joins two attributes of the symbol with |.
    std::string Atributos(std::int32_t h, const char* a, const char* b) {
        return LeerAtributo(*mEsquema, h, a) + "|" + LeerAtributo(*mEsquema, h, b);
    }
};

// The connection mark goes exactly when a page connector gets another label or page.
TEST_F(PruebaEdicionElemento, GuardaFilaYSimboloSegunLaClase) {
    // modo is the page mode stored in Paginas. a and b name the two attributes checked, atributos
    // gives their expected values, and desconecta says whether the mark must go.
    struct Caso {
        TClaseElemento clase;
        const char* modo;
        EdicionElemento edicion;
        const char *fila, *a, *b, *atributos;
        bool desconecta;
    };
    // For boxes an empty reference is stored as ?, while connectors keep their page in Ref and
    // show it in PAG as "Pág. N", with page 0 shown as ?. On an assisted page a D2 ends with AutoM
    // 0 and a D1 with 1.
    const Caso casos[] = {
        {TClaseElemento::R2,
         "P",
         {"R9", "R202", 0, true},
         "R9|R202|1",
         "DESCR",
         "REF",
         "R9|R202",
         false},
        {TClaseElemento::D2,
         "P",
         {"D9", "D202", 0, true},
         "D9|D202|1",
         "DESCR",
         "REF",
         "D9|D202",
         false},
        // Taps on an assisted page are always chosen by hand, the coupler keeps its box.
        {TClaseElemento::D2,
         "A",
         {"D9", "D202", 0, true},
         "D9|D202|0",
         "DESCR",
         "REF",
         "D9|D202",
         false},
        {TClaseElemento::D1,
         "A",
         {"D9", "D101", 0, true},
         "D9|D101|1",
         "DESCR",
         "REF",
         "D9|D101",
         false},
        // A box where no reference is offered (an exterior page without any) has none.
        {TClaseElemento::C, "P", {"C9", "", 0, true}, "C9|?|1", "DESCR", "REF", "C9|?", false},
        {TClaseElemento::PO, "P", {"C7", "", 0, true}, "C7|0|1", "NUM", "PAG", "C7|?", true},
        {TClaseElemento::PI, "P", {"C7", "", 2, false}, "C7|2|1", "NUM", "PAG", "C7|Pág. 2", true},
        // The same label and page as stored: the connector stays as it was linked.
        {TClaseElemento::PI, "P", {"X1", "", 1, false}, "X1|1|1", "NUM", "PAG", "X1|Pág. 1", false},
        // A new page alone, or a new label alone.
        {TClaseElemento::PO, "P", {"X1", "", 2, false}, "X1|2|1", "NUM", "PAG", "X1|Pág. 2", true},
        {TClaseElemento::PO,
         "P",
         {"Bj 9", "", 1, false},
         "Bj 9|1|1",
         "NUM",
         "PAG",
         "Bj 9|Pág. 1",
         true},
    };
    // Each case starts from empty Elementos and Paginas and one page 1 of ESQ1 with the case's
    // mode.
    for (const auto& c : casos) {
        Consulta(*mTablas, "DELETE FROM \"Elementos\"").ejecutar();
        Consulta(*mTablas, "DELETE FROM \"Paginas\"").ejecutar();
        Consulta(*mTablas, std::string("INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", "
                                       "\"Tipo\", \"Modo\") VALUES ('ESQ1', 1, 'M', '") +
                               c.modo + "')")
            .ejecutar();
        const bool conector = c.clase == TClaseElemento::PI || c.clase == TClaseElemento::PO;
        // Connectors start on page 1 with label X1, so the case with X1 on page 1 changes nothing
        // that links them.
        const auto h = Elemento(c.clase, conector ? "1" : "?");
        // Reset in every case, so each result reflects only this save.
        mConectado = true;
        ASSERT_TRUE(GuardarElemento(*mEsquema, h, c.edicion));
        EXPECT_EQ(Fila(), c.fila) << c.edicion.Descr << " " << c.modo;
        EXPECT_EQ(Atributos(h, c.a, c.b), c.atributos) << c.edicion.Descr << " " << c.modo;
        EXPECT_EQ(mConectado, !c.desconecta) << c.edicion.Descr << " " << c.modo;
    }
}

TEST_F(PruebaEdicionElemento, SinFilaNoEscribeNada) {
    const auto h = Elemento(TClaseElemento::R2, "R201");
    // Moving the row to page 2 leaves page 1 without it, so the save finds no row, returns false,
    // and the symbol keeps X1 and R201.
    Consulta(*mTablas, "UPDATE \"Elementos\" SET \"Pagina\" = 2").ejecutar();
    EXPECT_FALSE(GuardarElemento(*mEsquema, h, {"R9", "R202", 0, true}));
    EXPECT_EQ(Atributos(h, "DESCR", "REF"), "X1|R201");
}

TEST_F(PruebaEdicionElemento, UnFalloAMitadDejaFilaYSimboloComoEstaban) {
    const auto h = Elemento(TClaseElemento::R2, "R201");
    const std::string fila = Fila();
    // The trigger aborts the row update, so the save throws and neither the row nor the attributes
    // change.
    Consulta(*mTablas, "CREATE TRIGGER fallo BEFORE UPDATE ON \"Elementos\" BEGIN SELECT "
                       "RAISE(ABORT, 'disco lleno'); END")
        .ejecutar();
    EXPECT_ANY_THROW(GuardarElemento(*mEsquema, h, {"R9", "R202", 0, true}));
    EXPECT_EQ(Fila(), fila);
    EXPECT_EQ(Atributos(h, "DESCR", "REF"), "X1|R201");
}

} // namespace
