// Speed of the page drawing at 10,000 and 20,000 entities: half element symbols (insert with
// three attributes and an outline of five vertices), half cables of two segments.
// Targets (release): reopen < 10 ms at 10,000 entities growing at most 2.1 times when they
// double, Seek < 2 us, FindAt < 20 us, each at most doubling when the entities double. Times are
// the CPU of the whole process, with the growth when the entities double printed at the end.
#include "../comun/InformeCrecimiento.h"
#include "plataforma/cad/Dibujo.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>
#include <vector>

using plataforma::cad::Dibujo;

namespace {

// Declares the text style, the four layers and block "AM" (five lines, then three attributes in
// colour 3), and ends on layer OBJECTS so that everything Poblar adds lands there. It must run
// before Poblar, because each InsertBlock names "AM".
void DefinirBloque(Dibujo& d) {
    d.AddTextStyle("STANDARD", "Arial", 400, 0, 1.0);
    d.AddLayer("0", 7, 1);
    d.AddLayer("CAJA", 7, 1);
    d.AddLayer("GRID", 7, 1);
    d.AddLayer("OBJECTS", 1, 1);
    d.SetLayer("0");
    d.SetColor(0);
    d.BeginBlock("AM");
    d.AddLine("", 0, 4, 0, 3);
    d.AddLine("", 0, -4, 0, -3);
    d.AddLine("", 3, 3, -3, 3);
    d.AddLine("", 3, 3, 0, -3);
    d.AddLine("", -3, 3, 0, -3);
    d.SetColor(3);
    d.AddAttribute("", -4, 2, "CT", 2, 0.5, 0, "", "REF");
    d.AddAttribute("", -4, -2, "CT", 2, 0.5, 0, "", "DESCR");
    d.AddAttribute("", -4, 2, "CT", 2, 0.5, 0, "", "REF2");
    d.SetColor(1);
    d.EndBlock();
    d.SetLayer("OBJECTS");
}

// Fills the sheet (210 x 297 mm) with n entities; returns their handles.
std::vector<std::string> Poblar(Dibujo& d, int n) {
    std::vector<std::string> handles;
    handles.reserve(static_cast<std::size_t>(n));
    // The fixed seed gives the same layout on every run. Each loop turn draws exactly one x and
    // one y in either branch, so the 20,000-entity page starts with the same 10,000 entities as
    // the smaller one.
    std::mt19937 azar(7);
    std::uniform_real_distribution<double> x(5, 205), y(5, 292);
    for (int i = 0; i < n; ++i) {
        // Whole-millimetre positions, so many entities share coordinates.
        const double px = std::round(x(azar)), py = std::round(y(azar));
        // Even indices become symbols and odd ones become cables, so n = 10,000 gives 5,000 of
        // each.
        if (i % 2 == 0) {
            // For i = 4 this builds "R4|Amplificador|X": three '|'-separated fields, as many as
            // the block has attributes.
            std::string valores = std::to_string(i);
            valores.insert(valores.begin(), 'R');
            valores += "|Amplificador|X";
            d.InsertBlock("", "AM", px, py, 1, 1, 0, valores);
            const std::string h = d.GetHandle();
            // The outline is created under the insert's handle, so it belongs to that symbol.
            d.BeginPolygon(h, 7);
            d.AddVertex(px - 3, py - 3);
            d.AddVertex(px - 3, py + 3);
            d.AddVertex(px + 3, py + 3);
            d.AddVertex(px + 3, py - 3);
            // The fifth vertex repeats the first and closes the 6 x 6 mm square.
            d.AddVertex(px - 3, py - 3);
            handles.push_back(h);
        } else {
            // Keeps the cable's corner and end on the sheet. For px = 200 and py = 8, this gives
            // qx = 205 and qy = 5.
            const double qx = std::min(205.0, px + 10), qy = std::max(5.0, py - 10);
            d.AddCircle("", px, py, 0.1);
            // The two lines and the other circles are added under the first circle's handle, which
            // is the one returned for the whole cable.
            const std::string h = d.GetHandle();
            d.AddLine(h, px, py, px, qy);
            d.AddCircle(h, px, qy, 0.1);
            d.AddLine(h, px, qy, qx, qy);
            d.AddCircle(h, qx, qy, 0.1);
            handles.push_back(h);
        }
    }
    return handles;
}

// Builds the page file once, outside any timing, in a folder that lives as long as the object. The
// handles are kept for Seek.
struct Pagina {
    QTemporaryDir carpeta;
    std::string fichero;
    std::vector<std::string> handles;
    explicit Pagina(int n) {
        fichero = carpeta.filePath("BN100").toStdString();
        Dibujo d;
        d.SetCreateOption(1);
        d.CreateDrawing(fichero, 20);
        DefinirBloque(d);
        handles = Poblar(d, n);
        d.EndSession();
    }
};

// Each iteration creates and fills a new drawing, so only construction is timed.
void Construir(benchmark::State& estado) {
    QTemporaryDir carpeta;
    for (auto _ : estado) {
        Dibujo d;
        d.SetCreateOption(1);
        d.CreateDrawing(carpeta.filePath("BC100").toStdString(), 20);
        DefinirBloque(d);
        benchmark::DoNotOptimize(Poblar(d, static_cast<int>(estado.range(0))));
        estado.PauseTiming();
        d.CerrarDibujo(); // the save is measured on its own
        estado.ResumeTiming();
    }
}

void Guardar(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    Dibujo d;
    d.OpenDrawing(pagina.fichero);
    bool capa = false;
    // Alternating off and on leaves exactly one pending change before every save.
    for (auto _ : estado) {
        capa ? d.LayerOn("CAJA") : d.LayerOff("CAJA"); // one change, then the whole pair
        capa = !capa;
        d.Guardar();
    }
}

// The same control opens the file again each time. Closing is paused, so only the open is timed.
void Reabrir(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    Dibujo d;
    for (auto _ : estado) {
        d.OpenDrawing(pagina.fichero);
        estado.PauseTiming();
        d.CerrarDibujo();
        estado.ResumeTiming();
    }
}

// The first page opened in a new control: the records' storage is fresh memory.
void ReabrirEnControlNuevo(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        // Constructing and destroying the control are both paused, leaving only the open on fresh
        // memory.
        estado.PauseTiming();
        auto d = std::make_unique<Dibujo>();
        estado.ResumeTiming();
        d->OpenDrawing(pagina.fichero);
        estado.PauseTiming();
        d.reset();
        estado.ResumeTiming();
    }
}

