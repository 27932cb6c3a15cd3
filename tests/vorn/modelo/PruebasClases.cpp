/*
 * Checks the element-class table: its 29 entries, that every class's code maps back to that class
 * through ClaseDeCodigo, that codes fit in two characters and names are never empty, which classes
 * share a family letter, and that looking up a code matches only its exact text. Indice results
 * are compared as plain numbers, so reordering the enumeration breaks these expectations.
 */
#include "vorn/modelo/Clases.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(Clases, TablaDeClases) {
    ASSERT_EQ(TablaClases.size(), 29u);
    // Every code maps back to its kind; codes are unique and at most 2 characters.
    for (int i = 0; i < kNumClases; ++i) {
        const auto clase = static_cast<TClaseElemento>(i);
        // The round trip is what proves codes unique: if two classes shared a code, one of them
        // would fail it.
        EXPECT_EQ(ClaseDeCodigo(CodigoClase(clase)), clase) << i;
        EXPECT_LE(CodigoClase(clase).size(), 2u);
        EXPECT_FALSE(NombreClase(clase).empty());
    }
    EXPECT_EQ(CodigoClase(TClaseElemento::Ninguno), "");
    EXPECT_EQ(NombreClase(TClaseElemento::Ninguno), "Ninguno");
    EXPECT_EQ(CodigoClase(TClaseElemento::CC), "CC");
    EXPECT_EQ(Indice(TClaseElemento::CC), 10);
    EXPECT_EQ(Indice(TClaseElemento::TE), 28);
    EXPECT_EQ(NombreClase(TClaseElemento::B), "C. paso de baja pérdida");
    EXPECT_EQ(NombreClase(TClaseElemento::PI), "Conector desde otra Página");
    EXPECT_EQ(NombreClase(TClaseElemento::A), "Elemento de Captación");
}

TEST(Clases, FamiliasCompartidas) {
    struct Caso {
        TClaseElemento clase;
        char familia;
    };
    // Families are shared across classes: D1, AT and AM all give 'A', CB and CC give '-', and TX
    // gives a space rather than a letter.
    for (auto [clase, familia] : {Caso{TClaseElemento::D1, 'A'}, Caso{TClaseElemento::AT, 'A'},
                                  Caso{TClaseElemento::AM, 'A'}, Caso{TClaseElemento::CB, '-'},
                                  Caso{TClaseElemento::CC, '-'}, Caso{TClaseElemento::A, 'X'},
                                  Caso{TClaseElemento::T, 'T'}, Caso{TClaseElemento::TE, 'F'},
                                  Caso{TClaseElemento::TX, ' '}, Caso{TClaseElemento::PA, 'U'}})
        EXPECT_EQ(FamiliaClase(clase), familia) << Indice(clase);
}

TEST(Clases, ClaseDeCodigoExacta) {
    struct Caso {
        const char* codigo;
        int clase;
    };
    // Lookup is exact: lower case, a leading or trailing space and an extra letter all fall to
    // index 0, and "C" (21) is not taken as a prefix of "CC" (10).
    for (auto [codigo, clase] :
         {Caso{"CC", 10}, Caso{"C", 21}, Caso{"cc", 0}, Caso{"", 0}, Caso{"CB ", 0}, Caso{" C", 0},
          Caso{"X", 0}, Caso{"B", 23}, Caso{"BF", 24}, Caso{"T", 25}, Caso{"A", 2}, Caso{"TE", 28},
          Caso{"CCC", 0}})
        EXPECT_EQ(Indice(ClaseDeCodigo(codigo)), clase) << "'" << codigo << "'";
}
