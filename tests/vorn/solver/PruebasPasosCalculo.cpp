// Each stage of a solve on its own: the load from the tables, the floors and references of
// automatic pages, the walk, the checks and the write of the rows, on small models built in
// memory where the stage reads no table.
#include "EntornoSolver.h"

#include "plataforma/base/Error.h"
#include "vorn/solver/CargaCalculo.h"
#include "vorn/solver/ComprobacionCalculo.h"
#include "vorn/solver/EleccionCalculo.h"
#include "vorn/solver/EscrituraCalculo.h"
#include "vorn/solver/Recorrido.h"

using namespace vorn;
using namespace vorn::calculo;
using vorn::pruebas_solver::EntornoSolver;

namespace {

class PasosCalculo : public EntornoSolver {
protected:
    // An element of the in-memory model; its label is its class and ID.
    calculo::Elemento& Nuevo(int id, const std::string& clase, const std::string& ref,
                             int pagina = 1) {
        calculo::Elemento e;
        e.ID = id;
        e.Clase = clase;
        e.Tipo = ClaseDeCodigo(clase);
        e.Descr = clase + std::to_string(id);
        e.Ref = e.RefGuardada = ref;
        e.Pagina = pagina;
        if (e.Tipo == TClaseElemento::CB) {
            if (!m.cabecera) m.cabecera = id;
            m.ultimaCabecera = id;
        }
        return m.elementos[id] = e;
    }
    void Unir(int desde, int num, int hasta) {
        m.aristas[desde].push_back({num, hasta});
        m.entrantes[hasta].emplace_back(desde, Arista{num, hasta});
        ++m.numAristas;
    }
    void Catalogo(const std::string& ref, const std::string& clase, const VectorBandas& perdida,
                  int tipo = -1) {
        FlagsAcabado a;
        a.Ref = ref;
        a.Clase = clase;
        a.Activo = a.MATV = a.FI = a.Retorno = true;
        m.acabados[ref] = a;
        m.perdidas[{ref, tipo}] = perdida;
    }

