/*
 * Each fixture test gets an empty temporary folder, a Conexion opened on it in SetUp and three
 * tables created before its body runs. Elementos has a two-field primary key and a named index,
 * Acabados a one-field key, and Atenuac neither key nor index. The definitions are also callable
 * on their own, so a test can create the same table on another connection or try to create it
 * again.
 */
#pragma once
// A fresh data folder with a few tables for the table layer's tests.

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace pruebas {

using namespace plataforma::datos;

// Each field reads as name, type, size and required flag, followed by the primary key fields and
// the named indices with their fields.
inline DefinicionTabla definicionElementos() {
    return {"Elementos",
            {{"Esquema", TipoCampo::Texto, 6, true},
             {"ID", TipoCampo::Entero32, 0, true},
             {"Descr", TipoCampo::Texto, 10},
             {"Clase", TipoCampo::Texto, 2},
             {"Pagina", TipoCampo::Entero32},
             {"Longitud", TipoCampo::Real},
             {"AutoM", TipoCampo::Logico},
             {"IDOCX", TipoCampo::Texto, 10}},
            {"Esquema", "ID"},
            {{"esqocxpag", {"Esquema", "IDOCX", "Pagina"}}}};
}

inline DefinicionTabla definicionAcabados() {
    return {"Acabados",
            {{"Ref", TipoCampo::Texto, 4, true},
             {"Activo", TipoCampo::Logico, 0, true},
             {"Denominacion", TipoCampo::Texto, 24},
             {"Dto.Venta", TipoCampo::Real}},
            {"Ref"},
            {}};
}

inline DefinicionTabla definicionAtenuac() {
    return {"Atenuac",
            {{"Ref", TipoCampo::Texto, 4},
             {"Tipo", TipoCampo::Entero32},
             {"Banda", TipoCampo::Entero32},
             {"Atenuacion", TipoCampo::Real}},
            {},
            {}};
}

class EntornoDatos : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        mCarpeta = mDir.path().toStdString();
        bd = std::make_unique<Conexion>(mCarpeta);
        bd->crearTabla(definicionElementos());
        bd->crearTabla(definicionAcabados());
        bd->crearTabla(definicionAtenuac());
    }

    // Binds only four fields and leaves the rest null, so calling it twice with the same esquema
    // and id breaks the primary key.
    void elemento(const std::string& esquema, int id, const std::string& descr, int pagina = 1) {
        Consulta q(*bd,
                   "INSERT INTO Elementos (Esquema, ID, Descr, Pagina) VALUES (:e, :i, :d, :p)");
        q.param("e", esquema).param("i", id).param("d", descr).param("p", pagina).ejecutar();
    }

    // Declared before bd so it is destroyed after it: the connection closes before the folder is
    // removed.
    QTemporaryDir mDir;
    std::filesystem::path mCarpeta;
    std::unique_ptr<Conexion> bd;
};

} // namespace pruebas
