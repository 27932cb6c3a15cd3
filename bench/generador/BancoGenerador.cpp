// The generation of the largest building of each kind, drawings included (target < 300 ms
// each, release), and MATV by floors to show the growth; the split between placing, drawing
// and linking with the commit is reported as counters.
//
// With --datos CARPETA it writes one generated building into that data folder instead (tables
// and catalogue created when missing), described by the wizard's answers as options:
//   banco_generador --datos CARPETA [--esquema GEN] [--tipo matv|smatv|ict] [--ict 1..4]
//     [--repartidor 0|2|3|4] [--bajantes N] [--plantas N] [--salidas 2|3|4] [--tomas N]
//     [--paut 0|2|3|4] [--conmutador 1..4] [--metros N] [--bajas]
#include "../comun/InformeCrecimiento.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/generador/Generador.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/ContextoEsquema.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/modelo/TablasEsquema.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

using namespace vorn;

namespace {

// A data folder with the tables and the sample catalogue, and a new schematic with page 1 open
// as New leaves it.
struct Carpeta {
    // Holds the registry file and data prefix for this folder; the schematic is built with it.
    ContextoConfiguracion cfg;
    std::unique_ptr<plataforma::datos::Conexion> bd;
    plataforma::cad::Dibujo dibujo;
    // Built on dibujo, bd and cfg, so the destructor resets it before the drawing session ends.
    std::unique_ptr<TEsquema> esquema;
    TTablaPuntosConexion puntos;
    // Passed to GenerarEsquema; GenerarUno afterwards reads its EsquemaConectado flag into the
    // Esquemas row.
    ContextoEsquema ctx;

