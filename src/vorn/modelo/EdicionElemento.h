#pragma once
// The edit of one placed element or free text from its property dialog: its Elementos row and
// its drawing change together, in one Operacion, or not at all.

#include "vorn/modelo/CamposElemento.h"

#include <cstdint>
#include <string>

namespace vorn {

class TEsquema;

// What the element dialog gathered. For a page connector Ref is unused and PaginaConector is the
// page at the other end (0 when unknown); for any other element Ref is the catalogue reference.
struct EdicionElemento {
    std::string Descr;
    std::string Ref;
    int PaginaConector = 0;
    bool Automatico = false; // the "Cálculo Automático" box
};

// The AutoM stored for an element: on an assisted page (mode "A") a tap (class beginning with
// "D", other than "D1") is always chosen by hand; otherwise the box's state.
bool AutoMGuardado(const std::string& clase, const std::string& modoPagina, bool marcado);

// The Elementos columns the element dialog writes for an element of that class on a page of that
// mode, with the edit's values: Descr; Ref (a page connector's: the page at the other end, "0"
// when unknown; any other's: "?" when no reference is chosen); AutoM, but for page connectors.
CamposElemento CamposEdicionElemento(const std::string& clase, const std::string& modoPagina,
                                     const EdicionElemento& edicion);

// Writes the edit of the element whose symbol is `handle` on the current page: Descr, Ref and
// AutoM of its row, then "DESCR" and "REF" (a page connector: "NUM" and "PAG") of its symbol,
// then refreshes the view. The row is written through EscribirCamposElemento, so a new label or
// page of a page connector marks the connections changed. False, with nothing written, when the
// element has no row. Throws on a database or drawing failure, leaving rows and drawing as they
// were.
bool GuardarElemento(TEsquema& esquema, std::int32_t handle, const EdicionElemento& edicion);

// Writes the text and the size (1 to 4) of the free text label `handle` together, then
// refreshes the view; on a failure the label stays as it was.
void GuardarEtiqueta(TEsquema& esquema, std::int32_t handle, const std::string& texto, int tamano);

} // namespace vorn
