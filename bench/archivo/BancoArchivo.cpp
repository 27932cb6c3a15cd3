// Export and import of a whole schematic with its page drawings: the plain save point, the
// encrypted user export, an import into a data folder without the schematic, and a restore over
// the schematic itself; and, to show where the time of a save point goes, the INFO.DAT text on
// its own and the same entries deflated one after the other by libzip alone. Each runs on a
// schematic of 4 pages and 6,000 element and cable rows (a third of them cables, each with its
// segment and two end links) and on one of 200 pages with 6,000 rows, and on both with the work
// doubled; the output ends with the growth of each figure when the work doubles. Run on a
// Release build.
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/TablasEsquema.h"

#include "../comun/InformeCrecimiento.h"

#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"

#include <benchmark/benchmark.h>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using namespace vorn;

namespace {

const char* const kCodigo = "BANCO";

std::string CodigoDePagina(int n) {
    const char* cifras = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return {cifras[(n - 1) / 36], cifras[(n - 1) % 36]};
}

// The rows and drawings of one schematic, written once per run.
struct Datos {
    int paginas;
    int filas;
    fs::path raiz;
    std::unique_ptr<Conexion> origen;
    std::unique_ptr<Conexion> destino;
    fs::path salvaguarda;
    fs::path exportacion;

    Datos(int nPaginas, int nFilas) : paginas(nPaginas), filas(nFilas) {
        char plantilla[] = "/tmp/vorn-banco-archivo-XXXXXX";
        if (!::mkdtemp(plantilla)) std::abort();
        raiz = plantilla;
        fs::create_directories(raiz / "origen");
        fs::create_directories(raiz / "destino");
        origen = std::make_unique<Conexion>(raiz / "origen");
        destino = std::make_unique<Conexion>(raiz / "destino");
        CrearTablasVorn(*origen);
        CrearTablasVorn(*destino);
        Filas();
        Dibujos();
        salvaguarda = raiz / "origen" / std::string(kFicheroSalvaguarda);
        exportacion = raiz / "BANCO.VRN";
        ArchivoExportacion(*origen).Exportar(CodigoEsquema(kCodigo), salvaguarda);
        ArchivoExportacion(*origen).Exportar(CodigoEsquema(kCodigo), exportacion, "V");
    }
    ~Datos() {
        origen.reset();
        destino.reset();
        fs::remove_all(raiz);
    }

    void Filas() {
        plataforma::datos::Transaccion t(*origen);
        Consulta(*origen, "INSERT INTO Esquemas VALUES ('BANCO', 'Edificio de prueba', 1, 42, "
                          "'2025-02-03', '2025-02-04', ?, 'AUTOR', 'REVISOR', 0, '', '', 1, 100, "
                          "101, 102, 103, 104, 105, 106, 107)")
            .param(1, paginas)
            .ejecutar();
        Consulta p(*origen, "INSERT INTO Paginas VALUES ('BANCO', ?, 'I', 'P', 0, 1, 75, 1, 2, "
                            "3, 4, 5, 6, 7, 8)");
        for (int n = 1; n <= paginas; ++n) {
            p.reiniciar();
            p.param(1, n).ejecutar();
        }
        Consulta e(*origen, "INSERT INTO Elementos VALUES ('BANCO', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, 1, -1, '', 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL)");
        Consulta c(*origen, "INSERT INTO Cable VALUES ('BANCO', ?, ?, ?, ?, ?, ?)");
        Consulta a(*origen, "INSERT INTO CabElems VALUES ('BANCO', ?, ?, ?, ?)");
        for (int id = 1; id <= filas; ++id) {
            const bool cable = id % 3 == 0;
            const int pagina = 1 + (id - 1) * paginas / filas;
            std::string descripcion;
            if (!cable) descripcion.append("D").append(std::to_string(id));
            e.reiniciar();
            e.param(1, id).param(2, descripcion).param(3, cable ? "CC" : "D");
            e.param(4, id % 2).param(5, cable ? "C001" : "?").param(6, pagina);
            e.param(7, cable ? 0 : 10 + id % 180).param(8, cable ? 0 : 20 + id % 260);
            e.param(9, (id % 4) * 90).param(10, cable ? 10.5 + id % 40 : 0.0).param(11, id % 8);
            e.param(12, std::to_string(0x100 + id));
            e.ejecutar();
            if (!cable) continue;
            c.reiniciar();
            c.param(1, id)
                .param(2, pagina)
                .param(3, id % 180)
                .param(4, 40)
                .param(5, id % 180 + 20)
                .param(6, 40)
                .ejecutar();
            for (int punta = 1; punta <= 2; ++punta) {
                a.reiniciar();
                a.param(1, id - punta).param(2, id).param(3, punta - 1).param(4, punta).ejecutar();
            }
        }
        t.confirmar();
    }

