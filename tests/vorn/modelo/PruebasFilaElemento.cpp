// Which catalogue references an element's dialog lists on each kind of page.
#include "vorn/modelo/FilaElemento.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(ReferenciasElemento, ListadasPorTipoDePaginaModoYClase) {
    struct Caso {
        const char *clase, *tipo, *modo;
        bool exteriorPagina;
        BanderasCatalogo fila;
        bool listada;
    };
    const BanderasCatalogo todas{true, true, true, false};
    const BanderasCatalogo soloMatv{false, false, true, false};
    const BanderasCatalogo matvRetorno{false, true, true, false};
    const BanderasCatalogo exterior{false, true, true, true};
    const Caso casos[] = {
        // Automatic pages: the page type's flags, all three equal.
        {"C", "I", "P", false, todas, true},
        {"C", "I", "P", false, matvRetorno, false},
        {"C", "M", "P", false, soloMatv, true},
        {"C", "M", "P", false, todas, false},
        {"C", "S", "P", false, matvRetorno, true},
        {"C", "F", "P", false, {true, false, true, false}, true},
        {"C", "X", "P", false, todas, false},
        // Taps on automatic pages: all but the ICT rows with MATV and return and no IF.
        {"D2", "I", "P", false, matvRetorno, false},
        {"D2", "I", "P", false, todas, true},
        {"D2", "M", "P", false, matvRetorno, true},
        // Splitters and the terminator follow the page type whatever the mode.
        {"R2", "M", "P", false, todas, true},
        {"R2", "F", "P", false, soloMatv, false},
        {"TE", "I", "P", false, matvRetorno, false},
        // Assisted pages.
        {"C", "F", "A", false, {true, false, true, false}, true},
        {"C", "M", "A", false, todas, true},
        {"C", "S", "A", true, matvRetorno, false},
        {"C", "S", "A", true, exterior, true},
        {"C", "S", "A", false, matvRetorno, true},
        {"C", "I", "A", false, matvRetorno, false},
        {"D4", "I", "A", false, {}, true},
        {"C", "", "A", false, todas, false},
    };
    for (const auto& c : casos) {
        const DatosPagina pagina{c.tipo, c.modo, c.exteriorPagina};
        EXPECT_EQ(ReferenciaListada(c.clase, pagina, c.fila), c.listada)
            << c.clase << " " << c.tipo << c.modo << (c.exteriorPagina ? " ext" : "");
    }
}

} // namespace
