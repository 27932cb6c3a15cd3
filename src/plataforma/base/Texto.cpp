#include "plataforma/base/Texto.h"

#include <charconv>
#include <cmath>

namespace plataforma {

namespace {

// Takes the one optional sign off the front; true when it was "-".
bool QuitarSigno(std::string_view& t) noexcept {
    if (t.empty() || (t.front() != '+' && t.front() != '-')) return false;
    const bool negativo = t.front() == '-';
    t.remove_prefix(1);
    return negativo;
}

bool EsCifra(char c) noexcept {
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view Recortar(std::string_view texto) noexcept {
    while (!texto.empty() && EsBlanco(texto.front())) texto.remove_prefix(1);
    while (!texto.empty() && EsBlanco(texto.back())) texto.remove_suffix(1);
    return texto;
}

std::size_t LargoControl(std::string_view texto, std::size_t i) noexcept {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (c < 0x20 || c == 0x7F) return 1;
    // U+0080 to U+009F, in UTF-8 0xC2 followed by 0x80 to 0x9F.
    if (c == 0xC2 && i + 1 < texto.size()) {
        const auto s = static_cast<unsigned char>(texto[i + 1]);
        if (s >= 0x80 && s <= 0x9F) return 2;
    }
    return 0;
}

int PrimerControl(std::string_view texto) noexcept {
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (const std::size_t largo = LargoControl(texto, i))
            return static_cast<unsigned char>(texto[i + largo - 1]);
    }
    return -1;
}

std::optional<std::int64_t> LeerEntero(std::string_view texto) noexcept {
    std::string_view t = Recortar(texto);
    const bool negativo = QuitarSigno(t);
    // from_chars would take a second "-" as the sign of what follows.
    if (t.empty() || !EsCifra(t.front())) return std::nullopt;
    // Read as unsigned so that the most negative value fits.
    std::uint64_t magnitud = 0;
    const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), magnitud);
    if (error != std::errc() || fin != t.data() + t.size()) return std::nullopt;
    constexpr std::uint64_t kMaximo = std::uint64_t{INT64_MAX};
    if (magnitud > kMaximo + (negativo ? 1 : 0)) return std::nullopt;
    if (negativo) return magnitud == kMaximo + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitud);
    return static_cast<std::int64_t>(magnitud);
}

std::optional<double> LeerReal(std::string_view texto, SeparadorDecimal separador) noexcept {
    std::string_view t = Recortar(texto);
    const bool negativo = QuitarSigno(t);
    // Digits or the decimal separator must follow: no second sign, no "inf" or "nan".
    if (t.empty() || !(EsCifra(t.front()) || t.front() == '.' ||
                       (separador == SeparadorDecimal::PuntoOComa && t.front() == ',')))
        return std::nullopt;
    std::string copia;
    if (separador == SeparadorDecimal::PuntoOComa && t.find(',') != std::string_view::npos) {
        copia.assign(t);
        for (char& c : copia)
            if (c == ',') c = '.';
        t = copia;
    }
    double valor = 0;
    const auto [fin, error] =
        std::from_chars(t.data(), t.data() + t.size(), valor, std::chars_format::general);
    if (error != std::errc() || fin != t.data() + t.size() || !std::isfinite(valor))
        return std::nullopt;
    return negativo ? -valor : valor;
}

} // namespace plataforma
