// The generator frame, the headend stages, the MATV and SMATV risers and the link step.
#include "EntornoGenerador.h"

#include "plataforma/base/Error.h"
#include "vorn/generador/CatalogoAsistente.h"
#include "vorn/solver/Calculo.h"
#include "vorn/solver/Conectividad.h"

#include <set>
#include <sstream>

using namespace vorn;
using vorn::pruebas_generador::EntornoGenerador;

namespace vorn::pruebas_generador {

// Each row as one line: elements "ID Clase Descr x,y angle", cables "ID CC x1,y1>x2,y2".
std::vector<std::string> Huella(const std::vector<Fila>& filas,
                                const std::map<int, FilaCable>& cables) {
    // Example from the MATV test: "3 DF D1 115,235 0" for a tap and "2 CC 115,257>115,239" for a
    // cable.
    std::vector<std::string> r;
    for (const Fila& f : filas) {
        std::ostringstream s;
        s << f.ID << ' ' << f.Clase << ' ';
        if (f.Clase == "CC") {
            // A CC row without a Cable row throws here.
            const FilaCable& c = cables.at(f.ID);
            s << c.X1 << ',' << c.Y1 << '>' << c.X2 << ',' << c.Y2;
        } else {
            s << f.Descr << ' ' << f.X << ',' << f.Y << ' ' << f.Angulo;
        }
        r.push_back(s.str());
    }
    return r;
}

// Every cable has both ends linked, the run says so, and the connectivity check walks the
// schematic without a complaint and builds its graph.
void ComprobarEnlaces(EntornoGenerador& e, const InformeGeneracion& informe,
                      const ContextoEsquema& ctx, plataforma::datos::Conexion& bd,
                      const TTablaPuntosConexion& puntos) {
    // The text after << is built only when the check fails, so front() is read only on a non-empty
    // list.
    EXPECT_TRUE(informe.NoLocalizados.empty()) << "primero " << informe.NoLocalizados.front();
    EXPECT_TRUE(ctx.EsquemaConectado);
    const auto cables = e.Cables();
    // One group per linked cable: it must have two CabElems rows, one per end, whose PuntaCable
    // values add up to 3.
    plataforma::datos::Consulta q(
        bd, "SELECT IDCable, COUNT(*), SUM(PuntaCable) FROM CabElems WHERE Esquema = 'EJ1' "
            "GROUP BY IDCable");
    std::size_t enlazados = 0;
    while (q.siguiente()) {
        EXPECT_EQ(q.valor(1).comoEntero(), 2) << "cable " << q.valor(0).comoEntero();
        EXPECT_EQ(q.valor(2).comoEntero(), 3) << "cable " << q.valor(0).comoEntero();
        ++enlazados;
    }
    // Grouping cannot show a cable with no rows at all, so the group count must equal the cable
    // count.
    EXPECT_EQ(enlazados, cables.size());
    // No element point takes two cables.
    plataforma::datos::Consulta dobles(
        bd, "SELECT COUNT(*) FROM (SELECT IDElem, Toma FROM CabElems WHERE Esquema = 'EJ1' "
            "GROUP BY IDElem, Toma HAVING COUNT(*) > 1)");
    EXPECT_EQ(dobles.escalar().comoEntero(), 0);
    // The connectivity walk must report nothing, and building the graph must give a positive
    // result.
    EXPECT_TRUE(ComprobarConectividad(bd, "EJ1", puntos, false).empty());
    EXPECT_GT(ConstruirGrafo(bd, "EJ1"), 0);
}

} // namespace vorn::pruebas_generador

