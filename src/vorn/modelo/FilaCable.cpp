/*
 * Reads, writes and deletes the database rows of one cable in a schematic. LeerFilaCable finds the
 * Elementos row on a page whose hexadecimal IDOCX converts to the cable's drawing handle, and
 * returns its ID, Ref and Longitud. GuardarFilaCable writes Ref and Longitud back by (schematic,
 * ID), using the field map that CamposCable builds. BorrarCable removes the cable's rows from
 * every linked table inside one transaction, and only then removes its drawing entity.
 */
#include "vorn/modelo/FilaCable.h"

#include "compartido/Numeros.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

std::optional<FilaCable> LeerFilaCable(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                                       std::int32_t pagina, std::int32_t handle) {
    // A zero or negative handle matches nothing, so it returns without running a query.
    if (handle <= 0) return std::nullopt;
    Consulta q(bd, "SELECT \"ID\", \"Ref\", \"Longitud\", \"IDOCX\" FROM \"Elementos\" WHERE "
                   "trim(\"Esquema\") = ? AND \"Pagina\" = ? ORDER BY \"Esquema\", \"ID\"");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    // Rows are scanned in (Esquema, ID) order and the first whose IDOCX converts to the handle
    // wins; a handle shared by two rows returns the earlier one.
    while (q.siguiente()) {
        // A NULL IDOCX is read as empty text before conversion.
        const std::string idocx = q.valor(3).esNulo() ? std::string() : q.valor(3).comoTexto();
        if (compartido::HexAEntero(idocx) != handle) continue;
        FilaCable f;
        f.ID = static_cast<std::int32_t>(q.valor(0).comoEntero());
        f.Ref = q.valor(1).esNulo() ? std::string() : q.valor(1).comoTexto();
        // A NULL length reads as 0.0.
        f.Longitud = q.valor(2).esNulo() ? 0.0 : q.valor(2).comoReal();
        return f;
    }
    return std::nullopt;
}

CamposElemento CamposCable(const std::string& ref, double longitud) {
    return {{"Ref", ref}, {"Longitud", longitud}};
}

void GuardarFilaCable(TEsquema& esquema, const CodigoEsquema& codigo, std::int32_t id,
                      const std::string& ref, double longitud) {
    EscribirCamposElemento(esquema, codigo, id, CamposCable(ref, longitud));
}

void BorrarCable(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                 std::int32_t id, std::int32_t handle) {
    esquema.ConexionesCambiadas(); // also when it fails half-way
    plataforma::datos::Transaccion t(bd);
    // Every statement shares ?1 (the code) and ?2 (the cable ID). Conexiones rows go whichever
    // side of the link the cable is on.
    for (const char* sql : {
             "DELETE FROM \"Cable\" WHERE trim(\"Esquema\") = ?1 AND \"ID\" = ?2",
             "DELETE FROM \"Elementos\" WHERE trim(\"Esquema\") = ?1 AND \"ID\" = ?2",
             "DELETE FROM \"CabElems\" WHERE trim(\"Esquema\") = ?1 AND \"IDCable\" = ?2",
             "DELETE FROM \"Conexiones\" WHERE trim(\"Esquema\") = ?1 AND (\"ID\" = ?2 OR "
             "\"IDConectado\" = ?2)",
             "DELETE FROM \"Resultado\" WHERE trim(\"Esquema\") = ?1 AND \"ID\" = ?2",
         }) {
        Consulta q(bd, sql);
        q.param(1, Valor(codigo.Texto())).param(2, Valor(id)).ejecutar();
    }
    // The drawing entity is removed only after the commit; if any statement throws, the drawing is
    // left untouched.
    t.confirmar();
    BorrarEntidad(esquema, handle);
}

} // namespace vorn
