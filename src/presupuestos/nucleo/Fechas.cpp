/*
 * Reads and writes the program's day/month/year dates. LeerFecha trims the text, splits it at two
 * slashes into day, month and year, checks how many digits each part has, and then checks that the
 * three parts form a real calendar date. TextoFecha writes a date back without leading zeros.
 */
#include "presupuestos/nucleo/Fechas.h"

#include "plataforma/base/Texto.h"

#include <array>
#include <string>

namespace presupuestos {

std::optional<std::chrono::year_month_day> LeerFecha(std::string_view texto) {
    const std::string t = plataforma::Recortado(std::string(texto));
    // Most digits of the day, the month and the year, and the fewest.
    constexpr std::array<std::size_t, 3> kMaximo{2, 2, 4};
    constexpr std::array<std::size_t, 3> kMinimo{1, 1, 4};
    std::array<unsigned, 3> partes{};
    std::size_t inicio = 0;
    // The day and the month each end at the next '/', and the year runs to the end of the text. So
    // "15/3/2024/1" leaves "2024/1" as the year, and its six characters refuse it.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t fin = i < 2 ? t.find('/', inicio) : t.size();
        if (fin == std::string::npos) return std::nullopt;
        const std::size_t largo = fin - inicio;
        // The day and the month take one or two digits and the year exactly four. "15/3/24" fails
        // here because its year is two characters long.
        if (largo < kMinimo[i] || largo > kMaximo[i]) return std::nullopt;
        unsigned n = 0;
        for (std::size_t k = inicio; k < fin; ++k) {
            if (t[k] < '0' || t[k] > '9') return std::nullopt;
            // No part has more than four digits, so n stays at or below 9999 and cannot overflow.
            n = n * 10 + static_cast<unsigned>(t[k] - '0');
        }
        partes[i] = n;
        inicio = fin + 1;
    }
    const std::chrono::year_month_day f{std::chrono::year(static_cast<int>(partes[2])),
                                        std::chrono::month(partes[1]), std::chrono::day(partes[0])};
    // ok() refuses a month outside 1-12 and a day the month lacks, as in "31/4/2024" or
    // "29/2/2023". The year check refuses "0000".
    if (!f.ok() || partes[2] < 1) return std::nullopt;
    return f;
}

std::string TextoFecha(std::optional<std::chrono::year_month_day> fecha) {
    if (!fecha) return {};
    return std::to_string(static_cast<unsigned>(fecha->day())) + "/" +
           std::to_string(static_cast<unsigned>(fecha->month())) + "/" +
           std::to_string(static_cast<int>(fecha->year()));
}

} // namespace presupuestos
