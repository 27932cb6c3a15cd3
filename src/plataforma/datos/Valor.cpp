/*
 * Converts a variant value between its stored kind and the kind a caller asks for. Numbers are
 * read from text with LeerEntero and LeerReal, reals become integers through Redondear, and dates
 * travel as "AAAA-MM-DD" text. NULL always gives a blank reading. Text that is not a number or
 * date raises ErrorConversion in the numeric and date readers, while comoLogico returns false for
 * it.
 */
#include "plataforma/datos/Valor.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Redondeo.h"
#include "plataforma/base/Texto.h"

#include <charconv>
#include <cstdio>

namespace plataforma::datos {

namespace {

double textoANumero(const std::string& texto) {
    // Blank text reads as 0, the same as NULL, instead of raising an error.
    if (EstaEnBlanco(texto)) return 0.0;
    const auto v = LeerReal(texto);
    if (!v) throw ErrorConversion("'" + texto + "' no es un valor numérico válido", "Valor");
    return *v;
}

} // namespace

Valor Valor::fecha(std::chrono::year_month_day f) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(f.year()),
                  static_cast<unsigned>(f.month()), static_cast<unsigned>(f.day()));
    return Valor(std::string(texto));
}

std::int64_t Valor::comoEntero() const {
    switch (tipo()) {
    case Tipo::Nulo:
        return 0;
    case Tipo::Entero:
        return std::get<std::int64_t>(mDato);
    case Tipo::Real:
        // A real becomes an integer through Redondear, not by truncation.
        return Redondear(std::get<double>(mDato));
    case Tipo::Texto: {
        const std::string& t = std::get<std::string>(mDato);
        // Integer text is read exactly. Only other text, such as "12.5", goes through a double,
        // whose 53-bit mantissa cannot hold every 64-bit integer.
        if (const auto v = LeerEntero(t)) return *v;
        return Redondear(textoANumero(t)); // "12.5", "1e3"
    }
    }
    return 0;
}

double Valor::comoReal() const {
    switch (tipo()) {
    case Tipo::Nulo:
        return 0.0;
    case Tipo::Entero:
        return static_cast<double>(std::get<std::int64_t>(mDato));
    case Tipo::Real:
        return std::get<double>(mDato);
    case Tipo::Texto:
        return textoANumero(std::get<std::string>(mDato));
    }
    return 0.0;
}

std::string Valor::comoTexto() const {
    switch (tipo()) {
    case Tipo::Nulo:
        return {};
    case Tipo::Entero:
        return std::to_string(std::get<std::int64_t>(mDato));
    case Tipo::Real: {
        char buf[64];
        // to_chars with no format gives the shortest text that reads back to the same double, so
        // 1.5 gives "1.5" and 0.1 gives "0.1". That text is far shorter than 64 characters.
        auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(mDato));
        (void)ec;
        return std::string(buf, fin);
    }
    case Tipo::Texto:
        return std::get<std::string>(mDato);
    }
    return {};
}

bool Valor::comoLogico() const {
    switch (tipo()) {
    case Tipo::Nulo:
        return false;
    case Tipo::Entero:
        return std::get<std::int64_t>(mDato) != 0;
    case Tipo::Real:
        return std::get<double>(mDato) != 0.0;
    case Tipo::Texto: {
        // Surrounding blanks are ignored. Any text outside this list, including "0", "F" and "N",
        // is false rather than an error.
        std::string_view s = Recortar(std::get<std::string>(mDato));
        return s == "1" || s == "T" || s == "t" || s == "True" || s == "true" || s == "TRUE" ||
               s == "S" || s == "s";
    }
    }
    return false;
}

std::optional<std::int64_t> Valor::comoEnteroOpcional() const {
    if (esNulo()) return std::nullopt;
    return comoEntero();
}

std::optional<double> Valor::comoRealOpcional() const {
    if (esNulo()) return std::nullopt;
    return comoReal();
}

std::optional<std::chrono::year_month_day> Valor::comoFecha() const {
    if (esNulo()) return std::nullopt;
    // The value is parsed through its text form, so an integer such as 5 becomes "5" and is
    // rejected as too short.
    std::string t(Recortar(comoTexto()));
    if (t.empty()) return std::nullopt;
    int a = 0;
    unsigned m = 0, dia = 0;
    char resto = 0;
    // The text needs at least ten characters, and the year, month and day must all parse. Anything
    // after the tenth character is allowed only after a space or a 'T', so a trailing time part is
    // accepted and ignored.
    if (t.size() < 10 || std::sscanf(t.c_str(), "%4d-%2u-%2u%c", &a, &m, &dia, &resto) < 3 ||
        (t.size() > 10 && t[10] != ' ' && t[10] != 'T'))
        throw ErrorConversion("'" + t + "' no es una fecha válida", "Valor");
    std::chrono::year_month_day f{std::chrono::year(a), std::chrono::month(m),
                                  std::chrono::day(dia)};
    // ok() rejects impossible combinations that sscanf accepts, such as month 2 with day 30 or
    // month 13.
    if (!f.ok()) throw ErrorConversion("'" + t + "' no es una fecha válida", "Valor");
    return f;
}

bool Valor::operator==(const Valor& otro) const noexcept {
    // An integer and a real compare as doubles, so 3 equals 3.0. When the real comes first, the
    // next line swaps the operands into this branch.
    if (tipo() == Tipo::Entero && otro.tipo() == Tipo::Real)
        return static_cast<double>(std::get<std::int64_t>(mDato)) == std::get<double>(otro.mDato);
    if (tipo() == Tipo::Real && otro.tipo() == Tipo::Entero) return otro == *this;
    // In every other case the kinds must match: the text "3" does not equal the integer 3, and
    // NULL equals only NULL.
    return mDato == otro.mDato;
}

std::string Valor::depuracion() const {
    switch (tipo()) {
    case Tipo::Nulo:
        return "NULL";
    case Tipo::Texto:
        // The quotes tell a text apart from a number with the same digits in a message.
        return "\"" + std::get<std::string>(mDato) + "\"";
    default:
        return comoTexto();
    }
}

} // namespace plataforma::datos