void Seek(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    Dibujo d;
    d.OpenDrawing(pagina.fichero);
    std::vector<std::string> claves;
    // Seek is given each entity's handle prefixed with "E".
    for (const std::string& h : pagina.handles) claves.push_back("E" + h);
    std::mt19937 azar(3);
    // The 4096 random indices are drawn before timing. The counter wraps modulo 4096, so the
    // random draws never enter the measured time.
    std::vector<std::size_t> orden(4096);
    for (auto& o : orden) o = azar() % claves.size();
    std::size_t k = 0;
    for (auto _ : estado) benchmark::DoNotOptimize(d.Seek(claves[orden[k++ % orden.size()]]));
}

void FindAt(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    Dibujo d;
    d.OpenDrawing(pagina.fichero);
    d.SetAperture(10); // 2 mm at 100 %
    std::mt19937 azar(5);
    // Points cover the whole sheet, margins included, where Poblar places nothing.
    std::uniform_real_distribution<double> x(0, 210), y(0, 297);
    std::vector<std::array<double, 2>> puntos(4096);
    for (auto& p : puntos) p = {x(azar), y(azar)};
    std::size_t k = 0;
    for (auto _ : estado) {
        const auto& p = puntos[k++ % puntos.size()];
        benchmark::DoNotOptimize(d.FindAt(p[0], p[1], 0));
    }
}

// A block search: snapshot of a 60 x 60 mm window and the walk of everything inside.
void FindInPolygon(benchmark::State& estado) {
    Pagina pagina(static_cast<int>(estado.range(0)));
    Dibujo d;
    d.OpenDrawing(pagina.fichero);
    // An ownerless polygon of four corners, (70,100) to (130,160), marks the 60 x 60 mm window
    // that FindInPolygon searches.
    d.BeginPolygon("", 7);
    d.AddVertex(70, 100);
    d.AddVertex(70, 160);
    d.AddVertex(130, 160);
    d.AddVertex(130, 100);
    for (auto _ : estado) {
        int n = 0;
        // The first call starts at 0, and each later one resumes from the position of the previous
        // hit, until none is left. n counts the hits.
        for (bool hay = d.FindInPolygon(1, 0); hay; hay = d.FindInPolygon(1, d.GetPosition())) ++n;
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

BENCHMARK(FindInPolygon)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(Construir)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(Guardar)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Reabrir)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(ReabrirEnControlNuevo)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
// Seek and FindAt are reported in microseconds because their targets are a few microseconds. The
// other benchmarks are reported in milliseconds.
BENCHMARK(Seek)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(FindAt)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    // The 10,000 and 20,000 arguments form the N and 2N pairs that the report uses to print
    // growth.
    return banco::EjecutarConInforme(argc, argv);
}
