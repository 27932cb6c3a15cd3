#pragma once
// A fresh data folder for the headless layers' tests: the vorn and catalogue tables, the sample
// connection points read into `puntos`, and a schematic "EJ1" of one page in Esquemas. The
// folder is removed at the end.

#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/modelo/TablasEsquema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace pruebas {

class EntornoTablasVorn : public ::testing::Test {
protected:
    // A fixture that does more calls this first and stops on a fatal failure.
    void SetUp() override {
        char plantilla[] = "/tmp/vorn-tablas-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mCarpeta = plantilla;
        bd = std::make_unique<plataforma::datos::Conexion>(Datos());
        vorn::CrearTablasVorn(*bd);
        compartido::tablas::CrearTablasCatalogo(*bd);
        compartido::catalogo::ConstruirTablaDesdeCsv(
            *bd, compartido::tablas::DefinicionPuntosConexion(),
            std::filesystem::path(VORN_DATA) / "catalogo" / "PuntosConexion.csv");
        vorn::CargarPuntosConexion(*bd, puntos);
        Ejecutar("INSERT INTO Esquemas (Cod, Paginas) VALUES ('EJ1', 1)");
    }
    void TearDown() override {
        bd.reset();
        std::filesystem::remove_all(mCarpeta);
    }

    // The data folder as the configuration names it, with its closing slash.
    std::string Datos() const { return mCarpeta.string() + "/"; }
    void Ejecutar(const std::string& sql) { plataforma::datos::Consulta(*bd, sql).ejecutar(); }

    std::filesystem::path mCarpeta;
    std::unique_ptr<plataforma::datos::Conexion> bd;
    vorn::TTablaPuntosConexion puntos;
};

} // namespace pruebas
