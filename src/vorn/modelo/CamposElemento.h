#pragma once
// The columns of an element's Elementos row as the property dialogs write them, and the one
// writer all of them go through.
//
// The connectivity check of the solver skips its walk while the schematic is known to be linked
// (ContextoEsquema::EsquemaConectado). Besides the cable ends, the walk reads the ID and the class
// of every element, and of a page connector (PI, PO) also its page, its label (Descr) and its Ref
// (the page at the other end): a connector's partner is the one found by them. A write that
// gives one of those another value marks the connections changed, so that the next solve walks
// the schematic again; a write that leaves them as they were keeps the mark.

#include "plataforma/datos/Valor.h"
#include "vorn/modelo/CodigoEsquema.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class TEsquema;

// One column of an Elementos row and the value to store in it.
struct CampoElemento {
    std::string Columna;
    plataforma::datos::Valor Dato;
};
using CamposElemento = std::vector<CampoElemento>;

// Whether the connectivity walk reads that column of an element of that class (class code as
// stored, "PO").
bool ColumnaDeConexion(std::string_view clase, std::string_view columna) noexcept;

// Writes the fields into the row of element `id`, marking the connections changed
// (TEsquema::ConexionesCambiadas) before it when a column the walk reads for the row's class
// takes another value. False, with nothing written, when the row does not exist. A column that
// Elementos does not have, or one of its key, raises plataforma::Error before anything is
// written; a database failure propagates (the caller's Operacion undoes the write).
bool EscribirCamposElemento(TEsquema& esquema, const CodigoEsquema& codigo, std::int32_t id,
                            const CamposElemento& campos);

} // namespace vorn
