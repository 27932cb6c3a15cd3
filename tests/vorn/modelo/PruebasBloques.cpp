// The block rules and the selection window on a page.
#include "BloquesDePrueba.h"

using namespace vorn;
using vorn::prueba::PruebaBloques;

namespace {

// ---- Pure rules ---------------------------------------------------------------------------

TEST(ReglasBloque, EsquinasDeVentanaRedondeadasYOrdenadasSeaCualSeaElArrastre) {
    // The last two cases show how halves round: 10.5 gives 10, 20.5 gives 20 and 49.5 gives 50,
    // while 11.5 gives 12, so a half goes to the even neighbour. A zero-size window keeps both
    // corners equal.
    struct Caso {
        double xa, ya, xb, yb;
        std::array<double, 4> esperada;
    };
    const Caso casos[] = {
        {10, 20, 50, 80, {10, 20, 50, 80}},         {50, 80, 10, 20, {10, 20, 50, 80}},
        {50, 20, 10, 80, {10, 20, 50, 80}},         {10, 80, 50, 20, {10, 20, 50, 80}},
        {10.5, 20.5, 49.5, 79.4, {10, 20, 50, 79}}, {11.5, 7, 11.5, 7, {12, 7, 12, 7}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OrdenarVentana(c.xa, c.ya, c.xb, c.yb), c.esperada) << c.xa << "," << c.ya;
}

// Each centre coordinate is the integer half of the sum. (40+90)/2 gives 65 and (90+110)/2 gives
// 100. (10+15)/2 truncates 12.5 down to 12.
TEST(ReglasBloque, CentroDeUnBloqueCopiadoUsaMitadesEnteras) {
    EXPECT_EQ(CentroBloque({40, 90, 90, 110}), (std::array<std::int32_t, 2>{65, 100}));
    EXPECT_EQ(CentroBloque({10, 10, 15, 20}), (std::array<std::int32_t, 2>{12, 15}));
    EXPECT_EQ(CentroBloque({0, 0, 0, 0}), (std::array<std::int32_t, 2>{0, 0}));
}

// The value is truncated first, then judged by its distance from the grid line below it. For x,
// 14.7 becomes 14, which is 4 past 10 and goes down to 10. Then 16.2 becomes 16, which is 6 past
// and goes up to 20. At exactly 5 past, as 15.7 is, the value is left as it was. For y the lines
// fall on 287, 297 and 207, so 297 sits on the grid. A step of 0 leaves every value untouched.
TEST(ReglasBloque, AjusteAlPegarTruncaYDejaElMedioPaso) {
    struct Caso {
        bool enY;
        double valor;
        std::int32_t paso;
        double esperado;
    };
    const Caso casos[] = {
        {false, 14.7, 10, 10},   {false, 16.2, 10, 20},    {false, 15.7, 10, 15.7},
        {false, 19.9, 10, 20},   {false, 40.3, 0, 40.3},   {true, 290.6, 10, 287},
        {true, 294.2, 10, 297},  {true, 292.5, 10, 292.5}, {true, 203.9, 10, 207},
        {true, 100.4, 0, 100.4},
    };
    for (const auto& c : casos) {
        const double r = c.enY ? AjustarPegadoY(c.valor, c.paso) : AjustarPegadoX(c.valor, c.paso);
        EXPECT_DOUBLE_EQ(r, c.esperado) << (c.enY ? "y " : "x ") << c.valor << " paso " << c.paso;
    }
}

// The queued step with code 27 ends the rubber band without a second corner. No window is left,
// and the block ID reads as -1.
TEST_F(PruebaBloques, BandaElasticaCanceladaNoDejaVentana) {
    mEntrada.pasos.push_back({27, 90, 110});
    EXPECT_FALSE(SeleccionarBloque(*mEsquema, 40, 90));
    EXPECT_FALSE(HayBloqueDe(*mEsquema));
    EXPECT_EQ(IdBloqueDe(*mEsquema), -1);
}

// The drag goes from lower right to upper left with fractional corners, yet the stored window
// comes out ordered and rounded. The ID returned is the hex IdBloque read as an integer. A second
// QuitarSeleccion on an empty selection changes nothing, and the window is left all zeros.
TEST_F(PruebaBloques, VentanaArrastradaAlRevesEsLaMismaYSePuedeQuitarDosVeces) {
    Seleccionar(90.4, 110.2, 39.6, 89.5);
    EXPECT_TRUE(HayBloqueDe(*mEsquema));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{40, 90, 90, 110}));
    EXPECT_EQ(IdBloqueDe(*mEsquema), compartido::HexAEntero(mEsquema->IdBloque));
    mEsquema->QuitarSeleccion();
    mEsquema->QuitarSeleccion();
    EXPECT_FALSE(HayBloqueDe(*mEsquema));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{}));
}

// The window is drawn on its four sides: its outline goes round and ends where it began.
TEST_F(PruebaBloques, LaVentanaSeDibujaPorSusCuatroLados) {
    Seleccionar(90.4, 110.2, 39.6, 89.5);
    std::vector<std::array<double, 2>> vertices;
    // Only live vertex records carrying the block's ID are collected, in drawing order. The five
    // expected points start at the top-left corner and return to it.
    for (const auto& r : mDibujo.Registros())
        if (!r.borrado && r.id == mEsquema->IdBloque &&
            r.tipo == plataforma::cad::TipoRegistro::Vertice)
            vertices.push_back({r.vx1, r.vy1});
    const std::vector<std::array<double, 2>> esperados = {
        {40, 90}, {40, 110}, {90, 110}, {90, 90}, {40, 90}};
    EXPECT_EQ(vertices, esperados);
}

} // namespace
