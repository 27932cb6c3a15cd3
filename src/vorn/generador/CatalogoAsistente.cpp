/*
 * Reads the terminator references for the generation wizard from the catalogue table Acabados,
 * keeping rows whose Clase is TE in rowid order and dropping repeated references.
 */
#include "vorn/generador/CatalogoAsistente.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

#include <algorithm>

namespace vorn {

std::vector<std::string> ListarTerminadores(plataforma::datos::Conexion& conexion) {
    const auto& info = conexion.tabla("Acabados");
    plataforma::datos::Consulta q(conexion, "SELECT \"Ref\" FROM " + info.nombreCalificado() +
                                                " WHERE \"Clase\" = 'TE' ORDER BY rowid");
    std::vector<std::string> lista;
    while (q.siguiente()) {
        std::string ref = q.valor(0).comoTexto();
        // A reference seen again is skipped, so each one keeps the position of its first row.
        if (std::find(lista.begin(), lista.end(), ref) == lista.end())
            lista.push_back(std::move(ref));
    }
    return lista;
}

} // namespace vorn
