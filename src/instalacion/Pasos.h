#pragma once
// The steps of the first-run installation. Each writes only what is missing, so running the
// installation again leaves a user's settings, tables and schematics as they are.

#include <filesystem>

namespace instalacion {

struct Opciones {
    std::filesystem::path dirVorn; // installation folder (VornDir)
    std::filesystem::path datos;   // the project's data/ folder: registry seed, catalogue sources
};

// Registry values "VornDir", "DataPrefix", "Licencia\Version", schematic defaults and default
// outlet level windows, from data/registro-inicial.reg; never overwrites an existing value.
void pasoRegistro(const Opciones& o);
// Schematic, scratch and quote tables in <VornDir>/Db/DbAppl.db, when missing.
void pasoTablas(const Opciones& o);
// Quote tables of presupuestos in <VornDir>/Db/DbAppl.db, when missing.
void pasoTablasPresupuestos(const Opciones& o);
// Catalogue table files in <VornDir>/Db/ built from data/catalogo, when missing.
void pasoCatalogo(const Opciones& o);

} // namespace instalacion