namespace {

using vorn::pruebas_generador::ComprobarEnlaces;
using vorn::pruebas_generador::Huella;

class Generador : public EntornoGenerador {
protected:
    // Sets only the type, the distributor and the riser count; SMATV tests overwrite
    // TipoInstalacion afterwards.
    void MATV(int repartidor, int bajantes) {
        p.TipoInstalacion = kInstalacionMATV;
        p.Repartidor = static_cast<std::uint8_t>(repartidor);
        p.NumBajantes = static_cast<std::uint8_t>(bajantes);
    }
    // Shadows the free Huella, hence the qualified call.
    std::vector<std::string> Huella() { return pruebas_generador::Huella(Filas(), Cables()); }
    void Enlaces(const InformeGeneracion& informe) {
        ComprobarEnlaces(*this, informe, ctx, *bd, puntos);
    }
};

TEST_F(Generador, MatvDeUnaPlantaSinRepartidorEnOrdenDeCreacion) {
    MATV(0, 1);
    Bajante(1, 1, 2, 0);
    p.TomasSerie[1][1] = 2;
    p.TomasSerie[1][2] = 1;
    p.MetrosCabecera = 12;
    p.MetrosToma[1] = 3;
    const InformeGeneracion informe = Generar();
    // Each cable is written just before the element at its far end: cable 2 before tap 3, cable 4
    // before outlet 5.
    const std::vector<std::string> esperado = {
        "1 CB Cabecera 117,260 0", "2 CC 115,257>115,239", "3 DF D1 115,235 0",
        "4 CC 119,235>127,235",    "5 C T1 130,235 90",    "6 CC 133,235>142,235",
        "7 CF T2 145,235 90",      "8 CC 111,235>103,235", "9 CF T3 100,235 270",
    };
    EXPECT_EQ(Huella(), esperado);
    const auto filas = Filas();
    // The headend has no Ref, cables take CX1 and the tap gets "?".
    EXPECT_EQ(filas[0].Ref, "");
    EXPECT_EQ(filas[1].Ref, "CX1");
    // 12 is MetrosCabecera, on the feed cable (ID 2); 3 is MetrosToma[1], on the first outlet
    // cable (ID 4).
    EXPECT_DOUBLE_EQ(filas[1].Longitud, 12);
    EXPECT_DOUBLE_EQ(filas[3].Longitud, 3);
    EXPECT_EQ(filas[2].Ref, "?");
    // Elementos counts every row, cables included: 9 rows, 4 of them cables.
    EXPECT_EQ(informe.Elementos, 9);
    EXPECT_EQ(informe.Cables, 4);
    Enlaces(informe);
}

TEST_F(Generador, RepartidorConUnaBajanteCierraLasSalidasLibresDeMayorAMenor) {
    MATV(kClaseR3, 1);
    Bajante(1, 1, 2, 1);
    p.Terminador[2] = "3402";
    p.Terminador[3] = "3403";
    p.MetrosToma[1] = 4;
    p.MetrosToma[2] = 6;
    const InformeGeneracion informe = Generar();
    const auto huella = Huella();
    const std::vector<std::string> cabecera = {
        "1 CB Cabecera 117,260 0", "2 R3 R1 115,250 0",    "3 CC 115,257>115,254",
        "4 CC 111,250>115,239",    "5 TE F1 132,246 90",   "6 CC 117,246>130,246",
        "7 TE F2 128,243 90",      "8 CC 113,246>126,243",
    };
    ASSERT_GE(huella.size(), cabecera.size());
    // Only the first eight rows are compared, the headend and its closed outputs; the riser
    // follows them.
    EXPECT_EQ(std::vector<std::string>(huella.begin(), huella.begin() + 8), cabecera);
    const auto filas = Filas();
    // Free outputs close from higher to lower: F1 (ID 5) takes Terminador[3] and F2 (ID 7) takes
    // Terminador[2].
    EXPECT_EQ(filas[4].Ref, "3403");
    EXPECT_EQ(filas[6].Ref, "3402");
    // The cables to F1 and F2 carry MetrosToma[1] and MetrosToma[2].
    EXPECT_DOUBLE_EQ(filas[5].Longitud, 4);
    EXPECT_DOUBLE_EQ(filas[7].Longitud, 6);
    // The wizard's choice is not left to the solver.
    EXPECT_FALSE(filas[4].AutoM);
    // The R3 row is left to the solver, while the TE row is not.
    EXPECT_TRUE(filas[1].AutoM);
    Enlaces(informe);
}

TEST_F(Generador, LaSegundaBajanteTieneSusConectoresDePaginaYLosContadoresSiguen) {
    MATV(kClaseR2, 2);
    // SMATV replaces the MATV type set on the line above.
    p.TipoInstalacion = kInstalacionSMATV;
    Bajante(1, 2, 2, 1);
    Bajante(2, 1, 4, 1);
    // Riser 1 takes normal boxes, riser 2 low-loss ones.
    std::vector<int> preguntas;
    servicios.PreguntarCajaPaso = [&](int bajante) {
        preguntas.push_back(bajante);
        // Only riser 1 is answered yes.
        return bajante == 1;
    };
    std::vector<int> paginas;
    servicios.PaginaGenerada = [&](int n) { paginas.push_back(n); };
    const InformeGeneracion informe = Generar();
    EXPECT_EQ(preguntas, (std::vector<int>{1, 2}));
    // PaginaGenerada is called once per page, in page order.
    EXPECT_EQ(paginas, (std::vector<int>{1, 2}));
    EXPECT_EQ(informe.Paginas, 2);

    const auto po = DeClase("PO");
    ASSERT_EQ(po.size(), 1u);
    EXPECT_EQ(po[0].Descr, "Bj 2");
    // The output connector's Ref is 2, while the matching input connector's Ref is 1.
    EXPECT_EQ(po[0].Ref, "2");
    EXPECT_EQ(po[0].X, 150);
    EXPECT_EQ(po[0].Y, 260);
    const auto pi = DeClase("PI");
    ASSERT_EQ(pi.size(), 1u);
    EXPECT_EQ(pi[0].Descr, "Bj 2");
    EXPECT_EQ(pi[0].Ref, "1");
    EXPECT_EQ(pi[0].Pagina, 2);
    EXPECT_EQ(pi[0].X, 70);
    EXPECT_EQ(pi[0].Y, 250);

    // Riser 1: two floors (D2, DF) with two outlets each, normal; riser 2: a D4 floor with
    // four low-loss end boxes whose labels follow riser 1's.
    const auto taps = Filas();
    // Only page 2 and only non-cable rows, so the PI connector leads the list.
    std::vector<std::string> etiquetas;
    for (const auto& f : taps)
        if (f.Pagina == 2 && f.Clase != "CC") etiquetas.push_back(f.Clase + " " + f.Descr);
    EXPECT_EQ(etiquetas,
              (std::vector<std::string>{"PI Bj 2", "D4 D3", "BF T5", "BF T6", "BF T7", "BF T8"}));
    // Page 2 is recorded in Paginas, and the schematic's page count rises to 2.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Paginas WHERE Esquema = 'EJ1' AND Numero = 2 AND "
                     "Tipo = 'F' AND Modo = 'P' AND NDer = 75"),
              1);
    EXPECT_EQ(Contar("SELECT Paginas FROM Esquemas WHERE Cod = 'EJ1'"), 2);
    // The Conexiones row joins the output connector, at Num 0, to the input connector by their
    // IDs.
    Enlaces(informe);
    // The page output connector continues at the page input connector.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Conexiones WHERE Esquema = 'EJ1' AND ID = " +
                     std::to_string(po[0].ID) +
                     " AND Num = 0 AND IDConectado = " + std::to_string(pi[0].ID)),
              1);
}

