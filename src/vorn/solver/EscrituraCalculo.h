#pragma once
// Last stage of a solve: the walk's rows, page levels and chosen references, then the floors,
// the new headend levels and the marks of the checks, written inside the caller's transaction.
// Only values that change are written.

#include "vorn/solver/ComprobacionCalculo.h"
#include "vorn/solver/ModeloCalculo.h"

#include <optional>
#include <string>
#include <utility>

namespace plataforma::datos {
class Conexion;
}

namespace vorn::calculo {

// The schematic's Resultado rows replaced by the walk's; informe.FilasResultado counts them.
void EscribirResultados(plataforma::datos::Conexion& bd, const std::string& codigo,
                        const FilasRecorrido& r, InformeCalculo& informe);

// EscribirResultados, then the attenuation at each page's output connector (Paginas.B0 to B7,
// the bands carried) and the references the solve chose (Elementos.Ref).
void EscribirRecorrido(plataforma::datos::Conexion& bd, const std::string& codigo, const Modelo& m,
                       const FilasRecorrido& r, InformeCalculo& informe);

// Floors (when assigned), the new headend levels (the bands given) and the marks of the checks.
// Colours of earlier solves and their best/worst marks are cleared first: the marks describe
// this solve only.
void EscribirComprobaciones(plataforma::datos::Conexion& bd, const std::string& codigo,
                            const Modelo& m, const FilasRecorrido& r, const Marcas& marcas,
                            const std::optional<std::pair<VectorBandas, BandasPortadas>>& niveles);

} // namespace vorn::calculo
