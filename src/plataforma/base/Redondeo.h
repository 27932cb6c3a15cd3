#pragma once
// The one rounding of a real to an integer used by every program: to the nearest integer,
// a value exactly halfway going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).

#include <cstdint>

namespace plataforma {

// Raise ErrorConversion when the value is not a finite number or its rounding
// does not fit the result type.
std::int64_t Redondear(double valor);
// For money: the extended-precision intermediate results of the quotes program.
std::int64_t Redondear(long double valor);
// For 32-bit fields (positions, levels, Integer results).
std::int32_t RedondearEntero(double valor);

} // namespace plataforma
