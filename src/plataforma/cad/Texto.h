#pragma once
// Small text helpers of the drawing: upper case, handles, number text in the C locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::cad::texto {

std::string Mayusculas(std::string_view s);    // ASCII upper case
std::string Canonico(std::string_view handle); // trimmed, upper case
std::vector<std::string> Partir(std::string_view valores, char separador = '|');
std::string Numero(double valor); // shortest fixed form, "." decimal, no "-0"
// Parses a number written with "." (or ","); false for anything else, or not finite.
bool LeerNumero(std::string_view s, double& valor);
std::string EnteroAHex(std::uint32_t valor); // upper case, no leading zeros
// Handle text to number; 0 when it is not canonical-looking hex or exceeds 0x7FFFFFFF.
std::uint32_t HexAValor(std::string_view s);

} // namespace plataforma::cad::texto
