#include "instalacion/Pasos.h"

#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "vorn/modelo/TablasEsquema.h"

#include <iostream>

namespace instalacion {

// The schematic and scratch tables in DbAppl.db, and each catalogue table in its own empty
// file; a table that exists is left as it is, rows and all. The catalogue step fills the
// empty catalogue tables afterwards.
void pasoTablas(const Opciones& o) {
    const std::filesystem::path carpeta = o.dirVorn / "Db";
    std::filesystem::create_directories(carpeta);
    plataforma::datos::Conexion bd(carpeta);
    const int vorn = vorn::CrearTablasVorn(bd);
    const int catalogo = compartido::tablas::CrearTablasCatalogo(bd);
    std::cout << "Tablas creadas en " << carpeta.string() << ": " << vorn + catalogo << '\n';
}

} // namespace instalacion
