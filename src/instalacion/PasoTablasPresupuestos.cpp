#include "instalacion/Pasos.h"

#include "platform/datos/Conexion.h"
#include "presupuestos/TablasPresupuestos.h"

namespace instalacion {

void pasoTablasPresupuestos(const Opciones& o)
{
    // Only DbAppl.db is touched here: the catalogue table files belong to the catalogue step.
    plataforma::datos::Conexion conexion(o.dirVorn / "Db");
    presupuestos::CrearTablasPresupuestos(conexion);
}

} // namespace instalacion
