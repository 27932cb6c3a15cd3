#pragma once
// Replacing catalogue tables with the new copies of an update (the update installer and the
// catalogue download). Every new file is vetted before anything in the data folder changes: a
// known catalogue table, a readable SQLite file holding that table with every column the
// programs read, and every row read as strictly as any outside file (each value of its field's
// type, width and range, required values present, no key repeated, at least one row). A package
// file is never installed as it comes: each new table is created from our own definition and
// only the vetted rows are copied in, so nothing else of the file (a trigger, a view, an index
// or a column of its own) reaches the installation. The user's own values travel into the new
// tables: each product's "Dto.Venta" and each family's DtoVenta, matched by Ref. The catalogue
// the update would leave is then checked whole (ComprobarCatalogo) before anything is replaced,
// and the tables go in as one recoverable swap (CambioFicheros).

#include <filesystem>
#include <map>
#include <string>

namespace compartido::catalogo {

class CambioFicheros;

// Table name ("Acabados", "Atenuac" ...) -> the new file that replaces "<Tabla>.DB".
using TablasNuevas = std::map<std::string, std::filesystem::path>;

// Raises plataforma::ErrorFichero naming the file (and, for a bad value, the table, the row and
// the column) when a new table file is not sound.
void ComprobarFicheroTabla(const std::string& tabla, const std::filesystem::path& fichero);

// Vets every new file, refuses while another program holds one of the tables open, builds each
// new table beside the installed one (staged in cambio) and checks the resulting catalogue: a
// fault the installed catalogue did not already have refuses the update with a message naming
// the table, the row and the fault. Nothing installed changes; cambio.Aplicar() swaps the new
// tables in. Raises plataforma::ErrorFichero.
void PrepararTablasCatalogo(CambioFicheros& cambio, const TablasNuevas& nuevas);

// PrepararTablasCatalogo and the swap, in a CambioFicheros of its own on the data folder.
void ReemplazarTablasCatalogo(const std::filesystem::path& carpetaDatos,
                              const TablasNuevas& nuevas);

} // namespace compartido::catalogo
