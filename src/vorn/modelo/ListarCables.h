#pragma once
// The catalogue's coaxial cables for the cable lists of the configuration dialog, the cable
// dialog and the wizard.

#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Ref of every Acabados row that is active, whose Clase is exactly "CC" (case-sensitive) and
// whose Exterior equals exterior (blank counts as false), in the table's order (by Ref). Table
// errors (a missing table) reach the caller as plataforma::ErrorDatos.
std::vector<std::string> ListarCables(plataforma::datos::Conexion& conexion, bool exterior);

} // namespace vorn