    // Precondition: codigo is not yet a schematic in that folder, since a row is inserted for it.
    // The configuration is written with the interior cable "5101" before the connection opens.
    Carpeta(const std::filesystem::path& carpeta, const std::string& codigo) {
        std::filesystem::create_directories(carpeta);
        const std::string datos = carpeta.string() + "/";
        cfg.FicheroRegistro = carpeta / "registro.reg";
        TConfig c;
        c.DataPrefix = datos;
        c.CableInt = "5101";
        GrabarConfiguracion(cfg, c);
        CargarPrefijoDatos(cfg);
        // Checked before the connection opens, so a folder whose DbAppl.db already exists keeps
        // its tables and catalogue, and a later run into the same folder only adds another
        // schematic.
        const bool nueva = !std::filesystem::exists(carpeta / "DbAppl.db");
        bd = std::make_unique<plataforma::datos::Conexion>(datos);
        if (nueva) {
            CrearTablasVorn(*bd);
            compartido::tablas::CrearTablasCatalogo(*bd);
            // Connection points and the three catalogue tables come from the sample CSV files
            // under VORN_DATOS/catalogue, one table per file.
            compartido::catalogo::ConstruirTablaDesdeCsv(
                *bd, compartido::tablas::DefinicionPuntosConexion(),
                std::filesystem::path(VORN_DATOS) / "catalogo" / "PuntosConexion.csv");
            for (const char* t : {"Acabados", "Amplificadores", "Atenuac"})
                compartido::catalogo::ConstruirTablaDesdeCsv(
                    *bd, *compartido::tablas::DefinicionCatalogo(t),
                    std::filesystem::path(VORN_DATOS) / "catalogo" / (std::string(t) + ".csv"));
        }
        // Loaded on every run, new folder or reused, because the generator places elements by
        // these points.
        CargarPuntosConexion(*bd, puntos);
        // The schematic row and its first page are written before TEsquema opens it, as New leaves
        // a schematic.
        plataforma::datos::Consulta q(*bd, "INSERT INTO Esquemas (Cod, Descr, Paginas) VALUES "
                                           "(?, 'Generado', 1)");
        q.param(1, plataforma::datos::Valor(codigo));
        q.ejecutar();
        EscribirPrimeraPagina(*bd, CodigoEsquema(codigo), "M");
        esquema = std::make_unique<TEsquema>(dibujo, *bd, cfg);
        dibujo.BeginSession();
        esquema->PonerCodigo(codigo);
        esquema->PrepararPagina(1);
    }
    // The schematic goes first, while the drawing session it works in is still open.
    ~Carpeta() {
        esquema.reset();
        dibujo.EndSession();
    }
};

// The wizard's answers for a building of risers x floors.
struct Edificio {
    // The defaults are the MATV building that BM_MATV generates: 4 risers of 15 floors, 4-way
    // taps, 5 outlets in series, 3 metres for every cable.
    std::uint8_t tipo = kInstalacionMATV, ict = 0;
    int repartidor = 4, bajantes = 4, plantas = 15, salidas = 4, tomas = 5, paut = 0,
        conmutador = 4, metros = 3;
    bool bajas = false;
};

// Turns the answers into generator parameters. A splitter or PAU count of 0 means none; any other
// count n is stored as 12 + n, so 4 becomes 16. Only an ICT building keeps its ICT kind.
ParametrosGeneracion Parametros(const Edificio& e) {
    ParametrosGeneracion p;
    InicializacionGenerador(p, "5101");
    p.TipoInstalacion = e.tipo;
    p.TipoICT = e.tipo == kInstalacionICT ? e.ict : 0;
    p.Repartidor = static_cast<std::uint8_t>(e.repartidor ? 12 + e.repartidor : 0);
    p.RepartidorPaut = static_cast<std::uint8_t>(e.paut ? 12 + e.paut : 0);
    p.NumBajantes = static_cast<std::uint8_t>(e.bajantes);
    p.MetrosCabecera = e.metros;
    // Riser arrays are indexed 1..kMaxBajantes, and every slot is filled whatever NumBajantes is,
    // so the generator reads valid values for any riser it uses.
    for (int k = 1; k <= kMaxBajantes; ++k) {
        p.Plantas[k] = e.plantas;
        // Only 2 outputs picks the 2-way tap class. Both 3 and 4 use the 4-way class, and 3 is
        // obtained below by leaving the third output without outlets.
        p.ClaseDerivador[k] = e.salidas == 2 ? kClaseD2 : kClaseD4;
        p.SalidasDerivador[k] = e.salidas;
        p.Terminador[k] = "3401";
        p.MetrosBajante[k] = p.MetrosPlanta[k] = p.MetrosToma[k] = e.metros;
        p.MetrosRegistroIzq[k] = p.MetrosRegistroDch[k] = e.metros;
        for (int j = 1; j <= kMaxBajantes; ++j) {
            p.TomasSerie[k][j] = e.tomas;
            p.MetrosPaut[j][k] = p.MetrosConmutador[j][k] = e.metros;
        }
        p.SalidasConmutador[k] = e.conmutador;
    }
    // For a 3-output tap, e.g. salidas 3 with tomas 5, each riser gets series counts of 5, 5, 0,
    // 5, so the third output carries nothing.
    if (e.salidas == 3)
        for (int k = 1; k <= kMaxBajantes; ++k) p.TomasSerie[k][3] = 0;
    return p;
}

// Nanoseconds to fractional milliseconds: 1,500,000 ns gives 1.5.
double Ms(std::chrono::nanoseconds t) {
    return std::chrono::duration<double, std::milli>(t).count();
}

// Argument 0 keeps the building's own floor count; any positive argument replaces it. Only
// GenerarEsquema is timed. Each iteration builds a fresh folder with tables and catalogue, and
// removes it, while timing is paused.
void Generar(benchmark::State& estado, Edificio e) {
    if (estado.range(0) > 0) e.plantas = static_cast<int>(estado.range(0));
    InformeGeneracion ultimo;
    for (auto _ : estado) {
        estado.PauseTiming();
        // Declared before carpeta, so the folder outlives the connection and schematic that use
        // it. carpeta is reset explicitly, and outside the timing.
        QTemporaryDir dir;
        auto carpeta = std::make_unique<Carpeta>(dir.path().toStdString(), "BANCO");
        ParametrosGeneracion p = Parametros(e);
        estado.ResumeTiming();
        ultimo = GenerarEsquema(*carpeta->esquema, carpeta->ctx, p, carpeta->puntos);
        estado.PauseTiming();
        // The run goes on, but the error makes EjecutarConInforme return 1.
        if (!ultimo.NoLocalizados.empty()) estado.SkipWithError("cables sin enlazar");
        carpeta.reset();
        estado.ResumeTiming();
    }
    // The counters show the last iteration's split, not an average.
    estado.counters["filas"] = ultimo.Elementos;
    estado.counters["colocacion_ms"] = Ms(ultimo.Colocacion);
    estado.counters["dibujo_ms"] = Ms(ultimo.Dibujo);
    estado.counters["escritura_ms"] = Ms(ultimo.Escritura);
}

Edificio MATV() {
    return {};
}
Edificio ICT(std::uint8_t ict, int salidas, int tomas) {
    Edificio e;
    e.tipo = kInstalacionICT;
    e.ict = ict;
    e.salidas = salidas;
    e.tomas = tomas;
    return e;
}

void BM_MATV(benchmark::State& s) {
    Generar(s, MATV());
}
void BM_ICTConmutadores(benchmark::State& s) {
    Generar(s, ICT(kICTConmutadores, 4, 4));
}
void BM_ICTTomasDobles(benchmark::State& s) {
    Generar(s, ICT(kICTTomasDobles, 4, 4));
}
// Two outputs give the 2-way tap class, and paut 4 gives the PAU splitter 16.
void BM_ICTPaut(benchmark::State& s) {
    Edificio e = ICT(kICTPaut, 2, 5);
    e.paut = 4;
    Generar(s, e);
}
void BM_ICTConmutadores4(benchmark::State& s) {
    Edificio e = ICT(kICTConmutadores4, 4, 4);
    e.plantas = kMaxPlantasConm4;
    Generar(s, e);
}

// Arguments 5 and 10 form one doubled pair for the growth report. Argument 0 never pairs, because
// only positive numbers are doubled.
BENCHMARK(BM_MATV)->Arg(0)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ICTConmutadores)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ICTTomasDobles)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ICTPaut)->Arg(0)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ICTConmutadores4)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

