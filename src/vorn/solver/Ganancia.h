#pragma once
// The gain of an amplifier set in each band, from its settings and its catalogue modules. The
// one rule used by the level solver and shown by the amplifier dialogs.
//
// A set holds up to two modules: the terrestrial module (Ref, bands 0 to 5) and the IF module
// (Ref2, bands 6 and 7); "?" (or an empty reference) means no module. A module whose row is
// missing from Amplificadores amplifies nothing (gain 0).

#include "compartido/catalogo/Catalogo.h"
#include "vorn/modelo/FilaAmplificador.h"
#include "vorn/solver/Bandas.h"

#include <string>

namespace vorn {

// True when the reference names a module: neither "?" nor blank.
bool HayModulo(const std::string& ref) noexcept;

// The equaliser or pre-emphasis slope of a setting x (dB) in band b (1 to 5): the whole dB
// nearest to x * (734 - F_b) / 676.5, halves to even. It acts fully in band I, not at all in
// band V; 0 for any other band.
int PendienteEcualizacion(TBanda b, int x);

// The loss of an insertable attenuator: 3 x (d + 1) dB for a 4-character reference whose
// fourth character is a digit d from 0 to 6; 0 for any other reference.
double AtenuadorInsertable(const std::string& ref);

// The loss of an insertable equaliser in band b (0 to 5): step n = digit - 1 for a
// 4-character reference whose fourth character is a digit from 2 to 8; 0 for any other
// reference or band.
double EcualizadorInsertable(const std::string& ref, TBanda b);
// The same by step 0 to 6 (the dialog's list position); 0 outside.
double EfectoEcualizador(int paso, TBanda b);

// Gain of a one-output set ("AM", and the IF module of "A3") in every band. modulo and
// moduloFI are the Amplificadores rows of Ref and Ref2, nullptr when the reference has none.
VectorBandas GananciaAmplificador(const AjustesAmplificador& a,
                                  const compartido::catalogo::Amplificador* modulo,
                                  const compartido::catalogo::Amplificador* moduloFI);

// Gain of a two-input set ("A3"): its terrestrial input passes bands 0 to 5 with the fixed gain
// kGananciaPasoA3, whatever its settings; the IF module amplifies bands 6 and 7 as in
// GananciaAmplificador.
inline constexpr double kGananciaPasoA3 = -1.5;
VectorBandas GananciaAmplificador3(const AjustesAmplificador& a,
                                   const compartido::catalogo::Amplificador* moduloFI);

// Gain of a two-output set ("A2") at its output point 2 or 3 (any other point reads as 3).
VectorBandas GananciaAmplificador2(const AjustesAmplificador& a,
                                   const compartido::catalogo::Amplificador* modulo,
                                   const compartido::catalogo::Amplificador* moduloFI, int salida);

} // namespace vorn
