/*
 * Converts between text and numbers. Reals are parsed by plataforma::LeerReal, which accepts point
 * or comma. Integers are that real rounded by plataforma::RedondearEntero, and its conversion
 * error is raised again so that it names the typed text. The file also rounds and formats to two
 * decimals, converts handles to and from hexadecimal, and builds the base-36 page code.
 */
#include "compartido/Numeros.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Redondeo.h"
#include "plataforma/base/Texto.h"

#include <cmath>
#include <cstdio>

namespace compartido {

namespace {

[[noreturn]] void noEsNumero(const std::string& texto) {
    throw plataforma::ErrorConversion("'" + texto + "' no es un valor numérico válido.", texto);
}

} // namespace

double TextoAReal(const std::string& texto) {
    // A blank field is 0 before any parsing, so it never raises.
    if (plataforma::EstaEnBlanco(texto)) return 0.0;
    const auto valor = plataforma::LeerReal(texto, plataforma::SeparadorDecimal::PuntoOComa);
    if (!valor) noEsNumero(texto);
    return *valor;
}

std::int32_t TextoAEntero(const std::string& texto) {
    double valor = TextoAReal(texto);
    try {
        return plataforma::RedondearEntero(valor);
    } catch (const plataforma::ErrorConversion&) {
        throw plataforma::ErrorConversion("'" + texto + "' no es un valor entero válido.", texto);
    }
}

double RedondearDosDecimales(double valor) {
    // 1e-7 hundredths lies far above the representation error of any level (a few hundred dB
    // at most) and far below a meaningful difference.
    return std::round(valor * 100 + (valor < 0 ? -1e-7 : 1e-7)) / 100;
}

std::string TextoDosDecimales(double valor) {
    const double r = RedondearDosDecimales(valor);
    char texto[64];
    // Comparing with zero turns -0.0 into 0.0, so -0.001 prints "0.00", not "-0.00".
    std::snprintf(texto, sizeof texto, "%.2f", r == 0 ? 0.0 : r);
    return texto;
}

std::int32_t HexAEntero(const std::string& texto) {
    const std::string_view s = plataforma::Recortar(texto);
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
        // Checked after every digit, so the 64-bit sum never exceeds 0x7FFFFFFF * 16 + 15 and
        // cannot overflow.
        if (valor > 0x7FFFFFFF)
            return 0; // handles are positive 32-bit numbers; a longer text names none
    }
    return static_cast<std::int32_t>(valor);
}

std::string EnteroAHex(std::int32_t valor) {
    static constexpr char cifras[] = "0123456789ABCDEF";
    std::string r;
    // The valor > 0 test ends the loop at once for zero or a negative value, which leaves the text
    // empty.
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
    // Zero-based: page 37 gives m = 36, so the characters are "1" and "0".
    int m = pagina - 1;
    return {cifras[m / 36], cifras[m % 36]};
}

} // namespace compartido
