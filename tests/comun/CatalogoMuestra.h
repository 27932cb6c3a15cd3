#pragma once
// The sample catalogue of data/catalogo built into the five catalogue table files of a folder,
// for the tests of the catalogue updates, which check a catalogue whole.

#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"

#include <filesystem>
#include <string>

namespace pruebas {

inline void ConstruirCatalogoMuestra(const std::filesystem::path& carpeta,
                                     const std::string& despues = {}) {
    plataforma::datos::Conexion bd(carpeta);
    for (const auto& d : compartido::tablas::DefinicionesCatalogo())
        compartido::catalogo::ConstruirTablaDesdeCsv(
            bd, d, std::filesystem::path(VORN_DATA) / "catalogo" / (d.nombre + ".csv"));
    if (!despues.empty()) bd.ejecutar(despues);
}

} // namespace pruebas
