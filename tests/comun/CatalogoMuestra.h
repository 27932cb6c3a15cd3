#pragma once
// The sample catalogue of data/catalogo built into the five catalogue table files of a folder,
// for the tests of the catalogue updates, which check a catalogue whole.

#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"

#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace pruebas {

// The rows of a query on one table file, read-only, one a line, each value followed by '|'.
inline std::string Filas(const std::filesystem::path& fichero, const std::string& sql) {
    sqlite3* bd = nullptr;
    sqlite3_open_v2(fichero.c_str(), &bd, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string r;
    sqlite3_prepare_v2(bd, sql.c_str(), -1, &st, nullptr);
    while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = sqlite3_column_text(st, i);
            r += t ? reinterpret_cast<const char*>(t) : "NULL";
            r += '|';
        }
        r += '\n';
    }
    sqlite3_finalize(st);
    sqlite3_close(bd);
    return r;
}

inline void ConstruirCatalogoMuestra(const std::filesystem::path& carpeta,
                                     const std::string& despues = {}) {
    plataforma::datos::Conexion bd(carpeta);
    for (const auto& d : compartido::tablas::DefinicionesCatalogo())
        compartido::catalogo::ConstruirTablaDesdeCsv(
            bd, d, std::filesystem::path(VORN_DATA) / "catalogo" / (d.nombre + ".csv"));
    if (!despues.empty()) bd.ejecutar(despues);
}

} // namespace pruebas
