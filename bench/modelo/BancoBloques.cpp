// Block operations on a block of n elements with a cable from each to the next, all inside the
// selection window (1,000 and 2,000: target < 300 ms each for 1,000, release): copy, paste with
// new IDs and links, delete with every row naming what goes, and a move of the whole block.
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/Bloques.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/TablasEsquema.h"

#include "../comun/EsquemaDeBanco.h"
#include "../comun/InformeCrecimiento.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

using namespace vorn;

namespace {

// Answers every point input with the next point of the list.
class Puntos : public plataforma::cad::EntradaPuntos {
public:
    std::vector<std::array<double, 2>> lista;
    int PedirPunto(const std::string&, double& x, double& y, double, double, int) override {
        if (lista.empty()) return 27;
        x = lista.front()[0];
        y = lista.front()[1];
        lista.erase(lista.begin());
        return 13;
    }
    void ZoomCommand(int) override {}
    std::array<double, 6> GetView() const override { return {0, 0, 297, 297, 0, 0}; }
    void Overview() override {}
};

// One page of schematic "BANCO" with n splitters in rows over the lower half of the sheet, each
// joined to the next by a cable, and a window around all of them.
struct Pagina : banco::EsquemaDeBanco {
    Puntos puntos;

    explicit Pagina(int n) {
        AbrirPagina1(&puntos);
        const int columnas = 40;
        const double paso = 200.0 / columnas;
        const int filas = (n + columnas - 1) / columnas;
        const double alto = 130.0 / filas;
        plataforma::datos::Transaccion t(*bd);
        std::int32_t anterior = 0;
        double ax = 0, ay = 0;
        for (int i = 0; i < n; ++i) {
            const double x = 5 + paso * (i % columnas), y = 10 + alto * (i / columnas);
            const auto e = CrearElemento(*esquema, *bd, codigo, 0, TClaseElemento::R2, "R201",
                                         "R" + std::to_string(i + 1), 0, x, y);
            if (anterior != 0) {
                const std::string h = DibujarTramoCable(dibujo, "", ax, ay, x, y);
                const std::int32_t id =
                    CrearCable(*esquema, *bd, codigo, 0, "C100", 1, h, Redondear(ax), Redondear(ay),
                               Redondear(x), Redondear(y));
                plataforma::datos::Consulta q(
                    *bd, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                         "\"Toma\", \"PuntaCable\") VALUES ('BANCO', ?, ?, 2, 1), "
                         "('BANCO', ?, ?, 1, 2)");
                q.param(1, plataforma::datos::Valor(anterior))
                    .param(2, plataforma::datos::Valor(id))
                    .param(3, plataforma::datos::Valor(e.id))
                    .param(4, plataforma::datos::Valor(id))
                    .ejecutar();
            }
            anterior = e.id;
            ax = x;
            ay = y;
        }
        t.confirmar();
        puntos.lista.push_back({210, 150});
        SeleccionarBloque(*esquema, 0, 0);
    }
};

void BM_CopiarBloque(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    for (auto _ : estado) CopiarBloque(*pagina.esquema);
}
BENCHMARK(BM_CopiarBloque)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PegarBloque(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    CopiarBloque(*pagina.esquema);
    for (auto _ : estado) {
        pagina.puntos.lista.push_back({105, 220});
        benchmark::DoNotOptimize(PegarBloque(*pagina.esquema));
    }
}
BENCHMARK(BM_PegarBloque)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DesplazarBloque(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    TTablaPuntosConexion puntos;
    puntos.Poner(TClaseElemento::R2, 1, {0, -4, 0});
    puntos.Poner(TClaseElemento::R2, 2, {1, 4, 0});
    int signo = 1;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(DesplazarBloque(*pagina.esquema, puntos, 0, 5 * signo));
        signo = -signo;
    }
}
BENCHMARK(BM_DesplazarBloque)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_BorrarBloque(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        auto pagina = std::make_unique<Pagina>(static_cast<int>(estado.range(0)));
        estado.ResumeTiming();
        benchmark::DoNotOptimize(BorrarBloque(*pagina->esquema));
        estado.PauseTiming();
        pagina.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_BorrarBloque)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return banco::EjecutarConInforme(argc, argv);
}
