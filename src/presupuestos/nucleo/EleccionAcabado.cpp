/*
 * Builds and reads the ten-character choice text. Channel box texts become 3-character parts,
 * which are joined to a 4-digit reference, and a browser result is split back into its reference
 * and trimmed channels. Each step answers nullopt on text it refuses.
 */
#include "presupuestos/nucleo/EleccionAcabado.h"

#include "plataforma/base/Texto.h"

namespace presupuestos {

using plataforma::LeerEntero;
using plataforma::Recortado;

// A number from 0 to 99 gets a leading blank and is padded to three characters: 5 gives " 5 " and
// 21 gives " 21".
std::optional<std::string> ParteCanal(std::optional<std::string_view> textoCaja) {
    if (!textoCaja) return std::string("   ");
    const std::string t = Recortado(*textoCaja);
    if (t.empty()) return std::string("   ");
    if (const auto n = LeerEntero(t)) {
        if (*n < 0 || *n > 99) return std::nullopt;
        std::string parte = " " + std::to_string(*n);
        parte.resize(3, ' ');
        return parte;
    }
    // An S channel: "S" and the second and third characters, as the line rule stores it.
    if (t.size() < 2) return std::nullopt;
    // The two characters after the first: "S05" keeps "05" and gives "S05", while "S5" keeps "5"
    // and gives " S5". Channels outside 1 to 38, or with a blank inside the two, are refused.
    const std::string digitos = t.substr(1, 2);
    const auto m = LeerEntero(digitos);
    if (!m || *m < 1 || *m > 38 || digitos.find(' ') != std::string::npos) return std::nullopt;
    std::string parte = "S" + digitos;
    return std::string(3 - parte.size(), ' ') + parte;
}

std::optional<std::string> CodificarEleccion(std::string_view ref, const std::string& parte1,
                                             const std::string& parte2) {
    // The reference must be exactly four characters, all digits: "0123" with " 5 " and three
    // blanks gives "0123 5    ".
    if (ref.size() != 4 || !LeerEntero(ref) || ref.find_first_not_of("0123456789") != ref.npos)
        return std::nullopt;
    return std::string(ref) + parte1 + parte2;
}

std::optional<Eleccion> DesglosarEleccion(std::string_view resultado) {
    // The "0" of no choice has one character and so gives nullopt here.
    if (resultado.size() != 10) return std::nullopt;
    const auto ref = LeerEntero(resultado.substr(0, 4));
    if (!ref) return std::nullopt;
    Eleccion e;
    e.ref = static_cast<std::int32_t>(*ref);
    e.canal1 = Recortado(resultado.substr(4, 3));
    e.canal2 = Recortado(resultado.substr(7, 3));
    return e;
}

} // namespace presupuestos
