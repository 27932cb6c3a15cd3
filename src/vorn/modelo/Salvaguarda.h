#pragma once
// The save point of the open schematic: the plain exchange archive "$$BACKUP.ZIP" in the data
// folder. Writing replaces it whole in one step; restoring puts the schematic back exactly as
// the archive holds it, rows and drawings together, and leaves everything as it was when the
// archive cannot be read whole.

#include "vorn/modelo/CodigoEsquema.h"

#include <filesystem>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// data folder + "$$BACKUP.ZIP".
std::filesystem::path FicheroSalvaguarda(const plataforma::datos::Conexion& bd);
bool ExisteSalvaguarda(const plataforma::datos::Conexion& bd);

// Writes the save point of the schematic (its page drawings must be saved to their files
// first). An old save point is replaced only once the new one is complete.
void EscribirSalvaguarda(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);

// What RestaurarSalvaguarda did.
enum class ResultadoRestauracion {
    Restaurado, // the schematic is as the save point holds it
    Borrado     // there was no save point: the schematic (never saved) was deleted
};

// Puts the schematic back as its save point holds it, in one step that replaces its rows and
// drawings; with borrarArchivo the save point is deleted afterwards (closing without saving),
// otherwise kept (undo). Without a save point the schematic is deleted, as one created and never
// saved. A save point that cannot be read whole, or that holds another schematic, raises an
// error and nothing changes: the schematic and the save point stay.
ResultadoRestauracion RestaurarSalvaguarda(plataforma::datos::Conexion& bd,
                                           const CodigoEsquema& codigo, bool borrarArchivo);

// Reads and checks the whole save point without changing anything. Raises ErrorImportacion when
// it cannot be read whole or holds another schematic.
void ComprobarSalvaguarda(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);

// Deletes the save point; false when there was none.
bool BorrarSalvaguarda(const plataforma::datos::Conexion& bd);

// Sets an unreadable save point aside in the data folder as "$$BACKUP-<date>-<time>.ZIP" (with
// "-2", "-3"... when that name is taken), so that nothing reads it again and nothing deletes
// it; returns its new path.
std::filesystem::path ApartarSalvaguarda(const plataforma::datos::Conexion& bd);

} // namespace vorn
