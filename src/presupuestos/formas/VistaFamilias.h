#pragma once
// The family tree of the catalogue windows over the Familias table, and the family filter of
// Acabados that choosing a node sets.

#include <cstdint>

class QTreeWidget;

namespace plataforma::datos {
class Tabla;
}

namespace presupuestos {

// Reads Familias in key order into the tree and leaves the table on its first row.
void LlenarArbolFamilias(QTreeWidget* arbol, plataforma::datos::Tabla& familias);

// Only the finishes of one family, in the order of the family index, from the first.
void FiltrarFamilia(plataforma::datos::Tabla& acabados, std::int32_t codigo);

} // namespace presupuestos
