#pragma once
// A fresh data folder with the vorn and catalogue tables, for the tests of the tables, the
// element kinds and the connection points.

#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/TablasEsquema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace vorn::pruebas_tablas {

class DatosPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        char plantilla[] = "/tmp/vorn-tablas-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mCarpeta = plantilla;
        bd = std::make_unique<plataforma::datos::Conexion>(mCarpeta);
        CrearTablasVorn(*bd);
        compartido::tablas::CrearTablasCatalogo(*bd);
    }
    void TearDown() override {
        bd.reset();
        std::filesystem::remove_all(mCarpeta);
    }
    void Ejecutar(const std::string& sql) { plataforma::datos::Consulta(*bd, sql).ejecutar(); }

    std::filesystem::path mCarpeta;
    std::unique_ptr<plataforma::datos::Conexion> bd;
};

} // namespace vorn::pruebas_tablas
