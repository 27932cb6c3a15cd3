#pragma once
// What a run of the programs stopped half-way (a kill, a power cut) leaves in the data folder,
// and its removal at the next start-up.

#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Cleans the data folder of the connection of the temporary entries our own code creates there,
// each a fixed prefix followed by six or eight letters or digits (or the drawing writer's ".tmp"
// suffix):
// - an older zip writer's copy of the save point, "$$BACKUP.ZIP.xxxxxx";
// - the drawing writer's "<page file>.DBF.tmp" and ".NDX.tmp";
// - the staging folders and files of import, copy and file moves (".importarxxxxxx",
//   ".copiarxxxxxx", ".extraerxxxxxx", ".moverxxxxxx", ".tmpxxxxxx");
// - the folders where page drawings are set aside while rows are replaced or deleted
//   (".apartadosxxxxxx", ".borrarxxxxxx"). A drawing found there goes back to its place when
//   that place is free and its schematic still has its row (the step that set it aside never
//   committed); otherwise it is dropped;
// - the notes of page drawings moved in by an import (NotaDibujosNuevos), whose drawings are
//   removed first when their schematic has no row (the import never committed);
// - SQLite's super-journals ("DbAppl.db-mj" and nine hexadecimal digits) none of whose journals
//   is left;
// - the temporary files of archives (exports and save points, in whatever folder) that a killed
//   writer recorded in the data folder (ArchivoZip::quitarTemporalesAbandonados), by their
//   recorded path;
// - the temporary files of catalogue downloads killed half-way, ".actualizacion.zip" and six
//   letters or digits, that no running download holds (quitarDescargasAbandonadas).
// Nothing else is touched. It must run while no other run of ours works on the folder. Returns
// the names removed, in folder order; a name that cannot be removed raises
// plataforma::ErrorFichero.
std::vector<std::string> LimpiarRestos(plataforma::datos::Conexion& bd);

} // namespace vorn
