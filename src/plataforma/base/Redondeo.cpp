#include "plataforma/base/Redondeo.h"

#include "plataforma/base/Error.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace plataforma {

namespace {

template <class Real>
[[noreturn]] void fueraDeRango(Real valor) {
    std::ostringstream s;
    s.precision(17);
    s << static_cast<long double>(valor);
    throw ErrorConversion("El número " + s.str() + " no se puede convertir en un entero.", s.str());
}

template <class Real>
Real alMasCercano(Real valor) {
    // nearbyint follows the current rounding mode; nothing in the programs changes it from
    // the default (to nearest, halves to even).
    return std::nearbyint(valor);
}

} // namespace

std::int64_t Redondear(double valor) {
    double r = alMasCercano(valor);
    // 2^63 is exact in a double; every double below it fits an int64.
    if (!(r >= -0x1p63 && r < 0x1p63)) fueraDeRango(valor);
    return static_cast<std::int64_t>(r);
}

std::int64_t Redondear(long double valor) {
    long double r = alMasCercano(valor);
    if (!(r >= -0x1p63L && r < 0x1p63L)) fueraDeRango(valor);
    return static_cast<std::int64_t>(r);
}

std::int32_t RedondearEntero(double valor) {
    double r = alMasCercano(valor);
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        fueraDeRango(valor);
    return static_cast<std::int32_t>(r);
}

} // namespace plataforma
