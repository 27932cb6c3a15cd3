/*
 * Tests the amplifier gain functions: band-dependent equalizer slope, insertable attenuator and
 * equalizer losses, and per-band gain vectors. The gain vectors come from a terrestrial module, an
 * IF module or both, and per output. Expected values are worked by hand from the module gains and
 * the settings.
 */
#include "vorn/solver/Ganancia.h"

#include <gtest/gtest.h>

using namespace vorn;
using compartido::catalogo::Amplificador;

namespace {

// Terrestrial module with reference "2101"; gScatv1 defaults to 0 and is read only by the output-3
// test.
Amplificador Modulo(int gRet, int gScatv, int gScatv1 = 0) {
    Amplificador m;
    m.ref = "2101";
    m.gRet = gRet;
    m.gScatv = gScatv;
    m.gScatv1 = gScatv1;
    return m;
}

// IF module with reference "2121"; the "1" gains default to 0 and are read only for output 3.
Amplificador ModuloFI(int gFi1, int gFi2, int gFi11 = 0, int gFi21 = 0) {
    Amplificador m;
    m.ref = "2121";
    m.gFi1 = gFi1;
    m.gFi2 = gFi2;
    m.gFi11 = gFi11;
    m.gFi21 = gFi21;
    return m;
}

} // namespace

// The expected values are rounded to the nearest integer, with negatives mirrored; for example, 20
// in band 2 gives 18.80, which rounds to 19.
TEST(PendienteEcualizacion, ActuaEnteraEnBandaIYNadaEnBandaV) {
    struct Caso {
        int x;
        std::array<int, 5> porBanda; // bands 1 to 5
    };
    // 10 x (734 - F) / 676.5 = 10, 9.40, 7.86, 2.90, 0; 20 x ... = 20, 18.80, 15.73, 5.79, 0.
    const Caso casos[] = {
        {0, {0, 0, 0, 0, 0}},     {3, {3, 3, 2, 1, 0}},        {10, {10, 9, 8, 3, 0}},
        {20, {20, 19, 16, 6, 0}}, {-10, {-10, -9, -8, -3, 0}},
    };
    for (const Caso& c : casos)
        for (int b = 1; b <= 5; ++b)
            EXPECT_EQ(PendienteEcualizacion(b, c.x), c.porBanda[b - 1]) << c.x << " banda " << b;
    // Bands outside 1 to 5 get no slope.
    EXPECT_EQ(PendienteEcualizacion(0, 10), 0);
    EXPECT_EQ(PendienteEcualizacion(6, 10), 0);
}

TEST(ModulosInsertables, PerdidaPorElCuartoCaracter) {
    // For fourth digits 0 to 6 the expected loss is 3 x (digit + 1), so "2163" gives 12; "2167",
    // short references and non-digits give 0.
    const std::pair<const char*, double> atenuadores[] = {{"2160", 3},  {"2163", 12}, {"2164", 15},
                                                          {"2166", 21}, {"2167", 0},  {"216", 0},
                                                          {"216x", 0},  {"", 0}};
    for (auto [ref, db] : atenuadores) EXPECT_DOUBLE_EQ(AtenuadorInsertable(ref), db) << ref;

    // The second argument is a 0-based band index. EfectoEcualizador takes a 0-based step, so step
    // 1 here matches EfectoEcualizador(0, 0).
    EXPECT_DOUBLE_EQ(EcualizadorInsertable("2172", 0), 2.56);  // step 1
    EXPECT_DOUBLE_EQ(EcualizadorInsertable("2174", 2), 2.07);  // step 3
    EXPECT_DOUBLE_EQ(EcualizadorInsertable("2178", 1), 13.09); // step 7
    EXPECT_DOUBLE_EQ(EcualizadorInsertable("2178", 5), 0);
    EXPECT_DOUBLE_EQ(EcualizadorInsertable("2171", 0), 0); // below the steps
    EXPECT_DOUBLE_EQ(EcualizadorInsertable("2179", 0), 0); // above them
    EXPECT_DOUBLE_EQ(EcualizadorInsertable("2174", 6), 0); // no IF band
    EXPECT_DOUBLE_EQ(EfectoEcualizador(0, 0), 2.56);
    EXPECT_DOUBLE_EQ(EfectoEcualizador(7, 0), 0);
}

