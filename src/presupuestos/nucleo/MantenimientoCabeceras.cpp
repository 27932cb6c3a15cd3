/*
 * Keeps headend templates in the database. It picks a code that neither headers nor lines use,
 * stores a new header under a name only while that name is free, and deletes a template's lines
 * and header together. It also places the four upkeep buttons across a panel's width.
 */
#include "presupuestos/nucleo/MantenimientoCabeceras.h"

#include "plataforma/base/Redondeo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"

namespace presupuestos {

using plataforma::datos::Consulta;

int CodigoCabeceraLibre(plataforma::datos::Conexion& conexion) {
    Consulta q(conexion, "SELECT \"Codigo\" FROM " +
                             conexion.tabla("Cabeceras").nombreCalificado() +
                             " UNION SELECT \"Codigo\" FROM " +
                             conexion.tabla("CabeceraDet").nombreCalificado() + " ORDER BY 1");
    // The UNION gives distinct codes in ascending order, and libre climbs while they run on from
    // 1. Codes 1, 2, 4 give 3. Codes 2, 3 give 1 at once, because 2 > 1 breaks the loop. Codes
    // below 1 are skipped.
    int libre = 1;
    while (q.siguiente()) {
        const auto c = q.valor(0).comoEntero();
        if (c < libre) continue;
        if (c > libre) break;
        ++libre;
    }
    return libre;
}

void GrabarCabeceraNueva(plataforma::datos::Conexion& conexion, int codigo,
                         const std::string& nombre) {
    const std::string tabla = conexion.tabla("Cabeceras").nombreCalificado();
    // The name is looked up before the insert. An empty name skips the lookup, and both an empty
    // name and a name in use are bound as a null Valor().
    bool libre = !nombre.empty();
    if (libre) {
        Consulta usado(conexion,
                       "SELECT 1 FROM " + tabla + " WHERE \"Descripcion\" = :nombre LIMIT 1");
        usado.param("nombre", plataforma::datos::Valor(nombre));
        libre = !usado.siguiente();
    }
    Consulta q(conexion,
               "INSERT INTO " + tabla + " (\"Codigo\", \"Descripcion\") VALUES (:codigo, :nombre)");
    q.param("codigo", plataforma::datos::Valor(codigo));
    q.param("nombre", libre ? plataforma::datos::Valor(nombre) : plataforma::datos::Valor());
    q.ejecutar();
}

void BorrarCabecera(plataforma::datos::Conexion& conexion, int codigo) {
    plataforma::datos::Transaccion t(conexion);
    // The lines are deleted before the header, both inside the transaction. An exception from
    // either BorrarFilas skips confirmar.
    for (const char* tabla : {"CabeceraDet", "Cabeceras"})
        BorrarFilas(conexion, tabla, "Codigo", plataforma::datos::Valor(codigo));
    t.confirmar();
}

std::array<int, 4> PosicionesBotonesMantenimiento(int anchoPanel) {
    // Each left edge is the previous one plus 79 plus the gap. A panel 716 wide gives a gap of
    // (716 - 316) x 0.2 = 80, so the edges are 80, 239, 398 and 557. A panel narrower than 316
    // gives a negative gap.
    const int hueco = plataforma::RedondearEntero((anchoPanel - 316) * 0.2);
    std::array<int, 4> izquierda{};
    izquierda[0] = hueco;
    for (std::size_t i = 1; i < izquierda.size(); ++i) izquierda[i] = izquierda[i - 1] + 79 + hueco;
    return izquierda;
}

} // namespace presupuestos
