/*
 * Tests the level solve over small schematics that EntornoSolver writes straight into the tables.
 * Every solve goes through Resolver: the connectivity check must report nothing, then the graph is
 * built, the headend's page is found and CalcularNiveles runs. That run writes one Resultado row
 * per element output and band and updates element and page columns, while the shared ctx carries
 * outlet windows in and headend levels out. Fixture A traces losses through a tree of splitter,
 * taps and outlets, its automatic variant derives headend levels, floors, marks and colours, and
 * Resolucion shows that a re-solve over old rows matches a solve from empty tables. The remaining
 * tests cover page types, two-input elements, switches, loops, each class's rule, saturation and
 * assisted pages.
 */
#include "EntornoSolver.h"

#include "plataforma/base/Error.h"
#include "vorn/solver/Calculo.h"
#include "vorn/solver/Conectividad.h"

using namespace vorn;
using vorn::pruebas_solver::EntornoSolver;

namespace {

class Calculo : public EntornoSolver {
protected:
    // Check, graph and walk, as a first solve does; the headend's page as the resolve command
    // finds it.
    InformeCalculo Resolver(const EtapasCalculo& etapas = {}) {
        // Any problem the check returns fails the test here, before the graph is built.
        EXPECT_TRUE(ComprobarConectividad(*bd, "EJ1", puntos, false).empty());
        ConstruirGrafo(*bd, "EJ1");
        int pagina = 0;
        // LocalizarCabecera writes the headend's page number into pagina, which starts at 0 and is
        // then handed to the walk.
        LocalizarCabecera(*bd, "EJ1", pagina);
        // Tests read ctx after the call for the headend levels the solve left in it.
        return CalcularNiveles(*bd, "EJ1", pagina, puntos, ctx, etapas);
    }
    void EsperarSalida(int id, int num, const std::map<int, double>& esperado, const char* que) {
        const std::map<int, double> real = Salida(id, num);
        // The band counts must match too, so a row in a band the test did not expect fails; ASSERT
        // stops at the first missing band before at() could throw.
        EXPECT_EQ(real.size(), esperado.size()) << que;
        for (const auto& [b, v] : esperado) {
            ASSERT_TRUE(real.count(b)) << que << " banda " << b;
            EXPECT_NEAR(real.at(b), v, 1e-9) << que << " banda " << b;
        }
    }
    // Bands 1 to 5, or 1 to 7, from a list.
    static std::map<int, double> Bandas(std::initializer_list<double> v, int primera = 1) {
        // Numbers bands upward from primera: Bandas({4, 5}, 6) gives band 6 -> 4 and band 7 -> 5.
        std::map<int, double> r;
        int b = primera;
        for (double x : v) r[b++] = x;
        return r;
    }

    // Kept for the whole test; Resolucion copies it for each call so that one solve's changes do
    // not reach the next.
    ContextoCalculo ctx;
};

} // namespace

// Fixture A: one MATV page, every reference chosen by hand.
//   CB:1 -> K1 (10 m) -> R2; R2:2 -> K2 (5 m) -> T1; R2:3 -> K3 (20 m) -> D2;
//   D2:2 (tap) -> K5 (5 m) -> CF; D2:3 (through) -> K4 (3 m) -> DF; DF:2 -> K6 (5 m) -> T2.
// Losses in bands 1 to 5: cable per metre [0.05, 0.06, 0.10, 0.15, 0.20]; splitter outputs
// (Tipo 3) [3.5, 3.5, 3.7, 4.0, 4.2]; tap outputs (Tipo 1) 20 and 15; D2 through (Tipo 2)
// [1.0, 1.0, 1.2, 1.5, 1.8]; outlets (Tipo -1) [1, 1, 1, 1.5, 1.5].
class FixtureA : public Calculo {
protected:
    // Elemento numbers from 1 in call order, so cb to t2 are 1 to 7 and the six cables, made by
    // Cable through Elemento, take 8 to 13; d2's label is therefore D24.
    void SetUp() override {
        Calculo::SetUp();
        Producto("CX01", "CC", true, true);
        Perdidas("CX01", -1, {0.05, 0.06, 0.10, 0.15, 0.20});
        Producto("RP02", "R2", true, true);
        Perdidas("RP02", 3, {3.5, 3.5, 3.7, 4.0, 4.2});
        Producto("DR20", "D2", true, true);
        // DR20 loses 20 dB in every band at its tap output (Tipo 1), and DF15 15 dB at its Tipo 1
        // output.
        Perdidas("DR20", 1, {20, 20, 20, 20, 20});
        Perdidas("DR20", 2, {1.0, 1.0, 1.2, 1.5, 1.8});
        Producto("DF15", "DF", true, true);
        Perdidas("DF15", 1, {15, 15, 15, 15, 15});
        for (const char* t : {"TS01", "CF01"}) {
            Producto(t, t[0] == 'T' ? "T" : "CF", true, true);
            Perdidas(t, -1, {1, 1, 1, 1.5, 1.5});
        }
        Pagina(1, "M");
        // The headend's reference 2401 has no catalogue rows; its output still gets a zero row in
        // each band.
        cb = Elemento("CB", "2401");
        r2 = Elemento("R2", "RP02");
        t1 = Elemento("T", "TS01");
        d2 = Elemento("D2", "DR20");
        cf = Elemento("CF", "CF01");
        df = Elemento("DF", "DF15");
        t2 = Elemento("T", "TS01");
        // Only k1 and k3 keep their IDs, because only their cable rows are checked; the other
        // cables are only counted.
        k1 = Cable("CX01", 10, cb, 1, r2, 1);
        Cable("CX01", 5, r2, 2, t1, 1);
        k3 = Cable("CX01", 20, r2, 3, d2, 1);
        Cable("CX01", 5, d2, 2, cf, 1);
        Cable("CX01", 3, d2, 3, df, 1);
        Cable("CX01", 5, df, 2, t2, 1);
    }
    int cb = 0, r2 = 0, t1 = 0, d2 = 0, cf = 0, df = 0, t2 = 0, k1 = 0, k3 = 0;
};

