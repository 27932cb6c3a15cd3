#include "presupuestos/nucleo/Embalaje.h"

#include <gtest/gtest.h>

namespace presupuestos {
namespace {

TEST(Embalaje, TamanoDesdeElCatalogo) {
    EXPECT_EQ(TamanoEmbalaje(10.0), 10);
    EXPECT_EQ(TamanoEmbalaje(2.5), 2); // halves to even
    EXPECT_EQ(TamanoEmbalaje(3.5), 4);
    // No size, or one below a unit: a pack of one, so rounding always ends.
    EXPECT_EQ(TamanoEmbalaje(std::nullopt), 1);
    EXPECT_EQ(TamanoEmbalaje(0.0), 1);
    EXPECT_EQ(TamanoEmbalaje(0.4), 1);
    EXPECT_EQ(TamanoEmbalaje(-6.0), 1);
    EXPECT_EQ(TamanoEmbalaje(1e12), 32767);
}

struct CasoAjuste {
    std::int32_t pack, unidades, resultado;
};

class AjusteAEmbalaje : public ::testing::TestWithParam<CasoAjuste> {};

TEST_P(AjusteAEmbalaje, MultiploQueCubreLasUnidades) {
    const auto& c = GetParam();
    EXPECT_EQ(AjustarEmbalaje(c.pack, c.unidades), c.resultado);
}

INSTANTIATE_TEST_SUITE_P(Casos, AjusteAEmbalaje,
                         ::testing::Values(CasoAjuste{10, 0, 10}, CasoAjuste{10, 3, 10},
                                           CasoAjuste{10, 10, 10}, CasoAjuste{10, 11, 20},
                                           CasoAjuste{10, 25, 30}, CasoAjuste{6, 14, 18},
                                           CasoAjuste{1, 7, 7}, CasoAjuste{0, 7, 7},
                                           CasoAjuste{10, 32767, 32767}));

struct CasoPregunta {
    std::int32_t p, n, u;
    DecisionEmbalaje::Tipo tipo;
    std::int32_t propuesta;
    const char* texto;
};

class PreguntaDeEmbalaje : public ::testing::TestWithParam<CasoPregunta> {};

TEST_P(PreguntaDeEmbalaje, SegunPackNecesariasYAPedir) {
    const auto& c = GetParam();
    const DecisionEmbalaje d = ComprobarEmbalaje(c.p, c.n, c.u);
    EXPECT_EQ(d.tipo, c.tipo);
    EXPECT_EQ(d.texto, c.texto);
    if (c.tipo == DecisionEmbalaje::Tipo::Pregunta) {
        EXPECT_EQ(d.propuesta, c.propuesta);
    }
}

using T = DecisionEmbalaje::Tipo;
INSTANTIATE_TEST_SUITE_P(
    Casos, PreguntaDeEmbalaje,
    ::testing::Values(
        CasoPregunta{10, 3, 4, T::Pregunta, 10,
                     "El nº de unidades a pedir no se ajusta al embalaje.¿ Desea usted "
                     "cambiarlo por 10 ?"},
        CasoPregunta{10, 3, 10, T::Nada, 0, ""},
        CasoPregunta{10, 3, 20, T::Informacion, 0,
                     "El nº de unidades a pedir se ajusta a varios embalajes, pero sería "
                     "suficiente con pedir 10 unidades."},
        // More than a pack, not whole packs: one pack is offered and ordered.
        CasoPregunta{10, 3, 15, T::Pregunta, 10,
                     "El nº de unidades a pedir no se ajusta al embalaje.¿ Desea usted "
                     "cambiarlo por 10 ?"},
        CasoPregunta{10, 10, 4, T::Nada, 0, ""},
        CasoPregunta{6, 14, 14, T::Pregunta, 18,
                     "El nº de unidades a pedir que se ajusta a las  unidades por embalaje y a "
                     "la cantidad necesaria es  18 .¿ Desea usted cambiarlo ?"},
        CasoPregunta{6, 14, 18, T::Nada, 0, ""}));

struct CasoFusion {
    UnidadesLinea linea, nueva;
    std::int32_t pack;
    bool redondear;
    UnidadesLinea resultado;
};

class FusionDeLineas : public ::testing::TestWithParam<CasoFusion> {};

TEST_P(FusionDeLineas, UnidadesSumadasSinPedirDeMenos) {
    const auto& c = GetParam();
    EXPECT_EQ(FusionarUnidades(c.linea, c.nueva, c.pack, c.redondear), c.resultado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FusionDeLineas,
    ::testing::Values(
        // 3 + 4 with packs of 10: one pack holds both.
        CasoFusion{{3, 10}, {4, 10}, 10, true, {7, 10}},
        // A need beyond one more pack is covered whole (one pack more would order 20 of 35).
        CasoFusion{{10, 10}, {25, 30}, 10, true, {35, 40}},
        // Rounding declined: what was to order adds up, no pack is added.
        CasoFusion{{3, 3}, {4, 4}, 10, false, {7, 7}},
        // Ordering already more than needed stays as it is.
        CasoFusion{{1, 10}, {1, 10}, 10, true, {2, 10}}));

TEST(Embalaje, LineaEditadaPideLoQueNecesita) {
    EXPECT_EQ(CompletarEmbalaje({35, 10}, 10), (UnidadesLinea{35, 40}));
    EXPECT_EQ(CompletarEmbalaje({5, 10}, 10), (UnidadesLinea{5, 10}));
}

} // namespace
} // namespace presupuestos
