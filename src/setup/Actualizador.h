#pragma once
// The update installer's work, without its window: settings first, then the programs and the
// catalogue tables of the installation replaced by the copies of the update package that lies
// beside the installer. Nothing is replaced until the whole package has been checked and no
// program of the installation is running; then every file goes in as one swap that a kill at
// any step cannot break (compartido::catalogo::CambioFicheros).

#include <filesystem>
#include <functional>

namespace setup {

struct EntornoActualizacion {
    std::filesystem::path ficheroRegistro;
    // The folder of the installer's own program file, where the package lies.
    std::filesystem::path carpetaPaquete;
    // The platform of the operating system: 0 Windows 3.1, 1 Windows 95/98, 2 the NT family
    // (what this system reports).
    std::function<int()> plataformaSistema = [] { return 2; };
    // Whether a program of the installation in vornDir is running.
    std::function<bool(const std::filesystem::path& vornDir)> programasEnEjecucion;
};

enum class ResultadoActualizacion {
    SistemaNoAdmitido, // "Windows 3.1": nothing touched
    SinInstalacion,    // the product key is missing: only the settings were written
    InstalacionIncorrecta,
    Abortada, // nothing of the installation changed
    Hecha,
};

// Runs the whole update, showing its messages through the user-interface services.
ResultadoActualizacion Actualizar(const EntornoActualizacion& entorno);

// Whether a file is a program that runs here: an ELF executable for this machine, word size and
// byte order (a fixed-address one, or a position-independent one that carries the flag saying
// so; a shared library is none, even one with a program interpreter), whose program headers and
// segments lie inside the file.
bool EsProgramaDeEstaPlataforma(const std::filesystem::path& fichero);

// Whether a process runs a program file "vorn" or "presupuestos" of carpetaBin.
bool ProgramaDeCarpetaEnEjecucion(const std::filesystem::path& carpetaBin);

} // namespace setup
