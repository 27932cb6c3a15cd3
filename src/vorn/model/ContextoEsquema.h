#pragma once
// The state that goes with the schematic open in the design program, shared by the editor, the
// solver and the generator. One lives as long as the main window.

#include "vorn/model/Configuracion.h"

namespace vorn {

struct ContextoEsquema {
    // The open schematic's cable ends are known to be linked to element points, so the
    // connectivity check may skip its walk. False after New and after every change that may
    // alter a connection; read from Esquemas.Conectado at Open and stored back with the page
    // count.
    bool EsquemaConectado = false;
    // The outlet level window in force for the next solve, by band: the configured default after
    // New, Open and Undo, changed by the resolve command.
    LimitesBanda NivelTomaMin{};
    LimitesBanda NivelTomaMax{};
};

} // namespace vorn