TEST_F(Generador, DerivadoresDeTresSalidasEnMatvCierranSuSalidaLibreConElTerminadorDeLaBajante) {
    MATV(0, 1);
    // Two floors of three-output taps, with two outlets per row.
    Bajante(1, 2, 3, 2);
    p.Terminador[1] = "3404";
    const InformeGeneracion informe = Generar();
    const auto te = DeClase("TE");
    ASSERT_EQ(te.size(), 2u);
    // The first TE sits at 101,233 facing 270 and carries the riser's 3404.
    EXPECT_EQ(te[0].X, 101);
    EXPECT_EQ(te[0].Y, 233);
    EXPECT_EQ(te[0].Angulo, 270);
    EXPECT_EQ(te[0].Ref, "3404");
    // Rows on outputs 1, 2 and 4 only: 3 rows x 2 outlets x 2 floors.
    EXPECT_EQ(DeClase("C").size() + DeClase("CF").size(), 12u);
    Enlaces(informe);
}

TEST_F(Generador, QuincePlantasLleganAlPieDeLaHojaConTroncalEntrePlantas) {
    MATV(0, 1);
    Bajante(1, 15, 2, 0);
    p.MetrosPlanta[1] = 3;
    const InformeGeneracion informe = Generar();
    const auto d2 = DeClase("D2");
    const auto df = DeClase("DF");
    // Fifteen floors give fourteen D2 taps and one final DF, and the DF is the one at y 25.
    ASSERT_EQ(d2.size(), 14u);
    ASSERT_EQ(df.size(), 1u);
    EXPECT_EQ(df[0].Y, 25);
    // Feed cable plus 14 trunk cables of 3 m.
    EXPECT_EQ(informe.Cables, 15);
    // Counted over all schematics, which here means only EJ1.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Elementos WHERE Clase = 'CC' AND Longitud = 3"), 14);
    Enlaces(informe);
}