    // Each page: an element symbol with two attributes per element, a line and two end circles
    // per cable.
    void Dibujos() {
        plataforma::cad::Dibujo d;
        d.BeginSession();
        d.SetCreateOption(1);
        for (int n = 1; n <= paginas; ++n) {
            d.CreateDrawing((raiz / "origen" / (std::string(kCodigo) + CodigoDePagina(n))).string(),
                            20);
            d.AddLayer("0", 7, 1);
            d.AddLayer("OBJECTS", 1, 1);
            d.BeginBlock("D");
            d.AddLine("", -3, -3, 3, -3);
            d.AddLine("", 3, -3, 3, 3);
            d.AddLine("", 3, 3, -3, 3);
            d.AddLine("", -3, 3, -3, -3);
            d.AddAttribute("", -4, 2, "CT", 2, 0.5, 0, "", "REF");
            d.AddAttribute("", -4, -2, "CT", 2, 0.5, 0, "", "DESCR");
            d.EndBlock();
            d.SetLayer("OBJECTS");
            for (int id = 1 + (n - 1) * filas / paginas; id <= n * filas / paginas; ++id) {
                const double x = 10 + id % 180, y = 20 + id % 260;
                if (id % 3 == 0) {
                    d.AddCircle("", x, 40, 0.5);
                    const std::string h = d.GetHandle();
                    d.AddLine(h, x, 40, x + 20, 40);
                    d.AddCircle(h, x + 20, 40, 0.5);
                } else {
                    d.InsertBlock("", "D", x, y, 1, 1, 0, "?|D" + std::to_string(id));
                }
            }
            d.Guardar();
        }
        d.EndSession();
    }
};

// The data of every size, kept between the benchmarks and closed before main returns.
std::map<std::pair<int, int>, std::unique_ptr<Datos>>& TodosLosDatos() {
    static std::map<std::pair<int, int>, std::unique_ptr<Datos>> datos;
    return datos;
}

Datos& LosDatos(const benchmark::State& estado) {
    auto& d =
        TodosLosDatos()[{static_cast<int>(estado.range(0)), static_cast<int>(estado.range(1))}];
    if (!d)
        d = std::make_unique<Datos>(static_cast<int>(estado.range(0)),
                                    static_cast<int>(estado.range(1)));
    return *d;
}

void BorrarDelDestino(Datos& d) {
    plataforma::datos::Transaccion t(*d.destino);
    for (const char* tabla : {"Paginas", "Elementos", "Cable", "CabElems"})
        Consulta(*d.destino,
                 std::string("DELETE FROM \"") + tabla + "\" WHERE \"Esquema\" = 'BANCO'")
            .ejecutar();
    Consulta(*d.destino, "DELETE FROM \"Esquemas\" WHERE \"Cod\" = 'BANCO'").ejecutar();
    t.confirmar();
    for (const auto& e : fs::directory_iterator(d.destino->carpeta()))
        if (e.path().filename().string().starts_with(kCodigo)) fs::remove(e.path());
}

void BM_ExportarSalvaguarda(benchmark::State& estado) {
    Datos& d = LosDatos(estado);
    for (auto _ : estado)
        ArchivoExportacion(*d.origen).Exportar(CodigoEsquema(kCodigo), d.salvaguarda);
    estado.counters["bytes"] = static_cast<double>(fs::file_size(d.salvaguarda));
}

void BM_ExportarCifrado(benchmark::State& estado) {
    Datos& d = LosDatos(estado);
    for (auto _ : estado)
        ArchivoExportacion(*d.origen).Exportar(CodigoEsquema(kCodigo), d.exportacion, "V");
}

void BM_ImportarNuevo(benchmark::State& estado) {
    Datos& d = LosDatos(estado);
    for (auto _ : estado) {
        estado.PauseTiming();
        BorrarDelDestino(d);
        estado.ResumeTiming();
        ArchivoExportacion(*d.destino).Importar(d.exportacion, "V");
    }
}

void BM_Restaurar(benchmark::State& estado) {
    Datos& d = LosDatos(estado);
    for (auto _ : estado)
        ArchivoExportacion(*d.origen).Importar(d.salvaguarda, {}, ModoImportacion::Restaurar);
}

// The INFO.DAT text alone: the table reads and the record text of a save point.
void BM_GenerarInfo(benchmark::State& estado) {
    Datos& d = LosDatos(estado);
    for (auto _ : estado)
        benchmark::DoNotOptimize(ArchivoExportacion(*d.origen).GenerarInfo(CodigoEsquema(kCodigo)));
}

// The same entries as the save point, deflated at level 9 by libzip alone, one after the other:
// how archives were written before the entries were compressed side by side.
void BM_ComprimirUnoTrasOtro(benchmark::State& estado) {
    Datos& d = LosDatos(estado);
    const std::string info = ArchivoExportacion(*d.origen).GenerarInfo(CodigoEsquema(kCodigo));
    std::vector<fs::path> dibujos;
    for (const auto& e : fs::directory_iterator(d.raiz / "origen"))
        if (e.path().filename().string().starts_with(kCodigo)) dibujos.push_back(e.path());
    const fs::path salida = d.raiz / "uno-tras-otro.zip";
    for (auto _ : estado) {
        int codigo = 0;
        zip_t* z = zip_open(salida.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
        auto anadir = [&](const std::string& nombre, zip_source_t* fuente) {
            const zip_int64_t i = zip_file_add(z, nombre.c_str(), fuente, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
        };
        anadir("INFO.DAT", zip_source_buffer(z, info.data(), info.size(), 0));
        for (const fs::path& p : dibujos)
            anadir(p.filename().string(), zip_source_file(z, p.c_str(), 0, -1));
        if (zip_close(z) != 0) estado.SkipWithError("zip_close");
    }
}

void Tamanos(benchmark::internal::Benchmark* b) {
    b->Args({4, 6000})->Args({8, 12000})->Args({200, 6000})->Args({400, 12000});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

BENCHMARK(BM_ExportarSalvaguarda)->Apply(Tamanos);
BENCHMARK(BM_ExportarCifrado)->Apply(Tamanos);
BENCHMARK(BM_GenerarInfo)->Apply(Tamanos);
BENCHMARK(BM_ComprimirUnoTrasOtro)->Apply(Tamanos);
BENCHMARK(BM_ImportarNuevo)->Apply(Tamanos);
BENCHMARK(BM_Restaurar)->Apply(Tamanos);

} // namespace

int main(int argc, char** argv) {
    const int resultado = banco::EjecutarConInforme(argc, argv);
    TodosLosDatos().clear();
    return resultado;
}
