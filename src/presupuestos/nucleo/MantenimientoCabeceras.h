#pragma once
// The upkeep of headend templates (a header row in Cabeceras, its lines in CabeceraDet under the
// same Codigo), and where the main window puts the four buttons of the template list when it
// opens it to maintain the templates ("&Aceptar" hidden, "&Cancelar" renamed "&Cerrar"): spread
// evenly over the top panel, each 75 wide, with gap g = round((panel width - 316) x 0.2), halves
// to even.

#include <array>
#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

// The code of a new template: the lowest code that neither a header nor any line uses, so a new
// template never adopts lines left under a code.
int CodigoCabeceraLibre(plataforma::datos::Conexion& conexion);

// Stores the header of new template `codigo` named `nombre`, before its first line is stored, so
// that no line is ever stored without its header (a process killed while the editor is open
// leaves a whole template). An empty name, or one another template already uses, is stored as
// no name (NULL, which the unique name index lets repeat); the editor writes the name on closing.
void GrabarCabeceraNueva(plataforma::datos::Conexion& conexion, int codigo,
                         const std::string& nombre);

// Deletes template `codigo`, its lines and its header, in one transaction: when either delete
// fails, both stay. A code without a header (a new template never stored) loses its lines.
void BorrarCabecera(plataforma::datos::Conexion& conexion, int codigo);

// Left edges of "&Definir", "&Borrar", "&Editar" and "&Cerrar".
std::array<int, 4> PosicionesBotonesMantenimiento(int anchoPanel);

} // namespace presupuestos