TEST_F(Generador, UnPuntoDeConexionDesviadoUnaUnidadDejaSinEnlazarJustoSusCables) {
    MATV(kClaseR3, 3);
    for (int k = 1; k <= 3; ++k) Bajante(k, 1, 2, 1);
    // Output b of R3 one unit off: riser 2's cable cannot find it.
    puntos.Poner(TClaseElemento::R3, 3, {4, -2, -5});
    const InformeGeneracion informe = Generar();
    // Exactly one cable goes unlinked, and it starts at 113,246.
    ASSERT_EQ(informe.NoLocalizados.size(), 1u);
    const int cable = informe.NoLocalizados[0];
    EXPECT_EQ(Cables().at(cable).X1, 113);
    EXPECT_EQ(Cables().at(cable).Y1, 246);
    EXPECT_FALSE(ctx.EsquemaConectado);
    // It has no CabElems rows at all, while every other cable has its two, so the total is 2 × (N
    // − 1) for N cables.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CabElems WHERE IDCable = " + std::to_string(cable)), 0);
    // The rest is linked and the schematic stays.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CabElems"),
              2 * (static_cast<long long>(Cables().size()) - 1));
    // The warning names the cable ID and has no title and no icon.
    EXPECT_EQ(AvisoGeneracion(informe), (plataforma::Aviso{"No localizado " + std::to_string(cable),
                                                           "", plataforma::IconoAviso::Ninguno}));
}

TEST_F(Generador, ElExitoSeAnunciaUnaVezTrasEnlazar) {
    MATV(0, 1);
    Bajante(1, 1, 2, 1);
    EXPECT_EQ(AvisoGeneracion(Generar()),
              (plataforma::Aviso{"El esquema ha sido generado correctamente",
                                 "Terminación de Proceso", plataforma::IconoAviso::Informacion}));
}

TEST_F(Generador, UnFalloAMitadNoDejaNadaDeLaGeneracion) {
    MATV(kClaseR2, 2);
    Bajante(1, 3, 4, 2);
    Bajante(2, 3, 4, 2);
    // The trigger aborts the insert of element ID 60, partway through generation.
    Ejecutar("CREATE TRIGGER falla BEFORE INSERT ON Elementos WHEN NEW.ID = 60 "
             "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EXPECT_ANY_THROW(Generar());
    // Every table is back to its state before generation, page 2's file is not left behind, and
    // the schematic is not marked connected.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Elementos"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Cable"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CabElems"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Paginas WHERE Numero = 2"), 0);
    EXPECT_EQ(Contar("SELECT Paginas FROM Esquemas WHERE Cod = 'EJ1'"), 1);
    EXPECT_FALSE(std::filesystem::exists(esquema->FicheroPagina(2) + ".DBF"));
    EXPECT_FALSE(ctx.EsquemaConectado);
}

TEST_F(Generador, ParametrosQueElAsistenteNoPuedeDarSeRechazanAntesDeColocar) {
    struct Caso {
        const char* que;
        std::function<void(ParametrosGeneracion&)> cambio;
    };
    // Starting from a valid two-riser MATV setup, each case changes one value: no type, three
    // risers, two risers with no distributor, 16 floors, tap class 19 (Bajante only sets 18 or
    // 20), six outlets in a row, or the ICT type.
    const Caso casos[] = {
        {"sin tipo", [](ParametrosGeneracion& q) { q.TipoInstalacion = 0; }},
        {"bajantes de mas", [](ParametrosGeneracion& q) { q.NumBajantes = 3; }},
        {"sin repartidor",
         [](ParametrosGeneracion& q) {
             q.Repartidor = 0;
             q.NumBajantes = 2;
         }},
        {"plantas", [](ParametrosGeneracion& q) { q.Plantas[2] = 16; }},
        {"derivador", [](ParametrosGeneracion& q) { q.ClaseDerivador[1] = 19; }},
        {"tomas", [](ParametrosGeneracion& q) { q.TomasSerie[1][2] = 6; }},
        {"ict", [](ParametrosGeneracion& q) { q.TipoInstalacion = kInstalacionICT; }},
    };
    for (const Caso& c : casos) {
        // p is saved before each case and restored after, so every case starts from the same
        // values.
        ParametrosGeneracion base = p;
        MATV(kClaseR2, 2);
        Bajante(1, 1, 2, 1);
        Bajante(2, 1, 2, 1);
        c.cambio(p);
        // Each bad value must raise plataforma::Error and leave no Elementos rows.
        EXPECT_THROW(Generar(), plataforma::Error) << c.que;
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Elementos"), 0) << c.que;
        p = base;
    }
}

// The sample catalogue's first product of each class on every generated element: the solver
// then computes a level at every outlet of the generated schematic.
TEST_F(Generador, ElCalculoResuelveCadaTomaDeUnEsquemaGenerado) {
    // Each of the three tables is emptied and rebuilt from catalogo/<table>.csv under VORN_DATA.
    for (const char* t : {"Acabados", "Amplificadores", "Atenuac"}) {
        Ejecutar(std::string("DELETE FROM ") + t);
        compartido::catalogo::ConstruirTablaDesdeCsv(
            *bd, *compartido::tablas::DefinicionCatalogo(t),
            std::filesystem::path(VORN_DATA) / "catalogo" / (std::string(t) + ".csv"));
    }
    MATV(kClaseR2, 2);
    Bajante(1, 3, 2, 2);
    Bajante(2, 2, 4, 1);
    const InformeGeneracion informe = Generar();
    Enlaces(informe);
    // Each element gets the Ref of the first active Acabados row of its class, in rowid order; the
    // headend and the page connectors keep their own.
    Ejecutar("UPDATE Elementos SET Ref = (SELECT a.Ref FROM Acabados a WHERE a.Clase = "
             "Elementos.Clase AND a.Activo ORDER BY a.rowid LIMIT 1) WHERE Clase NOT IN "
             "('CB', 'PO', 'PI')");
    ContextoCalculo calculo;
    int pagina = 0;
    // Fills pagina with the headend's page; a positive result is required before calculating.
    ASSERT_GT(LocalizarCabecera(*bd, "EJ1", pagina), 0);
    const InformeCalculo r = CalcularNiveles(*bd, "EJ1", pagina, puntos, calculo);
    EXPECT_TRUE(r.Calculado);
    EXPECT_TRUE(r.SinCatalogo.empty());
    // No outlet may lack a Resultado row.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Elementos e WHERE e.Clase IN ('C', 'CF') AND NOT "
                     "EXISTS (SELECT 1 FROM Resultado r WHERE r.ID = e.ID)"),
              0);
    // There must be outlets, so the check above is not passed by an empty set.
    EXPECT_GT(Contar("SELECT COUNT(*) FROM Elementos WHERE Clase IN ('C', 'CF')"), 0);
}

