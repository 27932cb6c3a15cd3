// Moving elements with their cables and deleting pages: AjustarARejilla on a page of 2,000
// elements each tied by a cable to the next (target < 300 ms, release), the point near a click
// on that page (target < 20 us per call, also the first click after an edit: the connection
// keeps the page's index and follows the rows each edit writes), and deleting page 1 of a
// 20-page schematic with the renumbering of the later pages, their rows and drawing files
// (target < 300 ms). Each is also run on twice the work, to show how it grows.
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/Cables.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Movimientos.h"
#include "vorn/modelo/Paginas.h"
#include "vorn/modelo/TablasEsquema.h"

#include "../comun/EsquemaDeBanco.h"
#include "../comun/InformeCrecimiento.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <memory>
#include <random>

using namespace vorn;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Schematic "BANCO", one page long, with page 1 open on a fresh drawing.
struct Esquema : banco::EsquemaDeBanco {
    TTablaPuntosConexion puntos;

    Esquema() {
        bd->ejecutar("INSERT INTO \"Esquemas\" (\"Cod\", \"Paginas\") VALUES ('BANCO', 1)");
        AbrirPagina1();
        puntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
        puntos.Poner(TClaseElemento::R2, 2, {1, 4, 0});
    }

    // n splitters off the grid on the current page, each one's output tied by a cable to the
    // next one's input, in one transaction.
    void Poblar(int n) {
        std::mt19937 azar(11);
        std::uniform_int_distribution<int> x(5, 205), y(5, 292);
        plataforma::datos::Transaccion t(*bd);
        std::int32_t anterior = 0;
        std::int32_t ax = 0;
        std::int32_t ay = 0;
        for (int i = 0; i < n; ++i) {
            const int px = x(azar);
            const int py = y(azar);
            const auto e =
                CrearElemento(*esquema, *bd, codigo, 0, TClaseElemento::R2, "?", "R1", 0, px, py);
            if (anterior != 0) {
                const std::string h = DibujarTramoCable(dibujo, "", ax + 4, ay, px, py + 4);
                const std::int32_t c =
                    CrearCable(*esquema, *bd, codigo, 0, "C100", 1, h, ax + 4, ay, px, py + 4);
                Consulta q(*bd, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", "
                                "\"IDCable\", \"Toma\", \"PuntaCable\") VALUES ('BANCO', ?1, ?3, "
                                "2, 1), ('BANCO', ?2, ?3, 1, 2)");
                q.param(1, Valor(anterior)).param(2, Valor(e.id)).param(3, Valor(c)).ejecutar();
            }
            anterior = e.id;
            ax = px;
            ay = py;
        }
        t.confirmar();
    }
};

