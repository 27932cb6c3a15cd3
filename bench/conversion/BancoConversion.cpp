// Converting a version 1.2 data file onto page 1 of a new schematic, as the schematic
// dialog's "VORN 1.2" button does: 2,000 records (1,000 elements, 999 cables; target < 300 ms,
// release) and the doubled file to show how the cost grows. The old building is a headend
// feeding a binary tree of splitters whose last row is outlets; every cable has two segments.
#include "comun/Fichero12.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/Conversion12.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/modelo/TablasEsquema.h"

#include "../comun/EsquemaDeBanco.h"
#include "../comun/InformeCrecimiento.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <stdexcept>

using namespace vorn;
using namespace pruebas::fichero12;

namespace {

// An old file of about n records.
std::string EdificioViejo(int n) {
    const int elementos = n / 2;
    std::vector<Viejo> registros;
    auto cable = [&](int hijo) { return static_cast<std::uint16_t>(elementos + hijo); };
    for (int i = 1; i <= elementos; ++i) {
        Viejo v{.numero = static_cast<std::uint16_t>(i), .tipo = 9};
        v.x = static_cast<std::int16_t>((i % 40) * 50);
        v.y = static_cast<std::int16_t>((i / 40) * 25);
        v.etiqueta = "E" + std::to_string(i);
        if (i == 1) {
            v.tipo = 2; // headend: one output, to the root splitter
            v.ranuras = {{0, cable(2)}};
        } else if (2 * i - 1 <= elementos) {
            v.ref = "R201"; // splitter: children 2i-1 and 2i from slots 0 and 2
            v.ranuras = {{0, cable(2 * i - 1)}};
            if (2 * i <= elementos) v.ranuras.push_back({2, cable(2 * i)});
        } else {
            v.tipo = 5; // outlet
            v.ref = "T101";
        }
        registros.push_back(v);
    }
    for (int hijo = 2; hijo <= elementos; ++hijo) {
        const int padre = hijo == 2 ? 1 : (hijo + 1) / 2;
        registros.push_back({.numero = cable(hijo),
                             .tipo = kTipoCable12,
                             .a = static_cast<std::uint16_t>(padre),
                             .b = static_cast<std::uint16_t>(hijo),
                             .longitud = 125,
                             .tramos = {{0, 0, 0, 50}, {0, 50, 100, 50}}});
    }
    return Fichero(registros);
}

// Schematic "BANCO" with page 1 open on a fresh drawing.
struct Pagina : banco::EsquemaDeBanco {
    Pagina() { AbrirPagina1(); }
};

TTablaPuntosConexion Puntos() {
    using K = TClaseElemento;
    TTablaPuntosConexion p;
    p.Poner(K::CB, 1, {1, 0, -5});
    p.Poner(K::R2, 1, {1, 0, 4});
    p.Poner(K::R2, 2, {2, -4, 0});
    p.Poner(K::R2, 3, {2, 4, 0});
    p.Poner(K::T, 1, {1, 0, 3});
    return p;
}

void BM_ConvertirFichero12(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    QTemporaryDir dir;
    const std::filesystem::path fichero = dir.filePath(QStringLiteral("viejo.esq")).toStdString();
    std::ofstream(fichero, std::ios::binary) << EdificioViejo(n);
    const TTablaPuntosConexion puntos = Puntos();
    for (auto _ : estado) {
        estado.PauseTiming();
        auto pagina = std::make_unique<Pagina>();
        estado.ResumeTiming();
        const auto r = ConvertirFichero12(*pagina->esquema, puntos, "5101", fichero);
        estado.PauseTiming();
        if (r.fallo != ResultadoConversion12::Fallo::Ninguno || r.omitidos != 0 ||
            r.elementos + r.cables != n - 1)
            throw std::runtime_error("conversión incompleta");
        pagina.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_ConvertirFichero12)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return banco::EjecutarConInforme(argc, argv);
}
