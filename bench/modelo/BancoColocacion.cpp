// Placing elements with their rows through CrearElemento in one transaction (1,000 and 2,000:
// target < 200 ms for 1,000, release), and the entity queries on a page of 5,000 and 10,000
// placed elements (EntidadEnPunto, TipoEntidad, LeerAtributo: target < 20 us each).
#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/TablasEsquema.h"

#include "../comun/EsquemaDeBanco.h"
#include "../comun/InformeCrecimiento.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <random>

using namespace vorn;

namespace {

// Schematic "BANCO" with page 1 open on a fresh drawing.
struct Pagina : banco::EsquemaDeBanco {

    Pagina() { AbrirPagina1(); }

    // n elements spread over the sheet, in one transaction.
    std::vector<std::int32_t> Poblar(int n) {
        // Fixed seeds give the same layout in every run, so the 5,000 and 10,000 pages, and
        // repeated runs, compare like for like.
        std::mt19937 azar(11);
        std::uniform_real_distribution<double> x(5, 205), y(5, 292);
        std::vector<std::int32_t> handles;
        plataforma::datos::Transaccion t(*bd);
        for (int i = 0; i < n; ++i) {
            // Every third element, from i = 0, is of class AM and the rest R2: for 1,000 elements,
            // 334 AM and 666 R2.
            const TClaseElemento clase = i % 3 == 0 ? TClaseElemento::AM : TClaseElemento::R2;
            const auto e =
                CrearElemento(*esquema, *bd, codigo, 0, clase, "?", "R1", 0, x(azar), y(azar));
            // The hex handle string is converted to the integer that TipoEntidad and LeerAtributo
            // take.
            handles.push_back(compartido::HexAEntero(e.handle));
        }
        t.confirmar();
        return handles;
    }
};

// Only Poblar is timed. Each iteration opens a fresh page and drops it while timing is paused, so
// every run starts empty.
void BM_CrearElementos(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        auto pagina = std::make_unique<Pagina>();
        estado.ResumeTiming();
        benchmark::DoNotOptimize(pagina->Poblar(static_cast<int>(estado.range(0))));
        estado.PauseTiming();
        pagina.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_CrearElementos)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_EntidadEnPunto(benchmark::State& estado) {
    Pagina pagina;
    pagina.Poblar(static_cast<int>(estado.range(0)));
    // A different seed from placement, so the query points follow their own sequence over the same
    // area and many may hit no element.
    std::mt19937 azar(3);
    std::uniform_real_distribution<double> x(5, 205), y(5, 292);
    for (auto _ : estado)
        benchmark::DoNotOptimize(EntidadEnPunto(*pagina.esquema, x(azar), y(azar), 1));
}
BENCHMARK(BM_EntidadEnPunto)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TipoYAtributo(benchmark::State& estado) {
    Pagina pagina;
    const auto handles = pagina.Poblar(static_cast<int>(estado.range(0)));
    std::size_t i = 0;
    for (auto _ : estado) {
        // Cycles through all handles, so each query names a placed element.
        const std::int32_t h = handles[i++ % handles.size()];
        benchmark::DoNotOptimize(TipoEntidad(*pagina.esquema, h));
        benchmark::DoNotOptimize(LeerAtributo(*pagina.esquema, h, "DESCR"));
    }
}
BENCHMARK(BM_TipoYAtributo)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return banco::EjecutarConInforme(argc, argv);
}
