#pragma once
// Numbers in text, as users type them and as drawing fields and handles hold them, and the
// two-character code that names a page's drawing files. Texts are parsed with "." as the
// decimal separator whatever the user's locale.

#include <cstdint>
#include <string>

namespace compartido {

// Pages run from 1 to 1296, the whole range of their two base-36 characters.
inline constexpr int PaginaMinima = 1;
inline constexpr int PaginaMaxima = 1296;

// Blanks around the text are ignored and an empty text is 0; a decimal comma is taken as a
// point; a thousands separator is not accepted. Anything that is not a whole number text
// raises plataforma::ErrorConversion.
double TextoAReal(const std::string& texto);
// TextoAReal rounded halves to even; a value outside the 32-bit range is a conversion error.
std::int32_t TextoAEntero(const std::string& texto);

// A level or an attenuation rounded to two decimals, a half going away from zero: the one
// rounding by which levels are both judged and shown. The values are sums and differences of
// catalogue decimals, so a half hundredth that the binary representation misses by a few units
// in its last place still counts as a half (46.995 gives 47.00, 0.125 gives 0.13).
double RedondearDosDecimales(double valor);
// RedondearDosDecimales as text, "#0.00": two decimals, "." as separator, no negative zero.
std::string TextoDosDecimales(double valor);

// A drawing handle in hexadecimal (either case, blanks around ignored) as an integer; a text
// with any other character, an empty one, or one beyond 7FFFFFFF reads as 0, which names no
// entity.
std::int32_t HexAEntero(const std::string& texto);
// Upper-case hexadecimal without leading zeros; the empty text for 0 or less.
std::string EnteroAHex(std::int32_t valor);

// Page 1 is "00", 36 "0Z", 37 "10", 1296 "ZZ". A page outside 1..1296 raises plataforma::Error:
// it has no code, and a made-up one would name another page's files.
std::string CodigoPagina(int pagina);

} // namespace compartido
