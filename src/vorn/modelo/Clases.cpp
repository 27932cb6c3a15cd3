/*
 * Backs the element-kind lookups with one table indexed by the kind's number, so each row's
 * position must match the enum order. The family, code and name lookups all go through Info, which
 * turns any number outside 0 to 28 into the empty row. ClaseDeCodigo is the reverse lookup, a
 * linear search over the codes.
 */
#include "vorn/modelo/Clases.h"

namespace vorn {

// Row i describes kind i. Inserting or reordering rows without changing the enum the same way
// would change what every stored Clase code means when it is read back.
const std::array<TInfoClase, kNumClases> TablaClases{{
    {"", ' ', "Ninguno"},
    {"TX", ' ', "Etiqueta de Texto"},
    {"A", 'X', "Elemento de Captación"},
    {"CB", '-', "Cabecera"},
    {"AM", 'A', "Conjunto Amplificador"},
    {"A2", 'A', "Conjunto Amplificador con dos salidas"},
    {"A3", 'A', "Conjunto Amplificador con dos entradas"},
    {"CO", 'O', "Combinador TV-SAT"},
    {"EQ", 'E', "Ecualizador"},
    {"AT", 'A', "Atenuador"},
    {"CC", '-', "Cable coaxial"},
    {"CM", 'C', "Conmutador"},
    {"C4", 'C', "Conmutador de 4 salidas"},
    {"PA", 'U', "Paut"},
    {"R2", 'R', "Repartidor de 2 salidas"},
    {"R3", 'R', "Repartidor de 3 salidas"},
    {"R4", 'R', "Repartidor de 4 salidas"},
    {"D1", 'A', "Acoplador"},
    {"D2", 'D', "Derivador de 2 salidas"},
    {"DF", 'D', "Derivador de 2 salidas final"},
    {"D4", 'D', "Derivador de 4 salidas"},
    {"C", 'T', "Caja de paso"},
    {"CF", 'T', "Caja de paso final"},
    {"B", 'T', "C. paso de baja pérdida"},
    {"BF", 'T', "C. paso de baja pérdida final"},
    {"T", 'T', "Toma separadora"},
    {"PI", 'P', "Conector desde otra Página"},
    {"PO", 'P', "Conector hacia otra Página"},
    {"TE", 'F', "Elemento terminador"},
}};

namespace {
// An out-of-range value, such as a cast 40, reads row 0, so the lookups give the empty code,
// family ' ' and "Ninguno" instead of reading past the array.
const TInfoClase& Info(TClaseElemento clase) noexcept {
    const int i = Indice(clase);
    return TablaClases[static_cast<std::size_t>(i >= 0 && i < kNumClases ? i : 0)];
}
} // namespace

char FamiliaClase(TClaseElemento clase) noexcept {
    return Info(clase).Familia;
}

std::string CodigoClase(TClaseElemento clase) {
    return std::string(Info(clase).Codigo);
}

std::string NombreClase(TClaseElemento clase) {
    return std::string(Info(clase).Nombre);
}

TClaseElemento ClaseDeCodigo(std::string_view codigo) noexcept {
    // Row 0 is skipped, and an empty or unknown code still falls through to Ninguno. A code like
    // "r2" or "R2 " matches nothing.
    for (int i = 1; i < kNumClases; ++i)
        if (TablaClases[static_cast<std::size_t>(i)].Codigo == codigo)
            return static_cast<TClaseElemento>(i);
    return TClaseElemento::Ninguno;
}

} // namespace vorn