TEST_F(FixtureA, AtenuacionDeCadaSalidaYToma) {
    const InformeCalculo informe = Resolver();
    EXPECT_TRUE(informe.Calculado);
    EsperarSalida(cb, 1, Bandas({0, 0, 0, 0, 0}), "CB,1");
    // K1 is 10 m at [0.05, 0.06, 0.10, 0.15, 0.20] dB per metre; cable rows use Num -1, as outlet
    // rows do.
    EsperarSalida(k1, -1, Bandas({0.5, 0.6, 1.0, 1.5, 2.0}), "K1");
    // Each splitter output adds its Tipo 3 loss to K1: 0.5 + 3.5 = 4.0 in band 1.
    EsperarSalida(r2, 2, Bandas({4.0, 4.1, 4.7, 5.5, 6.2}), "R2,2");
    EsperarSalida(r2, 3, Bandas({4.0, 4.1, 4.7, 5.5, 6.2}), "R2,3");
    // R2,2 plus 5 m of cable [0.25, 0.30, 0.50, 0.75, 1.00] plus the outlet: in band 5, 6.2 + 1.0
    // + 1.5 = 8.70.
    EsperarSalida(t1, -1, Bandas({5.25, 5.40, 6.20, 7.75, 8.70}), "T1");
    EsperarSalida(k3, -1, Bandas({5.0, 5.3, 6.7, 8.5, 10.2}), "K3");
    // K3 plus the tap's 20 dB; D2,3 below adds the Tipo 2 through loss instead: 10.2 + 1.8 = 12.0
    // in band 5.
    EsperarSalida(d2, 2, Bandas({25.0, 25.3, 26.7, 28.5, 30.2}), "D2,2");
    EsperarSalida(d2, 3, Bandas({6.0, 6.3, 7.9, 10.0, 12.0}), "D2,3");
    EsperarSalida(cf, -1, Bandas({26.25, 26.60, 28.20, 30.75, 32.70}), "CF");
    // D2,3 plus 3 m (0.15 dB in band 1) plus DF15's 15 dB: 6.0 + 0.15 + 15 = 21.15.
    EsperarSalida(df, 2, Bandas({21.15, 21.48, 23.20, 25.45, 27.60}), "DF,2");
    EsperarSalida(t2, -1, Bandas({22.40, 22.78, 24.70, 27.70, 30.10}), "T2");
    // A MATV page carries neither the return channel nor the IF bands: 15 outputs (9 of
    // elements, 6 cables) x 5 bands.
    EXPECT_EQ(Resultados().size(), 15u * 5u);
    // Every reference here has its losses, so no element is reported missing.
    EXPECT_TRUE(informe.SinCatalogo.empty());
}

// Fixture A is an automatic page: the headend levels follow the worst outlet (CF) and the
// outlet minimum, and the checks judge by the levels the schematic keeps.
class FixtureAAutomatica : public FixtureA {
protected:
    void SetUp() override {
        FixtureA::SetUp();
        // Indexed by band 0 to 7; only bands 1 to 5, the MATV page's bands, are set, and band 2
        // has the lower window.
        ctx.NivelTomaMin = {0, 47, 40, 47, 47, 47, 0, 0};
        ctx.NivelTomaMax = {0, 77, 70, 77, 77, 77, 0, 0};
        // Stored levels 1 to 8 let the tests see which bands a solve overwrites and which it
        // keeps.
        Ejecutar("UPDATE Esquemas SET B0 = 1, B1 = 2, B2 = 3, B3 = 4, B4 = 5, B5 = 6, B6 = 7, "
                 "B7 = 8");
    }
    // One integer column of element id; a null reads as 0.
    int Entero(const std::string& columna, int id) {
        return static_cast<int>(
            plataforma::datos::Consulta(*bd, "SELECT " + columna +
                                                 " FROM Elementos WHERE ID = " + std::to_string(id))
                .escalar()
                .comoEntero());
    }
    // MaxMin as text; a null reads as an empty string.
    std::string Marca(int id) {
        return plataforma::datos::Consulta(*bd, "SELECT MaxMin FROM Elementos WHERE ID = " +
                                                    std::to_string(id))
            .escalar()
            .comoTexto();
    }
    // The schematic's stored levels B0 to B7, in that order, from the first Esquemas row.
    std::vector<double> Guardados() {
        plataforma::datos::Consulta q(*bd, "SELECT B0, B1, B2, B3, B4, B5, B6, B7 FROM Esquemas");
        EXPECT_TRUE(q.siguiente());
        std::vector<double> v;
        for (int b = 0; b < 8; ++b) v.push_back(q.valor(b).comoReal());
        return v;
    }
};

TEST_F(FixtureAAutomatica, PlantasDesdeElFinalDeCadaLinea) {
    Resolver();
    // Expected floors: each outlet 1, D2 above CF and DF 2, R2 above T1 and D2 3; DF shares its
    // outlet's 1, and the headend and cable K1 stay 0.
    const std::map<int, int> esperado{{cb, 0}, {k1, 0}, {r2, 3}, {t1, 1},
                                      {d2, 2}, {cf, 1}, {df, 1}, {t2, 1}};
    for (const auto& [id, planta] : esperado) EXPECT_EQ(Entero("Planta", id), planta) << id;
}

