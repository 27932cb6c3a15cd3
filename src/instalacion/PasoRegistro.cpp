/*
 * Seeds the user's registry file from the data and installation folders, then prints that file's
 * path and how many values were newly written.
 */
#include "instalacion/Pasos.h"

#include "compartido/SemillaRegistro.h"
#include "plataforma/registro/Registro.h"

#include <iostream>

namespace instalacion {

void pasoRegistro(const Opciones& o) {
    const auto fichero = plataforma::registro::ficheroRegistro();
    const int escritos = compartido::SembrarRegistroInstalacion(o.datos, o.dirVorn, fichero);
    std::cout << "Registro " << fichero.string() << ": " << escritos << " valores nuevos.\n";
}

} // namespace instalacion
