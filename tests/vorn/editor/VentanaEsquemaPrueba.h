#pragma once
// The main window with a new schematic "ESQ1" open, for tests that drive the editor's commands:
// a temporary installation, the window with the schematic cycle and the element tools (and what
// the fixture adds in Instalar), and the points of the drawing read from the test's script.

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/HerramientasElemento.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/Esquema.h"

#include <gtest/gtest.h>
#include <memory>

namespace pruebas {

class VentanaEsquemaPrueba : public ::testing::Test {
protected:
    // descripcion: the new schematic's description (none when null).
    explicit VentanaEsquemaPrueba(const char* descripcion = nullptr) : mDescripcion(descripcion) {}

    EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<vorn::TFmPrincipal> mVentana;
    std::shared_ptr<plataforma::cadvista::FuenteGuion> mPuntos =
        std::make_shared<plataforma::cadvista::FuenteGuion>();
    vorn::CicloEsquemaVentana* mCiclo = nullptr;

    // The commands the fixture tests beyond the cycle and the element tools, installed before
    // the document is created.
    virtual void Instalar() {}

    // A fixture that does more calls this first and stops on a fatal failure.
    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        mVentana = std::make_unique<vorn::TFmPrincipal>(mEntorno.ctx);
        mCiclo = &vorn::InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        vorn::InstalarHerramientasElemento(*mVentana);
        Instalar();
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        NuevoEsquema(*mVentana, mGuion, "ESQ1", mDescripcion);
        ASSERT_EQ(mVentana->Esquema()->Codigo, "ESQ1");
        mVentana->OCXDbCAD()->PonerFuente(mPuntos);
    }
    void TearDown() override { mVentana.reset(); }

    vorn::TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }

private:
    const char* mDescripcion;
};

} // namespace pruebas
