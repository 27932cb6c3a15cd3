#pragma once
// Clearing a schematic's rows from the tables the solver rewrites.

#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Whether every row of table (Conexiones or Resultado) belongs to schematic codigo; answered
// from the index that leads with Esquema, without reading the rows.
bool SoloFilasDeEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo);

// Deletes the rows of table (Conexiones or Resultado) whose Esquema is codigo. When the table
// holds no other schematic's rows it is emptied in one step, which spares the row-by-row
// delete from the table and each of its indexes.
void BorrarFilasEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo);

} // namespace vorn
