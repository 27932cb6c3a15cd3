// Hit tests of the drawing: FindAt with its aperture, FindInPolygon in its two modes.
#include "ComunCad.h"

#include <gtest/gtest.h>

#include <set>

using namespace plataforma::cad;
using namespace pruebas_cad;

namespace {

class BusquedaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        d.SetCreateOption(1);
        d.CreateDrawing(carpeta.Ruta("BU100"), 20);
        PrepararBloques(d);
        d.PonerEntrada(&vista);
    }
    void TearDown() override { d.PonerEntrada(nullptr); }

    // Every "E" handle FindAt gives at (x, y), walking from the start.
    std::vector<std::string> Todos(double x, double y) {
        std::vector<std::string> r;
        Posicion desde = 0;
        while (d.FindAt(x, y, desde)) {
            r.push_back(d.GetField("DESCR").substr(0, 6) + ":" + d.GetField("ID"));
            desde = d.GetPosition();
        }
        return r;
    }
    std::vector<std::string> Ventana(int modo) {
        std::vector<std::string> r;
        for (bool hay = d.FindInPolygon(modo, 0); hay; hay = d.FindInPolygon(modo, d.GetPosition()))
            r.push_back(texto(d.GetField("DESCR")) + ":" + d.GetField("ID"));
        return r;
    }
    static std::string texto(const std::string& s) { return s.substr(0, s.find(' ')); }

    Carpeta carpeta;
    Dibujo d;
    EntradaFija vista;
};

TEST_F(BusquedaPrueba, LaAperturaSonPixelesDePantallaUnos2MmACualquierZoom) {
    // Aperture Round(zoom x 0.1) at zoom f: 50 %, 100 %, 200 %.
    struct Caso {
        double f;
        int apertura;
    };
    for (Caso c : {Caso{-1, 5}, Caso{0, 10}, Caso{1, 20}}) {
        SCOPED_TRACE(c.f);
        Dibujo dd;
        dd.SetCreateOption(1);
        dd.CreateDrawing(carpeta.Ruta("AP100"), 20);
        vista.f = c.f;
        dd.PonerEntrada(&vista);
        dd.AddLine("", 0, 0, 100, 0);
        dd.SetAperture(c.apertura);
        EXPECT_TRUE(dd.FindAt(50, 1.9, 0));
        EXPECT_FALSE(dd.FindAt(50, 3, 0));
        EXPECT_FALSE(dd.Found());
        dd.SetAperture(0);
        EXPECT_FALSE(dd.FindAt(50, 0.001, 0));
        EXPECT_TRUE(dd.FindAt(50, 0, 0));
        dd.PonerEntrada(nullptr);
    }
}

TEST_F(BusquedaPrueba, FindAtSigueEnOrdenDeDibujoDesdeLaPosicionYDaInsercionYContornoSeguidos) {
    const std::string e = Elemento(d, 50, 50, "R|D");
    const std::string c = Cable(d, {{50, 46}, {50, 30}});
    d.AddText("", 49, 49, "CM", 2, 0, 0, "T");
    const std::string t = d.GetHandle();
    d.SetAperture(10);
    // Cable head circle at (50, 46) lies within 2 mm of the insert's box too.
    EXPECT_EQ((std::vector<std::string>{"INSERT:" + e, "POLYGO:" + e, "CIRCLE:" + c, "LINE:" + c,
                                        "TEXT:" + t}),
              Todos(50, 47));
    // Grid lines on a hidden layer are never hit; a shown layer is.
    d.SetLayer("GRID");
    d.AddLine("", 0, 47, 200, 47);
    const std::string rejilla = d.GetHandle();
    d.LayerOff("GRID");
    EXPECT_EQ(5u, Todos(50, 47).size());
    d.LayerOn("GRID");
    EXPECT_EQ("LINE:" + rejilla, Todos(50, 47).back());
    // Inside the outline only (not near the insert box edge), the polygon still hits.
    d.SetAperture(0);
    EXPECT_EQ((std::vector<std::string>{"INSERT:" + e, "POLYGO:" + e}), Todos(51, 51));
    EXPECT_TRUE(Todos(150, 150).empty());
}

