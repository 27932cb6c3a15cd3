// vorn-instalacion: the first-run set-up of an installation folder, run by scripts/instalar.sh.
#include "instalacion/Pasos.h"
#include "plataforma/base/Error.h"

#include <cstring>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    instalacion::Opciones o;
    // Arguments are read as flag/value pairs. An unknown flag is skipped together with its value,
    // a trailing unpaired argument is ignored, and a repeated flag keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--dir") == 0)
            o.dirVorn = std::filesystem::absolute(argv[i + 1]);
        else if (std::strcmp(argv[i], "--datos") == 0)
            o.datos = std::filesystem::absolute(argv[i + 1]);
    }
    if (o.dirVorn.empty() || o.datos.empty()) {
        std::cerr
            << "Uso: vorn-instalacion --dir <carpeta de instalación> --datos <carpeta data>\n";
        // Exit code 2 means a usage error; 1 means a step failed.
        return 2;
    }
    try {
        // The steps run in this order because the catalogue step fills the empty catalogue tables
        // that pasoTablas creates.
        std::filesystem::create_directories(o.dirVorn / "Db");
        std::filesystem::create_directories(o.dirVorn / "Ayuda");
        instalacion::pasoRegistro(o);
        instalacion::pasoTablas(o);
        instalacion::pasoTablasPresupuestos(o);
        instalacion::pasoCatalogo(o);
    } catch (const plataforma::Error& e) {
        std::cerr << e.mensaje() << " (" << e.contexto() << ")\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
