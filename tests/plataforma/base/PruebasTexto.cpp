/*
 * Tests trimming and number reading. Recortar and EstaEnBlanco drop control bytes and spaces from
 * both ends but keep multi-byte UTF-8. One shared table checks three readings of each text: as a
 * whole number, as a real with a point, and as a real that also accepts a comma. Anything that is
 * not entirely a number gives no value.
 */
#include "plataforma/base/Texto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace plataforma;

namespace {

TEST(Texto, RecortarQuitaLosBlancosDeLosExtremos) {
    struct Caso {
        std::string_view texto;
        std::string_view recortado;
    };
    const Caso casos[] = {
        {"", ""},
        {"  ", ""},
        {" \t\r\n\f\v", ""},
        {std::string_view("\0AB\0", 4), "AB"}, // NUL padding of a fixed-width field
        {"\x01"
         "A"
         "\x1F",
         "A"},
        {" A B ", "A B"},
        {"\xC2\xA0"
         "A",
         "\xC2\xA0"
         "A"}, // UTF-8 bytes are never blanks
        {"año ", "año"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Recortar(c.texto), c.recortado) << '"' << c.texto << '"';
        // A text counts as blank exactly when trimming leaves nothing, so the same table drives
        // both checks.
        EXPECT_EQ(EstaEnBlanco(c.texto), c.recortado.empty()) << '"' << c.texto << '"';
    }
    EXPECT_EQ(Recortado(" x "), std::string("x"));
}

// One table for every number reading: the text, then what it gives as a whole number, as a
// real with "." and as a real where a decimal comma is accepted too.
struct CasoNumero {
    const char* texto;
    std::optional<std::int64_t> entero;
    std::optional<double> real;
    std::optional<double> realConComa;
};

// Short alias so each table row reads as a column of values or no.
constexpr auto no = std::nullopt;

// The rows pin the edges: a sign may appear once and only first, and hex, inf and nan are refused.
// "1e400" overflows a double and gives no value, and thousand separators fail.
// "9223372036854775808" is one past INT64_MAX, so only the real readings give it.
const CasoNumero kCasosNumero[] = {
    {"42", 42, 42.0, 42.0},
    {" 42 ", 42, 42.0, 42.0},
    {"\t-5\r\n", -5, -5.0, -5.0},
    {"+7", 7, 7.0, 7.0},
    {"007", 7, 7.0, 7.0},
    {"", no, no, no},
    {"   ", no, no, no},
    {"-", no, no, no},
    {"+", no, no, no},
    {"--5", no, no, no},
    {"+-5", no, no, no},
    {"-+5", no, no, no},
    {"++5", no, no, no},
    {"- 5", no, no, no},
    {"4 2", no, no, no},
    {"12abc", no, no, no},
    {"abc", no, no, no},
    {"0x10", no, no, no},
    {"12.5", no, 12.5, 12.5},
    {"12,5", no, no, 12.5},
    {"-0,75", no, no, -0.75},
    {".5", no, 0.5, 0.5},
    {"5.", no, 5.0, 5.0},
    {"-.5", no, -0.5, -0.5},
    {",5", no, no, 0.5},
    {".", no, no, no},
    {",", no, no, no},
    {"1e3", no, 1000.0, 1000.0},
    {"1,5E2", no, no, 150.0},
    {"2.5e-1", no, 0.25, 0.25},
    {"e5", no, no, no},
    {"1e", no, no, no},
    {"1e400", no, no, no},
    {"1.000,5", no, no, no},
    {"1,000,000", no, no, no},
    {"1.2.3", no, no, no},
    {"inf", no, no, no},
    {"-inf", no, no, no},
    {"nan", no, no, no},
    {"infinity", no, no, no},
    {"9223372036854775807", INT64_MAX, 9223372036854775807.0, 9223372036854775807.0},
    {"-9223372036854775808", INT64_MIN, -9223372036854775808.0, -9223372036854775808.0},
    {"9223372036854775808", no, 9223372036854775808.0, 9223372036854775808.0},
    {"-9223372036854775809", no, -9223372036854775809.0, -9223372036854775809.0},
};

class Numero : public testing::TestWithParam<CasoNumero> {};

TEST_P(Numero, SeLeeComoEnteroYComoReal) {
    const CasoNumero& c = GetParam();
    EXPECT_EQ(LeerEntero(c.texto), c.entero);
    EXPECT_EQ(LeerReal(c.texto), c.real);
    EXPECT_EQ(LeerReal(c.texto, SeparadorDecimal::PuntoOComa), c.realConComa);
}

// Runs the single parameterised test once for each row of kCasosNumero.
INSTANTIATE_TEST_SUITE_P(Tabla, Numero, testing::ValuesIn(kCasosNumero));

} // namespace
