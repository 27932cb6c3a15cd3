#pragma once
// The state that goes with the schematic open in the design program, shared by the editor, the
// solver and the generator. One lives as long as the main window.

#include "vorn/modelo/Configuracion.h"

namespace vorn {

struct ContextoEsquema {
    // The open schematic's cable ends are known to be linked to element points, so the
    // connectivity check may skip its walk. Read from Esquemas.Conectado at Open, set by a
    // generation that linked every cable end, and stored back with the page count. Cleared only
    // through Desconectar.
    bool EsquemaConectado = false;
    // The outlet level window in force for the next solve, by band: the configured default after
    // New, Open and Undo, changed by the resolve command.
    LimitesBanda NivelTomaMin{};
    LimitesBanda NivelTomaMax{};
};

// The one writer that clears EsquemaConectado. Every change that may break or alter a
// connection calls it, directly or through TEsquema::ConexionesCambiadas: New, placing elements
// and cables, moving or turning elements and blocks, deleting an entity, an element or a cable
// (also from their dialogs), block cut, delete and paste, deleting a page, the fine adjustment,
// a property dialog's new label or page of a page connector (EscribirCamposElemento) and Undo
// (whose save point was exported as not connected).
inline void Desconectar(bool& esquemaConectado) noexcept {
    esquemaConectado = false;
}

} // namespace vorn
