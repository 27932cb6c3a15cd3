/*
 * Converts between text and numbers: decimal text to a real or a 32-bit integer, hexadecimal text
 * to a positive handle number and back, and page numbers to two-character codes. Bad decimal text
 * raises ErrorConversion carrying the original text, while bad hexadecimal text yields 0.
 */
#include "shared/Numeros.h"

#include "platform/base/Error.h"
#include "shared/Redondeo.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace compartido {

namespace {

// Strips every character up to the blank at both ends, as the class library's Trim does.
std::string_view recortar(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

[[noreturn]] void noEsNumero(const std::string& texto) {
    throw plataforma::ErrorConversion("'" + texto + "' no es un valor numérico válido.", texto);
}

} // namespace

double TextoAReal(const std::string& texto) {
    std::string limpio(recortar(texto));
    // Blank or all-control text reads as zero, not as an error.
    if (limpio.empty()) return 0.0;
    // A decimal comma is accepted. For example, " -1,5 " becomes "-1.5" and then returns -1.5.
    for (char& c : limpio)
        if (c == ',') c = '.';
    std::string_view s = limpio;
    bool negativo = false;
    if (s.front() == '+' || s.front() == '-') {
        negativo = s.front() == '-';
        s.remove_prefix(1);
    }
    // Digits or a point must follow: no second sign, no "inf" or "nan".
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        noEsNumero(texto);
    double valor = 0.0;
    auto [fin, error] =
        std::from_chars(s.data(), s.data() + s.size(), valor, std::chars_format::general);
    // Any text left over fails. For example, "1.5x" or "1.2.3" stop before the end.
    if (error != std::errc() || fin != s.data() + s.size() || !std::isfinite(valor))
        noEsNumero(texto);
    return negativo ? -valor : valor;
}

std::int32_t TextoAEntero(const std::string& texto) {
    double valor = TextoAReal(texto);
    try {
        return RedondearEntero(valor);
    } catch (const plataforma::ErrorConversion&) {
        throw plataforma::ErrorConversion("'" + texto + "' no es un valor entero válido.", texto);
    }
}

std::int32_t HexAEntero(const std::string& texto) {
    // An empty text gives 0, as does any character that is not a hexadecimal digit.
    std::string_view s = recortar(texto);
    std::uint64_t valor = 0;
    for (char c : s) {
        int cifra;
        if (c >= '0' && c <= '9')
            cifra = c - '0';
        else if (c >= 'a' && c <= 'f')
            cifra = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            cifra = c - 'A' + 10;
        else
            return 0;
        valor = valor * 16 + static_cast<std::uint64_t>(cifra);
        // The check runs after each digit, so the 64-bit sum never overflows. "80000000" reaches
        // 0x80000000 and gives 0.
        if (valor > 0x7FFFFFFF)
            return 0; // handles are positive 32-bit numbers; a longer text names none
    }
    return static_cast<std::int32_t>(valor);
}

std::string EnteroAHex(std::int32_t valor) {
    static constexpr char cifras[] = "0123456789ABCDEF";
    std::string r;
    // Zero or a negative value gives an empty string. 255 gives "FF", with no padding.
    for (auto v = static_cast<std::uint32_t>(valor); valor > 0 && v != 0; v /= 16)
        r.insert(r.begin(), cifras[v % 16]);
    return r;
}

std::string CodigoPagina(int pagina) {
    if (pagina < PaginaMinima || pagina > PaginaMaxima)
        throw plataforma::Error("El número de página " + std::to_string(pagina) +
                                    " está fuera del intervalo de 1 a 1296.",
                                "CodigoPagina(" + std::to_string(pagina) + ")");
    static constexpr char cifras[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int m = pagina - 1;
    // Two base-36 digits of pagina-1. For example, page 1 gives "00" and page 37 gives "10".
    return {cifras[m / 36], cifras[m % 36]};
}

} // namespace compartido