int Uso() {
    std::cerr << "Uso: banco_generador --datos CARPETA [--esquema GEN] [--tipo matv|smatv|ict] "
                 "[--ict 1..4] [--repartidor 0|2|3|4] [--bajantes N] [--plantas N] "
                 "[--salidas 2|3|4] [--tomas N] [--paut 0|2|3|4] [--conmutador 1..4] "
                 "[--metros N] [--bajas]\n";
    // Exit status 2 tells a bad command line apart from a failed generation.
    return 2;
}

// Writes one generated building into a data folder.
int GenerarUno(int argc, char** argv) {
    std::map<std::string, std::string> op;
    Edificio e;
    // "--bajas" is the only option without a value. Any other "--key" takes the next argument, and
    // the last repeat of a key wins. A bare word, or a key with nothing after it, gives the usage
    // text.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--bajas") {
            e.bajas = true;
        } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
            op[a.substr(2)] = argv[++i];
        } else {
            return Uso();
        }
    }
    // Non-numeric text makes std::stoi throw, and main turns that into exit 1.
    auto entero = [&](const char* clave, int& destino) {
        if (op.count(clave)) destino = std::stoi(op[clave]);
    };
    const std::string tipo = op.count("tipo") ? op["tipo"] : "matv";
    // Any value other than "ict" or "smatv", misspellings included, gives MATV.
    e.tipo = tipo == "ict"     ? kInstalacionICT
             : tipo == "smatv" ? kInstalacionSMATV
                               : kInstalacionMATV;
    // Defaults to 1. Parametros ignores it unless the type is ict.
    int ict = 1;
    entero("ict", ict);
    e.ict = static_cast<std::uint8_t>(ict);
    entero("repartidor", e.repartidor);
    entero("bajantes", e.bajantes);
    entero("plantas", e.plantas);
    entero("salidas", e.salidas);
    entero("tomas", e.tomas);
    entero("paut", e.paut);
    entero("conmutador", e.conmutador);
    entero("metros", e.metros);
    const std::string codigo = op.count("esquema") ? op["esquema"] : "GEN";
    // The code is checked before anything is written to the folder.
    if (!CodigoEsquema::EsValido(codigo)) return Uso();

    Carpeta carpeta(op["datos"], codigo);
    ParametrosGeneracion p = Parametros(e);
    ServiciosGeneracion servicios;
    // Every through-box question is answered yes, unless --bajas was given.
    servicios.PreguntarCajaPaso = [&](int) { return !e.bajas; };
    const InformeGeneracion informe =
        GenerarEsquema(*carpeta.esquema, carpeta.ctx, p, carpeta.puntos, servicios);
    plataforma::datos::Consulta q(*carpeta.bd, "UPDATE Esquemas SET Conectado = ? WHERE Cod = ?");
    q.param(1, plataforma::datos::Valor(carpeta.ctx.EsquemaConectado ? 1 : 0))
        .param(2, plataforma::datos::Valor(codigo));
    q.ejecutar();
    // The folder keeps both the rows and the saved drawing of the generated pages.
    carpeta.dibujo.Guardar();
    std::printf("%s: %d filas (%d cables) en %d páginas; colocación %.2f ms, dibujo %.2f ms, "
                "escritura %.2f ms; %zu cables sin enlazar\n",
                codigo.c_str(), informe.Elementos, informe.Cables, informe.Paginas,
                Ms(informe.Colocacion), Ms(informe.Dibujo), Ms(informe.Escritura),
                informe.NoLocalizados.size());
    // Any unlinked cable makes the exit status 1, even though the building was written.
    return informe.NoLocalizados.empty() ? 0 : 1;
}

} // namespace

// "--datos" anywhere on the line switches to writing one building, and benchmark flags are then
// not accepted. Any exception there is printed and gives 1.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--datos") == 0) {
            try {
                return GenerarUno(argc, argv);
            } catch (const std::exception& ex) {
                std::cerr << ex.what() << "\n";
                return 1;
            }
        }
    return banco::EjecutarConInforme(argc, argv);
}
