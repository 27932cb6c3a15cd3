/*
 * Tests rounding to whole numbers, where halves go to the even neighbour. Values outside the
 * target range, NaN and infinity raise ErrorConversion instead of wrapping.
 */
#include "plataforma/base/Redondeo.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plataforma;

namespace {

TEST(Redondeo, MitadesAlPar) {
    struct Caso {
        double valor;
        std::int64_t esperado;
    };
    // 2.5 gives 2 and 3.5 gives 4; 1e15 + 0.5 is exactly representable in a double, so it is a
    // true half and rounds to the even 1000000000000000.
    for (const Caso& c : {Caso{0.5, 0}, Caso{1.5, 2}, Caso{2.5, 2}, Caso{3.5, 4}, Caso{-2.5, -2},
                          Caso{-3.5, -4}, Caso{2.4999999, 2}, Caso{2.5000001, 3}, Caso{-0.4, 0},
                          Caso{1e15 + 0.5, 1000000000000000}})
        EXPECT_EQ(Redondear(c.valor), c.esperado) << c.valor;
    EXPECT_EQ(Redondear(12.5L), 12);
    EXPECT_EQ(Redondear(13.5L), 14);
    EXPECT_EQ(Redondear(-0x1p63), INT64_MIN);
    EXPECT_EQ(RedondearEntero(2147483647.4), 2147483647);
    EXPECT_EQ(RedondearEntero(-2147483648.5), -2147483648); // halfway: the even one fits
}

TEST(Redondeo, FueraDeRangoEsErrorDeConversion) {
    // 0x1p63 is one past INT64_MAX, while -0x1p63 above is exactly INT64_MIN and is accepted.
    for (double malo : {0x1p63, -0x1p64, double(NAN), double(INFINITY)})
        EXPECT_THROW(Redondear(malo), ErrorConversion) << malo;
    EXPECT_THROW(Redondear(static_cast<long double>(0x1p63)), ErrorConversion);
    EXPECT_THROW(RedondearEntero(2147483647.5), ErrorConversion);
    EXPECT_THROW(RedondearEntero(-2147483649.0), ErrorConversion);
}

} // namespace
