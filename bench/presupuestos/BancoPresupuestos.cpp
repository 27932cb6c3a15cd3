// The quote editor, the quote list and the printed quote on synthetic data written straight
// into the tables: a catalogue of 2,000 finishes, a quote whose lines are spread over the three
// sections (with a few labour and other lines), and a list of quotes over 500 customers. The
// doubled work shows how each figure grows.
//
// BM_AbrirEditor builds the editor, opens the quote and shows its summary with the totals, as
// "&Editar" of the quote list does (closing it is left out); BM_CambiarLinea changes the quantity
// of one reception line and stores it, which recomputes the section and the summary;
// BM_RecalcularTotales is that recomputation alone. BM_ListaPresupuestos builds and paints the
// quote list; BM_ImpresoPresupuesto lays out the printed quote and writes it as a PDF file. Targets
// (release): opening under 200 ms and a line's totals under 5 ms for 2,000 lines; the list of
// 10,000 quotes under 200 ms; the 2,000-line PDF under 2 s.
#include "../comun/InformeCrecimiento.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "plataforma/informe/Informe.h"
#include "plataforma/ui/Aplicacion.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "presupuestos/formas/AvisosVentana.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelecPres.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/TablasPresupuestos.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;
using namespace presupuestos;

namespace {

constexpr int kAcabados = 2000;
constexpr int kClientes = 500;
constexpr int kNumero = 1;

// A data folder, the settings in a registry file of its own and scripted user services.
struct Datos {
    QTemporaryDir dir;
    std::unique_ptr<Conexion> bd;
    ServiciosUIGuion* ui = nullptr;
    std::unique_ptr<plataforma::ui::ServiciosUI> anteriores;

    Datos() {
        const std::string registro = dir.path().toStdString() + "/registro.reg";
        qputenv("VORN_REGISTRO", QByteArray::fromStdString(registro));
        TConfig c;
        c.iva = 16;
        c.euro = 166.386;
        GrabarConfigPresupuestos(c);
        bd = std::make_unique<Conexion>(dir.path().toStdString() + "/");
        compartido::tablas::CrearTablasCatalogo(*bd);
        CrearTablasPresupuestos(*bd);
        auto guion = std::make_unique<ServiciosUIGuion>();
        ui = guion.get();
        anteriores = plataforma::ui::instalar(std::move(guion));

        plataforma::datos::Transaccion t(*bd);
        bd->ejecutar("INSERT INTO \"Familias\" (\"Ref\", \"Denominacion\", \"DtoCompra\", "
                     "\"DtoVenta\") VALUES (3000, 'Material', 0, 5)");
        Consulta a(*bd, "INSERT INTO \"Acabados\" (\"Ref\", \"Activo\", \"Familia\", "
                        "\"Denominacion\", \"Tarifa\", \"Canales\", \"Embalaje\") VALUES "
                        "(:r, 1, 3000, :d, :t, 0, 10)");
        for (int i = 0; i < kAcabados; ++i) {
            a.reiniciar();
            a.param("r", std::to_string(3000 + i));
            a.param("d", "Acabado de prueba " + std::to_string(i));
            a.param("t", 500.0 + 37 * (i % 300)).ejecutar();
        }
        t.confirmar();
    }
    ~Datos() {
        plataforma::ui::instalar(std::move(anteriores));
        qunsetenv("VORN_REGISTRO");
    }

    // Quote kNumero with `lineas` catalogue lines over the three sections, 10 labour lines, 20
    // other lines and its three texts.
    void Presupuesto(int lineas) {
        plataforma::datos::Transaccion t(*bd);
        bd->ejecutar("INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\") VALUES (1, 'Comunidad')");
        Consulta p(*bd, "INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\", \"Estado\", "
                        "\"DtoGlobal\", \"TextoCab\", \"TextoObs\", \"TextoPie\") VALUES "
                        "(:n, 1, 2, 5, 'Muy señores nuestros:', 'Instalación en dos fases.', "
                        "'Validez: un mes.')");
        p.param("n", kNumero).ejecutar();
        Consulta d(*bd, "INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", "
                        "\"Cantidad\", \"DtoVenta\", \"Canal1\", \"Canal2\") VALUES "
                        "(:n, :r, :s, :c, :d, '', '')");
        for (int i = 0; i < lineas; ++i) {
            d.reiniciar();
            d.param("n", kNumero).param("r", 3000 + i / 3).param("s", 1 + i % 3);
            d.param("c", 1 + i % 7);
            d.param("d", i % 4 == 0 ? Valor() : Valor(2.5 * (i % 5))).ejecutar();
        }
        Consulta m(*bd, "INSERT INTO \"ManoObra\" (\"Numero\", \"Linea\", \"Descripcion\", "
                        "\"Horas\", \"PtasHora\", \"Total\") VALUES (:n, :l, 'Montaje', 2.5, "
                        "3000, 7500)");
        for (int i = 1; i <= 10; ++i) {
            m.reiniciar();
            m.param("n", kNumero).param("l", i).ejecutar();
        }
        Consulta o(*bd, "INSERT INTO \"PresupOtros\" (\"Numero\", \"Ref\", \"Descr\", "
                        "\"Cantidad\", \"Tarifa\", \"Canal1\", \"Canal2\") VALUES (:n, :r, "
                        "'Varios', 2, 450, '', '')");
        for (int i = 0; i < 20; ++i) {
            o.reiniciar();
            o.param("n", kNumero).param("r", "V" + std::to_string(i)).ejecutar();
        }
        t.confirmar();
    }

