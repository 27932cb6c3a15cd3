// The level solver on a synthetic building drawn straight into the tables: a headend and a
// four-output splitter feeding 4 risers of 15 floors; on each floor a four-output tap feeds
// four splitters and 16 lines of pass-through boxes ending in an end box (2,520 outlets, about
// 5,650 element and cable rows), on an ICT page with the sample catalogue. The same building
// doubled (8 risers) shows how the cost grows. Each run does what a solve with the graph
// rebuilt does: the connectivity check, the graph build, the walk, the checks and the writes;
// the counters split the time between loading, walking, checking and writing. The "Primera"
// runs start each time from tables with no graph and no results (a first solve); the others
// re-solve over the rows of the run before, as a user solving again does. The page is
// assisted with fixed references; the "Automatico" runs leave every reference to the program
// (floors, references and headend levels before the checks), the "Derivadores" runs leave the
// taps to the assisted choice. BM_RecorridoEnMemoria is the floor: the same walk over plain
// arrays, with no tables.
//
// Run on a Release build. With --datos DIR --esquema CODE it resolves that schematic of a data
// folder instead, as the program does (rebuilding its graph, with the configuration's outlet
// window; the registry is VORN_REGISTRO's file) and leaves the results in its tables.
#include "../comun/InformeCrecimiento.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/modelo/TablasEsquema.h"
#include "vorn/solver/Calculo.h"
#include "vorn/solver/Conectividad.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using namespace vorn;

namespace {

constexpr int kPlantas = 15;
constexpr int kLineasLargas = 10; // lines of C, C, CF
constexpr int kLineasCortas = 6;  // lines of C, CF
const char* const kCodigo = "BANCO";

// Rows written through a few prepared statements, in one transaction.
class Constructor {
public:
    explicit Constructor(Conexion& bd)
        : mBd(bd),
          mElemento(bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", \"Clase\", "
                        "\"AutoM\", \"Ref\", \"Pagina\", \"Longitud\", \"Conectado\", \"Color\") "
                        "VALUES (:E, :ID, :D, :C, 0, :R, 1, :L, 0, -1)"),
          mExtremo(bd, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                       "\"Toma\", \"PuntaCable\") VALUES (:E, :El, :Ca, :T, :P)") {}

    int Elemento(const char* clase, const char* ref, double longitud = 0) {
        const int id = ++mId;
        mElemento.reiniciar();
        mElemento.param("E", kCodigo).param("ID", id);
        mElemento.param("D", std::string(clase) + std::to_string(id)).param("C", clase);
        mElemento.param("R", ref).param("L", longitud).ejecutar();
        ++filas;
        return id;
    }
    void Cable(double metros, int desde, int pDesde, int hasta, int pHasta) {
        const int k = Elemento("CC", "5101", metros);
        Extremo(k, desde, pDesde, 1);
        Extremo(k, hasta, pHasta, 2);
    }
    int filas = 0;
    int tomas = 0;

private:
    void Extremo(int cable, int elemento, int toma, int punta) {
        mExtremo.reiniciar();
        mExtremo.param("E", kCodigo).param("El", elemento).param("Ca", cable);
        mExtremo.param("T", toma).param("P", punta).ejecutar();
    }
    Conexion& mBd;
    Consulta mElemento;
    Consulta mExtremo;
    int mId = 0;
};

void Edificio(Conexion& bd, int montantes, int& filas, int& tomas) {
    plataforma::datos::Transaccion t(bd);
    bd.ejecutar("INSERT INTO \"Esquemas\" (\"Cod\", \"Paginas\", \"B0\", \"B1\", \"B2\", \"B3\", "
                "\"B4\", \"B5\", \"B6\", \"B7\") VALUES ('BANCO', 1, 100, 100, 100, 100, 100, "
                "100, 100, 100)");
    bd.ejecutar("INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", \"Tipo\", \"Modo\") VALUES "
                "('BANCO', 1, 'I', 'A')");
    Constructor c(bd);
    const int cb = c.Elemento("CB", "2401");
    std::vector<int> cabezas; // splitters feeding the risers
    for (int i = 0; i < (montantes + 3) / 4; ++i) {
        const int r = c.Elemento("R4", "3121");
        c.Cable(5, cb, 1 + i % 2, r, 1);
        cabezas.push_back(r);
    }
    for (int m = 0; m < montantes; ++m) {
        int anterior = cabezas[m / 4];
        int salida = 2 + m % 4;
        for (int p = 0; p < kPlantas; ++p) {
            const int d4 = c.Elemento("D4", "3251");
            c.Cable(3, anterior, salida, d4, 1);
            anterior = d4;
            salida = 2;
            for (int s = 3; s <= 6; ++s) {
                const int r4 = c.Elemento("R4", "3121");
                c.Cable(2, d4, s, r4, 1);
                for (int l = 2; l <= 5; ++l) {
                    const bool larga = (s - 3) * 4 + (l - 2) < kLineasLargas;
                    int previo = r4, punto = l;
                    for (int caja = 0; caja < (larga ? 2 : 1); ++caja) {
                        const int box = c.Elemento("C", "4102");
                        c.Cable(8, previo, punto, box, 1);
                        previo = box;
                        punto = 2;
                        ++tomas;
                    }
                    const int cf = c.Elemento("CF", "4112");
                    c.Cable(6, previo, punto, cf, 1);
                    ++tomas;
                }
            }
        }
    }
    filas = c.filas;
    t.confirmar();
}

struct Banco {
    fs::path carpeta;
    std::unique_ptr<Conexion> bd;
    TTablaPuntosConexion puntos;
    int filas = 0;
    int tomas = 0;

