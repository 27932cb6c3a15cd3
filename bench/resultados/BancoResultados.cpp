// The results window and its printed results on a solved building written straight into the
// tables: a headend and, per outlet, the outlet's own rows, the rows of the cable that feeds
// it and of a tap output, in the eight bands of an ICT page (32 Resultado rows per outlet,
// about 80,000 for 2,520 outlets). The doubled building shows how the cost grows.
//
// BM_VentanaResultados fills both grids (reads, marks, warning colours) as "&Resultados" does;
// BM_ImpresoResultados lays out and writes every page of the printed levels to a PDF file.
// Run on a Release build.
#include "../comun/InformeCrecimiento.h"
#include "../comun/ServiciosConsola.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "plataforma/informe/Informe.h"
#include "vorn/editor/InformesResultados.h"
#include "vorn/editor/TfmResolucion.h"
#include "vorn/modelo/ResultadosEsquema.h"
#include "vorn/modelo/TablasEsquema.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using namespace vorn;

namespace {

const LimitesBanda kMin{45, 47, 40, 47, 47, 47, 47, 47};
const LimitesBanda kMax{65, 68, 70, 68, 68, 68, 77, 77};

struct Edificio {
    QTemporaryDir dir;
    std::unique_ptr<Conexion> bd;

    explicit Edificio(int tomas) {
        bd = std::make_unique<Conexion>(dir.path().toStdString() + "/");
        CrearTablasVorn(*bd);
        compartido::tablas::CrearTablasCatalogo(*bd);
        plataforma::datos::Transaccion t(*bd);
        bd->ejecutar("INSERT INTO Esquemas (Cod, Paginas, B0, B1, B2, B3, B4, B5, B6, B7) VALUES "
                     "('BANCO', 1, 100, 100, 100, 100, 100, 100, 100, 100)");
        Consulta elemento(*bd, "INSERT INTO Elementos (Esquema, ID, Descr, Clase, Ref, Pagina, "
                               "Color) VALUES ('BANCO', :ID, :D, :C, :R, 1, -1)");
        Consulta resultado(*bd, "INSERT INTO Resultado (Esquema, ID, Num, Banda, Atenuacion) "
                                "VALUES ('BANCO', :ID, :N, :B, :A)");
        auto fila = [&](int id, const std::string& clase, const char* ref) {
            elemento.reiniciar();
            elemento.param("ID", id).param("D", clase + std::to_string(id)).param("C", clase);
            elemento.param("R", ref).ejecutar();
        };
        auto valores = [&](int id, int num, double base) {
            for (int b = 0; b < 8; ++b) {
                resultado.reiniciar();
                resultado.param("ID", id).param("N", num).param("B", b);
                resultado.param("A", base + 0.37 * b).ejecutar();
            }
        };
        fila(1, "CB", "2401");
        valores(1, 1, 0);
        for (int i = 0; i < tomas; ++i) {
            const int id = 10 + 3 * i;
            const double base = 25 + (i % 40) * 0.5; // some outlets end out of the window
            fila(id, "D4", "3251");
            valores(id, 2 + i % 4, base - 6);
            fila(id + 1, "CC", "5101");
            valores(id + 1, -1, base - 2);
            fila(id + 2, i % 5 == 4 ? "CF" : "C", "4201");
            valores(id + 2, -1, base);
        }
        t.confirmar();
    }
};

void BM_VentanaResultados(benchmark::State& estado) {
    Edificio edificio(static_cast<int>(estado.range(0)));
    TfmResolucion ventana;
    const auto* niveles = ventana.findChild<QTableWidget*>(QStringLiteral("sgNiveles"));
    for (auto _ : estado) {
        ventana.Mostrar(*edificio.bd, "BANCO", kMin, kMax);
        benchmark::DoNotOptimize(niveles->rowCount());
    }
    estado.counters["filas"] = niveles->rowCount();
}
BENCHMARK(BM_VentanaResultados)->Arg(2520)->Arg(5040)->Unit(benchmark::kMillisecond);

void BM_ImpresoResultados(benchmark::State& estado) {
    Edificio edificio(static_cast<int>(estado.range(0)));
    const ResultadosEsquema r = LeerResultadosEsquema(*edificio.bd, "BANCO", kMin, kMax);
    const QString ruta = edificio.dir.filePath(QStringLiteral("niveles.pdf"));
    std::size_t paginas = 0;
    for (auto _ : estado) {
        const auto informe = InformeResultados(r, "BANCO", ModoInforme::Niveles);
        paginas = informe.Maquetar().size();
        plataforma::informe::GuardarPdf(informe, ruta);
    }
    estado.counters["paginas"] = static_cast<double>(paginas);
}
BENCHMARK(BM_ImpresoResultados)->Arg(2520)->Arg(5040)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reaches the user through the interface services (the wait cursor); here they
    // print to the console and open nothing.
    plataforma::ui::instalar(std::make_unique<banco::ServiciosConsola>());
    return banco::EjecutarConInforme(argc, argv);
}
