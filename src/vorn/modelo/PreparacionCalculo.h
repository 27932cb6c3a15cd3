#pragma once
// What the solve command reads and resets in a schematic before the solve proper: whether its
// connection graph has been built (its Conexiones rows), and the element colours a previous
// solve left, which go back to each element's own colour.

#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// True when the schematic has at least one Conexiones row.
bool TieneGrafoConexiones(plataforma::datos::Conexion& bd, const std::string& codigo);

// Gives every element of the schematic its own colour back (Color -1). Lands whole or not at
// all, in the caller's operation when one is open.
void QuitarColoresElementos(plataforma::datos::Conexion& bd, const std::string& codigo);

} // namespace vorn