void BM_AjustarARejilla(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        auto e = std::make_unique<Esquema>();
        e->Poblar(static_cast<int>(estado.range(0)));
        estado.ResumeTiming();
        benchmark::DoNotOptimize(AjustarARejilla(*e->esquema, *e->bd, e->codigo, e->puntos));
        estado.PauseTiming();
        e.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_AjustarARejilla)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PuntoConexionCercano(benchmark::State& estado) {
    Esquema e;
    e.Poblar(static_cast<int>(estado.range(0)));
    std::mt19937 azar(3);
    std::uniform_int_distribution<int> x(5, 205), y(5, 292);
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            PuntoConexionCercano(*e.bd, e.codigo, e.puntos, x(azar), y(azar), 1));
}
BENCHMARK(BM_PuntoConexionCercano)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The page of 2,000 among the rows of other schematics (copies of it): the read stays with the
// schematic's own rows.
void BM_PuntoConexionCercanoEntreEsquemas(benchmark::State& estado) {
    Esquema e;
    e.Poblar(2000);
    for (int i = 0; i < estado.range(0); ++i)
        e.bd->ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", "
                       "\"PosX\", \"PosY\", \"Angulo\") SELECT 'OTRO" +
                       std::to_string(i) +
                       "', \"ID\", \"Clase\", \"Pagina\", \"PosX\", \"PosY\", \"Angulo\" FROM "
                       "\"Elementos\" WHERE \"Esquema\" = 'BANCO'");
    std::mt19937 azar(3);
    std::uniform_int_distribution<int> x(5, 205), y(5, 292);
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            PuntoConexionCercano(*e.bd, e.codigo, e.puntos, x(azar), y(azar), 1));
}
BENCHMARK(BM_PuntoConexionCercanoEntreEsquemas)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_IndicePuntosConexion(benchmark::State& estado) {
    Esquema e;
    e.Poblar(static_cast<int>(estado.range(0)));
    std::mt19937 azar(3);
    std::uniform_int_distribution<int> x(5, 205), y(5, 292);
    IndicePuntosConexion indice(*e.bd);
    for (auto _ : estado)
        benchmark::DoNotOptimize(indice.Cercano(e.codigo, e.puntos, x(azar), y(azar), 1));
}
BENCHMARK(BM_IndicePuntosConexion)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A fresh index: one read of the whole page (what a click costs after another connection
// committed, a rollback, or a bulk edit).
void BM_LecturaDeLaPagina(benchmark::State& estado) {
    Esquema e;
    e.Poblar(static_cast<int>(estado.range(0)));
    std::mt19937 azar(3);
    std::uniform_int_distribution<int> x(5, 205), y(5, 292);
    for (auto _ : estado) {
        IndicePuntosConexion indice(*e.bd);
        benchmark::DoNotOptimize(indice.Cercano(e.codigo, e.puntos, x(azar), y(azar), 1));
    }
}
BENCHMARK(BM_LecturaDeLaPagina)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Each iteration edits the page as the editor does, one operation in its own transaction, then
// looks up a click: range(0) is the edit (0: an element moved, 1: a cable's 'CC' row added, as
// every new cable writes), range(1) the page's elements. With range(2) = 1 only the lookup is
// timed (wall as the time, process CPU as "cpu_busqueda"); with 0, the edit and the lookup.
// "lecturas" counts whole-page reads: 1, the first one, when each edit is followed row by row.
void BM_PuntoConexionCercanoTrasEdicion(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(1));
    const bool soloBusqueda = estado.range(2) == 1;
    Esquema e;
    e.Poblar(n);
    std::mt19937 azar(3);
    std::uniform_int_distribution<int> x(5, 205), y(5, 292), id(1, n);
    Consulta mover(*e.bd, "UPDATE \"Elementos\" SET \"PosX\" = ?, \"PosY\" = ? WHERE "
                          "\"Esquema\" = 'BANCO' AND \"ID\" = ?");
    Consulta cable(*e.bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", "
                          "\"PosX\", \"PosY\", \"Longitud\") VALUES ('BANCO', ?, 'CC', 1, 0, 0, "
                          "10)");
    std::int32_t siguiente = 1000000;
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    // What reading the CPU clock twice costs by itself, taken off each lookup.
    double cpuReloj = 0;
    for (int i = 0; i < 1000; ++i) {
        const double a = cpu();
        cpuReloj += cpu() - a;
    }
    cpuReloj /= 1000;
    double cpuBusqueda = 0;
    (void)PuntoConexionCercano(*e.bd, e.codigo, e.puntos, 100, 100, 1); // the page read once
    for (auto _ : estado) {
        if (estado.range(0) == 0) {
            mover.param(1, Valor(x(azar))).param(2, Valor(y(azar))).param(3, Valor(id(azar)));
            mover.ejecutar();
        } else {
            cable.param(1, Valor(++siguiente)).ejecutar();
        }
        const std::int32_t cx = x(azar), cy = y(azar);
        // The process CPU clock is a system call: read outside the wall clock's span.
        const double inicio = cpu();
        const auto reloj = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PuntoConexionCercano(*e.bd, e.codigo, e.puntos, cx, cy, 1));
        const auto pared = std::chrono::steady_clock::now() - reloj;
        cpuBusqueda += cpu() - inicio - cpuReloj;
        if (soloBusqueda) estado.SetIterationTime(std::chrono::duration<double>(pared).count());
    }
    estado.counters["cpu_busqueda"] =
        benchmark::Counter(cpuBusqueda, benchmark::Counter::kAvgIterations);
    estado.counters["lecturas"] =
        static_cast<double>(IndicePuntosConexion::DeLaConexion(*e.bd).LecturasCompletas());
}
BENCHMARK(BM_PuntoConexionCercanoTrasEdicion)
    ->ArgNames({"edicion", "n", "solo_busqueda"})
    ->ArgsProduct({{0, 1}, {2000, 4000}, {1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuntoConexionCercanoTrasEdicion)
    ->ArgNames({"edicion", "n", "solo_busqueda"})
    ->ArgsProduct({{0, 1}, {2000, 4000}, {0}})
    ->Unit(benchmark::kMicrosecond);

// Page 1 of a schematic of n pages of 100 elements and 99 cables each.
void BM_BorrarPagina1(benchmark::State& estado) {
    const int paginas = static_cast<int>(estado.range(0));
    for (auto _ : estado) {
        estado.PauseTiming();
        auto e = std::make_unique<Esquema>();
        for (int p = 1; p <= paginas; ++p) {
            e->esquema->PonerNumPaginas(p);
            if (p > 1) e->esquema->PrepararPagina(p);
            e->esquema->PaginaActual = static_cast<std::uint16_t>(p);
            e->Poblar(100);
            Consulta q(*e->bd, "INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", \"Tipo\", "
                               "\"Modo\") VALUES ('BANCO', ?, 'M', 'P')");
            q.param(1, Valor(p)).ejecutar();
            e->dibujo.Guardar();
        }
        e->bd->ejecutar("UPDATE \"Esquemas\" SET \"Paginas\" = " + std::to_string(paginas));
        e->esquema->IrAPagina(1);
        estado.ResumeTiming();
        benchmark::DoNotOptimize(BorrarPagina(*e->esquema, *e->bd, e->codigo, 1));
        estado.PauseTiming();
        e.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_BorrarPagina1)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return banco::EjecutarConInforme(argc, argv);
}
