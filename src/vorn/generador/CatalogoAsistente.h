#pragma once
// What the generation wizard reads from the catalogue besides the indoor cables (ListarCables).

#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Ref of every Acabados row whose Clase is "TE" (terminators), each reference once, in the
// table's order. Table errors reach the caller as plataforma::ErrorDatos.
std::vector<std::string> ListarTerminadores(plataforma::datos::Conexion& conexion);

} // namespace vorn
