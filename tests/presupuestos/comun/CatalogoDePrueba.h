/*
 * Fills a connection with a small catalogue. It creates the catalogue tables, then inserts
 * families by reference and finishes (Acabados) tied to those families, through parameterised
 * inserts on each table's qualified name. CarpetaConCatalogo owns a temporary folder and a
 * connection opened on it, with the catalogue already loaded.
 */
#pragma once
// A data folder with small Acabados and Familias tables (the catalogue's own definitions), for the
// tests of the catalogue windows and look-ups.

#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <QTemporaryDir>
#include <filesystem>
#include <memory>

namespace presupuestos::prueba {

inline void CrearCatalogo(plataforma::datos::Conexion& bd) {
    using namespace plataforma::datos;
    compartido::tablas::CrearTablasCatalogo(bd);
    // DtoCompra is always 0. DtoVenta is null wherever Valor() is passed, and numeric otherwise
    // (10, 15 or 5).
    auto fam = [&](int ref, const char* nombre, Valor dto) {
        Consulta q(bd, "INSERT INTO " + bd.tabla("Familias").nombreCalificado() +
                           " (\"Ref\", \"Denominacion\", \"DtoCompra\", \"DtoVenta\")"
                           " VALUES (:r, :n, 0, :d)");
        q.param("r", ref).param("n", nombre).param("d", dto).ejecutar();
    };
    fam(1000, "Captación", Valor());
    fam(1100, "Antenas terrestres", 10);
    fam(1110, "Antenas UHF", Valor());
    fam(1200, "Amplificadores", 15);
    fam(1210, "Amplificadores de mástil", Valor());
    fam(2000, "Distribución", Valor());
    fam(2100, "Derivadores", 5);
    // Embalaje is fixed at 10 and activo defaults to true. "Dto.Venta" is given as null, 7.5 or
    // 0.0, so a missing discount and a zero discount both appear. 2301 is the only inactive
    // finish.
    auto acab = [&](const char* ref, int familia, const char* nombre, double tarifa, int canales,
                    Valor dto, bool activo = true) {
        Consulta q(bd, "INSERT INTO " + bd.tabla("Acabados").nombreCalificado() +
                           " (\"Ref\", \"Activo\", \"Familia\", \"Denominacion\", \"Tarifa\","
                           " \"Canales\", \"Embalaje\", \"Dto.Venta\")"
                           " VALUES (:r, :a, :f, :n, :t, :c, 10, :d)");
        q.param("r", ref).param("a", activo).param("f", familia).param("n", nombre);
        q.param("t", tarifa).param("c", canales).param("d", dto).ejecutar();
    };
    acab("1101", 1110, "Antena UHF 43 elementos", 8900, 0, Valor());
    acab("1102", 1110, "Antena UHF 21-69 14 dB", 6400, 0, Valor());
    acab("2345", 1210, "Amplificador monocanal", 15600, 1, Valor());
    acab("2350", 1210, "Amplif. doble canal", 21000, 2, 7.5);
    acab("2360", 1210, "amplificador banda ancha", 9900, 0, 0.0);
    acab("2301", 1210, "Conversor de canal", 12500, 2, Valor(), false);
    acab("3101", 2100, "Derivador 2 salidas", 1300, 0, Valor());
}

// A temporary data folder with DbAppl.db and the two catalogue files.
struct CarpetaConCatalogo {
    // dir is declared before bd, so the folder exists when the connection is constructed.
    // Destruction runs in reverse, so bd goes first.
    QTemporaryDir dir;
    std::unique_ptr<plataforma::datos::Conexion> bd;

    CarpetaConCatalogo() {
        bd = std::make_unique<plataforma::datos::Conexion>(
            std::filesystem::path(dir.path().toStdString()));
        CrearCatalogo(*bd);
    }
};

} // namespace presupuestos::prueba