TEST(GananciaAmplificador, ModuloTerrestreConModuloFI) {
    // GSCATV 40, Aten 5, Ecual 10, Preac 3; GRet 20, AtenRet 2; IF GFI1 30, GFI2 35, AtenFI 3,
    // EcualFI 2. Bands 1-5: 40 - 5 - slope(10) - slope(3) - 1.5.
    const Amplificador m = Modulo(20, 40);
    const Amplificador fi = ModuloFI(30, 35);
    AjustesAmplificador a;
    a.Ref = "2101";
    a.Ref2 = "2121";
    a.Aten = 5;
    a.Ecual = 10;
    a.Preac = 3;
    a.AtenRet = 2;
    a.AtenFI = 3;
    a.EcualFI = 2;
    // Band 0 is GRet 20 - AtenRet 2 - 1.5 = 16.5, with no Aten or slope. Band 2 is 40 - 5 - 9 - 3
    // - 1.5 = 21.5. Band 6 is 30 - 3 - EcualFI 2 = 25, and band 7 is 35 - 3 = 32, so EcualFI
    // reaches band 6 only.
    const VectorBandas g = GananciaAmplificador(a, &m, &fi);
    const VectorBandas esperado{16.5, 20.5, 21.5, 23.5, 29.5, 33.5, 25, 32};
    for (int b = 0; b < kNumBandas; ++b) EXPECT_DOUBLE_EQ(g[b], esperado[b]) << "banda " << b;
}

TEST(GananciaAmplificador, CasosDeModulos) {
    const Amplificador m = Modulo(20, 40);
    const Amplificador fi = ModuloFI(30, 35);
    struct Caso {
        const char* nombre;
        AjustesAmplificador a;
        const Amplificador* modulo;
        const Amplificador* moduloFI;
        VectorBandas esperado;
    };
    AjustesAmplificador soloTerrestre;
    soloTerrestre.Ref = "2101";
    soloTerrestre.Aten = 5;
    AjustesAmplificador conFI = soloTerrestre;
    conFI.Ref2 = "2121";
    AjustesAmplificador ref2EnBlanco = soloTerrestre;
    // Ref2 holds only blanks.
    ref2EnBlanco.Ref2 = "  ";
    AjustesAmplificador insertables = soloTerrestre;
    // Unlike Aten, the insertable attenuator's 15 dB also comes off band 0.
    insertables.AtenInsert = "2164";  // 15 dB
    insertables.EcualInsert = "2173"; // step 2
    // With no terrestrial module, bands 0 to 5 still lose the 1.5 dB that an IF module brings.
    AjustesAmplificador soloFI;
    soloFI.Ref2 = "2121";
    // Ref is set but no module row is passed, so every band is 0.
    AjustesAmplificador sinFila = soloTerrestre; // a reference missing from Amplificadores
    const Caso casos[] = {
        {"terrestre", soloTerrestre, &m, nullptr, {20, 35, 35, 35, 35, 35, 0, 0}},
        {"con FI", conFI, &m, &fi, {18.5, 33.5, 33.5, 33.5, 33.5, 33.5, 30, 35}},
        {"Ref2 en blanco", ref2EnBlanco, &m, nullptr, {20, 35, 35, 35, 35, 35, 0, 0}},
        {"insertables",
         insertables,
         &m,
         nullptr,
         {20 - 15 - 5.12, 35 - 15 - 3.74, 35 - 15 - 1.38, 35 - 15 - 0.65, 35 - 15 - 0.37, 35 - 15,
          0, 0}},
        {"solo FI", soloFI, nullptr, &fi, {-1.5, -1.5, -1.5, -1.5, -1.5, -1.5, 30, 35}},
        {"sin fila", sinFila, nullptr, nullptr, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        const VectorBandas g = GananciaAmplificador(c.a, c.modulo, c.moduloFI);
        for (int b = 0; b < kNumBandas; ++b)
            EXPECT_DOUBLE_EQ(g[b], c.esperado[b]) << c.nombre << " banda " << b;
    }
}

TEST(GananciaAmplificador2, CadaSalidaConSusGanancias) {
    // Output 2 uses gScatv and GFI1/GFI2; output 3 uses gScatv1 and GFI11/GFI21. Both subtract
    // Aten 4, for example 38 - 4 = 34 and 32 - 4 = 28.
    const Amplificador m = Modulo(25, 38, 32);
    const Amplificador fi = ModuloFI(28, 33, 24, 29);
    AjustesAmplificador a;
    a.Ref = "2131";
    a.Ref2 = "2131";
    a.Aten = 4;
    a.AtenRet = 2;
    a.AtenFI = 5; // no IF attenuator on this class
    a.Ecual = 10; // no slope either
    const VectorBandas s2 = GananciaAmplificador2(a, &m, &fi, 2);
    const VectorBandas s3 = GananciaAmplificador2(a, &m, &fi, 3);
    const VectorBandas e2{8, 34, 34, 34, 34, 34, 28, 33};
    const VectorBandas e3{8, 28, 28, 28, 28, 28, 24, 29};
    for (int b = 0; b < kNumBandas; ++b) {
        EXPECT_DOUBLE_EQ(s2[b], e2[b]) << "salida 2 banda " << b;
        EXPECT_DOUBLE_EQ(s3[b], e3[b]) << "salida 3 banda " << b;
    }
    // Empty settings give zeros in every band, even when both modules are passed.
    AjustesAmplificador sinModulos;
    const VectorBandas cero = GananciaAmplificador2(sinModulos, &m, &fi, 2);
    for (double v : cero) EXPECT_DOUBLE_EQ(v, 0);
}
