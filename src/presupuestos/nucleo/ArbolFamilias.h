#pragma once
// The tree of product families as the catalogue windows show it. The level of a family follows
// from its code (a multiple of 1000 is a group, of 100 a subgroup, of 10 a family, any other a
// subfamily), and each node hangs under the most recent node of the level above in the order the
// families are read, so the table's order decides the tree. A node with no such node above it
// goes to the top level.

#include <cstdint>
#include <string>
#include <vector>

namespace presupuestos {

struct NodoFamilia {
    std::int32_t codigo = 0;
    std::string texto; // code, two blanks, name: "1200  Amplificadores"
    int nivel = 0;     // 0 group, 1 subgroup, 2 family, 3 subfamily
    int padre = -1;    // index of the parent node in the list; -1 at the top level
};

struct FamiliaLeida {
    std::int32_t codigo = 0;
    std::string denominacion;
};

// The nodes in the order read; parents always come before their children.
std::vector<NodoFamilia> ConstruirArbolFamilias(const std::vector<FamiliaLeida>& familias);

// The family code of a node text: its first four characters as a number (0 when they are not).
std::int32_t CodigoDeNodo(const std::string& texto);

} // namespace presupuestos