// ---- The link invariant over MATV and SMATV configurations

struct CasoMATV {
    int instalacion, repartidor, bajantes, salidas, tomas;
};

class EnlacesMATV : public Generador, public ::testing::WithParamInterface<CasoMATV> {};

TEST_P(EnlacesMATV, CadaExtremoDeCableEstaEnlazado) {
    const CasoMATV c = GetParam();
    MATV(c.repartidor, c.bajantes);
    // MATV sets the counts, and the installation type is then replaced by the case's.
    p.TipoInstalacion = static_cast<std::uint8_t>(c.instalacion);
    for (int k = 1; k <= c.bajantes; ++k) Bajante(k, 2, c.salidas, c.tomas);
    Enlaces(Generar());
}

// 18 single-riser cases over both types, then 27 with a distributor for type 2 only: 45 in all.
std::vector<CasoMATV> CasosMATV() {
    std::vector<CasoMATV> r;
    for (int instalacion : {1, 2})
        for (int salidas : {2, 3, 4})
            for (int tomas : {0, 1, 2}) r.push_back({instalacion, 0, 1, salidas, tomas});
    // Each distributor allows up to repartidor − 12 risers.
    for (int repartidor : {14, 15, 16})
        for (int bajantes = 1; bajantes <= repartidor - 12; ++bajantes)
            for (int salidas : {2, 3, 4}) r.push_back({2, repartidor, bajantes, salidas, 1});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Configuraciones, EnlacesMATV, ::testing::ValuesIn(CasosMATV()));

TEST_F(Generador, LosTerminadoresDelCatalogoSeListanEnSuOrden) {
    // Five rows: class TE both active and inactive, lowercase te, and a CC.
    Ejecutar("INSERT INTO Acabados (Ref, Activo, Clase) VALUES ('3404', 1, 'TE'), "
             "('5101', 1, 'CC'), ('3401', 1, 'TE'), ('3402', 1, 'te'), ('3403', 0, 'TE')");
    // Only the exact class TE is listed, inactive rows included, in insertion order rather than
    // sorted.
    EXPECT_EQ(ListarTerminadores(*bd), (std::vector<std::string>{"3404", "3401", "3403"}));
}

} // namespace
