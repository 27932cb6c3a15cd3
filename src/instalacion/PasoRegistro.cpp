#include "instalacion/Pasos.h"

#include "platform/registro/Registro.h"
#include "shared/SemillaRegistro.h"

#include <iostream>

namespace instalacion {

void pasoRegistro(const Opciones& o) {
    const auto fichero = plataforma::registro::ficheroRegistro();
    const int escritos = compartido::SembrarRegistroInstalacion(o.datos, o.dirVorn, fichero);
    std::cout << "Registro " << fichero.string() << ": " << escritos << " valores nuevos.\n";
}

} // namespace instalacion
