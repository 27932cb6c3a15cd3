#pragma once
// The text by which the catalogue browser hands a chosen finish to the editors: "0" when nothing
// was chosen, else ten characters, the 4-character reference and two 3-character channel parts.
// A channel part is three blanks for no channel, else a blank and the channel number, with a
// further blank after a one-digit number (" 21", " 5 "). An S channel typed in the browser is
// its "S" form right-aligned in the three characters (" S5", "S05").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace presupuestos {

inline constexpr char kNingunAcabado[] = "0";

// The 3-character part of a channel box; a hidden box (nullopt) or a blank one gives three
// blanks. nullopt when the text is neither a channel number nor an S channel.
std::optional<std::string> ParteCanal(std::optional<std::string_view> textoCaja);

// The ten characters, or nullopt when the reference is not 4 digits.
std::optional<std::string> CodificarEleccion(std::string_view ref, const std::string& parte1,
                                             const std::string& parte2);

// The reference and the two channels of an ElegirAcabado result, channels trimmed ("" for none);
// nullopt for "0" or any text that is not such a result.
struct Eleccion {
    std::int32_t ref = 0;
    std::string canal1;
    std::string canal2;
};
std::optional<Eleccion> DesglosarEleccion(std::string_view resultado);

} // namespace presupuestos
