#pragma once
// The tables of vorn in DbAppl.db: the schematic tables (first column the schematic code:
// Cod in Esquemas, Esquema in the others; a schematic copy copies the other columns by
// position, so the column order is part of the format), the scratch tables of the block
// clipboard and of block operations, and TablaTemporal, created at run time for the element
// results report. Codes are stored as CodigoEsquema gives them (trimmed, capitals) and compared
// with "=" under SQLite's binary collation, so "ej1" never finds "EJ1".

#include "plataforma/datos/DefinicionTabla.h"
#include "vorn/modelo/CodigoEsquema.h"

#include <string>
#include <string_view>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Width of Esquemas.Cod and of every Esquema column.
inline constexpr int kAnchoCodigoEsquema = static_cast<int>(CodigoEsquema::kLongitudMaxima);

// Esquemas, Paginas, Elementos, Cable, CabElems, Conexiones, Resultado.
const std::vector<plataforma::datos::DefinicionTabla>& TablasEsquema();
// Bloque, Bloque2, Bloque3, Bloque4, CorrespEls, CorrespCabs, idstemp.
const std::vector<plataforma::datos::DefinicionTabla>& TablasTrabajo();
// TablaTemporal: cod autoincrement, a to i text 12.
const plataforma::datos::DefinicionTabla& DefinicionTablaTemporal();
// The definition of a vorn table named without regard to case (".DB" ignored); nullptr when
// the name is not one of them.
const plataforma::datos::DefinicionTabla* DefinicionTablaVorn(std::string_view nombre);

// The width in characters of a text column of a vorn table (what the data layer cuts a longer
// text to); 0 for an unknown column or one of no fixed width.
int AnchoColumna(std::string_view tabla, std::string_view columna);

// Creates the missing schematic and scratch tables; existing ones are left as they are.
// Returns how many were created.
int CrearTablasVorn(plataforma::datos::Conexion& conexion);
// Creates TablaTemporal when it is missing (run time, before the report fills it).
void CrearTablaTemporal(plataforma::datos::Conexion& conexion);

} // namespace vorn
