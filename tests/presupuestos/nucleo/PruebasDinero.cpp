/*
 * Tests the peseta arithmetic of quotes and orders: line subtotals, labour totals, quote
 * summaries, printed and order totals, conversion to euros and the printed text of amounts. Each
 * check feeds fixed figures and compares them with a result worked by hand. Halves go to the even
 * neighbour throughout.
 */
#include "presupuestos/nucleo/Dinero.h"

#include <gtest/gtest.h>

#include <cmath>

namespace presupuestos {
namespace {

// One quote line: unit price, units, an optional discount percent and the expected subtotal.
struct CasoLinea {
    Pesetas tarifa;
    std::int32_t cantidad;
    // An absent discount and 0.0 both expect the plain product: 1995 x 3 = 5985.
    std::optional<double> dto;
    Pesetas subtotal;
};

class SubtotalDeLinea : public ::testing::TestWithParam<CasoLinea> {};

TEST_P(SubtotalDeLinea, RedondeaLaMitadAlPar) {
    const CasoLinea& c = GetParam();
    EXPECT_EQ(SubtotalLinea(c.tarifa, c.cantidad, c.dto), c.subtotal);
}

// The discount is rounded once, on the line total. Rounding each unit first would give 1796 x 3 =
// 5388 for the first case, not the expected 5386.
INSTANTIATE_TEST_SUITE_P(
    Casos, SubtotalDeLinea,
    ::testing::Values(CasoLinea{1995, 3, 10.0, 5386},         // 3 x 1795.5 = 5386.5 -> even
                      CasoLinea{1001, 3, 10.0, 2703},         // 3 x 900.9 = 2702.7
                      CasoLinea{1995, 3, std::nullopt, 5985}, // no discount: exact product
                      CasoLinea{1995, 3, 0.0, 5985}, CasoLinea{5, 1, 50.0, 2}, // 2.5 -> 2
                      CasoLinea{7, 1, 50.0, 4},                                // 3.5 -> 4
                      CasoLinea{1000, 2, 100.0, 0},
                      CasoLinea{40000, 32700, 12.5, 1144500000})); // beyond 32 bits in between

// Order lines round the discount per unit instead, before multiplying by the units.
TEST(SubtotalDePedido, DescuentoRedondeadoPorUnidad) {
    // discount round(150.75) = 151; (1005 - 151) x 4
    EXPECT_EQ(SubtotalLineaPedido(1005, 15, 4), 3416);
    EXPECT_EQ(SubtotalLineaPedido(1005, std::nullopt, 4), 4020);
    EXPECT_EQ(SubtotalLineaPedido(5, 50, 2), 6); // round(2.5) = 2 per unit
}

// Hours times rate, rounded half to even. A product as large as 1e12, or a NaN hour count, gives
// no value.
TEST(ManoDeObra, TotalRedondeadoYDesbordamiento) {
    EXPECT_EQ(TotalManoObra(2.5, 3000), 7500);
    EXPECT_EQ(TotalManoObra(0.5, 5), 2); // 2.5 -> 2
    EXPECT_EQ(TotalManoObra(1.5, 5), 8); // 7.5 -> 8
    EXPECT_FALSE(TotalManoObra(1e9, 1000).has_value());
    EXPECT_FALSE(TotalManoObra(std::nan(""), 1000).has_value());
}

// 12.5 % of 1001 is 125.125, so the base is 876. Tax at 16 % is 140.16, kept unrounded in impuesto
// and rounded to 140 for the total of 1016. The euro figure comes from the unrounded 1016.16:
// 1016.16 / 166.386 ≈ 6.10724.
TEST(ResumenDePresupuesto, EjemploConIvaYEuros) {
    SumasPresupuesto s;
    s.captacion = 1001;
    const ResumenPresupuesto r = CalcularResumen(s, 12.5, 16);
    EXPECT_EQ(r.subtotal, 1001);
    EXPECT_EQ(r.descuento, 125); // round(125.125)
    EXPECT_EQ(r.base, 876);
    EXPECT_NEAR(static_cast<double>(r.impuesto), 140.16, 1e-12);
    EXPECT_EQ(r.impuestoPesetas, 140);
    EXPECT_EQ(r.total, 1016);
    const auto euros = AEuros(r.totalSinRedondear, 166.386);
    ASSERT_TRUE(euros.has_value());
    EXPECT_NEAR(static_cast<double>(*euros), 6.10724, 1e-5); // with the unrounded tax
    EXPECT_EQ(FormatoEuros(*euros), "6.11");
    EXPECT_EQ(FormatoEuros(*AEuros(r.impuesto, 166.386)), "0.84");
}

// The five sums add to 1500. Tax at 4.5 % is 67.5, and 68 is the even neighbour.
TEST(ResumenDePresupuesto, SinDescuentoYTodasLasSecciones) {
    SumasPresupuesto s{100, 200, 300, 400, 500};
    const ResumenPresupuesto r = CalcularResumen(s, std::nullopt, 4.5);
    EXPECT_EQ(r.subtotal, 1500);
    EXPECT_EQ(r.descuento, 0);
    EXPECT_EQ(r.base, 1500);
    EXPECT_EQ(r.impuestoPesetas, 68); // 67.5 -> 68
    EXPECT_EQ(r.total, 1568);
    // Half a peseta of discount goes to the even neighbour: 50 % of 5.
    EXPECT_EQ(CalcularResumen(SumasPresupuesto{5, 0, 0, 0, 0}, 50.0, 0).descuento, 2);
}

// The first three sums make 6000 of materials. The fifth brings them to 6250 and the fourth gives
// the base of 6750. The 10 % discount is taken from that base, and the 16 % tax from the
// discounted 6075.
TEST(TotalesImpresosDePresupuesto, DescuentoSobreLaBaseEImpuestoRedondeado) {
    SumasPresupuesto s{1000, 2000, 3000, 500, 250};
    const TotalesImpresos t = CalcularTotalesImpresos(s, 10, 16);
    EXPECT_EQ(t.materiales, 6000);
    EXPECT_EQ(t.subtotalMateriales, 6250);
    EXPECT_EQ(t.base, 6750);
    EXPECT_EQ(t.descuento, 675);
    EXPECT_EQ(t.subtotal, 6075);
    EXPECT_EQ(t.impuesto, 972); // 972.0
    EXPECT_EQ(t.total, 7047);
    const TotalesImpresos sinDto = CalcularTotalesImpresos(s, 0, 16);
    EXPECT_EQ(sinDto.descuento, 0);
    EXPECT_EQ(sinDto.impuesto, 1080);
}

// 16 % of 3416 is 546.56; it rounds to 547, which is added to give 3963.
TEST(TotalesDePedido, ImpuestoRedondeado) {
    const TotalesPedido t = CalcularTotalesPedido(3416, 16);
    EXPECT_EQ(t.impuesto, 547); // 546.56
    EXPECT_EQ(t.total, 3963);
}

// Pesetas are divided by the rate, so 166386 pesetas at 166.386 give exactly 1000 euros.
TEST(Euros, TasaCeroNoDaCifra) {
    EXPECT_FALSE(AEuros(1000, 0).has_value());
    EXPECT_NEAR(static_cast<double>(*AEuros(166386, 166.386)), 1000.0, 1e-9);
}

// Cells are right-aligned to 22 characters.
TEST(Formatos, CeldasDelResumen) {
    EXPECT_EQ(CeldaPesetas(1016), std::string(17, ' ') + "1,016");
    EXPECT_EQ(*CeldaEuros(1016, 166.386), std::string(18, ' ') + "6.11");
    EXPECT_FALSE(CeldaEuros(1016, 0));
}

// A negative amount that rounds to zero prints without a sign. Alinear22 returns texts of 22
// characters or more unchanged.
TEST(Formatos, SeparadoresYRelleno) {
    EXPECT_EQ(FormatoPesetas(0), "0");
    EXPECT_EQ(FormatoPesetas(999), "999");
    EXPECT_EQ(FormatoPesetas(1016), "1,016");
    EXPECT_EQ(FormatoPesetas(1234567), "1,234,567");
    EXPECT_EQ(FormatoPesetas(-1234567), "-1,234,567");
    EXPECT_EQ(FormatoEuros(0), "0.00");
    EXPECT_EQ(FormatoEuros(1234.5L), "1,234.50");
    EXPECT_EQ(FormatoEuros(-0.001L), "0.00");
    EXPECT_EQ(FormatoEuros(-1234567.891L), "-1,234,567.89");
    EXPECT_EQ(FormatoDescuento(12.5L), "12.50");
    EXPECT_EQ(Alinear22("1,016"), std::string(17, ' ') + "1,016");
    EXPECT_EQ(Alinear22(std::string(22, '9')), std::string(22, '9'));
    EXPECT_EQ(Alinear22(std::string(25, '9')).size(), 25u);
}

} // namespace
} // namespace presupuestos
