/*
 * Maps a page type to its carried bands; the letters compare exactly, so lowercase types carry
 * only bands 1 to 5.
 */
#include "vorn/solver/Bandas.h"

namespace vorn {

BandasPortadas BandasDeTipoPagina(std::string_view tipo) noexcept {
    BandasPortadas b;
    b.Retorno = tipo == "I" || tipo == "S";
    b.FI = tipo == "F" || tipo == "I";
    return b;
}

} // namespace vorn