    explicit Banco(int montantes) {
        char plantilla[] = "/tmp/vorn-banco-solver-XXXXXX";
        if (!::mkdtemp(plantilla)) std::abort();
        carpeta = plantilla;
        bd = std::make_unique<Conexion>(carpeta);
        CrearTablasVorn(*bd);
        compartido::tablas::CrearTablasCatalogo(*bd);
        const fs::path datos = fs::path(VORN_DATOS) / "catalogo";
        for (const char* t : {"Acabados", "Amplificadores", "Atenuac", "PuntosConexion"})
            compartido::catalogo::ConstruirTablaDesdeCsv(
                *bd, *compartido::tablas::DefinicionCatalogo(t), datos / (std::string(t) + ".csv"));
        CargarPuntosConexion(*bd, puntos);
        Edificio(*bd, montantes, filas, tomas);
    }
    ~Banco() {
        bd.reset();
        fs::remove_all(carpeta);
    }
};

// The solver's notices on the error stream, caption first, as a run without windows shows them.
void Imprimir(const std::vector<plataforma::Aviso>& avisos) {
    for (const plataforma::Aviso& a : avisos) std::cerr << a.titulo << ": " << a.texto << "\n";
}

double Ms(std::chrono::nanoseconds d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

enum class Modo { Fijo, Automatico, Derivadores };

// primera: every run starts as a first solve does, with no graph and no results stored (the
// rows are cleared outside the timing); otherwise each run after the first re-solves the
// schematic over the rows of the run before.
void Resolver(benchmark::State& state, int montantes, Modo modo = Modo::Fijo,
              bool primera = false) {
    Banco b(montantes);
    if (modo == Modo::Automatico)
        b.bd->ejecutar("UPDATE \"Paginas\" SET \"Modo\" = 'P'; UPDATE \"Elementos\" SET "
                       "\"AutoM\" = 1");
    if (modo == Modo::Derivadores) // 65 dB wanted at the tap outputs: some floors find one
        b.bd->ejecutar("UPDATE \"Elementos\" SET \"AutoM\" = 1 WHERE \"Clase\" = 'D4'; UPDATE "
                       "\"Paginas\" SET \"NDer\" = 65");
    double carga = 0, recorrido = 0, comprobacion = 0, escritura = 0, grafo = 0;
    InformeCalculo informe;
    if (!primera) { // the first solve, untimed: the runs re-solve over its rows
        ComprobarConectividad(*b.bd, kCodigo, b.puntos, false);
        ConstruirGrafo(*b.bd, kCodigo);
        ContextoCalculo ctx;
        informe = CalcularNiveles(*b.bd, kCodigo, 1, b.puntos, ctx);
    }
    for (auto _ : state) {
        if (primera) {
            state.PauseTiming();
            b.bd->ejecutar("DELETE FROM \"Resultado\"; DELETE FROM \"Conexiones\"; UPDATE "
                           "\"Elementos\" SET \"Conectado\" = 0");
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (!ComprobarConectividad(*b.bd, kCodigo, b.puntos, false).empty())
            state.SkipWithError("check");
        ConstruirGrafo(*b.bd, kCodigo);
        grafo += Ms(std::chrono::steady_clock::now() - t0);
        ContextoCalculo ctx;
        informe = CalcularNiveles(*b.bd, kCodigo, 1, b.puntos, ctx);
        carga += Ms(informe.Carga);
        recorrido += Ms(informe.Recorrido);
        comprobacion += Ms(informe.Comprobacion);
        escritura += Ms(informe.Escritura);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["filas"] = b.filas;
    state.counters["tomas"] = b.tomas;
    state.counters["resultados"] = informe.FilasResultado;
    state.counters["comprobacion_grafo_ms"] = grafo / n;
    state.counters["carga_ms"] = carga / n;
    state.counters["recorrido_ms"] = recorrido / n;
    state.counters["comprobaciones_ms"] = comprobacion / n;
    state.counters["escritura_ms"] = escritura / n;
}

void BM_Resolver(benchmark::State& state) {
    Resolver(state, 4);
}
BENCHMARK(BM_Resolver)->Unit(benchmark::kMillisecond);

void BM_ResolverDoble(benchmark::State& state) {
    Resolver(state, 8);
}
BENCHMARK(BM_ResolverDoble)->Unit(benchmark::kMillisecond);

void BM_ResolverPrimera(benchmark::State& state) {
    Resolver(state, 4, Modo::Fijo, true);
}
BENCHMARK(BM_ResolverPrimera)->Unit(benchmark::kMillisecond);

void BM_ResolverPrimeraDoble(benchmark::State& state) {
    Resolver(state, 8, Modo::Fijo, true);
}
BENCHMARK(BM_ResolverPrimeraDoble)->Unit(benchmark::kMillisecond);

void BM_ResolverAutomatico(benchmark::State& state) {
    Resolver(state, 4, Modo::Automatico);
}
BENCHMARK(BM_ResolverAutomatico)->Unit(benchmark::kMillisecond);

void BM_ResolverAutomaticoDoble(benchmark::State& state) {
    Resolver(state, 8, Modo::Automatico);
}
BENCHMARK(BM_ResolverAutomaticoDoble)->Unit(benchmark::kMillisecond);

void BM_ResolverDerivadores(benchmark::State& state) {
    Resolver(state, 4, Modo::Derivadores);
}
BENCHMARK(BM_ResolverDerivadores)->Unit(benchmark::kMillisecond);

// The floor: the same tree walked depth-first over arrays, adding each node's loss vector.
void BM_RecorridoEnMemoria(benchmark::State& state) {
    Banco b(4);
    std::vector<std::array<double, 8>> perdida;
    std::vector<std::vector<int>> hijos;
    {
        Consulta q(*b.bd, "SELECT MAX(\"ID\") FROM \"Elementos\"");
        const int n = static_cast<int>(q.escalar().comoEntero()) + 1;
        perdida.assign(n, {0.5, 1, 1, 1, 1, 1, 1, 1});
        hijos.resize(n);
    }
    ConstruirGrafo(*b.bd, kCodigo);
    Consulta q(*b.bd, "SELECT \"ID\", \"IDConectado\" FROM \"Conexiones\" WHERE \"Esquema\" = "
                      "'BANCO' ORDER BY \"ID\", \"Num\"");
    while (q.siguiente())
        if (q.valor(1).comoEntero() > 0)
            hijos[q.valor(0).comoEntero()].push_back(static_cast<int>(q.valor(1).comoEntero()));
    std::vector<std::array<double, 8>> resultado(perdida.size());
    for (auto _ : state) {
        std::vector<std::pair<int, std::array<double, 8>>> pila{{1, {}}};
        while (!pila.empty()) {
            auto [nodo, v] = pila.back();
            pila.pop_back();
            for (int banda = 0; banda < 8; ++banda) v[banda] += perdida[nodo][banda];
            resultado[nodo] = v;
            for (int h : hijos[nodo]) pila.emplace_back(h, v);
        }
        benchmark::DoNotOptimize(resultado.data());
    }
}
BENCHMARK(BM_RecorridoEnMemoria)->Unit(benchmark::kMillisecond);

// --datos DIR --esquema CODE: one solve of a stored schematic.
int ResolverUno(const std::string& datos, const std::string& codigo) {
    Conexion bd(datos);
    TTablaPuntosConexion puntos;
    CargarPuntosConexion(bd, puntos);
    int pagina = 0;
    if (LocalizarCabecera(bd, codigo, pagina) == 0) {
        std::cerr << "El esquema " << codigo << " no tiene cabecera.\n";
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    if (const auto avisos = ComprobarConectividad(bd, codigo, puntos, false); !avisos.empty()) {
        Imprimir(avisos);
        return 1;
    }
    ConstruirGrafo(bd, codigo);
    const auto t1 = std::chrono::steady_clock::now();
    // The outlet window a schematic opens with: an automatic solve derives the headend levels
    // from its minimum, and every solve judges the outlets by it.
    ContextoConfiguracion configuracion;
    LimitesPorDefecto(configuracion);
    ContextoCalculo ctx;
    ctx.NivelTomaMin = configuracion.LimitesMin;
    ctx.NivelTomaMax = configuracion.LimitesMax;
    const InformeCalculo informe = CalcularNiveles(bd, codigo, pagina, puntos, ctx);
    Imprimir(AvisosCalculo(informe));
    std::printf("comprobación y grafo %.2f ms, carga %.2f ms, recorrido %.2f ms, comprobaciones "
                "%.2f ms, escritura %.2f ms; %d visitas, %d filas de resultado\n",
                Ms(t1 - t0), Ms(informe.Carga), Ms(informe.Recorrido), Ms(informe.Comprobacion),
                Ms(informe.Escritura), informe.Visitas, informe.FilasResultado);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string datos, codigo;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--datos") == 0) datos = argv[i + 1];
        if (std::strcmp(argv[i], "--esquema") == 0) codigo = argv[i + 1];
    }
    if (!datos.empty() || !codigo.empty()) {
        if (datos.empty() || codigo.empty()) {
            std::cerr << "Uso: banco_solver --datos CARPETA --esquema CODIGO\n";
            return 2;
        }
        try {
            return ResolverUno(datos, codigo);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }
    return banco::EjecutarConInforme(argc, argv);
}
