// Full offscreen repaint of a page: element symbols with two attributes and an outline each,
// and cables of one segment (head circle, line, end circle), half and half. Measured: building
// the picture from the drawing and painting it (what a regen costs), painting an already built
// picture (what a scroll or a zoom costs; also through a painter, as printing paints), and
// the drawing's primitives alone.
// Also the repaint the view does after one entity changes colour (a selection). Times are the CPU
// of the whole process, with the growth when the entities double printed at the end. Targets
// (release, quiet host): a full repaint under 20 ms at 10,000 entities and 40 ms at 20,000; a
// repaint after a change under 2 ms. Run with QT_QPA_PLATFORM=offscreen on a Release build.
#include "../comun/InformeCrecimiento.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/EscenaCad.h"
#include "plataforma/cadvista/PintorDibujo.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace plataforma;

namespace {

struct Pagina {
    QTemporaryDir carpeta;
    cad::Dibujo dibujo;
    std::vector<std::string> simbolos; // handles of the symbols
};

void DefinirSimbolo(cad::Dibujo& d) {
    d.SetLayer("0");
    d.SetColor(0);
    d.SetLineType(0);
    d.BeginBlock("CO");
    d.AddLine("", -3, -3, 3, -3);
    d.AddLine("", 3, -3, 3, 3);
    d.AddLine("", 3, 3, -3, 3);
    d.AddLine("", -3, 3, -3, -3);
    d.AddLine("", -3, 3, 0, 0);
    d.AddLine("", 3, 3, 0, 0);
    d.AddLine("", 0, 0, 0, -3);
    d.AddLine("", 0, -4, 0, -3);
    d.SetColor(3);
    d.AddAttribute("", -4, 2, "CT", 2, 0.5, 0, "", "REF");
    d.AddAttribute("", -4, -2, "CT", 2, 0.5, 0, "", "DESCR");
    d.SetColor(1);
    d.EndBlock();
}

// n entities spread over an A4 portrait sheet: n/2 symbols and n/2 cables.
std::unique_ptr<Pagina> CrearPagina(int n) {
    auto p = std::make_unique<Pagina>();
    cad::Dibujo& d = p->dibujo;
    d.BeginSession();
    d.SetCreateOption(1);
    d.CreateDrawing(p->carpeta.filePath("P01").toStdString(), 20);
    d.NewBackground(1050, 1485);
    d.CalibrateBackground(0, 1484, 1049, 0, 0, 0, 210, 297);
    d.SetPaletteColor(1, 0, 0, 0);
    d.SetPaletteColor(2, 0, 0, 0);
    d.SetPaletteColor(3, 0, 0, 128);
    d.AddTextStyle("STANDARD", "Arial", 400, 0, 1.0);
    d.AddLayer("0", 7, 1);
    d.AddLayer("OBJECTS", 1, 1);
    DefinirSimbolo(d);
    d.SetLayer("OBJECTS");
    d.SetLineType(256);

    const int simbolos = n / 2;
    const int cables = n - simbolos;
    const int columnas = int(std::ceil(std::sqrt(simbolos * 200.0 / 287.0)));
    const double paso = 200.0 / columnas;
    for (int i = 0; i < simbolos; ++i) {
        const double x = 5 + (i % columnas) * paso;
        const double y = 292 - (i / columnas) * paso;
        d.SetColor(1);
        std::string valores = "R";
        valores.append(std::to_string(i % 1000)).append("|E").append(std::to_string(i));
        d.InsertBlock("", "CO", x, y, 1, 1, (i % 4) * 90, valores);
        const std::string h = d.GetHandle();
        p->simbolos.push_back(h);
        d.BeginPolygon(h, 7);
        d.AddVertex(x - 3, y - 3);
        d.AddVertex(x - 3, y + 3);
        d.AddVertex(x + 3, y + 3);
        d.AddVertex(x + 3, y - 3);
        d.AddVertex(x - 3, y - 3);
    }
    d.SetColor(2);
    for (int i = 0; i < cables; ++i) {
        const double x = 5 + (i % columnas) * paso + paso / 2;
        const double y = 292 - (i / columnas) * paso;
        d.AddCircle("", x, y, 0.1);
        const std::string h = d.GetHandle();
        d.AddLine(h, x, y, x, y - paso / 2);
        d.AddCircle(h, x, y - paso / 2, 0.1);
    }
    d.SetColor(7);
    return p;
}

QImage Lienzo() {
    QImage imagen(1050, 1485, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

// The view's road: straight into the image.
void Pintar(const cadvista::EscenaCad& escena, QImage& imagen) {
    escena.PintarEnImagen(imagen,
                          cadvista::HojaADispositivo(QPointF(0, 297), cadvista::kPixelesPorMm));
}

// The printer's road: everything through a painter.
void PintarConPintor(const cadvista::EscenaCad& escena, QImage& imagen) {
    QPainter pintor(&imagen);
    const QRectF hoja(0, 0, 210, 297);
    escena.Pintar(pintor, cadvista::HojaADispositivo(QPointF(0, 297), cadvista::kPixelesPorMm),
                  hoja);
}

void BM_RepintadoCompleto(benchmark::State& estado) {
    auto pagina = CrearPagina(int(estado.range(0)));
    QImage imagen = Lienzo();
    cadvista::EscenaCad escena;
    for (auto _ : estado) {
        cadvista::ConstruirEscena(pagina->dibujo, escena);
        Pintar(escena, imagen);
        benchmark::DoNotOptimize(imagen.constBits());
    }
    estado.counters["primitivas"] = double(escena.Primitivas());
}

// One symbol changes colour back and forth, then the view's repaint: only what the symbol owns
// is rebuilt, and only its boxes are repainted over the kept image.
void BM_RepintadoTrasCambio(benchmark::State& estado) {
    auto pagina = CrearPagina(int(estado.range(0)));
    QImage imagen = Lienzo();
    cadvista::EscenaCad escena;
    cadvista::ConstruirEscena(pagina->dibujo, escena);
    Pintar(escena, imagen);
    const QTransform t = cadvista::HojaADispositivo(QPointF(0, 297), cadvista::kPixelesPorMm);
    const std::string& h = pagina->simbolos[pagina->simbolos.size() / 2];
    std::vector<cad::Posicion> duenos;
    bool rojo = false;
    for (auto _ : estado) {
        const std::uint64_t desde = pagina->dibujo.Cambios();
        rojo = !rojo;
        pagina->dibujo.SetEntityColor(h, rojo ? 1 : 256);
        if (!pagina->dibujo.CambiosDesde(desde, duenos)) {
            estado.SkipWithError("el dibujo no dice qué cambió");
            break;
        }
        const auto cajas = cadvista::ActualizarEscena(pagina->dibujo, escena, duenos);
        for (const QRect& zona : cadvista::ZonasEnImagen(cajas, t, imagen.rect()))
            escena.PintarEnImagen(imagen, t, zona);
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

void BM_PintarEscena(benchmark::State& estado) {
    auto pagina = CrearPagina(int(estado.range(0)));
    QImage imagen = Lienzo();
    cadvista::EscenaCad escena;
    cadvista::ConstruirEscena(pagina->dibujo, escena);
    for (auto _ : estado) {
        Pintar(escena, imagen);
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

void BM_PintarEscenaConPintor(benchmark::State& estado) {
    auto pagina = CrearPagina(int(estado.range(0)));
    QImage imagen = Lienzo();
    cadvista::EscenaCad escena;
    cadvista::ConstruirEscena(pagina->dibujo, escena);
    for (auto _ : estado) {
        PintarConPintor(escena, imagen);
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

void BM_ConstruirEscena(benchmark::State& estado) {
    auto pagina = CrearPagina(int(estado.range(0)));
    cadvista::EscenaCad escena;
    for (auto _ : estado) {
        cadvista::ConstruirEscena(pagina->dibujo, escena);
        benchmark::DoNotOptimize(escena.Primitivas());
    }
}

void BM_PrimitivasDelDibujo(benchmark::State& estado) {
    auto pagina = CrearPagina(int(estado.range(0)));
    for (auto _ : estado) {
        auto primitivas = pagina->dibujo.Primitivas();
        benchmark::DoNotOptimize(primitivas.data());
    }
}

} // namespace

void Tamanos(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

BENCHMARK(BM_RepintadoCompleto)->Apply(Tamanos);
BENCHMARK(BM_RepintadoTrasCambio)->Apply(Tamanos);
BENCHMARK(BM_PintarEscena)->Apply(Tamanos);
BENCHMARK(BM_PintarEscenaConPintor)->Apply(Tamanos);
BENCHMARK(BM_ConstruirEscena)->Apply(Tamanos);
BENCHMARK(BM_PrimitivasDelDibujo)->Apply(Tamanos);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    return banco::EjecutarConInforme(argc, argv);
}
