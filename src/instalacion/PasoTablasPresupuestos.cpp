#include "instalacion/Pasos.h"

#include "compartido/SemillaRegistro.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/registro/Registro.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"

#include <iostream>

namespace instalacion {

void pasoTablasPresupuestos(const Opciones& o) {
    // Only DbAppl.db is touched here: the catalogue table files belong to the catalogue step.
    plataforma::datos::Conexion conexion(o.dirVorn / "Db");
    presupuestos::CrearTablasPresupuestos(conexion);

    // The quotes program has no defaults of its own: its tax kind, rates and euro rate are
    // written here when missing.
    const auto semilla = o.datos / "registro-presupuestos.reg";
    if (std::filesystem::exists(semilla)) {
        const auto fichero = plataforma::registro::ficheroRegistro();
        const int escritos = compartido::SembrarRegistro(
            semilla, compartido::SustitucionesInstalacion(o.dirVorn), fichero);
        std::cout << "Registro de Presupuestos: " << escritos << " valores nuevos.\n";
    }
}

} // namespace instalacion
