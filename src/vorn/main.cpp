// InicioVorn: the program takes no command-line arguments.
#include "plataforma/ui/Aplicacion.h"
#include "vorn/editor/InicioVorn.h"

int main(int argc, char** argv) {
    plataforma::ui::Aplicacion aplicacion(argc, argv);
    return vorn::InicioVorn();
}
