#pragma once
// First stage of a solve: the schematic's connected elements, its connection graph, pages,
// cable ends and stored levels, and the catalogue rows the later stages read, loaded once.

#include "vorn/solver/ModeloCalculo.h"

#include <string>

namespace plataforma::datos {
class Conexion;
} // namespace plataforma::datos

namespace vorn::calculo {

// Reads only; a schematic without rows gives an empty model. Catalogue losses are the first
// run of rows of each (Ref, Tipo) in table order.
Modelo Cargar(plataforma::datos::Conexion& bd, const std::string& codigo);

} // namespace vorn::calculo
