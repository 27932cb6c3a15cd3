#include "platform/ui/Aplicacion.h"

#include "platform/ui/ServiciosUI.h"

#include <cstdio>
#include <cstdlib>

namespace plataforma::ui {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ModalInesperado& e) {
        // A test's script is wrong; an exception cannot cross the event loop, so stop loudly.
        std::fprintf(stderr, "%s\n", e.what());
        std::abort();
    } catch (const std::exception& e) {
        mostrarError(e);
    }
    return false;
}

} // namespace plataforma::ui
