#pragma once
// Console report of a benchmark run followed by how each figure grows when the work doubles:
// for every "Nombre/N" that also ran as "Nombre/2N", the CPU time of the whole process (all
// threads, the steadier figure on a loaded host) and the wall time, base and doubled.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace banco {

class InformeCrecimiento : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            std::string nombre = r.run_name.str();
            for (const char* sufijo : {"/process_time", "/real_time"})
                if (const auto p = nombre.find(sufijo); p != std::string::npos)
                    nombre.erase(p, std::string(sufijo).size());
            mTiempos[nombre] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime(),
                                benchmark::GetTimeUnitString(r.time_unit)};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nCrecimiento al doblar el trabajo (CPU del proceso; pared entre paréntesis):\n");
        for (const auto& [nombre, base] : mTiempos) {
            const auto barra = nombre.rfind('/');
            if (barra == std::string::npos) continue;
            const std::string doble = nombre.substr(0, barra + 1) +
                                      std::to_string(2 * std::stoll(nombre.substr(barra + 1)));
            const auto d = mTiempos.find(doble);
            if (d == mTiempos.end()) continue;
            std::printf("  %-34s CPU %9.3f -> %9.3f %s  x%.2f   (pared %9.3f -> %9.3f  x%.2f)\n",
                        nombre.c_str(), base.cpu, d->second.cpu, base.unidad,
                        d->second.cpu / base.cpu, base.pared, d->second.pared,
                        d->second.pared / base.pared);
        }
    }

private:
    struct Tiempo {
        double cpu = 0;
        double pared = 0;
        const char* unidad = "";
    };
    std::map<std::string, Tiempo> mTiempos;
};

} // namespace banco
