// The generation block's reset.
#include "vorn/generador/ParametrosGeneracion.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(ParametrosGeneracion, ReiniciarMantieneLosCamposConservadosYRestableceElResto) {
    ParametrosGeneracion p;
    // InicializacionGenerador gives the block a known starting state, so every assignment below
    // moves a field away from what the reset would restore.
    InicializacionGenerador(p, "CX1");
    // Every field of interest gets a non-default value. After the reset, each field shows whether
    // it was restored (back to 0, 1 or empty) or kept (still holding the value set here).
    p.TipoInstalacion = kInstalacionICT;
    p.TipoICT = kICTPaut;
    p.CableRef = "ZZ";
    p.Repartidor = kClaseR4;
    p.RepartidorPaut = kClaseR3;
    p.NumBajantes = 3;
    p.Plantas[2] = 9;
    p.ClaseDerivador[2] = kClaseD4;
    p.SalidasDerivador[2] = 3;
    p.Terminador[2] = "3401";
    p.TomasSerie[2][4] = 5;
    p.MetrosPaut[3][2] = 7;
    p.MetrosConmutador[4][1] = 6;
    p.SalidasConmutador[3] = 2;
    p.ContadorTomas = 40;
    p.ContadorTerminadores = 2;
    p.TipoCajaPaso = kCajaBajaPerdida;

    // The reset takes a different cable reference, "CX2". It replaces CableRef, as the first
    // call's "CX1" did.
    IniciarParametrosGeneracion(p, "CX2");
    EXPECT_EQ(p.TipoInstalacion, kInstalacionNinguna);
    EXPECT_EQ(p.TipoICT, kICTNinguno);
    EXPECT_EQ(p.CableRef, "CX2");
    EXPECT_EQ(p.Repartidor, 0);
    EXPECT_EQ(p.NumBajantes, 1);
    EXPECT_EQ(p.Plantas[2], 1);
    EXPECT_EQ(p.ClaseDerivador[2], 0);
    EXPECT_EQ(p.TomasSerie[2][4], 1);
    EXPECT_EQ(p.MetrosPaut[3][2], 1);
    EXPECT_EQ(p.SalidasConmutador[3], 1);
    EXPECT_EQ(p.MetrosCabecera, 1);
    EXPECT_EQ(p.MetrosRegistroDch[4], 1);
    EXPECT_EQ(p.ContadorTomas, 0);
    EXPECT_EQ(p.ContadorTerminadores, 0);
    // Kept.
    EXPECT_EQ(p.RepartidorPaut, kClaseR3);
    EXPECT_EQ(p.SalidasDerivador[2], 3);
    EXPECT_EQ(p.Terminador[2], "3401");
    EXPECT_EQ(p.MetrosConmutador[4][1], 6);
    EXPECT_EQ(p.TipoCajaPaso, kCajaBajaPerdida);
}

// The startup call clears fields that the reset keeps. A conmutador metre set to 9 returns to 0
// and a terminator "X" becomes empty, while Plantas starts at 1 just as after the reset.
TEST(ParametrosGeneracion, ElArranqueLimpiaTambienLosCamposConservados) {
    ParametrosGeneracion p;
    p.MetrosConmutador[1][1] = 9;
    p.Terminador[1] = "X";
    InicializacionGenerador(p, "CX1");
    EXPECT_EQ(p.MetrosConmutador[1][1], 0);
    EXPECT_EQ(p.Terminador[1], "");
    EXPECT_EQ(p.CableRef, "CX1");
    EXPECT_EQ(p.Plantas[1], 1);
}
