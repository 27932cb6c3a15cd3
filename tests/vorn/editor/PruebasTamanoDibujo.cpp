#include "vorn/editor/TamanoDibujo.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    double factor;
    bool apaisado;
    int panel, disponible;
    int ancho, alto;
};

class TamanoDibujoTabla : public ::testing::TestWithParam<Caso> {};

} // namespace

TEST_P(TamanoDibujoTabla, SigueLaRegla) {
    const Caso& c = GetParam();
    const auto t = vorn::TamanoControlDibujo(c.factor, c.apaisado, c.panel, c.disponible);
    EXPECT_EQ(t.ancho, c.ancho);
    EXPECT_EQ(t.alto, c.alto);
}

INSTANTIATE_TEST_SUITE_P(Casos, TamanoDibujoTabla,
                         ::testing::Values(
                             // Portrait at 100 %: 1050 x 1485 exceeds the panel both ways.
                             Caso{0, false, 800, 600, 800, 600},
                             // A fifth: 210 x 297, the whole sheet plus the frame.
                             Caso{-4, false, 800, 600, 213, 300},
                             // Landscape at 100 %: 1485 x 1050.
                             Caso{0, true, 2000, 600, 1485 + 19, 600},
                             Caso{0, true, 800, 2000, 800, 1050 + 19},
                             // Half size landscape: 743 x 525 (742.5 rounds to even).
                             Caso{-1, true, 800, 600, 742 + 3, 525 + 3},
                             // A factor of 1.5 rounds to 2: three times; 0.5 rounds to 0: once.
                             Caso{1.5, false, 10000, 10000, 3150 + 3, 4455 + 3},
                             Caso{0.5, false, 10000, 10000, 1050 + 3, 1485 + 3},
                             Caso{-0.5, false, 10000, 10000, 1050 + 3, 1485 + 3}));
