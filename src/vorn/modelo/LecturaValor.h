#pragma once
// The 32-bit reading of an integer field: IDs, pages, positions, angles and gains are kept in
// 32 bits by the schematic's tables. NULL reads as 0, as Valor's own readers read it.

#include "plataforma/datos/Valor.h"

#include <cstdint>

namespace vorn {

inline std::int32_t Entero32(const plataforma::datos::Valor& v) {
    return static_cast<std::int32_t>(v.comoEntero());
}

} // namespace vorn
