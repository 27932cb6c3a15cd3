/*
 * Tests three pieces of the quote core: the family tree built from family codes, the fixed-width
 * text that encodes a finish choice, and the positions of four maintenance buttons. The tree tests
 * read each node's parent through the padre index. The encoding tests check how channel parts are
 * padded to three characters, which inputs are rejected, and how an encoded choice splits back
 * into reference and channels.
 */
#include "presupuestos/nucleo/ArbolFamilias.h"
#include "presupuestos/nucleo/EleccionAcabado.h"

#include <gtest/gtest.h>

namespace presupuestos {
namespace {

// The code of each node's parent (0 at the top level), in the order read.
std::vector<std::pair<int, int>> Padres(const std::vector<FamiliaLeida>& familias) {
    // padre is an index into the returned vector, negative for a top-level node. Mapping it to the
    // parent's code keeps the expected lists readable.
    const auto nodos = ConstruirArbolFamilias(familias);
    std::vector<std::pair<int, int>> r;
    for (const NodoFamilia& n : nodos)
        r.emplace_back(n.codigo, n.padre < 0 ? 0 : nodos[static_cast<std::size_t>(n.padre)].codigo);
    return r;
}

// A code ending in 000 is top level, 100 second level, 10 third and any other fourth. So 1111
// hangs under 1110, 1110 under 1100 and 1100 under 1000.
TEST(ArbolDeFamilias, NivelesPorElCodigoYOrdenDeLectura) {
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Padres({{1000, "A"},
                      {1100, "B"},
                      {1110, "C"},
                      {1111, "D"},
                      {1112, "E"},
                      {1120, "F"},
                      {2000, "G"}}),
              (P{{1000, 0},
                 {1100, 1000},
                 {1110, 1100},
                 {1111, 1110},
                 {1112, 1110},
                 {1120, 1100},
                 {2000, 0}}));
    // A subfamily read before any family goes to the top level.
    EXPECT_EQ(Padres({{1111, "D"}, {1000, "A"}}), (P{{1111, 0}, {1000, 0}}));
    // A code hangs under the last node of the level above, whatever its digits.
    EXPECT_EQ(Padres({{1000, "A"}, {1100, "B"}, {1110, "C"}, {2000, "G"}, {1111, "D"}}),
              (P{{1000, 0}, {1100, 1000}, {1110, 1100}, {2000, 0}, {1111, 1110}}));

    // Node text is the code, two spaces and the name, and CodigoDeNodo reads the code back from
    // that text.
    const auto nodos = ConstruirArbolFamilias({{1200, "Amplificadores"}});
    EXPECT_EQ(nodos[0].texto, "1200  Amplificadores");
    EXPECT_EQ(CodigoDeNodo(nodos[0].texto), 1200);
}

TEST(EleccionDeAcabado, CodificacionDeCanales) {
    // A choice is the four-digit reference, a space, then the two three-character channel parts:
    // "2345", " ", " 21" and "   " give the ten characters "2345 21   ". A missing channel becomes
    // three spaces.
    EXPECT_EQ(*CodificarEleccion("2345", *ParteCanal("21"), *ParteCanal(std::nullopt)),
              "2345 21   ");
    // One character is padded to " 5 ", while two are right-aligned to " 21" or " S5". S followed
    // by two digits fills all three.
    EXPECT_EQ(*ParteCanal("5"), " 5 ");
    EXPECT_EQ(*ParteCanal(" 12"), " 12");
    EXPECT_EQ(*ParteCanal("   "), "   ");
    EXPECT_EQ(*ParteCanal("S5"), " S5");
    EXPECT_EQ(*ParteCanal("S05"), "S05");
    // Three letters, and three digits with no leading S, are rejected.
    EXPECT_FALSE(ParteCanal("SAB"));
    EXPECT_FALSE(ParteCanal("123"));
    EXPECT_EQ(*CodificarEleccion("1000", "   ", "   "), "1000      ");
    // The reference must be non-empty and made only of digits.
    EXPECT_FALSE(CodificarEleccion("", "   ", "   "));
    EXPECT_FALSE(CodificarEleccion("12a4", "   ", "   "));

    // Splitting turns the reference back into a number and returns the channels without their
    // padding.
    const auto e = DesglosarEleccion("2345 21 S5");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ref, 2345);
    EXPECT_EQ(e->canal1, "21");
    EXPECT_EQ(e->canal2, "S5");
    EXPECT_FALSE(DesglosarEleccion(kNingunAcabado));
}

} // namespace
} // namespace presupuestos

#include "presupuestos/nucleo/MantenimientoCabeceras.h"

namespace presupuestos {
namespace {

// At width 432 the four positions start at 23 and are 102 apart.
TEST(MantenimientoDeCabeceras, BotonesRepartidos) {
    EXPECT_EQ(PosicionesBotonesMantenimiento(432), (std::array<int, 4>{23, 125, 227, 329}));
    // A narrow panel: gap round(1.8) = 2; no gap at 316.
    EXPECT_EQ(PosicionesBotonesMantenimiento(325)[0], 2);
    EXPECT_EQ(PosicionesBotonesMantenimiento(316)[3], 237);
}

} // namespace
} // namespace presupuestos