TEST_F(BusquedaPrueba, PoligonoVacioNuncaSeEncuentraYTextoPorSuCaja) {
    d.BeginPolygon("", 7); // the window polygon, left without vertices
    d.SetAperture(0);
    d.AddText("", 100, 100, "CM", 2, 0, 0, "ABCD"); // about 5.6 x 2 mm around (100, 100)
    const std::string t = d.GetHandle();
    EXPECT_TRUE(d.FindAt(102, 100.5, 0));
    EXPECT_EQ(t, d.GetHandle());
    EXPECT_FALSE(d.FindAt(104, 100, 0));
    EXPECT_FALSE(d.FindAt(0, 0, 0));
}

TEST_F(BusquedaPrueba, VentanaModo1DentroYModo2CruzandoCadaEntidadUnaVez) {
    const std::string dentro1 = Elemento(d, 40, 40);
    const std::string dentro2 = Elemento(d, 60, 40);
    const std::string cruza = Elemento(d, 80, 40); // outline crosses x = 80
    const std::string fuera = Elemento(d, 150, 40);
    const std::string cableDentro = Cable(d, {{40, 36}, {40, 30}, {60, 30}, {60, 36}});
    const std::string cableSale = Cable(d, {{60, 44}, {60, 55}, {150, 55}, {150, 44}});
    const std::string cablePasa = Cable(d, {{10, 5}, {10, 80}, {200, 80}}); // all points outside
    d.AddText("", 50, 50, "CM", 2, 0, 0, "Nota");
    const std::string nota = d.GetHandle();
    d.SetLayer("CAJA");
    d.AddLine("", 35, 35, 45, 45); // title-block line, layer off
    d.LayerOff("CAJA");
    d.SetLayer("OBJECTS");
    d.SetColor(5);
    d.SetLineType(-2);
    d.BeginPolygon("", 7);
    const std::string ventana = d.GetHandle();
    d.AddVertex(20, 20);
    d.AddVertex(20, 70);
    d.AddVertex(80, 70);
    d.AddVertex(80, 20);
    d.TransformPolygon(ventana, 1, 50, 45);
    d.UpdatePolygon(ventana);

    EXPECT_EQ(
        (std::vector<std::string>{"INSERT:" + dentro1, "INSERT:" + dentro2, "CIRCLE:" + cableDentro,
                                  "TEXT:" + nota, "POLYGON:" + ventana}),
        Ventana(1));
    EXPECT_EQ((std::vector<std::string>{"POLYGON:" + cruza, "CIRCLE:" + cableSale}), Ventana(2));
    (void)fuera;
    (void)cablePasa;

    // An entity redrawn during the loop (its outline now last) is not given again, and one
    // deleted since the snapshot is skipped.
    std::vector<std::string> vistos;
    for (bool hay = d.FindInPolygon(1, 0); hay; hay = d.FindInPolygon(1, d.GetPosition())) {
        const std::string h = d.GetHandle();
        vistos.push_back(h);
        const Posicion p = d.GetPosition();
        if (h == dentro1) {
            d.BeginPolygon(h, 7);
            d.AddVertex(39, 39);
            d.AddVertex(41, 41);
            d.AddVertex(39, 41);
            d.DeleteEntity("E", nota);
        }
        d.SetPosition(p);
    }
    EXPECT_EQ((std::vector<std::string>{dentro1, dentro2, cableDentro, ventana}), vistos);

    // Searches take the polygon named, or with none, the last window begun.
    EXPECT_TRUE(d.FindInPolygon(1, 0, ventana));
    d.DeleteEntity("E", ventana);
    d.Purge();
    EXPECT_FALSE(d.FindInPolygon(1, 0));
}

TEST_F(BusquedaPrueba, UnaInsercionCuentaPorSuPuntoDeInsercionAunqueSuSimboloQuedeFuera) {
    d.SetLayer("0");
    d.BeginBlock("TE");
    d.AddLine("", 0, 1, 0, 2); // the symbol lies above its insertion point
    d.EndBlock();
    d.SetLayer("OBJECTS");
    d.InsertBlock("", "TE", 50, 69.5, 1, 1, 0, "");
    const std::string te = d.GetHandle();
    d.BeginPolygon("", 7);
    d.AddVertex(20, 20);
    d.AddVertex(20, 70);
    d.AddVertex(80, 70);
    d.AddVertex(80, 20);
    const std::string ventana = d.GetHandle();
    EXPECT_EQ((std::vector<std::string>{"INSERT:" + te, "POLYGON:" + ventana}), Ventana(1));
}

} // namespace
