#pragma once
// The printed results: the levels or attenuations of the headend and the outlets of a
// schematic, and those of one element's inputs and outputs, as banded reports.

#include "plataforma/informe/Informe.h"
#include "vorn/modelo/ResultadosEsquema.h"

#include <string>

namespace vorn {

enum class ModoInforme { Niveles = 0, Atenuaciones = 1 };

// Every element of the results in ID order, one line each. Without results in band 0 the
// "C.Ret." column stays empty; without results in the IF bands the IF columns are left out.
plataforma::informe::Informe InformeResultados(const ResultadosEsquema& resultados,
                                               const std::string& codigo, ModoInforme modo);

// One line per row of the element's window; hayFI as above (the schematic's, not the
// element's).
plataforma::informe::Informe InformeResultadosElemento(const ResultadosElemento& resultados,
                                                       const std::string& codigo, ModoInforme modo,
                                                       bool hayFI);

// The text of one cell of a results grid or report line: the level or the attenuation with two
// decimals, "-" where the input does not carry the band, empty without a value.
std::string TextoResultado(const ResultadosElemento& resultados,
                           const ResultadosElemento::Fila& fila, int banda, ModoInforme modo);

} // namespace vorn