TEST_F(FixtureAAutomatica, NivelesDeCabeceraDelPeorTomaSeGuardanSiNoSeMantienen) {
    VectorBandas mostrados{};
    EtapasCalculo etapas;
    // Returning false takes the derived levels; the callback also sees which optional bands the
    // page carries, none on a MATV page.
    etapas.MantenerNiveles = [&](const VectorBandas& v, const BandasPortadas& bandas) {
        mostrados = v;
        EXPECT_FALSE(bandas.Retorno);
        EXPECT_FALSE(bandas.FI);
        return false;
    };
    const InformeCalculo informe = Resolver(etapas);
    // Worst outlet CF plus the outlet minimum per band: 26.25 + 47 = 73.25 in band 1, 26.60 + 40 =
    // 66.60 in band 2, 32.70 + 47 = 79.70 in band 5.
    const std::vector<double> esperado{73.25, 66.60, 75.20, 77.75, 79.70};
    for (int b = 1; b <= 5; ++b) {
        EXPECT_DOUBLE_EQ(mostrados[b], esperado[b - 1]) << b;
        EXPECT_DOUBLE_EQ(ctx.NivelCabecera[b], esperado[b - 1]) << b;
    }
    // Only B1 to B5 are replaced; B0, B6 and B7 keep the stored 1, 7 and 8.
    EXPECT_EQ(Guardados(), (std::vector<double>{1, 73.25, 66.60, 75.20, 77.75, 79.70, 7, 8}));
    // CF sits exactly at the minima: no fault. It is the worst outlet in band V, T1 the best.
    EXPECT_FALSE(informe.ErrorTomas);
    EXPECT_FALSE(informe.ErrorCabecera);
    // Worst outlet CF gets - and colour 9, best T1 gets + and 8, and T2 in between gets an empty
    // mark and -1.
    EXPECT_EQ(Marca(cf), "-");
    EXPECT_EQ(Entero("Color", cf), 9);
    EXPECT_EQ(Marca(t1), "+");
    EXPECT_EQ(Entero("Color", t1), 8);
    EXPECT_EQ(Marca(t2), "");
    EXPECT_EQ(Entero("Color", t2), -1);
}

// The question waits for the user with no lock held: another program can write meanwhile, and
// either answer is applied as before.
TEST_F(FixtureAAutomatica, LaPreguntaDeNivelesNoBloqueaLaBaseDeDatos) {
    // Both answers are tried, and each round solves again over the same tables.
    for (const bool mantener : {true, false}) {
        SCOPED_TRACE(mantener);
        int preguntas = 0;
        // Starts non-empty, so a callback that never ran also fails the check below.
        std::string falloOtro = "sin pregunta";
        EtapasCalculo etapas;
        etapas.MantenerNiveles = [&](const VectorBandas&, const BandasPortadas&) {
            ++preguntas;
            try {
                plataforma::datos::Conexion otra(mCarpeta);
                // A zero busy timeout makes BEGIN IMMEDIATE fail at once, instead of waiting, if
                // the solve holds a write lock.
                otra.ejecutar("PRAGMA busy_timeout = 0");
                otra.ejecutar("BEGIN IMMEDIATE");
                otra.ejecutar("COMMIT");
                falloOtro.clear();
            } catch (const std::exception& e) {
                falloOtro = e.what();
            }
            return mantener;
        };
        const InformeCalculo informe = Resolver(etapas);
        EXPECT_EQ(preguntas, 1);
        // Empty means the other connection got its write transaction while the question was open.
        EXPECT_EQ(falloOtro, "");
        EXPECT_TRUE(informe.NivelesDerivados);
        EXPECT_EQ(informe.NivelesMantenidos, mantener);
        // B5 is either kept at the stored 6 or replaced by the derived 79.70.
        EXPECT_DOUBLE_EQ(Guardados()[5], mantener ? 6 : 79.70);
    }
}

