/*
 * Before a solve, checks whether a schematic already has connection rows and resets its element
 * colours to -1. Both match Esquema exactly, without trimming.
 */
#include "vorn/modelo/PreparacionCalculo.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Operacion.h"

namespace vorn {

using plataforma::datos::Consulta;

bool TieneGrafoConexiones(plataforma::datos::Conexion& bd, const std::string& codigo) {
    Consulta q(bd, "SELECT 1 FROM \"Conexiones\" WHERE \"Esquema\" = :Esquema LIMIT 1");
    q.param("Esquema", codigo);
    // LIMIT 1 stops at the first row; the answer is whether any row came back.
    return q.siguiente();
}

void QuitarColoresElementos(plataforma::datos::Conexion& bd, const std::string& codigo) {
    Operacion operacion(bd);
    Consulta(bd, "UPDATE \"Elementos\" SET \"Color\" = -1 WHERE \"Esquema\" = :Esquema")
        .param("Esquema", codigo)
        .ejecutar();
    // The UPDATE runs in its own Operacion, confirmed only after it succeeds.
    operacion.Confirmar();
}

} // namespace vorn
