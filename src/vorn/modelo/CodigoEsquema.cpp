/*
 * Implements the single check behind every schematic code: trim, then accept 1 to 6 characters,
 * each A-Z or 0-9.
 */
#include "vorn/modelo/CodigoEsquema.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"

namespace vorn {

bool CodigoEsquema::EsValido(std::string_view texto) noexcept {
    const std::string_view t = plataforma::Recortar(texto);
    // Trimming comes first, so " AB1 " is valid and is kept as "AB1", while a text of only blanks
    // trims to empty and fails.
    if (t.empty() || t.size() > kLongitudMaxima) return false;
    for (const char c : t)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::optional<CodigoEsquema> CodigoEsquema::Validar(std::string_view texto) {
    if (!EsValido(texto)) return std::nullopt;
    // The tagged private constructor avoids running EsValido a second time on text already
    // checked.
    return CodigoEsquema(std::string(plataforma::Recortar(texto)), SinComprobar{});
}

CodigoEsquema::CodigoEsquema(std::string_view texto) {
    if (!EsValido(texto))
        throw plataforma::ErrorConversion(
            "El código de esquema \"" + std::string(texto) +
                "\" no es válido: debe tener de 1 a 6 caracteres, letras mayúsculas (A-Z) o "
                "cifras (0-9).",
            std::string(texto));
    mTexto = std::string(plataforma::Recortar(texto));
}

} // namespace vorn
