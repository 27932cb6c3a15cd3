#pragma once
// The setting of a form test: a temporary registry file (VORN_REGISTRO), a data folder with a
// small catalogue and the quote tables, and scripted user-interface services.

#include "comun/Hijo.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "presupuestos/comun/CatalogoDePrueba.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace presupuestos::prueba {

using pruebas::Hijo;

class EntornoFormas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mRegistro.isValid());
        mFicheroRegistro = std::filesystem::path(mRegistro.path().toStdString()) / "registro.reg";
        qputenv("VORN_REGISTRO", QByteArray::fromStdString(mFicheroRegistro.string()));
        CrearTablasPresupuestos(*mDatos.bd);
        auto guion = std::make_unique<plataforma::ui::ServiciosUIGuion>();
        ui = guion.get();
        mAnteriores = plataforma::ui::instalar(std::move(guion));
    }
    void TearDown() override {
        plataforma::ui::instalar(std::move(mAnteriores));
        qunsetenv("VORN_REGISTRO");
    }

    plataforma::datos::Conexion& Bd() { return *mDatos.bd; }

    // The settings the windows need to open: 16 % tax and 166.386 pesetas to the euro.
    static TConfig ConfigDePrueba() {
        TConfig c;
        c.iva = 16;
        c.euro = 166.386;
        return c;
    }
    void GrabarConfigDePrueba(const TConfig& c = ConfigDePrueba()) { GrabarConfigPresupuestos(c); }

    // A customer with its code and name, the other fields empty.
    void Cliente(int codigo, const std::string& nombre) {
        plataforma::datos::Consulta(Bd(), "INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\") "
                                          "VALUES (:c, :n)")
            .param("c", codigo)
            .param("n", nombre)
            .ejecutar();
    }

    // The texts of the messages shown, in order.
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& m : ui->mensajes()) r.push_back(m.texto.toStdString());
        return r;
    }

    QTemporaryDir mRegistro;
    std::filesystem::path mFicheroRegistro;
    CarpetaConCatalogo mDatos;
    plataforma::ui::ServiciosUIGuion* ui = nullptr;
    std::unique_ptr<plataforma::ui::ServiciosUI> mAnteriores;
};

} // namespace presupuestos::prueba
