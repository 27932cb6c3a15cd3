#pragma once
// Console report of a benchmark run followed by how each figure grows when the work doubles:
// for every run whose name has a part "N" or "clave:N" such that the same name with 2N in that
// part also ran ("Nombre/1000" and "Nombre/2000", "B/n:2000/iterations:3" and
// "B/n:4000/iterations:3"), or with every such number doubled ("B/4/6000" and "B/8/12000"),
// the CPU time of the whole process (all threads, the steadier figure
// on a loaded host) and the wall time, base and doubled.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace banco {

class InformeCrecimiento : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) mErrores = true;
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            std::string nombre = r.run_name.str();
            for (const char* sufijo : {"/process_time", "/real_time"})
                if (const auto p = nombre.find(sufijo); p != std::string::npos)
                    nombre.erase(p, std::string(sufijo).size());
            mTiempos[nombre] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime(),
                                benchmark::GetTimeUnitString(r.time_unit)};
        }
    }

    // Whether a run stopped with an error (SkipWithError).
    bool HuboErrores() const { return mErrores; }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nCrecimiento al doblar el trabajo (CPU del proceso; pared entre paréntesis):\n");
        for (const auto& [nombre, base] : mTiempos) {
            const std::string doble = NombreDoblado(nombre);
            if (doble.empty()) continue;
            const auto d = mTiempos.find(doble);
            std::printf("  %-34s CPU %9.3f -> %9.3f %s  x%.2f   (pared %9.3f -> %9.3f  x%.2f)\n",
                        nombre.c_str(), base.cpu, d->second.cpu, base.unidad,
                        d->second.cpu / base.cpu, base.pared, d->second.pared,
                        d->second.pared / base.pared);
        }
    }

private:
    // The name of the run with the work doubled: the first part whose number, doubled, names
    // another run that took place, else the name with every number doubled ("B/4/6000" and
    // "B/8/12000"); empty when there is none.
    std::string NombreDoblado(const std::string& nombre) const {
        std::string todo = nombre;
        std::size_t desplazado = 0; // how much longer todo is than nombre so far
        std::size_t inicio = nombre.find('/');
        while (inicio != std::string::npos) {
            const std::size_t fin = std::min(nombre.find('/', inicio + 1), nombre.size());
            const std::size_t dosPuntos = nombre.find(':', inicio + 1);
            const std::size_t cifras = dosPuntos < fin ? dosPuntos + 1 : inicio + 1;
            const std::string parte = nombre.substr(cifras, fin - cifras);
            if (!parte.empty() && parte.size() < 18 &&
                parte.find_first_not_of("0123456789") == std::string::npos &&
                std::stoll(parte) > 0) {
                const std::string dobleParte = std::to_string(2 * std::stoll(parte));
                const std::string doble =
                    nombre.substr(0, cifras) + dobleParte + nombre.substr(fin);
                if (mTiempos.count(doble) > 0) return doble;
                todo.replace(cifras + desplazado, parte.size(), dobleParte);
                desplazado += dobleParte.size() - parte.size();
            }
            inicio = fin < nombre.size() ? fin : std::string::npos;
        }
        return todo != nombre && mTiempos.count(todo) > 0 ? todo : std::string();
    }

    struct Tiempo {
        double cpu = 0;
        double pared = 0;
        const char* unidad = "";
    };
    std::map<std::string, Tiempo> mTiempos;
    bool mErrores = false;
};

// The names of the benchmark cases the current filter selects, in the order they were
// registered.
inline std::vector<std::string> CasosRegistrados(const char* programa) {
    std::string listar = "--benchmark_list_tests=true";
    char* argumentos[] = {const_cast<char*>(programa), listar.data(), nullptr};
    int cuantos = 2;
    benchmark::Initialize(&cuantos, argumentos);
    std::ostringstream nombres;
    std::ostringstream errores;
    benchmark::ConsoleReporter listador;
    listador.SetOutputStream(&nombres);
    listador.SetErrorStream(&errores);
    benchmark::RunSpecifiedBenchmarks(&listador, benchmark::GetBenchmarkFilter());
    std::vector<std::string> casos;
    std::istringstream lineas(nombres.str());
    for (std::string linea; std::getline(lineas, linea);)
        if (!linea.empty()) casos.push_back(linea);
    return casos;
}

// A filter that selects, of each benchmark, only its first case: the smallest work, since the
// cases of a benchmark are registered from small to large.
inline std::string FiltroPrimerCaso(const std::vector<std::string>& casos) {
    std::string filtro;
    std::vector<std::string> vistos;
    for (const std::string& caso : casos) {
        const std::string familia = caso.substr(0, caso.find('/'));
        if (std::find(vistos.begin(), vistos.end(), familia) != vistos.end()) continue;
        vistos.push_back(familia);
        filtro += filtro.empty() ? "^(" : "|";
        for (const char c : caso) {
            if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) filtro += '\\';
            filtro += c;
        }
    }
    return filtro.empty() ? filtro : filtro + ")$";
}

// Runs the benchmarks the command line asks for with the report above; 1 for an unknown
// argument or a run that stopped with an error. "--una_vez" runs only the first case of each
// benchmark for one iteration, to prove the program still runs to its end (the tests do it).
inline int EjecutarConInforme(int argc, char** argv) {
    bool unaVez = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--una_vez") == 0) {
            unaVez = true;
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::string filtro = benchmark::GetBenchmarkFilter();
    if (unaVez) {
        filtro = FiltroPrimerCaso(CasosRegistrados(argv[0]));
        if (filtro.empty()) {
            std::fprintf(stderr, "Ningún caso que ejecutar.\n");
            return 1;
        }
        std::string ejecutar = "--benchmark_list_tests=false";
        std::string minimo = "--benchmark_min_time=0";
        char* argumentos[] = {argv[0], ejecutar.data(), minimo.data(), nullptr};
        int cuantos = 3;
        benchmark::Initialize(&cuantos, argumentos);
    }
    InformeCrecimiento informe;
    benchmark::RunSpecifiedBenchmarks(&informe, filtro);
    benchmark::Shutdown();
    return informe.HuboErrores() ? 1 : 0;
}

} // namespace banco
