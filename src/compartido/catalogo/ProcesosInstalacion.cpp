// Other processes using an installation's files, read from /proc.
#include "compartido/catalogo/ProcesosInstalacion.h"

#include <functional>
#include <system_error>
#include <unistd.h>

namespace compartido::catalogo {

namespace fs = std::filesystem;

namespace {

// The paths as the kernel shows them: every link resolved.
std::vector<std::string> Canonicas(const std::vector<fs::path>& rutas) {
    std::vector<std::string> r;
    for (const auto& f : rutas) {
        std::error_code ec;
        // The kernel shows /proc link targets with their links resolved, so the wanted paths are
        // resolved the same way before the plain string comparisons.
        const fs::path canonica = fs::weakly_canonical(f, ec);
        // If resolving fails, the path is kept as given, so it can still match a target that is
        // already literal.
        r.push_back((ec ? f : canonica).string());
    }
    return r;
}

// The program name of the first other process for which usa answers true; empty for none.
std::string PrimerProceso(const std::function<bool(const fs::path& proceso)>& usa) {
    const std::string propio = std::to_string(::getpid());
    std::error_code ec;
    // If /proc cannot be listed, the loop does not run and the result is empty, meaning no
    // process.
    for (const auto& proceso : fs::directory_iterator("/proc", ec)) {
        const std::string pid = proceso.path().filename().string();
        // This skips the calling process and every non-numeric entry, such as "self".
        if (pid == propio || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!usa(proceso.path())) continue;
        std::error_code ec2;
        const fs::path exe = fs::read_symlink(proceso.path() / "exe", ec2);
        // A process that matched but whose exe link cannot be read still counts, under the name
        // "desconocido".
        if (ec2) return "desconocido";
        std::string nombre = exe.filename().string();
        // The suffix " (deleted)" is 10 characters long, so erasing 10 from the end leaves the
        // bare program name.
        if (nombre.ends_with(" (deleted)")) nombre.erase(nombre.size() - 10);
        return nombre;
    }
    return {};
}

} // namespace

std::string ProgramaConFicherosAbiertos(const std::vector<fs::path>& ficheros) {
    const auto rutas = Canonicas(ficheros);
    const auto esDeUnFichero = [&](const std::string& enlace) {
        for (const auto& r : rutas) {
            if (enlace == r) return true;
            // SQLite's side files sit beside the table with a suffix appended, for example
            // "Acabados.DB-wal".
            for (const char* sufijo : {"-journal", "-wal", "-shm"})
                if (enlace == r + sufijo) return true;
        }
        return false;
    };
    return PrimerProceso([&](const fs::path& proceso) {
        std::error_code ec;
        // The fd folder of another user's process cannot be listed, so the error leaves the loop
        // empty and that process answers false.
        for (const auto& fd : fs::directory_iterator(proceso / "fd", ec)) {
            std::error_code ec2;
            // A failed read gives an empty path, and ec2 is tested as well so that such an entry
            // never counts.
            if (esDeUnFichero(fs::read_symlink(fd.path(), ec2).string()) && !ec2) return true;
        }
        return false;
    });
}

std::string ProgramaEnEjecucion(const std::vector<fs::path>& programas) {
    const auto rutas = Canonicas(programas);
    return PrimerProceso([&](const fs::path& proceso) {
        std::error_code ec;
        const std::string exe = fs::read_symlink(proceso / "exe", ec).string();
        if (ec) return false;
        for (const auto& r : rutas) {
            // A replaced file still running shows as "<path> (deleted)".
            if (exe == r || exe == r + " (deleted)") return true;
        }
        return false;
    });
}

} // namespace compartido::catalogo
