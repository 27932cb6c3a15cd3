#pragma once
// The entry of vorn: takes the single-instance lock, sets the process-wide number format,
// makes the splash and the headend-levels window, and runs the start-up. Returns the exit code.

#include "vorn/editor/TFmLogo.h"

#include <functional>

namespace vorn {

class TFmPrincipal;

struct OpcionesInicio {
    TFmLogo::Espera espera;                              // none: the real pause
    std::function<void(TFmPrincipal&)> alCrearPrincipal; // tests drive the main window
    std::function<void(const TFmLogo&)> alTerminar;      // tests read the steps run
};

int InicioVorn(const OpcionesInicio& opciones = {});

} // namespace vorn
