/*
 * Gives each family its level from its code and hangs it under the latest node one level up, in
 * the order read. CodigoDeNodo reads the code back from a node's text.
 */
#include "presupuestos/nucleo/ArbolFamilias.h"

#include "plataforma/base/Texto.h"

#include <array>

namespace presupuestos {

namespace {

// For example, 1000 gives 0, 1200 gives 1 (1200 % 1000 is 200, 1200 % 100 is 0), 1230 gives 2 and
// 1234 gives 3.
int NivelDeCodigo(std::int32_t codigo) {
    if (codigo % 1000 == 0) return 0;
    if (codigo % 100 == 0) return 1;
    if (codigo % 10 == 0) return 2;
    return 3;
}

} // namespace

std::vector<NodoFamilia> ConstruirArbolFamilias(const std::vector<FamiliaLeida>& familias) {
    std::vector<NodoFamilia> nodos;
    nodos.reserve(familias.size());
    // The last node added at each level, -1 while none.
    std::array<int, 3> ultimo{-1, -1, -1};
    for (const FamiliaLeida& f : familias) {
        NodoFamilia n;
        n.codigo = f.codigo;
        n.texto = std::to_string(f.codigo) + "  " + f.denominacion;
        n.nivel = NivelDeCodigo(f.codigo);
        // For 1200, 1230, 1234 read in that order: 1230 hangs under the 1200 node and 1234 under
        // 1230. With no group read before it, a level-1 code gets -1 and goes to the top level.
        n.padre = n.nivel == 0 ? -1 : ultimo[static_cast<std::size_t>(n.nivel - 1)];
        const int indice = static_cast<int>(nodos.size());
        if (n.nivel < 3) ultimo[static_cast<std::size_t>(n.nivel)] = indice;
        nodos.push_back(std::move(n));
    }
    return nodos;
}

std::int32_t CodigoDeNodo(const std::string& texto) {
    // Only the first four characters are read, the code's place in the texts that
    // ConstruirArbolFamilias builds.
    const auto n = plataforma::LeerEntero(texto.substr(0, 4));
    return n ? static_cast<std::int32_t>(*n) : 0;
}

} // namespace presupuestos
