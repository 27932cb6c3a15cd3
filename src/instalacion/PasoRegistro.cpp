#include "instalacion/Pasos.h"

#include "platform/registro/Registro.h"
#include "shared/SemillaRegistro.h"

#include <iostream>

namespace instalacion {

void pasoRegistro(const Opciones& o)
{
    const auto fichero = plataforma::registro::ficheroRegistro();
    int escritos = compartido::SembrarRegistro(o.datos / "registro-inicial.reg",
                                               compartido::SustitucionesInstalacion(o.dirVorn), fichero);
    std::cout << "Registro " << fichero.string() << ": " << escritos << " valores nuevos.\n";
}

} // namespace instalacion
