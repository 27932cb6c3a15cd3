#pragma once
// Replacing catalogue table files with new copies (the update installer and the catalogue
// download). Every new file is vetted before anything in the data folder changes: a known
// catalogue table, a readable SQLite file holding that table with every column the programs
// read, and every row read as strictly as any outside file (each value of its field's type,
// width and range, required values present, no key repeated, at least one row). The user's own
// values travel into the new copies: each product's "Dto.Venta" and each family's DtoVenta, matched
// by Ref. The files are then swapped in all together: a failure part-way puts every old file back.

#include <filesystem>
#include <map>
#include <string>

namespace compartido::catalogo {

// Table name ("Acabados", "Atenuac" ...) -> the new file that replaces "<Tabla>.DB".
using TablasNuevas = std::map<std::string, std::filesystem::path>;

// Raises plataforma::ErrorFichero naming the file (and, for a bad value, the table, the row and
// the column) when a new table file is not sound.
void ComprobarFicheroTabla(const std::string& tabla, const std::filesystem::path& fichero);

// Vets every file, then replaces the tables of the data folder; the new files themselves are
// left where they are (they are copied). No program may have the folder's tables open.
// Raises plataforma::ErrorFichero and leaves the folder as it was on any failure.
void ReemplazarTablasCatalogo(const std::filesystem::path& carpetaDatos,
                              const TablasNuevas& nuevas);

} // namespace compartido::catalogo
