/*
 * Looks for a schematic's row in Esquemas with one query that compares the trimmed Cod to the
 * code's text and stops at the first match.
 */
#include "vorn/model/FilasEsquema.h"

#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

bool ExisteEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    Consulta q(bd, "SELECT 1 FROM \"Esquemas\" WHERE trim(\"Cod\") = ? LIMIT 1");
    q.param(1, Valor(codigo.Texto()));
    return q.siguiente();
}

} // namespace vorn
