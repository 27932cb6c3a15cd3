#pragma once
// Text and numbers as every layer reads them: one idea of a blank, and whole and real numbers
// written with "." as the decimal separator whatever the user's locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// A blank is any byte up to the space: the space itself and the control characters (tab, line
// ends, NUL padding of fixed-width fields). Bytes of UTF-8 characters are never blanks.
constexpr bool EsBlanco(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ';
}

// The text without the blanks at both ends.
std::string_view Recortar(std::string_view texto) noexcept;
inline std::string Recortado(std::string_view texto) {
    return std::string(Recortar(texto));
}
// True for the empty text and for one made of blanks only.
inline bool EstaEnBlanco(std::string_view texto) noexcept {
    return Recortar(texto).empty();
}

// The bytes of the control character (below 32, 127, or U+0080 to U+009F in UTF-8) at byte i
// of a text, 0 when there is none there.
std::size_t LargoControl(std::string_view texto, std::size_t i) noexcept;
// The code of the first control character of a UTF-8 text, or -1 for none. No text a person
// typed holds one: texts read from outside files are refused with it.
int PrimerControl(std::string_view texto) noexcept;

// A whole number: blanks around it, at most one sign ("+" or "-"), then decimal digits only.
// nullopt for anything else: an empty text, a second sign, a point, an exponent, a value
// beyond 64 bits.
std::optional<std::int64_t> LeerEntero(std::string_view texto) noexcept;

enum class SeparadorDecimal {
    Punto,      // "12.5"; a comma is not a number
    PuntoOComa, // "12.5" and "12,5"; still no thousands separator ("1.000,5" is refused)
};

// A real number: blanks around it, at most one sign, digits with at most one decimal separator
// (".5" and "5." included), and an optional exponent ("1e3", "1,5E-2"). nullopt for anything
// else, "inf", "nan" and values beyond the range of a double included.
std::optional<double> LeerReal(std::string_view texto,
                               SeparadorDecimal separador = SeparadorDecimal::Punto) noexcept;

} // namespace plataforma
