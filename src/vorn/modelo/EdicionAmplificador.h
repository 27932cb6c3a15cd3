#pragma once
// Storing an amplifier set's settings as its dialogs collected them: the element's Elementos row
// and the symbol's attributes "DESCR", "REF" and "REF2", in one Operacion. Which columns an edit
// writes depends on the page (whether it carries the IF bands) and on which modules are chosen;
// the rest of the row keeps its values.

#include "vorn/modelo/FilaAmplificador.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

class TEsquema;

// What a dialog collected. Settings are whole dB; "?" means no module.
struct EdicionAmplificador {
    std::string Descr;
    bool PaginaFI = false; // the page's Tipo is "F" or "I"
    bool SCATV = false;    // the terrestrial module and its settings are written
    bool FI = false;       // the IF settings are written, and on an IF page the IF module
    std::string Ref = "?", Ref2 = "?";
    int Aten = 0, AtenRet = 0, Ecual = 0, Preac = 0, AtenFI = 0, EcualFI = 0;
    std::optional<bool> ModGan;          // none: the set has no gain module
    std::string AtenInsert, EcualInsert; // insertable modules, empty when none
};

// The row as the edit leaves it:
// - Descr always; Ref is the module when SCATV, else "?".
// - On an IF page Ref2 is the IF module when FI, else "?". On other pages Ref2 becomes "?" when
//   SCATV and keeps its value otherwise. AtenFI and EcualFI are written when FI.
// - With SCATV: AutoM false and the four terrestrial settings (and ModGan when the set has one).
// - AtenInsert and EcualInsert always.
FilaAmplificador AplicarEdicion(FilaAmplificador fila, const EdicionAmplificador& edicion);

enum class ResultadoEdicion {
    Guardado,
    SinFila, // the symbol has no row on the open page: nothing was written
};

// Writes the edit of the symbol `handle` of the open page: its row, "DESCR", "REF" and, on an
// IF page, "REF2", then redraws. The row is written through EscribirCamposElemento (which marks
// the connections changed only when a column the connectivity walk reads changes). Rows and drawing
// land together or not at all: a failure throws plataforma::Error and leaves both as they were.
ResultadoEdicion GuardarAmplificador(TEsquema& esquema, std::int32_t handle,
                                     const EdicionAmplificador& edicion);

} // namespace vorn
