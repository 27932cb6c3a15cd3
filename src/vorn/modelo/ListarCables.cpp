/*
 * Lists the catalogue's cable references, filtered on activity, class and exterior flag, in Ref
 * order with rowid breaking ties.
 */
#include "vorn/modelo/ListarCables.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

namespace vorn {

std::vector<std::string> ListarCables(plataforma::datos::Conexion& conexion, bool exterior) {
    using plataforma::datos::Consulta;
    // The table name is taken qualified from the connection's table info, not written as a fixed
    // name.
    const auto& info = conexion.tabla("Acabados");
    // "=" compares under the binary collation: "cc" is not a cable.
    Consulta q(conexion,
               "SELECT \"Ref\" FROM " + info.nombreCalificado() +
                   " WHERE \"Clase\" = 'CC' AND coalesce(\"Activo\", 0) <> 0"
                   " AND (coalesce(\"Exterior\", 0) <> 0) = :exterior ORDER BY \"Ref\", rowid");
    // The flag is bound as 1 or 0 to match the comparison's 0/1 result; a NULL Activo or Exterior
    // counts as 0.
    q.param("exterior", exterior ? 1 : 0);
    std::vector<std::string> lista;
    while (q.siguiente()) lista.push_back(q.valor(0).comoTexto());
    return lista;
}

} // namespace vorn
