#pragma once
// Second stage of a solve, on automatic pages: the floor of every element and the catalogue
// references left to the program; on assisted pages the walk asks ElegirDerivador for each
// tap left to it.

#include "vorn/modelo/PuntosConexion.h"
#include "vorn/solver/ModeloCalculo.h"

#include <map>
#include <string>

namespace vorn::calculo {

// Floors counted from the end of each line upwards: the last element of a riser is floor 1,
// a tap output restarts the count at 1 and so does an amplifier; cables, page connectors and
// the headend pass the count through. A node reached twice keeps the higher floor. The
// headend and cables are floor 0, every other element starts at 1.
void AsignarPlantas(Modelo& m, const TTablaPuntosConexion& puntos);

// The page's Modo is "P"; false for a page without a row.
bool PaginaAutomatica(const Modelo& m, int pagina);

// The first active catalogue reference, in Ref order, that suits an element of this class on
// this floor of this page; "?" when none does. Pages of type "S" take the flags of a return
// and terrestrial network (no IF) and the class changes of "M" pages.
std::string ElegirReferencia(const Modelo& m, const std::string& clase, int planta, int pagina);

// References of the elements left to the program (AutoM) on automatic pages, in ID order,
// noted in elegidas; the headend, cables and page connectors keep theirs.
void ElegirReferencias(Modelo& m, std::map<int, std::string>& elegidas);

// The tap of an assisted page whose tap output comes within 2 dB of the page's wanted level,
// judged in band V ("M", "S") or IF 2150 ("F", "I"); the first in Ref order wins; "?" when
// none does.
std::string ElegirDerivador(const Modelo& m, const VectorBandas& nivelCabecera, const Elemento& e,
                            const VectorBandas& entrada);

} // namespace vorn::calculo
