#pragma once
// The value of one field or parameter: NULL, an integer, a real or a text. NULL stays apart from
// 0 and "": esNulo() tells them apart, while the como*() readers give blank
// readings (0, 0.0, "", false). Booleans are stored as the integers 0 and 1; dates as the text
// "AAAA-MM-DD".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace plataforma::datos {

class Valor {
public:
    enum class Tipo { Nulo, Entero, Real, Texto };

    Valor() noexcept = default; // NULL
    Valor(std::nullptr_t) noexcept {}
    Valor(int v) noexcept : mDato(std::int64_t{v}) {}
    Valor(long v) noexcept : mDato(std::int64_t{v}) {}
    Valor(long long v) noexcept : mDato(std::int64_t{v}) {}
    Valor(unsigned v) noexcept : mDato(std::int64_t{v}) {}
    Valor(unsigned long v) noexcept : mDato(static_cast<std::int64_t>(v)) {}
    Valor(unsigned long long v) noexcept : mDato(static_cast<std::int64_t>(v)) {}
    Valor(float v) noexcept : mDato(double{v}) {}
    Valor(bool v) noexcept : mDato(std::int64_t{v ? 1 : 0}) {}
    Valor(double v) noexcept : mDato(v) {}
    Valor(std::string v) : mDato(std::move(v)) {}
    Valor(std::string_view v) : mDato(std::string(v)) {}
    Valor(const char* v) : mDato(std::string(v)) {}
    // A date as "AAAA-MM-DD".
    static Valor fecha(std::chrono::year_month_day f);

    Tipo tipo() const noexcept { return static_cast<Tipo>(mDato.index()); }
    bool esNulo() const noexcept { return mDato.index() == 0; }

    // Blank readings: NULL gives 0, 0.0, "" and false. A text is converted when it holds a
    // number ("12", " 12.5 "); any other text raises plataforma::ErrorConversion.
    std::int64_t comoEntero() const;
    double comoReal() const;
    std::string comoTexto() const; // reals without trailing zeros, "." as decimal separator
    bool comoLogico() const;       // non-zero number, or the texts "1", "T", "True", "S"
    // The same readings where NULL is "no value" rather than 0: a field left empty.
    std::optional<std::int64_t> comoEnteroOpcional() const;
    std::optional<double> comoRealOpcional() const;
    // NULL or an empty text gives no date; a malformed text raises ErrorConversion.
    std::optional<std::chrono::year_month_day> comoFecha() const;

    // Same type and same content; NULL equals only NULL. An integer and a real compare by value.
    bool operator==(const Valor& otro) const noexcept;

    // Readable form for messages and test output: "NULL", 12, 1.5, "texto".
    std::string depuracion() const;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> mDato;
};

} // namespace plataforma::datos
