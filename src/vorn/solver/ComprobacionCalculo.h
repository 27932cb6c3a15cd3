#pragma once
// Fourth stage of a solve: the headend levels an automatic solve derives from the worst outlet,
// and the checks of the walk's results by the headend levels kept: headend and outlet levels,
// amplifier saturation, cable families, and the best and worst outlets.

#include "vorn/solver/ModeloCalculo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorn::calculo {

// Colours (palette indexes) and best/worst marks the checks leave on the elements by ID; an
// element not named keeps no colour and no mark.
struct Marcas {
    std::map<int, int> color;
    std::map<int, std::string> maxMin;
};

// The outlet outputs of the walk (Num -1 of boxes and outlets): element -> its row, by ID.
std::vector<std::pair<const Elemento*, const Fila*>> SalidasToma(const Modelo& m,
                                                                 const FilasRecorrido& r);

// Headend levels of an automatic solve: in each band from the lowest to the highest band of
// the results (6 and 7 only with IF), the worst outlet's attenuation plus the outlet minimum,
// rounded to two decimals; the other bands keep ctx.NivelCabecera.
VectorBandas DerivarNiveles(const Modelo& m, const FilasRecorrido& r, const ContextoCalculo& ctx,
                            const BandasPortadas& bandas);

// Whether the cable suits the element that feeds it from point punto (its Cargas character:
// for "D2" the second unless from point 3, for "D4" the second, else the first) and the one it
// feeds (the first character, when it names a family); an element without a catalogue row
// sets no condition.
bool CableCompatible(const Modelo& m, const std::string& cable, const Elemento& origen, int punto,
                     const Elemento* destino);

// The cable check: each cable between the element that feeds it and the one it feeds (across
// a page connector pair, the cable that continues it must be the same reference). Fills
// informe.CablesPagina and informe.CablesIncompatibles.
void ComprobarCables(const Modelo& m, InformeCalculo& informe);

// The level checks of the headend and the outlets (levels rounded to two decimals), the
// saturation of the amplifiers (the strongest output per band) and the best and worst outlets
// in bands V and IF 2150, by the headend levels given; the later marks win.
Marcas ComprobarNiveles(const Modelo& m, const FilasRecorrido& r, const ContextoCalculo& ctx,
                        const VectorBandas& niveles, InformeCalculo& informe);

// The walk-time saturation warnings, one per amplifier output met, by the headend levels given
// rounded to whole dB.
void AvisarSaturaciones(const Modelo& m, const FilasRecorrido& r, const VectorBandas& niveles,
                        InformeCalculo& informe);

} // namespace vorn::calculo