    Modelo m;
    ContextoCalculo ctx;
    EtapasCalculo etapas;
    InformeCalculo informe;
};

TEST_F(PasosCalculo, LaCargaTomaLaPrimeraTandaDePerdidasYSoloLoConectado) {
    Pagina(1, "M");
    const int cb = Elemento("CB", "2401");
    const int suelto = Elemento("T", "T1");
    Ejecutar("UPDATE Elementos SET Conectado = 1 WHERE ID <> " + std::to_string(suelto));
    Producto("T1", "T", false, false);
    Perdidas("T1", -1, {1, 2});
    Perdidas("T2", -1, {5});
    Perdidas("T1", -1, {9, 9}); // a later run of the same (Ref, Tipo) is not read
    Perdidas("D1", 1, {3, 4});
    Perdidas("D1", 1, {7, 8, 9});

    const Modelo cargado = Cargar(*bd, "EJ1");
    EXPECT_EQ(cargado.cabecera, cb);
    EXPECT_EQ(cargado.elementos.count(suelto), 0u);
    ASSERT_NE(cargado.Perdida("T1", -1), nullptr);
    EXPECT_EQ((*cargado.Perdida("T1", -1))[1], 1);
    EXPECT_EQ((*cargado.Perdida("T1", -1))[2], 2);
    // The outlet loss of a tap by band: its first row whatever the run.
    EXPECT_EQ(cargado.perdidaToma.at({"D1", 2}), 4);
    EXPECT_EQ(cargado.perdidaToma.at({"D1", 3}), 9);
    EXPECT_EQ(cargado.candidatos.size(), 1u);
}

TEST_F(PasosCalculo, PlantasDesdeElFinalDeCadaLineaYReferenciasPorPlanta) {
    // CB -> D2 -3-> D2 -3-> DF, each tap's point 2 to a box; an amplifier restarts the count.
    m.paginas[1] = {"M", "P"};
    Nuevo(1, "CB", "2401");
    int arriba = 1, punto = 1, id = 2;
    std::vector<int> taps;
    for (const char* clase : {"D2", "D2", "DF"}) {
        const int k = id++, tap = id++, kc = id++, caja = id++;
        Nuevo(k, "CC", "K");
        Nuevo(tap, clase, "?").AutoM = true;
        Nuevo(kc, "CC", "K");
        Nuevo(caja, "C", "?").AutoM = true;
        Unir(arriba, punto, k);
        Unir(k, -1, tap);
        Unir(tap, 2, kc);
        Unir(kc, -1, caja);
        taps.push_back(tap);
        arriba = tap;
        punto = 3;
    }
    for (const auto& [ref, clase, inicial, final] :
         {std::tuple{"DA12", "D2", 1, 2}, std::tuple{"DB36", "D2", 3, 6},
          std::tuple{"FA00", "DF", 0, 0}, std::tuple{"CM02", "CF", 0, 0}}) {
        FlagsAcabado a;
        a.Ref = ref;
        a.Clase = clase;
        a.Activo = a.MATV = true;
        a.PlantaInicial = inicial;
        a.PlantaFinal = final;
        m.acabados[ref] = a;
    }
    for (const char* ref : {"CM02", "DA12", "DB36", "FA00"})
        m.candidatos.push_back(&m.acabados[ref]);

    AsignarPlantas(m, puntos);
    EXPECT_EQ(m.elementos[taps[0]].Planta, 3);
    EXPECT_EQ(m.elementos[taps[1]].Planta, 2);
    EXPECT_EQ(m.elementos[taps[2]].Planta, 1);
    EXPECT_EQ(m.elementos[1].Planta, 0);
    std::map<int, std::string> elegidas;
    ElegirReferencias(m, elegidas);
    EXPECT_EQ(elegidas[taps[0]], "DB36");
    EXPECT_EQ(elegidas[taps[1]], "DA12");
    // On floor 1 a "D2" is looked for as "DF" and a box "C" as "CF".
    EXPECT_EQ(elegidas[taps[2]], "FA00");
    EXPECT_EQ(elegidas[taps[2] + 2], "CM02");
    EXPECT_EQ(elegidas.count(1), 0u);
}

TEST_F(PasosCalculo, ElRecorridoSumaPerdidasPorLongitudYBandasDeLaPagina) {
    m.paginas[1] = {"M", "A"};
    Nuevo(1, "CB", "2401");
    Nuevo(2, "CC", "K").Longitud = 10;
    Nuevo(3, "T", "T1");
    Unir(1, 1, 2);
    Unir(2, -1, 3);
    Unir(3, -1, 0);
    Catalogo("K", "CC", {0.1, 0.1, 0.2, 0.2, 0.3, 0.3, 0.4, 0.4});
    Catalogo("T1", "T", {1, 1, 1, 1, 1, 1.5, 1, 1});

    Recorrido r(m, puntos, etapas, ctx, informe);
    r.Desde(1, BandasDeTipoPagina("M"), true);
    const Fila& cable = r.resultados.at(2).at(-1);
    const Fila& toma = r.resultados.at(3).at(-1);
    EXPECT_EQ(r.resultados.at(1).at(1).mascara, 0b0011'1110);
    EXPECT_DOUBLE_EQ(cable.v[5], 3);
    EXPECT_DOUBLE_EQ(toma.v[5], 4.5);
    EXPECT_FALSE(toma.Tiene(0));
    EXPECT_FALSE(toma.Tiene(6));
    EXPECT_TRUE(informe.SinCatalogo.empty());

    // A cable that leads back to the headend is a loop: the walk ends with an error.
    Unir(2, -1, 1);
    Recorrido otro(m, puntos, etapas, ctx, informe);
    EXPECT_THROW(otro.Desde(1, BandasDeTipoPagina("M"), true), plataforma::Error);
}

TEST_F(PasosCalculo, LasComprobacionesJuzganRedondeadoYMarcanEmpates) {
    Nuevo(1, "CB", "2401");
    for (int id : {2, 3, 4}) Nuevo(id, "T", "T1");
    ctx.NivelTomaMin = {0, 47, 47, 47, 47, 47, 0, 0};
    ctx.NivelTomaMax = {200, 77, 77, 77, 77, 77, 200, 200};
    FilasRecorrido r;
    auto toma = [&](int id, double atenuacion) {
        Fila f;
        f.Poner(5, atenuacion);
        r.resultados[id][-1] = f;
    };
    toma(2, 13.004); // 46.996 rounds to 47.00: inside
    toma(3, 13.004);
    toma(4, 13.006); // 46.994 rounds to 46.99: outside
    VectorBandas niveles{};
    niveles[5] = 60;
    const Marcas marcas = ComprobarNiveles(m, r, ctx, niveles, informe);
    EXPECT_TRUE(informe.ErrorTomas);
    EXPECT_FALSE(informe.ErrorCabecera);
    // Two outlets share the lowest attenuation: both best; the worst one keeps its mark.
    EXPECT_EQ(marcas.maxMin.at(2), "+");
    EXPECT_EQ(marcas.maxMin.at(3), "+");
    EXPECT_EQ(marcas.maxMin.at(4), "-");
    EXPECT_EQ(marcas.color.at(4), 9);
}

TEST_F(PasosCalculo, CableSegunLaCargaDeCadaExtremo) {
    auto acabado = [&](const std::string& ref, const std::string& clase, const std::string& c) {
        FlagsAcabado a;
        a.Ref = ref;
        a.Clase = clase;
        a.Cargas = c;
        m.acabados[ref] = a;
    };
    acabado("K5", "CC", "5");
    acabado("KB", "CC", "B");
    acabado("D2X", "D2", "5B");
    acabado("CE", "C", "E");
    acabado("CB5", "C", "5");
    const calculo::Elemento& d2 = Nuevo(1, "D2", "D2X");
    const calculo::Elemento& ce = Nuevo(2, "C", "CE");
    const calculo::Elemento& c5 = Nuevo(3, "C", "CB5");
    const calculo::Elemento& libre = Nuevo(4, "C", "SINFILA");
    struct Caso {
        const char* cable;
        int punto;
        const calculo::Elemento* destino;
        bool valido;
    };
    // "D2" judges by its first character from point 3 and by the second from the others.
    for (const Caso& c :
         {Caso{"K5", 3, &ce, true}, Caso{"KB", 3, &ce, false}, Caso{"KB", 2, &ce, true},
          Caso{"KB", 2, &c5, false}, Caso{"KB", 2, &libre, true}, Caso{"KB", 2, nullptr, true}})
        EXPECT_EQ(CableCompatible(m, c.cable, d2, c.punto, c.destino), c.valido)
            << c.cable << " " << c.punto;
}

TEST_F(PasosCalculo, LaEscrituraDejaSoloLasFilasDelRecorrido) {
    Ejecutar("INSERT INTO Resultado (Esquema, ID, Num, Banda, Atenuacion) VALUES "
             "('EJ1', 1, 1, 1, 0), ('EJ1', 1, 1, 2, 5), ('EJ1', 2, -1, 1, 3), "
             "('OTRO', 1, 1, 1, 8)");
    FilasRecorrido r;
    Fila cabecera, toma;
    cabecera.Poner(1, 0);
    cabecera.Poner(2, 0);
    toma.Poner(1, 4);
    r.resultados[1][1] = cabecera;
    r.resultados[3][-1] = toma;
    EscribirResultados(*bd, "EJ1", r, informe);
    EXPECT_EQ(informe.FilasResultado, 3);
    const std::map<std::tuple<int, int, int>, double> esperadas{
        {{1, 1, 1}, 0}, {{1, 1, 2}, 0}, {{3, -1, 1}, 4}};
    EXPECT_EQ(Resultados(), esperadas);
    EXPECT_EQ(plataforma::datos::Consulta(*bd, "SELECT COUNT(*) FROM Resultado WHERE Esquema = "
                                               "'OTRO'")
                  .escalar()
                  .comoEntero(),
              1);
}

} // namespace
