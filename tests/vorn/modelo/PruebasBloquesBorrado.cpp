// Block delete, and pastes and deletes mixed, leaving no orphan row or entity.
#include "BloquesDePrueba.h"

#include <random>

using plataforma::cad::Registro;
using plataforma::datos::Consulta;
using namespace vorn;
using vorn::prueba::PruebaBloques;

namespace {

// Extra rows in Conexiones and Resultado name R3 and R1. The delete must then remove the rows that
// name deleted elements and keep those naming survivors.
TEST_F(PruebaBloques, BorrarQuitaElBloqueYSusCablesConCadaFilaQueLosNombra) {
    Consulta(*mTablas, "INSERT INTO \"Conexiones\" (\"Esquema\", \"ID\", \"Num\", "
                       "\"IDConectado\") VALUES ('ESQ1', " +
                           std::to_string(r3.id) + ", 1, " + std::to_string(r2.id) + ")")
        .ejecutar();
    Consulta(*mTablas, "INSERT INTO \"Resultado\" (\"Esquema\", \"ID\", \"Num\", \"Banda\") "
                       "VALUES ('ESQ1', " +
                           std::to_string(r1.id) + ", 1, 0)")
        .ejecutar();
    Seleccionar(40, 90, 90, 110);
    ASSERT_TRUE(BorrarBloque(*mEsquema));
    // A successful delete clears mConectado.
    EXPECT_FALSE(mConectado);
    EXPECT_FALSE(HayBloqueDe(*mEsquema));
    const auto filas = Filas();
    // R3 and R6 stay with C3, which only passes through; C1 inside and C2 leaving go.
    EXPECT_EQ(filas.size(), 3u);
    EXPECT_TRUE(filas.contains(r3.id));
    EXPECT_TRUE(filas.contains(r6.id));
    EXPECT_TRUE(filas.contains(c3.id));
    // Removed elements lose their drawing entities too, including the text placed inside the
    // window. The survivors and the outside text keep theirs.
    for (const auto& h : {r1.handle, r2.handle, c1.handle, c2.handle, mTextoDentro})
        EXPECT_FALSE(Vivo(h)) << h;
    for (const auto& h : {r3.handle, r6.handle, c3.handle, mTextoFuera}) EXPECT_TRUE(Vivo(h)) << h;
    // R3's link to the surviving cable C3 is not touched by the delete.
    EXPECT_EQ(
        Numero("SELECT COUNT(*) FROM \"CabElems\" WHERE \"IDElem\" = " + std::to_string(r3.id)), 1);
    ComprobarSinHuerfanos();
}

// 7 is the fixture's row count, so the count shows nothing was removed.
TEST_F(PruebaBloques, BorrarSinVentanaNoCambiaNada) {
    EXPECT_FALSE(BorrarBloque(*mEsquema));
    EXPECT_EQ(Filas().size(), 7u);
}

// The grid and title block are drawn and their layers switched on before the whole page is
// selected. Every row goes, but the GRID and CAJA lines stay live. Only the element entities lower
// the live count.
TEST_F(PruebaBloques, CajetinYRejillaVisiblesQuedanFueraDelBloque) {
    mEsquema->DibujarRejillaVertical();
    mEsquema->DibujarCajetinVertical();
    mDibujo.LayerOn("GRID");
    mDibujo.LayerOn("CAJA");
    const auto antes = mDibujo.NumeroRegistrosVivos();
    Seleccionar(0, 0, 210, 297);
    ASSERT_TRUE(BorrarBloque(*mEsquema));
    EXPECT_EQ(Filas().size(), 0u);
    std::size_t rejilla = 0;
    for (const Registro& r : mDibujo.Registros())
        if (!r.borrado && (r.descr.starts_with("LINE GRID") || r.descr.starts_with("LINE CAJA")))
            ++rejilla;
    EXPECT_GT(rejilla, 0u);
    EXPECT_LT(mDibujo.NumeroRegistrosVivos(), antes);
}

// The window covers all seven rows, and the paste at 100,100 lands inside it, doubling them to 14.
// Deleting with the same window then removes originals and copies together.
TEST_F(PruebaBloques, PegarSobreElOrigenYBorrarElConjuntoNoDejaHuerfanos) {
    Seleccionar(10, 80, 190, 120);
    CopiarBloque(*mEsquema);
    mEntrada.pasos.push_back({13, 100, 100});
    ASSERT_EQ(PegarBloque(*mEsquema), ResultadoPegado::Pegado);
    EXPECT_EQ(Filas().size(), 14u);
    ComprobarSinHuerfanos();
    ASSERT_TRUE(BorrarBloque(*mEsquema));
    EXPECT_EQ(Filas().size(), 0u);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\""), 0);
    ComprobarSinHuerfanos();
}

// A fixed seed makes the 40 random edits repeat identically on every run. Case 0 queues the second
// corner before selecting from the first. Case 2 queues a point only when a paste will consume it,
// so unused points never pile up for later steps.
TEST_F(PruebaBloques, EdicionesAlAzarNuncaDejanHuerfanosEnNingunLado) {
    std::mt19937 azar(20261214);
    std::uniform_real_distribution<double> x(0, 210), y(0, 297);
    std::uniform_int_distribution<int> que(0, 3);
    for (int paso = 0; paso < 40; ++paso) {
        switch (que(azar)) {
        case 0: {
            mEntrada.pasos.push_back({13, x(azar), y(azar)});
            SeleccionarBloque(*mEsquema, x(azar), y(azar));
            break;
        }
        case 1:
            CopiarBloque(*mEsquema);
            break;
        case 2:
            if (PuedePegar(*mTablas)) {
                mEntrada.pasos.push_back({13, x(azar), y(azar)});
                PegarBloque(*mEsquema);
            }
            break;
        default:
            BorrarBloque(*mEsquema);
            break;
        }
        ComprobarSinHuerfanos();
        // The loop stops at the first step that leaves orphans and reports that step's index.
        if (HasFailure()) {
            ADD_FAILURE() << "tras el paso " << paso;
            return;
        }
    }
}

} // namespace
