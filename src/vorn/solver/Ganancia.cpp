/*
 * Works out the gain of an amplifier set in each band from its settings and its catalogue modules.
 * Each builder starts from a zeroed VectorBandas. It fills bands 0 to 5 from the Ref module and
 * bands 6 and 7 from the Ref2 module, each only when that reference is named and its row was
 * found. The one-output and two-input builders share GananciaFI for the IF bands.
 */
#include "vorn/solver/Ganancia.h"

#include "plataforma/base/Redondeo.h"

#include <array>

namespace vorn {

using compartido::catalogo::Amplificador;

namespace {

// Loss of the insertable equaliser by band 0 to 5 (rows) and step 1 to 7 (columns).
constexpr std::array<std::array<double, 7>, 6> kEcualizadorInsertable{{
    {2.56, 5.12, 7.67, 10.23, 12.79, 15.35, 17.91},
    {1.87, 3.74, 5.61, 7.48, 9.35, 11.22, 13.09},
    {0.69, 1.38, 2.07, 2.76, 3.46, 4.15, 4.84},
    {0.33, 0.65, 0.98, 1.31, 1.63, 1.96, 2.28},
    {0.18, 0.37, 0.55, 0.74, 0.92, 1.11, 1.29},
    {0, 0, 0, 0, 0, 0, 0},
}};

// The digit in the fourth character of a 4-character reference; -1 otherwise.
int cuartoDigito(const std::string& ref) {
    // Any other length or a non-digit gives -1, which the ranges of both callers reject, so the
    // loss is 0.
    if (ref.size() != 4 || ref[3] < '0' || ref[3] > '9') return -1;
    return ref[3] - '0';
}

// Bands 6 and 7 of a one-output set, from its IF module.
void GananciaFI(const AjustesAmplificador& a, const Amplificador* moduloFI, VectorBandas& g) {
    if (!HayModulo(a.Ref2) || !moduloFI) return;
    // The IF equaliser setting lowers band 6 only; band 7 takes just the IF attenuator.
    g[6] = moduloFI->gFi1 - a.AtenFI - a.EcualFI;
    g[7] = moduloFI->gFi2 - a.AtenFI;
}

} // namespace

bool HayModulo(const std::string& ref) noexcept {
    // An empty or all-space reference makes find_first_not_of return npos, so it counts as no
    // module.
    return ref.find_first_not_of(' ') != std::string::npos && ref != "?";
}

int PendienteEcualizacion(TBanda b, int x) {
    if (b < 1 || b > 5) return 0;
    const double f = FrecuenciaCentral[b];
    return plataforma::RedondearEntero(x * (734.0 - f) / 676.5);
}

double AtenuadorInsertable(const std::string& ref) {
    const int d = cuartoDigito(ref);
    // A fourth digit of 3 gives 3 x (3 + 1) = 12 dB; digits 7 to 9 give 0.
    return d >= 0 && d <= 6 ? 3.0 * (d + 1) : 0.0;
}

double EfectoEcualizador(int paso, TBanda b) {
    if (paso < 0 || paso > 6 || b < 0 || b > 5) return 0.0;
    return kEcualizadorInsertable[b][paso];
}

double EcualizadorInsertable(const std::string& ref, TBanda b) {
    const int d = cuartoDigito(ref);
    // Digit d selects column d - 2, so digit 2 reads step 0 and digit 8 reads step 6.
    return d >= 2 && d <= 8 ? EfectoEcualizador(d - 2, b) : 0.0;
}

VectorBandas GananciaAmplificador(const AjustesAmplificador& a, const Amplificador* modulo,
                                  const Amplificador* moduloFI) {
    VectorBandas g{};
    // Without a named and found terrestrial module, bands 0 to 5 stay 0, yet the deductions below
    // still apply and can make them negative.
    if (HayModulo(a.Ref) && modulo) {
        g[0] = modulo->gRet - a.AtenRet;
        for (TBanda b = 1; b <= 5; ++b)
            g[b] = modulo->gScatv - a.Aten - PendienteEcualizacion(b, a.Ecual) -
                   PendienteEcualizacion(b, a.Preac);
    }
    for (TBanda b = 0; b <= 5; ++b) {
        // A named IF module costs the terrestrial bands 1.5 dB, whether or not its catalogue row
        // exists.
        if (HayModulo(a.Ref2)) g[b] -= 1.5;
        if (!a.AtenInsert.empty()) g[b] -= AtenuadorInsertable(a.AtenInsert);
        if (!a.EcualInsert.empty()) g[b] -= EcualizadorInsertable(a.EcualInsert, b);
    }
    GananciaFI(a, moduloFI, g);
    return g;
}

VectorBandas GananciaAmplificador3(const AjustesAmplificador& a, const Amplificador* moduloFI) {
    VectorBandas g{};
    for (TBanda b = 0; b <= 5; ++b) g[b] = kGananciaPasoA3;
    GananciaFI(a, moduloFI, g);
    return g;
}

VectorBandas GananciaAmplificador2(const AjustesAmplificador& a, const Amplificador* modulo,
                                   const Amplificador* moduloFI, int salida) {
    const bool primera = salida == 2;
    VectorBandas g{};
    if (HayModulo(a.Ref) && modulo) {
        // The return band of a two-output set loses a fixed 15 dB on top of its attenuator.
        g[0] = modulo->gRet - a.AtenRet - 15;
        for (TBanda b = 1; b <= 5; ++b)
            g[b] = (primera ? modulo->gScatv : modulo->gScatv1) - a.Aten;
    }
    if (HayModulo(a.Ref2) && moduloFI) {
        // Output 2 reads gFi1 and gFi2, and any other output reads gFi11 and gFi21; no IF
        // attenuator or equaliser applies here.
        g[6] = primera ? moduloFI->gFi1 : moduloFI->gFi11;
        g[7] = primera ? moduloFI->gFi2 : moduloFI->gFi21;
    }
    return g;
}

} // namespace vorn
