#pragma once
// A schematic code that has passed the one validator: 1 to 6 characters, each a capital letter
// A-Z or a digit 0-9 (the width of Esquemas.Cod). Surrounding blanks are removed first. Every
// place that accepts a code from the user or from outside (definition, copy, import) builds one
// of these, so no unchecked text ever reaches a table key or a page drawing file name.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class CodigoEsquema {
public:
    static constexpr std::size_t kLongitudMaxima = 6;

    // The checked code; raises plataforma::ErrorConversion with a Spanish message otherwise.
    explicit CodigoEsquema(std::string_view texto);
    // The checked code, or nothing when the text is not a valid code.
    static std::optional<CodigoEsquema> Validar(std::string_view texto);
    static bool EsValido(std::string_view texto) noexcept;

    const std::string& Texto() const noexcept { return mTexto; }
    operator const std::string&() const noexcept { return mTexto; }
    bool operator==(const CodigoEsquema&) const = default;

private:
    struct SinComprobar {};
    CodigoEsquema(std::string texto, SinComprobar) : mTexto(std::move(texto)) {}
    std::string mTexto;
};

} // namespace vorn
