#pragma once
// The catalogue's plain-text sources (one CSV file per table, named after it, with a header row
// of column names) read into memory or into the table files of a data folder.

#include "compartido/catalogo/Catalogo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
struct DefinicionTabla;
} // namespace plataforma::datos

namespace compartido::catalogo {

// The tables of the catalogue, in the order they are built and read.
const std::vector<std::string>&
TablasCatalogo(); // Acabados, Familias, Amplificadores, Atenuac, PuntosConexion

// Reads <carpeta>/<tabla>.csv of the five tables. A missing file, a missing column or a value
// that is not of its column's kind raises plataforma::ErrorFichero naming file and line.
Catalogo LeerCatalogoCsv(const std::filesystem::path& carpeta);

// Creates the table from its definition when it is missing and fills it from the CSV file when
// it has no rows; a table that holds rows is left as it is (a user's catalogue, with the sales
// discounts the quotes program wrote). The rows go in in file order, in one transaction.
// Returns true when the table was filled. Faults in the file raise plataforma::ErrorFichero and
// leave the table empty.
bool ConstruirTablaDesdeCsv(plataforma::datos::Conexion& conexion,
                            const plataforma::datos::DefinicionTabla& definicion,
                            const std::filesystem::path& csv);

} // namespace compartido::catalogo
