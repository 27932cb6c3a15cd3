#pragma once
// A schematic "ESQ1" in a temporary data folder, for the model tests that draw on its pages: the
// tables, a grid of 10 in the settings, the drawing in session, a scripted point input and the
// connection flag.

#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/TablasEsquema.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace vorn::prueba {

// Point input that plays a queue: each step answers one input with its key and point, after
// running its action (which may end the placing from outside).
class EntradaFija : public plataforma::cad::EntradaPuntos {
public:
    struct Paso {
        int tecla;
        double x, y;
        std::function<void()> accion = nullptr; // run before the step answers
    };
    std::deque<Paso> pasos;
    int PedirPunto(const std::string&, double& x, double& y, double, double, int) override {
        if (pasos.empty()) return 27;
        const Paso p = pasos.front();
        pasos.pop_front();
        if (p.accion) p.accion();
        x = p.x;
        y = p.y;
        return p.tecla;
    }
    void ZoomCommand(int) override {}
    std::array<double, 6> GetView() const override { return {0, 0, 297, 297, factor, 0}; }
    void Overview() override {}
    double factor = 0;
};

// No page is prepared: each fixture opens what it needs after SetUp.
class PruebaEsquemaEnDisco : public ::testing::Test {
protected:
    void SetUp() override {
        char plantilla[] = "/tmp/vorn-esquema-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mRaiz = plantilla;
        mDatos = mRaiz / "Db";
        std::filesystem::create_directories(mDatos);
        mCtx.FicheroRegistro = mRaiz / "registro.reg";
        TConfig c;
        c.DataPrefix = mDatos.string() + "/";
        c.Gridx = 10;
        c.Gridy = 10;
        c.ColorGrid = "#C0C0C0";
        GrabarConfiguracion(mCtx, c);
        mTablas = std::make_unique<plataforma::datos::Conexion>(mDatos);
        CrearTablasVorn(*mTablas);
        mEsquema = std::make_unique<TEsquema>(mDibujo, *mTablas, mCtx, &mOpciones);
        mEsquema->EnlazarConectado(&mConectado);
        mDibujo.BeginSession();
        mDibujo.PonerEntrada(&mEntrada);
        mEsquema->PonerCodigo("ESQ1");
    }
    void TearDown() override {
        mDibujo.PonerEntrada(nullptr);
        mEsquema.reset();
        mDibujo.EndSession();
        mTablas.reset();
        std::filesystem::remove_all(mRaiz);
    }

    std::filesystem::path mRaiz, mDatos;
    ContextoConfiguracion mCtx;
    OpcionesVista mOpciones;
    plataforma::cad::Dibujo mDibujo;
    EntradaFija mEntrada;
    std::unique_ptr<plataforma::datos::Conexion> mTablas;
    std::unique_ptr<TEsquema> mEsquema;
    // The connection flag the schematic clears, linked as the main window links its own.
    bool mConectado = true;
};

} // namespace vorn::prueba
