// The ICT headend stage and the ICT risers: one-output switches, double outlets, user access
// points with and without splitters, four-output switches.
#include "EntornoGenerador.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>

using namespace vorn;
using vorn::pruebas_generador::EntornoGenerador;
using vorn::pruebas_generador::Fila;

namespace vorn::pruebas_generador {
// Defined in PruebasGenerador.cpp, so both suites check links the same way.
void ComprobarEnlaces(EntornoGenerador& e, const InformeGeneracion& informe,
                      const ContextoEsquema& ctx, plataforma::datos::Conexion& bd,
                      const TTablaPuntosConexion& puntos);
}

namespace {

using Posicion = std::tuple<int, int, int>; // x, y, angle

class BajantesICT : public EntornoGenerador {
protected:
    // Sets only these four fields; the risers still come from Bajante.
    void ICT(int tipo, int repartidor, int bajantes) {
        p.TipoInstalacion = kInstalacionICT;
        // Narrowed to uint8_t, like the other counts in p.
        p.TipoICT = static_cast<std::uint8_t>(tipo);
        p.Repartidor = static_cast<std::uint8_t>(repartidor);
        p.NumBajantes = static_cast<std::uint8_t>(bajantes);
    }
    void Enlaces(const InformeGeneracion& informe) {
        pruebas_generador::ComprobarEnlaces(*this, informe, ctx, *bd, puntos);
    }
    // Positions of the rows of some classes, in ID order.
    std::vector<Posicion> Posiciones(std::initializer_list<const char*> clases) {
        std::vector<Posicion> r;
        for (const Fila& f : Filas())
            for (const char* c : clases)
                if (f.Clase == c) r.emplace_back(f.X, f.Y, f.Angulo);
        return r;
    }
    // All outlet classes together, in creation order.
    std::vector<Posicion> Tomas() { return Posiciones({"C", "CF", "B", "BF"}); }
};

// Two one-floor risers on a four-way headend. Terminador[3] and [4] get distinct references, so
// each closing can be told apart by its Ref.
TEST_F(BajantesICT, CabeceraDeCuatroViasYDosBajantesCierraLaCuatroYLuegoLaTres) {
    ICT(kICTConmutadores, kClaseR4, 2);
    Bajante(1, 1, 2, 1);
    Bajante(2, 1, 2, 1);
    p.Terminador[3] = "3403";
    p.Terminador[4] = "3404";
    p.MetrosToma[2] = 7;
    const InformeGeneracion informe = Generar();
    const auto filas = Filas();
    // The headend is created first, so it holds the smallest ID.
    EXPECT_EQ(filas[0].Descr, "Cab. ICT");
    std::vector<std::string> po;
    for (const Fila& f : DeClase("PO"))
        po.push_back(f.Descr + " " + std::to_string(f.X) + "," + std::to_string(f.Y));
    EXPECT_EQ(po, (std::vector<std::string>{"Bj 2A 132,250", "Bj 2B 177,250"}));
    const auto te = DeClase("TE");
    ASSERT_GE(te.size(), 4u);
    // The first two TE carry 3404, the value set for Terminador[4].
    EXPECT_EQ(std::make_tuple(te[0].X, te[0].Y, te[0].Ref),
              std::make_tuple(122, 250, std::string("3404")));
    EXPECT_EQ(std::make_tuple(te[1].X, te[1].Y, te[1].Ref),
              std::make_tuple(167, 250, std::string("3404")));
    EXPECT_EQ(std::make_tuple(te[2].X, te[2].Y, te[2].Angulo), std::make_tuple(116, 243, 90));
    EXPECT_EQ(std::make_tuple(te[3].X, te[3].Y, te[3].Angulo), std::make_tuple(158, 241, 0));
    // Element then cable: the terminators' cables follow them.
    EXPECT_DOUBLE_EQ(filas[static_cast<std::size_t>(te[0].ID)].Longitud, 0);
    // filas[ID] is the row after the one with that ID, because filas[0] holds ID 1. Here that row
    // is the cable created right after each terminator: the first has no length, and the third
    // one's is 7, the value given to MetrosToma[2].
    EXPECT_DOUBLE_EQ(filas[static_cast<std::size_t>(te[2].ID)].Longitud, 7);
    Enlaces(informe);
}

TEST_F(BajantesICT, BajanteDeConmutadoresEnDerivadoresDeDosSalidasUnaPlanta) {
    ICT(kICTConmutadores, 0, 1);
    // Bajante with zero outlets, then rows set by hand: two outlets on output 1, one on output 2,
    // none on outputs 3 and 4.
    Bajante(1, 1, 2, 0);
    p.TomasSerie[1][1] = 2;
    p.TomasSerie[1][2] = 1;
    const InformeGeneracion informe = Generar();
    EXPECT_EQ(Posiciones({"DF"}), (std::vector<Posicion>{{112, 231, 0}, {122, 239, 0}}));
    EXPECT_EQ(Posiciones({"CM"}), (std::vector<Posicion>{{102, 235, 270}, {132, 235, 90}}));
    // The left side (270) gets the row of two at x 86 and 71; the right side (90) gets the single
    // outlet at 148.
    EXPECT_EQ(Tomas(), (std::vector<Posicion>{{86, 235, 270}, {71, 235, 270}, {148, 235, 90}}));
    // The left switch's two input cables follow it.
    const auto cables = Cables();
    // The switch's ID locates its cables, which are created right after it with IDs cm + 1 and cm
    // + 2; at() throws if either is missing.
    const int cm = DeClase("CM")[0].ID;
    EXPECT_EQ(std::make_tuple(cables.at(cm + 1).X1, cables.at(cm + 1).Y1, cables.at(cm + 1).X2,
                              cables.at(cm + 1).Y2),
              std::make_tuple(106, 237, 118, 239));
    EXPECT_EQ(std::make_tuple(cables.at(cm + 2).X1, cables.at(cm + 2).Y1, cables.at(cm + 2).X2,
                              cables.at(cm + 2).Y2),
              std::make_tuple(106, 233, 108, 231));
    Enlaces(informe);
}

TEST_F(BajantesICT, TomasDoblesEnDerivadoresDeDosSalidasEmparejanUnaPorRed) {
    ICT(kICTTomasDobles, 0, 1);
    Bajante(1, 1, 2, 1);
    const InformeGeneracion informe = Generar();
    // Double outlets take the place of the switches, so no CM row is made.
    EXPECT_TRUE(DeClase("CM").empty());
    EXPECT_EQ(Tomas(), (std::vector<Posicion>{
                           {101, 231, 270}, {101, 239, 270}, {133, 231, 90}, {133, 239, 90}}));
    // Outlet A, outlet B, then their cables: labels alternate between the networks.
    const auto cf = DeClase("CF");
    EXPECT_EQ(cf[0].Descr, "T1");
    EXPECT_EQ(cf[1].Descr, "T2");
    // The two outlets are created back to back, before either cable.
    EXPECT_EQ(cf[1].ID, cf[0].ID + 1);
    Enlaces(informe);
}

TEST_F(BajantesICT, DerivadoresDeTresSalidasQuitanElConmutadorTresYCierranSuSegundaSalida) {
    ICT(kICTConmutadores, 0, 1);
    // Three-output taps: output 3 has no outlets.
    Bajante(1, 1, 3, 1);
    p.Terminador[1] = "3401";
    p.MetrosRegistroDch[1] = 5;
    const InformeGeneracion informe = Generar();
    EXPECT_EQ(Posiciones({"CM"}),
              (std::vector<Posicion>{{102, 239, 270}, {102, 231, 270}, {132, 239, 90}}));
    EXPECT_EQ(Posiciones({"TE"}), (std::vector<Posicion>{{132, 233, 90}, {122, 229, 90}}));
    // Every TE takes the riser's terminator reference.
    for (const Fila& f : DeClase("TE")) EXPECT_EQ(f.Ref, "3401");
    Enlaces(informe);
}

TEST_F(BajantesICT, PautSinRepartidorSonLaVarianteDeConmutadores) {
    ICT(kICTConmutadores, kClaseR2, 2);
    Bajante(1, 2, 4, 1);
    Bajante(2, 2, 2, 2);
    Generar();
    auto conmutadores = Filas();
    const auto cables = Cables();

    // Resets the database and p, so the PAUT run starts from a blank schematic. gtest calls
    // TearDown again after the test, which is why SetUp comes last here.
    TearDown();
    SetUp();
    ICT(kICTPaut, kClaseR2, 2);
    Bajante(1, 2, 4, 1);
    Bajante(2, 2, 2, 2);
    Generar();
    const auto paut = Filas();
    // Rows are compared by position, so both runs must create the same rows in the same order.
    ASSERT_EQ(paut.size(), conmutadores.size());
    for (std::size_t i = 0; i < paut.size(); ++i) {
        Fila esperado = conmutadores[i];
        if (esperado.Clase == "CM") {
            esperado.Clase = "PA";
            // A PA row's Descr is the switch's Descr with its first character replaced by U.
            esperado.Descr = "U" + esperado.Descr.substr(1);
        }
        EXPECT_EQ(std::tie(paut[i].Clase, paut[i].Descr, paut[i].X, paut[i].Y, paut[i].Angulo),
                  std::tie(esperado.Clase, esperado.Descr, esperado.X, esperado.Y, esperado.Angulo))
            << "ID " << paut[i].ID;
    }
    // Only the cable counts are compared, not the cable ends.
    EXPECT_EQ(Cables().size(), cables.size());
}

TEST_F(BajantesICT, RepartidoresTrasLosPautEnDerivadoresDeDosSalidas) {
    ICT(kICTPaut, 0, 1);
    Bajante(1, 1, 2, 2);
    // Splitters of class R2 go behind the PAUT.
    p.RepartidorPaut = kClaseR2;
    p.MetrosPaut[1][1] = 8;
    p.MetrosPaut[2][1] = 9;
    const InformeGeneracion informe = Generar();
    EXPECT_EQ(Posiciones({"R2"}), (std::vector<Posicion>{{92, 235, 270}, {142, 235, 90}}));
    const auto r2 = DeClase("R2");
    EXPECT_EQ(r2[0].Descr, "R1");
    EXPECT_EQ(r2[1].Descr, "R2");
    // Left rows a then d, right rows d then a.
    EXPECT_EQ(Tomas(), (std::vector<Posicion>{{84, 239, 270},
                                              {69, 239, 270},
                                              {78, 229, 270},
                                              {63, 229, 270},
                                              {150, 239, 90},
                                              {162, 239, 90},
                                              {156, 229, 90},
                                              {168, 229, 90}}));
    // The first cable of output a is 8 m, of output d 9 m.
    const auto cables = Cables();
    int a = 0, d = 0;
    for (const Fila& f : Filas()) {
        if (f.Clase != "CC") continue;
        // Each CC row's ends come from Cable under the same ID; at() throws if a Cable row is
        // missing.
        const auto& c = cables.at(f.ID);
        // The first cable of each output starts at x 92: y 239 marks output a and y 231 output d,
        // as set through MetrosPaut above. If no cable matches, a or d stays 0 and the checks
        // below fail.
        if (c.X1 == 92 && c.Y1 == 239) a = static_cast<int>(f.Longitud);
        if (c.X1 == 92 && c.Y1 == 231) d = static_cast<int>(f.Longitud);
    }
    EXPECT_EQ(a, 8);
    EXPECT_EQ(d, 9);
    Enlaces(informe);
}

TEST_F(BajantesICT, RepartidorEnDerivadoresDeTresSalidasSaltaElPautQueFalta) {
    ICT(kICTPaut, 0, 1);
    Bajante(1, 1, 3, 1);
    p.RepartidorPaut = kClaseR2;
    const InformeGeneracion informe = Generar();
    // Three R2 rather than four: the output without outlets gets no splitter.
    EXPECT_EQ(Posiciones({"R2"}),
              (std::vector<Posicion>{{89, 239, 270}, {91, 231, 270}, {145, 239, 90}}));
    EXPECT_EQ(DeClase("TE").size(), 2u);
    Enlaces(informe);
}

TEST_F(BajantesICT, ConmutadoresDeCuatroSalidasEnDerivadoresDeDosSalidasEnFilasDeTres) {
    ICT(kICTConmutadores4, 0, 1);
    Bajante(1, 1, 2, 3);
    // Every switch gets four outputs.
    for (int m = 1; m <= 4; ++m) p.SalidasConmutador[m] = 4;
    const InformeGeneracion informe = Generar();
    std::set<int> izquierda, derecha;
    // Angle 270 means the left side and any other angle the right. Only x is kept, so outlets that
    // share an x collapse into one entry.
    for (const auto& [x, y, angulo] : Tomas()) (angulo == 270 ? izquierda : derecha).insert(x);
    EXPECT_EQ(izquierda, (std::set<int>{82, 65, 48, 92, 75, 58}));
    EXPECT_EQ(derecha, (std::set<int>{150, 167, 184, 140, 157, 174}));
    // The count covers what the sets cannot: 2 sides × 4 outputs × 3 outlets = 24.
    EXPECT_EQ(Tomas().size(), 2u * 4u * 3u);
    EXPECT_TRUE(DeClase("TE").empty());
    Enlaces(informe);
}

TEST_F(BajantesICT, SalidasInactivasDeConmutadorSeCierranUnaVezCadaUna) {
    ICT(kICTConmutadores4, 0, 1);
    Bajante(1, 1, 2, 3);
    // Switch 1 uses one output and switch 2 three; the outputs they leave unused are the ones
    // closed by TE.
    p.SalidasConmutador[1] = 1;
    p.SalidasConmutador[2] = 3;
    const InformeGeneracion informe = Generar();
    EXPECT_EQ(
        Posiciones({"TE"}),
        (std::vector<Posicion>{{95, 233, 270}, {85, 235, 270}, {95, 237, 270}, {149, 235, 90}}));
    const auto cables = Cables();
    // The fourth TE is the last one, and its cable follows it with ID ultimo + 1.
    const int ultimo = DeClase("TE")[3].ID;
    EXPECT_EQ(std::make_tuple(cables.at(ultimo + 1).X1, cables.at(ultimo + 1).Y1,
                              cables.at(ultimo + 1).X2, cables.at(ultimo + 1).Y2),
              std::make_tuple(130, 239, 147, 235));
    Enlaces(informe);
}

TEST_F(BajantesICT, ConmutadoresDeCuatroSalidasEnDerivadoresDeCuatroSalidasUsanElPasoDe21) {
    ICT(kICTConmutadores4, kClaseR2, 2);
    Bajante(1, 2, 4, 1);
    Bajante(2, 2, 4, 1);
    const InformeGeneracion informe = Generar();
    std::vector<Posicion> taps;
    for (const Fila& f : DeClase("D4"))
        if (f.Pagina == 1) taps.emplace_back(f.X, f.Y, 0);
    EXPECT_EQ(taps,
              (std::vector<Posicion>{{112, 225, 0}, {122, 235, 0}, {112, 204, 0}, {122, 214, 0}}));
    bool trunkA = false, trunkB = false, entradaA = false, entradaB = false;
    for (const auto& [id, c] : Cables()) {
        // The flags use |=, so each turns true once any cable matches. The trunk cables are
        // vertical runs on page 1, and the entry cables lie on page 2.
        trunkA |= c.Pagina == 1 && c.X1 == 112 && c.Y1 == 221 && c.X2 == 112 && c.Y2 == 208;
        trunkB |= c.Pagina == 1 && c.X1 == 122 && c.Y1 == 231 && c.X2 == 122 && c.Y2 == 218;
        entradaA |= c.Pagina == 2 && c.X1 == 64 && c.X2 == 112 && c.Y2 == 229;
        entradaB |= c.Pagina == 2 && c.X1 == 84 && c.X2 == 122 && c.Y2 == 239;
    }
    EXPECT_TRUE(trunkA && trunkB && entradaA && entradaB);
    Enlaces(informe);
}

// ---- The link invariant over ICT configurations

struct CasoICT {
    // The fields go to ICT(tipo, repartidor, bajantes), to Bajante's output count and row length,
    // to RepartidorPaut and to every SalidasConmutador.
    int tipo, repartidor, bajantes, salidas, tomas, paut, conmutador;
};

class EnlacesICT : public BajantesICT, public ::testing::WithParamInterface<CasoICT> {};

TEST_P(EnlacesICT, CadaExtremoDeCableEstaEnlazado) {
    const CasoICT c = GetParam();
    ICT(c.tipo, c.repartidor, c.bajantes);
    p.RepartidorPaut = static_cast<std::uint8_t>(c.paut);
    // Every riser gets two floors.
    for (int k = 1; k <= c.bajantes; ++k) Bajante(k, 2, c.salidas, c.tomas);
    for (int m = 1; m <= 4; ++m) p.SalidasConmutador[m] = c.conmutador;
    std::vector<int> preguntas;
    // Records each question and answers yes.
    servicios.PreguntarCajaPaso = [&](int bajante) {
        preguntas.push_back(bajante);
        return true;
    };
    Enlaces(Generar());
    // One pass-box question per riser, each naming its riser, in riser order.
    std::vector<int> bajantes(static_cast<std::size_t>(c.bajantes));
    // Expected questions run from 1 to c.bajantes, for example {1, 2, 3} for three risers.
    std::iota(bajantes.begin(), bajantes.end(), 1);
    EXPECT_EQ(preguntas, bajantes);
}

std::vector<CasoICT> CasosICT() {
    std::vector<CasoICT> r;
    // 36 cases: each type with one riser, no distributor, and switches of four outputs.
    for (int tipo : {1, 2, 3, 4})
        for (int salidas : {2, 3, 4})
            for (int tomas : {0, 1, 2}) r.push_back({tipo, 0, 1, salidas, tomas, 0, 4});
    // Risers run from 1 to repartidor − 12, that is up to 2, 3 or 4 for 14, 15 and 16, with types
    // 1 and 3 and taps of 2 or 4 outputs; 36 cases.
    for (int repartidor : {14, 15, 16})
        for (int bajantes = 1; bajantes <= repartidor - 12; ++bajantes)
            for (int tipo : {1, 3})
                for (int salidas : {2, 4})
                    r.push_back({tipo, repartidor, bajantes, salidas, 1, 0, 2});
    // Type 4 with each RepartidorPaut value; 9 cases.
    for (int paut : {14, 15, 16})
        for (int salidas : {2, 3, 4}) r.push_back({4, 0, 1, salidas, 2, paut, 1});
    // Type 3 with one to three switch outputs; 9 cases, 90 in all.
    for (int conmutador : {1, 2, 3})
        for (int salidas : {2, 3, 4}) r.push_back({3, 0, 1, salidas, 2, 0, conmutador});
    return r;
}

// One test instance per case of CasosICT.
INSTANTIATE_TEST_SUITE_P(Configuraciones, EnlacesICT, ::testing::ValuesIn(CasosICT()));

} // namespace
