#pragma once
// Reads and writes of a schematic's own rows that the editor's commands need.

#include "vorn/model/CodigoEsquema.h"

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Whether Esquemas holds the schematic's row.
bool ExisteEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);

} // namespace vorn