    // `cuantos` quotes, numbered from 1, each with a customer and a few lines.
    void Presupuestos(int cuantos) {
        plataforma::datos::Transaccion t(*bd);
        Consulta c(*bd, "INSERT INTO \"Clientes\" (\"CodCli\", \"Nombre\", \"Ciudad\") VALUES "
                        "(:c, :n, 'Málaga')");
        for (int i = 1; i <= kClientes; ++i) {
            c.reiniciar();
            c.param("c", i).param("n", "Comunidad de propietarios " + std::to_string(i));
            c.ejecutar();
        }
        Consulta p(*bd, "INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\", \"Estado\") "
                        "VALUES (:n, :c, 1)");
        Consulta d(*bd, "INSERT INTO \"PresupDet\" (\"Numero\", \"Ref\", \"Seccion\", "
                        "\"Cantidad\", \"Canal1\", \"Canal2\") VALUES (:n, :r, :s, 1, '', '')");
        for (int n = 1; n <= cuantos; ++n) {
            p.reiniciar();
            p.param("n", n).param("c", 1 + n % kClientes).ejecutar();
            for (int s = 1; s <= 3; ++s) {
                d.reiniciar();
                d.param("n", n).param("r", 3000 + n % kAcabados).param("s", s).ejecutar();
            }
        }
        t.confirmar();
    }
};

void BM_AbrirEditor(benchmark::State& estado) {
    Datos datos;
    datos.Presupuesto(static_cast<int>(estado.range(0)));
    std::string total;
    for (auto _ : estado) {
        auto editor = std::make_unique<TfmPresup>(*datos.bd);
        datos.ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
            // "Resumen", as a click on its tab: the page changes once the boxes are confirmed.
            d.findChild<QTabWidget*>("pgPresupuestos")->setCurrentIndex(8);
            QApplication::processEvents();
            benchmark::DoNotOptimize(d.grab());
            total = editor->Edicion().CeldasResumen()[10][1];
            // Closing (the header stored) is not part of the opening.
            estado.PauseTiming();
            datos.ui->responder(plataforma::ui::BtSi);
            d.reject();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        editor->EditarPresupuesto(kNumero);
        editor.reset();
        estado.ResumeTiming();
    }
    estado.SetLabel("total " + total.substr(total.find_first_not_of(' ')));
}
BENCHMARK(BM_AbrirEditor)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// An editor opened on the quote with its totals computed, on the reception lines.
struct EditorAbierto {
    Datos datos;
    CatalogoTablas catalogo{*datos.bd};
    std::unique_ptr<EdicionPresupuesto> edicion;

    explicit EditorAbierto(int lineas) {
        datos.Presupuesto(lineas);
        edicion = std::make_unique<EdicionPresupuesto>(*datos.bd, LeerConfigPresupuestos(),
                                                       catalogo, InterlocutorVentana());
        edicion->Abrir(kNumero);
        edicion->CalcularTodo();
        edicion->MostrarSeccion(1);
    }
};

void BM_CambiarLinea(benchmark::State& estado) {
    EditorAbierto e(static_cast<int>(estado.range(0)));
    auto& lineas = e.edicion->Lineas();
    lineas.irA(lineas.numRegistros() / 2);
    int cantidad = 1;
    for (auto _ : estado) {
        lineas.editar();
        lineas.ponerCampo("Cantidad", Valor(cantidad));
        cantidad = cantidad % 9 + 1;
        if (!e.edicion->GrabarLinea()) estado.SkipWithError("línea rechazada");
    }
    estado.counters["filas"] = lineas.numRegistros();
}
BENCHMARK(BM_CambiarLinea)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_RecalcularTotales(benchmark::State& estado) {
    EditorAbierto e(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        e.edicion->CalcularTotales(1);
        benchmark::DoNotOptimize(e.edicion->Resumen().total);
    }
}
BENCHMARK(BM_RecalcularTotales)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_ListaPresupuestos(benchmark::State& estado) {
    Datos datos;
    datos.Presupuestos(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        TfmSelecPres lista(*datos.bd);
        benchmark::DoNotOptimize(lista.grab());
    }
}
BENCHMARK(BM_ListaPresupuestos)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_ImpresoPresupuesto(benchmark::State& estado) {
    Datos datos;
    datos.Presupuesto(static_cast<int>(estado.range(0)));
    CatalogoTablas catalogo(*datos.bd);
    const TConfig config = LeerConfigPresupuestos();
    const QString ruta = datos.dir.filePath(QStringLiteral("presupuesto.pdf"));
    for (auto _ : estado) {
        const auto informe = ImprimirPresupuesto(*datos.bd, config, catalogo, kNumero, true);
        plataforma::informe::GuardarPdf(*informe, ruta, QStringLiteral("Presupuesto"));
    }
    const auto informe = ImprimirPresupuesto(*datos.bd, config, catalogo, kNumero, true);
    estado.counters["paginas"] = static_cast<double>(informe->Maquetar().size());
}
BENCHMARK(BM_ImpresoPresupuesto)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The programs' application object: the scripted services each case installs drive the
    // editor's dialog through it.
    plataforma::ui::Aplicacion app(argc, argv);
    return banco::EjecutarConInforme(argc, argv);
}
