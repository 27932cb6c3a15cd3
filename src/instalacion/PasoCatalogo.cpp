#include "instalacion/Pasos.h"

#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/catalogo/ComprobacionCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"

#include <iostream>

namespace instalacion {

void pasoCatalogo(const Opciones& o) {
    const auto fuentes = o.datos / "catalogo";
    // The sources are vetted whole before any table is touched.
    const auto fallos =
        compartido::catalogo::ComprobarCatalogo(compartido::catalogo::LeerCatalogoCsv(fuentes));
    if (!fallos.empty()) {
        std::string texto;
        for (const auto& f : fallos) texto += "\n" + f;
        throw plataforma::ErrorDatos("El catálogo de muestra no es válido:" + texto,
                                     fuentes.string());
    }
    plataforma::datos::Conexion bd(o.dirVorn / "Db");
    for (const auto& definicion : compartido::tablas::DefinicionesCatalogo()) {
        // A table that holds rows is a user's catalogue (with its sales discounts): kept.
        if (compartido::catalogo::ConstruirTablaDesdeCsv(bd, definicion,
                                                         fuentes / (definicion.nombre + ".csv")))
            std::cout << "Catálogo: tabla " << definicion.nombre << " creada.\n";
    }
}

} // namespace instalacion