TEST_F(FixtureAAutomatica, MantenerLosNivelesGuardadosJuzgaConEllos) {
    EtapasCalculo etapas;
    etapas.MantenerNiveles = [](const VectorBandas&, const BandasPortadas&) { return true; };
    const InformeCalculo informe = Resolver(etapas);
    // The derived levels are still reported even though none of them are stored.
    EXPECT_DOUBLE_EQ(informe.NivelesCalculados[5], 79.70);
    EXPECT_EQ(Guardados(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Judged by the stored 2..6 dB every outlet is far below its window.
    EXPECT_DOUBLE_EQ(ctx.NivelCabecera[5], 6);
    // With 6 dB at the headend and 30.10 dB of loss down to T2, every outlet sits far below its 47
    // dB minimum; T2 takes the fault colour 12.
    EXPECT_TRUE(informe.ErrorTomas);
    EXPECT_EQ(Entero("Color", t2), 12);
    // The best and worst marks overwrite the fault colour.
    EXPECT_EQ(Entero("Color", cf), 9);
    EXPECT_EQ(Entero("Color", t1), 8);
}

TEST_F(FixtureAAutomatica, TomaFueraDeVentanaSeMarcaYSeAvisaUnaVez) {
    // T1 is at 71.00 dB in band V and 70.00 in band IV: above a maximum of 70 only in band V.
    ctx.NivelTomaMax = {0, 77, 70, 77, 70, 70, 0, 0};
    const InformeCalculo informe = Resolver();
    EXPECT_TRUE(informe.ErrorTomas);
    EXPECT_EQ(Marca(t1), "+"); // its mark stays, and so does its best-outlet colour
    EXPECT_EQ(Entero("Color", t1), 8);
    int tomas = 0;
    // The fault appears as a single notice with a fixed text.
    for (const plataforma::Aviso& a : AvisosCalculo(informe))
        if (a.titulo == "ERROR EN TOMAS") {
            ++tomas;
            EXPECT_EQ(a.texto, "Tomas con niveles erróneos");
        }
    EXPECT_EQ(tomas, 1);
}

// A mark and fault colour left by an earlier solve on an outlet that is within its window are
// cleared, not kept.
TEST_F(FixtureAAutomatica, UnaMarcaDeOtraResolucionSeBorra) {
    Ejecutar("UPDATE Elementos SET MaxMin = '-', Color = 12 WHERE ID = " + std::to_string(t2));
    Resolver();
    EXPECT_EQ(Marca(t2), "");
    EXPECT_EQ(Entero("Color", t2), -1);
}

// A re-solve over the rows of an earlier one, after edits and with stale or damaged rows,
// leaves exactly what a solve over empty tables leaves: results, floors, references, colours
// and marks. An element drawn after the graph was built (not connected) loses its marks.
class Resolucion : public FixtureAAutomatica {
protected:
    using Estado = std::map<int, std::tuple<std::string, int, int, std::string>>;
    // Per element: Ref, Planta, Color and MaxMin, with a null MaxMin read as the text NULL so that
    // it differs from an empty one.
    Estado EstadoElementos() {
        plataforma::datos::Consulta q(*bd, "SELECT ID, Ref, Planta, Color, IFNULL(MaxMin, "
                                           "'NULL') FROM Elementos WHERE Esquema = 'EJ1'");
        Estado r;
        while (q.siguiente())
            r[static_cast<int>(q.valor(0).comoEntero())] = {
                q.valor(1).comoTexto(), static_cast<int>(q.valor(2).comoEntero()),
                static_cast<int>(q.valor(3).comoEntero()), q.valor(4).comoTexto()};
        return r;
    }
    // Without the graph rebuilt, as when the user keeps the graph of the last check.
    void Calcular() {
        // A copy, so every Calcular starts from the same context; page 1 is the headend's page
        // here.
        ContextoCalculo c = ctx;
        CalcularNiveles(*bd, "EJ1", 1, puntos, c);
    }
    void ComprobarSobreFilasAnteriores(bool otroEsquema) {
        // AutoM is set on D2 before the first solve, so the rows that get replaced come from a
        // solve with that setting.
        Ejecutar("UPDATE Elementos SET AutoM = 1 WHERE ID = " + std::to_string(d2));
        Resolver();
        // After the first solve a longer K3 changes every level behind it, and the rows below are
        // made stale, null, wrong or missing.
        Ejecutar("UPDATE Elementos SET Longitud = 30 WHERE ID = " + std::to_string(k3));
        Ejecutar("INSERT INTO Resultado (Esquema, ID, Num, Banda, Atenuacion) VALUES "
                 "('EJ1', 999, 1, 1, 7)");
        if (otroEsquema)
            Ejecutar("INSERT INTO Resultado (Esquema, ID, Num, Banda, Atenuacion) VALUES "
                     "('OTRO', 1, 1, 1, 7)");
        Ejecutar("UPDATE Resultado SET Atenuacion = NULL WHERE ID = " + std::to_string(k1) +
                 " AND Banda = 1");
        Ejecutar("UPDATE Resultado SET Atenuacion = 123 WHERE ID = " + std::to_string(t1) +
                 " AND Banda = 2");
        Ejecutar("DELETE FROM Resultado WHERE ID = " + std::to_string(cf) + " AND Banda = 3");
        // D2 gets a wrong floor, colour, mark and reference; T1 gets a null colour and an empty
        // mark.
        Ejecutar("UPDATE Elementos SET Planta = 9, Color = 4, MaxMin = '+', Ref = 'DF15' WHERE "
                 "ID = " +
                 std::to_string(d2));
        Ejecutar("UPDATE Elementos SET Color = NULL, MaxMin = '' WHERE ID = " + std::to_string(t1));
        // Check and graph are rebuilt over the edits before the new outlet is added, so that
        // outlet exists in the tables but not in the graph.
        ComprobarConectividad(*bd, "EJ1", puntos, false);
        ConstruirGrafo(*bd, "EJ1");
        const int suelto = Elemento("T", "TS01");
        Ejecutar("UPDATE Elementos SET Planta = 5, Color = 12, MaxMin = '-' WHERE ID = " +
                 std::to_string(suelto));

        Calcular();
        const auto filas = Resultados();
        const Estado elementos = EstadoElementos();
        // The stale row for an ID with no element is gone.
        EXPECT_FALSE(filas.count({999, 1, 1}));
        // The unconnected outlet ends with floor 1, colour -1 and a null mark, whatever it held
        // before.
        EXPECT_EQ(elementos.at(suelto),
                  std::make_tuple(std::string("TS01"), 1, -1, std::string("NULL")));
        // Again over rows no longer stored in key order: nothing changes.
        Calcular();
        EXPECT_EQ(Resultados(), filas);

        // This schematic's rows and every element's floor, colour and mark are cleared and the
        // solve runs from empty; its rows and element state must equal those of the solve over old
        // rows.
        Ejecutar("DELETE FROM Resultado WHERE Esquema = 'EJ1'");
        Ejecutar("UPDATE Elementos SET Planta = NULL, Color = NULL, MaxMin = NULL");
        Calcular();
        EXPECT_EQ(Resultados(), filas);
        EXPECT_EQ(EstadoElementos(), elementos);
        // The other schematic's row survives every solve.
        EXPECT_EQ(plataforma::datos::Consulta(*bd, "SELECT COUNT(*) FROM Resultado WHERE "
                                                   "Esquema = 'OTRO'")
                      .escalar()
                      .comoEntero(),
                  otroEsquema ? 1 : 0);
    }
};

TEST_F(Resolucion, SobreFilasAnterioresDejaLoMismoQueDesdeCero) {
    ComprobarSobreFilasAnteriores(false);
}

TEST_F(Resolucion, SobreFilasAnterioresConOtroEsquemaEnLaTabla) {
    ComprobarSobreFilasAnteriores(true);
}

// The stale EJ1 row gives way to Fixture A's 75 rows, and the OTRO row stays.
TEST_F(FixtureA, OtraResolucionSustituyeLasFilas) {
    Ejecutar("INSERT INTO Resultado (Esquema, ID, Num, Banda, Atenuacion) VALUES "
             "('EJ1', 999, 1, 1, 7), ('OTRO', 1, 1, 1, 7)");
    Resolver();
    EXPECT_EQ(Resultados().size(), 75u);
    EXPECT_EQ(plataforma::datos::Consulta(*bd, "SELECT COUNT(*) FROM Resultado WHERE Esquema = "
                                               "'OTRO'")
                  .escalar()
                  .comoEntero(),
              1);
}

TEST_F(FixtureA, CableSinReferenciaTerminaLaLinea) {
    // A cable reference of ? ends the line at that cable: no rows from K3 on, while the T1 branch
    // is solved as before and no catalogue gap is reported.
    Ejecutar("UPDATE Elementos SET Ref = '?' WHERE ID = " + std::to_string(k3));
    const InformeCalculo informe = Resolver();
    EXPECT_TRUE(Salida(k3, -1).empty());
    EXPECT_TRUE(Salida(d2, 2).empty());
    EXPECT_TRUE(Salida(t2, -1).empty());
    EsperarSalida(t1, -1, Bandas({5.25, 5.40, 6.20, 7.75, 8.70}), "T1");
    EXPECT_TRUE(informe.SinCatalogo.empty());
}

TEST_F(FixtureA, FaltanPerdidasSeAvisaUnaVezYSeGuardaElResto) {
    Ejecutar("DELETE FROM Atenuac WHERE Ref = 'DR20' AND Tipo = 2"); // the tap's through output
    const InformeCalculo informe = Resolver();
    EXPECT_TRUE(Salida(d2, 3).empty());
    EXPECT_TRUE(Salida(t2, -1).empty());
    EsperarSalida(cf, -1, Bandas({26.25, 26.60, 28.20, 30.75, 32.70}), "CF");
    // One entry, labelled with the element's Descr (class and ID, D24 here) and its reference; the
    // tap side CF is still solved.
    ASSERT_EQ(informe.SinCatalogo.size(), 1u);
    EXPECT_EQ(informe.SinCatalogo[0], "D2" + std::to_string(d2) + " (DR20)");
    // Only one ERROR notice is given, and it names D2.
    int cajas = 0;
    for (const plataforma::Aviso& a : AvisosCalculo(informe))
        if (a.titulo == "ERROR") {
            ++cajas;
            EXPECT_NE(a.texto.find("D2" + std::to_string(d2) + " (DR20)"), std::string::npos);
        }
    EXPECT_EQ(cajas, 1);
}

TEST_F(FixtureA, ContinuacionEnOtraPaginaPorConectores) {
    // K3 is replaced by R2:3 -> K3 (10 m) -> PO on page 1, PI on page 2 -> K7 (10 m) -> D2:
    // the same 20 m, so every level behind the tap stays as on one page.
    Pagina(2, "M");
    Ejecutar("DELETE FROM CabElems WHERE IDCable = " + std::to_string(k3));
    Ejecutar("UPDATE Elementos SET Longitud = 10 WHERE ID = " + std::to_string(k3));
    // One connector on each page, both labelled X; the output connector's reference is 2 and the
    // input's is 1.
    const int po = Elemento("PO", "2", 1, "X");
    const int pi = Elemento("PI", "1", 2, "X");
    // K3's old ends were deleted above, so it is rewired from R2:3 to PO.
    Extremo(k3, r2, 3, 1);
    Extremo(k3, po, 1, 2);
    Ejecutar("UPDATE Elementos SET Pagina = 2 WHERE ID IN (" + std::to_string(d2) + ", " +
             std::to_string(cf) + ", " + std::to_string(df) + ", " + std::to_string(t2) + ")");
    Cable("CX01", 10, pi, 1, d2, 1, 2);
    Resolver();
    // PO,1 is R2,3 plus 10 m of cable: 4.0 + 0.5 = 4.5 in band 1 and 6.2 + 2.0 = 8.2 in band 5; PI
    // repeats it on page 2.
    EsperarSalida(po, 1, Bandas({4.5, 4.7, 5.7, 7.0, 8.2}), "PO");
    EsperarSalida(pi, 1, Bandas({4.5, 4.7, 5.7, 7.0, 8.2}), "PI");
    EsperarSalida(cf, -1, Bandas({26.25, 26.60, 28.20, 30.75, 32.70}), "CF");
    EsperarSalida(t2, -1, Bandas({22.40, 22.78, 24.70, 27.70, 30.10}), "T2");
    // Page 1 keeps the attenuation at its output connector.
    plataforma::datos::Consulta q(*bd, "SELECT B0, B1, B5, B6 FROM Paginas WHERE Numero = 1");
    ASSERT_TRUE(q.siguiente());
    EXPECT_TRUE(q.valor(0).esNulo());
    EXPECT_DOUBLE_EQ(q.valor(1).comoReal(), 4.5);
    EXPECT_DOUBLE_EQ(q.valor(2).comoReal(), 8.2);
    EXPECT_TRUE(q.valor(3).esNulo());
}

// A headend, an 8 m cable and an outlet on each page type; losses in all eight bands.
TEST_F(Calculo, BandasSegunElTipoDePagina) {
    // Losses start at band 0 here, so all eight bands 0 to 7 have rows.
    Producto("CX08", "CC", true, true);
    Perdidas("CX08", -1, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 0);
    Producto("TS08", "T", true, true);
    Perdidas("TS08", -1, {1, 1, 1, 1, 1, 1, 1, 1}, 0);
    struct Caso {
        const char* tipo;
        std::set<int> bandas;
    };
    const Caso casos[] = {{"M", {1, 2, 3, 4, 5}},
                          {"F", {1, 2, 3, 4, 5, 6, 7}},
                          {"I", {0, 1, 2, 3, 4, 5, 6, 7}},
                          {"S", {0, 1, 2, 3, 4, 5}}};
    const int cb = Elemento("CB", "2401");
    const int t = Elemento("T", "TS08");
    Cable("CX08", 8, cb, 1, t, 1);
    for (const Caso& c : casos) {
        // Paginas is emptied each round so that the one page has the case's type; elements and
        // cables stay.
        Ejecutar("DELETE FROM Paginas");
        Pagina(1, c.tipo);
        Resolver();
        std::set<int> enCabecera, enToma;
        for (const auto& [b, v] : Salida(cb, 1)) enCabecera.insert(b);
        for (const auto& [b, v] : Salida(t, -1)) {
            enToma.insert(b);
            // 8 m at 0.5 dB plus the outlet's 1 dB gives 5 dB in every band.
            EXPECT_DOUBLE_EQ(v, 5.0) << c.tipo << " banda " << b;
        }
        EXPECT_EQ(enCabecera, c.bandas) << c.tipo;
        EXPECT_EQ(enToma, c.bandas) << c.tipo;
    }
}

TEST_F(Calculo, CadaSalidaDeCabeceraEmpiezaConLasBandasDeLaPagina) {
    // The first line passes a cable without IF; the second still carries the IF bands.
    Producto("CX08", "CC", true, true);
    // Seven bands from band 1 cover page F's bands 1 to 7; CXTV is the product marked with no IF.
    Perdidas("CX08", -1, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 1);
    Producto("CXTV", "CC", false, true);
    Perdidas("CXTV", -1, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 1);
    Producto("TS08", "T", true, true);
    Perdidas("TS08", -1, {1, 1, 1, 1, 1, 1, 1}, 1);
    Pagina(1, "F");
    const int cb = Elemento("CB", "2401");
    const int t1 = Elemento("T", "TS08");
    const int t2 = Elemento("T", "TS08");
    Cable("CXTV", 2, cb, 1, t1, 1);
    Cable("CX08", 2, cb, 2, t2, 1);
    Resolver();
    // 2 m at 0.5 dB plus 1 dB gives 2 dB; the line through CXTV loses bands 6 and 7, while the
    // other line from CB keeps them.
    EsperarSalida(t1, -1, Bandas({2, 2, 2, 2, 2}), "sin FI");
    EsperarSalida(t2, -1, Bandas({2, 2, 2, 2, 2, 2, 2}), "con FI");
}

// Two-input elements on an SMATV page: cables of 8 m giving [0.5, 0.5, 1, 1, 2, 2, 3] in
// bands 1 to 7, an outlet of [1, 1, 1, 1, 1, 1.5, 1.5].
class DosEntradas : public Calculo {
protected:
    void SetUp() override {
        Calculo::SetUp();
        Producto("CX08", "CC", true, true);
        Perdidas("CX08", -1, {0.0625, 0.0625, 0.125, 0.125, 0.25, 0.25, 0.375});
        Producto("CF08", "CF", true, true);
        Perdidas("CF08", -1, {1, 1, 1, 1, 1, 1.5, 1.5});
        // A3X1 and MZ01 have no loss rows; AF30 supplies the IF gains 30 and 35 through Ref2.
        Producto("A3X1", "A3", true, true);
        Producto("MZ01", "CO", true, true);
        Amplificador("AF30", 200, 0, 0, 0, 30, 35);
        Pagina(1, "F");
        cb = Elemento("CB", "2401");
    }
    int cb = 0;
};

TEST_F(DosEntradas, AmplificadorFIReentranteCompletaSuSalida) {
    // CB:1 -> K1 -> A3:1 (IF, gains 30 and 35); CB:2 -> K2 -> A3:2 (terrestrial, +1.5);
    // A3:3 -> K3 -> CF.
    // First visit (IF): A3,3 = [0, 0, 0, 0, 0, 2 - 30, 3 - 35]; the second (terrestrial)
    // completes it: [2, 2, 2.5, 2.5, 3.5, -28, -32], and CF = A3,3 + cable + outlet.
    const int a3 = Elemento("A3", "A3X1");
    Ajustes(a3, "Ref2 = 'AF30'");
    const int cf = Elemento("CF", "CF08");
    Cable("CX08", 8, cb, 1, a3, 1);
    Cable("CX08", 8, cb, 2, a3, 2);
    Cable("CX08", 8, a3, 3, cf, 1);
    const InformeCalculo informe = Resolver();
    EsperarSalida(a3, 3, Bandas({2, 2, 2.5, 2.5, 3.5, -28, -32}), "A3,3");
    // CF in band 6: -28 + 2 + 1.5 = -24.5.
    EsperarSalida(cf, -1, Bandas({3.5, 3.5, 4.5, 4.5, 6.5, -24.5, -27.5}), "CF");
    EXPECT_GT(informe.Visitas, 7); // the line behind the amplifier was walked twice
}

TEST_F(DosEntradas, AmplificadorFISoloPorLaEntradaTerrestre) {
    const int a3 = Elemento("A3", "A3X1");
    Ajustes(a3, "Ref2 = 'AF30'");
    const int cf = Elemento("CF", "CF08");
    Cable("CX08", 8, cb, 2, a3, 2);
    Cable("CX08", 8, a3, 3, cf, 1);
    Resolver();
    // Without the IF input, bands 6 and 7 still get rows, at 0 dB.
    EsperarSalida(a3, 3, Bandas({2, 2, 2.5, 2.5, 3.5, 0, 0}), "A3,3");
}

TEST_F(DosEntradas, MezcladorSegunElOrdenDeSusEntradas) {
    struct Caso {
        const char* nombre;
        int salidaIF; // headend output feeding input 1; 0: input 1 not cabled
        int salidaTV; // headend output feeding input 2
        std::map<int, double> co;
    };
    // IF first: terrestrial bands exact. Terrestrial first: they are rounded to whole dB when
    // the IF input completes the output (2.5 -> 2). One input cabled: IF bands 80 dB.
    const Caso casos[] = {
        {"FI primero", 1, 2, Bandas({2.5, 2.5, 3, 3, 4, 3.5, 4.5})},
        {"terrestre primero", 2, 1, Bandas({2, 2, 3, 3, 4, 3.5, 4.5})},
        {"sin entrada FI", 0, 2, Bandas({2.5, 2.5, 3, 3, 4, 80, 80})},
    };
    // IF first, bands 1 to 5 are the cable [0.5, 0.5, 1, 1, 2] plus 2, and bands 6 and 7 the cable
    // [2, 3] plus 1.5. Each round deletes every element but CB and all cable ends; IDs keep
    // rising, so old rows never match new elements.
    for (const Caso& c : casos) {
        Ejecutar("DELETE FROM Elementos WHERE Clase <> 'CB'");
        Ejecutar("DELETE FROM CabElems");
        const int co = Elemento("CO", "MZ01");
        const int cf = Elemento("CF", "CF08");
        // With salidaIF 0, input 1 stays uncabled.
        if (c.salidaIF) Cable("CX08", 8, cb, c.salidaIF, co, 1);
        Cable("CX08", 8, cb, c.salidaTV, co, 2);
        Cable("CX08", 8, co, 3, cf, 1);
        Resolver();
        EsperarSalida(co, 3, c.co, c.nombre);
    }
}

TEST_F(Calculo, ConmutadorConservaLoGuardadoSiLoNuevoEsMenor) {
    // A switch fed at both inputs with 20 dB and 18 dB (either order) keeps 20 dB.
    Producto("CX01", "CC", true, true);
    Perdidas("CX01", -1, {1, 1, 1, 1, 1});
    Producto("CM00", "CM", true, true);
    Perdidas("CM00", 2, {0, 0, 0, 0, 0});
    Producto("TS00", "T", true, true);
    Perdidas("TS00", -1, {0, 0, 0, 0, 0});
    Pagina(1, "M");
    const int cb = Elemento("CB", "2401");
    for (auto [primero, segundo] : {std::pair{20.0, 18.0}, std::pair{18.0, 20.0}}) {
        Ejecutar("DELETE FROM Elementos WHERE Clase <> 'CB'");
        Ejecutar("DELETE FROM CabElems");
        const int cm = Elemento("CM", "CM00");
        const int t = Elemento("T", "TS00");
        // 20 m and 18 m at 1 dB per metre; the switch's Tipo 2 loss is 0.
        Cable("CX01", primero, cb, 1, cm, 1);
        Cable("CX01", segundo, cb, 2, cm, 2);
        Cable("CX01", 1, cm, 3, t, 1);
        Resolver();
        // The 20 dB arrival is kept in both orders: a later, smaller value does not replace it,
        // and a later, larger one does.
        EsperarSalida(cm, 3, Bandas({20, 20, 20, 20, 20}), "conmutador");
        // 20 dB plus 1 m of cable gives 21.
        EsperarSalida(t, -1, Bandas({21, 21, 21, 21, 21}), "toma");
    }
}

TEST_F(Calculo, LazoPorUnaSegundaEntradaTerminaSinTocarLosResultados) {
    // CB -> CM:1; CM:3 -> R2; R2:2 -> back into CM:2; R2:3 -> T.
    Producto("CX01", "CC", true, true);
    Perdidas("CX01", -1, {1, 1, 1, 1, 1});
    Producto("CM00", "CM", true, true);
    Perdidas("CM00", 2, {1, 1, 1, 1, 1});
    Producto("RP02", "R2", true, true);
    Perdidas("RP02", 3, {4, 4, 4, 4, 4});
    Producto("TS00", "T", true, true);
    Perdidas("TS00", -1, {1, 1, 1, 1, 1});
    Pagina(1, "M");
    const int cb = Elemento("CB", "2401");
    // The Descr LAZO is the name the error text must contain.
    const int cm = Elemento("CM", "CM00", 1, "LAZO");
    const int r2 = Elemento("R2", "RP02");
    const int t = Elemento("T", "TS00");
    Cable("CX01", 1, cb, 1, cm, 1);
    Cable("CX01", 1, cm, 3, r2, 1);
    Cable("CX01", 1, r2, 2, cm, 2);
    Cable("CX01", 1, r2, 3, t, 1);
    // A row stored before the failing solve.
    Ejecutar("INSERT INTO Resultado (Esquema, ID, Num, Banda, Atenuacion) VALUES "
             "('EJ1', 999, 1, 1, 7)");
    // The solve must throw; reaching the next line means the loop went undetected.
    try {
        Resolver();
        ADD_FAILURE() << "el lazo no se detectó";
    } catch (const plataforma::Error& e) {
        EXPECT_NE(std::string(e.what()).find("LAZO"), std::string::npos) << e.what();
    }
    // The failed solve leaves Resultado as it found it, holding only that row.
    EXPECT_EQ(Resultados().size(), 1u);
}

TEST_F(Calculo, ReglaDeCadaClase) {
    // CB:1 -> lossless cable -> element (input point 1) -> output -> lossless cable -> T.
    Producto("C000", "CC", true, true);
    Perdidas("C000", -1, {0, 0, 0, 0, 0});
    Producto("TS00", "T", true, true);
    Perdidas("TS00", -1, {0, 0, 0, 0, 0});
    Producto("RX03", "R3", true, true);
    Perdidas("RX03", 3, {3, 3, 3, 3, 3});
    Perdidas("RX03", 4, {5.5, 5.5, 5.5, 5.5, 5.5});
    Producto("DX01", "D1", true, true);
    Perdidas("DX01", 1, {10, 10, 10, 10, 10});
    Perdidas("DX01", 2, {1, 1, 1, 1, 1});
    Producto("EQ01", "EQ", true, true);
    Perdidas("EQ01", 2, {12, 10, 8, 3, 0});
    Producto("AT06", "AT", true, true);
    Perdidas("AT06", 2, {6, 6, 6, 6, 6});
    Producto("CP14", "C", true, true);
    Perdidas("CP14", -1, {14, 14, 14, 14, 14});
    Perdidas("CP14", 2, {1.5, 1.5, 1.5, 1.5, 1.5});
    Producto("AMP1", "AM", false, false);
    Amplificador("AMP1", 200, 20, 40, 0, 0, 0);
    Producto("AMP2", "A2", false, false);
    // Amplifier rows are stored as negative losses: AMP2 output 3 is 32 - 4 = 28, giving -28,
    // output 2 is 38 - 4 = 34, giving -34, and AM with reference ? gives 0.
    Amplificador("AMP2", 200, 25, 38, 32, 0, 0);
    Pagina(1, "M");
    const int cb = Elemento("CB", "2401");
    struct Caso {
        const char* clase;
        const char* ref;
        const char* ajustes;
        int salida;
        int num; // Resultado row of that output
        std::map<int, double> esperado;
    };
    // Lossless cables and outlet make each output row equal the element's own rule. R3 output 2
    // uses Tipo 3 and output 3 Tipo 4, while D1 output 3 takes the Tipo 1 loss and output 2 Tipo
    // 2. C output 2 writes two rows: Num -1 with the Tipo -1 loss and Num 2 with Tipo 2.
    const Caso casos[] = {
        {"R3", "RX03", "", 2, 2, Bandas({3, 3, 3, 3, 3})},
        {"R3", "RX03", "", 3, 3, Bandas({5.5, 5.5, 5.5, 5.5, 5.5})},
        {"D1", "DX01", "", 3, 3, Bandas({10, 10, 10, 10, 10})},
        {"D1", "DX01", "", 2, 2, Bandas({1, 1, 1, 1, 1})},
        {"EQ", "EQ01", "", 2, 2, Bandas({12, 10, 8, 3, 0})},
        {"AT", "AT06", "", 2, 2, Bandas({6, 6, 6, 6, 6})},
        {"C", "CP14", "", 2, -1, Bandas({14, 14, 14, 14, 14})},
        {"C", "CP14", "", 2, 2, Bandas({1.5, 1.5, 1.5, 1.5, 1.5})},
        // 40 - 5 - slope(10) = [25, 26, 27, 32, 35], taken from the attenuation.
        {"AM", "AMP1", "Aten = 5, Ecual = 10", 2, 2, Bandas({-25, -26, -27, -32, -35})},
        {"AM", "?", "", 2, 2, Bandas({0, 0, 0, 0, 0})},
        {"A2", "AMP2", "Aten = 4", 3, 3, Bandas({-28, -28, -28, -28, -28})},
        {"A2", "AMP2", "Aten = 4", 2, 2, Bandas({-34, -34, -34, -34, -34})},
    };
    // Each case clears all elements but CB and every cable end, then cables CB:1 to input 1 and
    // the case's output to a new outlet.
    for (const Caso& c : casos) {
        Ejecutar("DELETE FROM Elementos WHERE Clase <> 'CB'");
        Ejecutar("DELETE FROM CabElems");
        const int x = Elemento(c.clase, c.ref);
        if (*c.ajustes) Ajustes(x, c.ajustes);
        const int t = Elemento("T", "TS00");
        Cable("C000", 1, cb, 1, x, 1);
        Cable("C000", 1, x, c.salida, t, 1);
        const std::string nombre =
            std::string(c.clase) + " " + c.ref + " salida " + std::to_string(c.salida);
        Resolver();
        EsperarSalida(x, c.num, c.esperado, nombre.c_str());
    }
}

TEST_F(Calculo, AmplificadorSaturadoAvisaUnaVezPorVisita) {
    // Assisted page, stored headend level 110 dB in band 1; gain 35 dB: 145 dB at the output,
    // above Vout 120.
    Producto("C000", "CC", true, true);
    Perdidas("C000", -1, {0, 0, 0, 0, 0});
    Producto("TS00", "T", true, true);
    Perdidas("TS00", -1, {0, 0, 0, 0, 0});
    Producto("AMP1", "AM", false, false);
    Amplificador("AMP1", 120, 20, 40, 0, 0, 0);
    // Stored levels of 110 in bands 1 and 2, which the page's mode A makes the solve use.
    Ejecutar("UPDATE Esquemas SET B1 = 110, B2 = 110");
    Pagina(1, "M", "A");
    const int cb = Elemento("CB", "2401");
    const int am = Elemento("AM", "AMP1", 1, "AMP");
    Ajustes(am, "Aten = 5");
    const int t = Elemento("T", "TS00");
    Cable("C000", 1, cb, 1, am, 1);
    Cable("C000", 1, am, 2, t, 1);
    const InformeCalculo informe = Resolver();
    // One entry for the one amplifier on its one visit.
    ASSERT_EQ(informe.Saturaciones.size(), 1u);
    const std::vector<plataforma::Aviso> avisos = AvisosCalculo(informe);
    ASSERT_FALSE(avisos.empty());
    // The notice names the element by its Descr, AMP.
    EXPECT_EQ(avisos[0], (plataforma::Aviso{"El amplificador AMP está saturado en SCATV", "",
                                            plataforma::IconoAviso::Ninguno}));
}

TEST_F(Calculo, AsistidoTomaLosNivelesGuardadosYNoTocaElRetornoTrasUnConmutador4) {
    Producto("C000", "CC", true, true);
    Perdidas("C000", -1, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
    Producto("TS00", "T", true, true);
    Perdidas("TS00", -1, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
    Producto("C4X1", "C4", true, true);
    Perdidas("C4X1", 2, {1, 1, 1, 1, 1, 1, 1, 1}, 0);
    Ejecutar("UPDATE Esquemas SET B0 = 90, B1 = 91, B6 = 96, B7 = 97");
    Pagina(1, "I", "A");
    const int cb = Elemento("CB", "2401");
    const int c4 = Elemento("C4", "C4X1");
    const int t = Elemento("T", "TS00");
    Cable("C000", 1, cb, 1, c4, 1);
    Cable("C000", 1, c4, 3, t, 1);
    const InformeCalculo informe = Resolver();
    // Mode A is not automatic, and the headend levels come straight from the stored columns.
    EXPECT_FALSE(informe.Automatico);
    EXPECT_DOUBLE_EQ(ctx.NivelCabecera[0], 90);
    EXPECT_DOUBLE_EQ(ctx.NivelCabecera[1], 91);
    EXPECT_DOUBLE_EQ(ctx.NivelCabecera[7], 97);
    // C4's Tipo 2 loss of 1 dB appears in bands 1 to 7 only: behind the switch, band 0, the
    // return, gets no row.
    EsperarSalida(c4, 3, Bandas({1, 1, 1, 1, 1, 1, 1}), "C4 sin retorno");
}
