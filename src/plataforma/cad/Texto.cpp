/*
 * Text helpers for CAD values: ASCII upper-casing, trimmed upper-case handles, splitting on a
 * separator, and conversions between doubles or 32-bit integers and text.
 */
#include "plataforma/cad/Texto.h"

#include "plataforma/base/Texto.h"

#include <charconv>
#include <cmath>

namespace plataforma::cad::texto {

std::string Mayusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string Canonico(std::string_view handle) {
    return Mayusculas(Recortar(handle));
}

std::vector<std::string> Partir(std::string_view valores, char separador) {
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t fin = valores.find(separador, inicio);
        if (fin == std::string_view::npos) {
            // Every separator yields a part, so an empty input gives one empty string and "a,,b"
            // gives three parts.
            partes.emplace_back(valores.substr(inicio));
            return partes;
        }
        partes.emplace_back(valores.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
}

std::string Numero(double valor) {
    // Zero, including -0.0, and non-finite values all print as "0".
    if (valor == 0.0 || !std::isfinite(valor)) return "0";
    char buffer[400];
    // Fixed notation with the shortest digits that read back to the same value. The 400 bytes hold
    // the widest double written this way.
    auto [fin, ec] = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, fin);
}

bool LeerNumero(std::string_view s, double& valor) {
    const auto v = LeerReal(s, SeparadorDecimal::PuntoOComa);
    if (v) valor = *v;
    return v.has_value();
}

std::string EnteroAHex(std::uint32_t valor) {
    // Zero gives an empty string rather than "0".
    if (valor == 0) return {};
    char buffer[16];
    auto [fin, ec] = std::to_chars(buffer, buffer + sizeof buffer, valor, 16);
    (void)ec;
    return Mayusculas(std::string_view(buffer, static_cast<std::size_t>(fin - buffer)));
}

std::uint32_t HexAValor(std::string_view s) {
    if (s.empty() || s.size() > 8) return 0;
    std::uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return 0;
        v = v * 16 + static_cast<unsigned>(d);
    }
    // At most eight digits, so v cannot overflow. Values above 0x7FFFFFFF give 0, as do empty,
    // over-long or non-hex input.
    return v > 0x7FFFFFFFu ? 0 : static_cast<std::uint32_t>(v);
}

} // namespace plataforma::cad::texto
