/*
 * Checks how Valor keeps NULL apart from zero and empty text, how it converts between numbers,
 * text, booleans and dates, and which inputs make a conversion throw ErrorConversion.
 */
#include "plataforma/base/Error.h"
#include "plataforma/datos/Valor.h"

#include <gtest/gtest.h>

#include <vector>

using plataforma::ErrorConversion;
using plataforma::datos::Valor;

TEST(Valor, NuloSeDistingueDeCeroYTextoVacio) {
    EXPECT_TRUE(Valor().esNulo());
    EXPECT_FALSE(Valor(0).esNulo());
    EXPECT_FALSE(Valor("").esNulo());
    EXPECT_FALSE(Valor() == Valor(0));
    EXPECT_FALSE(Valor() == Valor(""));
    EXPECT_FALSE(Valor(0) == Valor(""));
    // Blank readings of NULL.
    EXPECT_EQ(Valor().comoEntero(), 0);
    EXPECT_EQ(Valor().comoReal(), 0.0);
    EXPECT_EQ(Valor().comoTexto(), "");
    EXPECT_FALSE(Valor().comoLogico());
    EXPECT_FALSE(Valor().comoFecha().has_value());
    // Optional readings keep NULL apart from 0.
    EXPECT_FALSE(Valor().comoEnteroOpcional().has_value());
    EXPECT_FALSE(Valor().comoRealOpcional().has_value());
    EXPECT_EQ(Valor(0).comoEnteroOpcional(), 0);
    EXPECT_EQ(Valor("2.5").comoRealOpcional(), 2.5);
    // A real read as an integer is rounded, not truncated: 2.6 gives 3.
    EXPECT_EQ(Valor(2.6).comoEnteroOpcional(), 3);
}

TEST(Valor, Conversiones) {
    EXPECT_EQ(Valor(" 12 ").comoEntero(), 12);
    EXPECT_EQ(Valor("2.5").comoEntero(), 2); // halves to even
    // Ties go to the even integer whether the source is text or a real: 3.5 gives 4 and -2.5 gives
    // -2.
    EXPECT_EQ(Valor(3.5).comoEntero(), 4);
    EXPECT_EQ(Valor(-2.5).comoEntero(), -2);
    EXPECT_DOUBLE_EQ(Valor("1.25").comoReal(), 1.25);
    EXPECT_EQ(Valor(1.5).comoTexto(), "1.5");
    // A whole real prints with no decimal part, so 75.0 becomes "75".
    EXPECT_EQ(Valor(75.0).comoTexto(), "75");
    EXPECT_EQ(Valor(true).comoEntero(), 1);
    EXPECT_TRUE(Valor("T").comoLogico());
    EXPECT_FALSE(Valor("F").comoLogico());
    // Equality compares numbers by value, whether they were stored as integer or real.
    EXPECT_TRUE(Valor(2) == Valor(2.0));
    EXPECT_EQ(Valor(std::vector<int>(3).size()), Valor(3));
    EXPECT_EQ(Valor(std::int16_t{-4}).comoEntero(), -4);
    // The whole text must be a number: trailing letters, or a comma as the decimal mark, throw
    // rather than yield a prefix.
    EXPECT_THROW(Valor("12abc").comoEntero(), ErrorConversion);
    EXPECT_THROW(Valor("1,5").comoReal(), ErrorConversion);
    // A real outside the integer range throws instead of wrapping.
    EXPECT_THROW(Valor(1e300).comoEntero(), ErrorConversion);
}

TEST(Valor, TextoConUnSegundoSignoNoEsNumero) {
    for (const char* texto : {"+-5", "--5", "-+5", "inf", "nan"}) {
        EXPECT_THROW(Valor(texto).comoEntero(), ErrorConversion) << texto;
        EXPECT_THROW(Valor(texto).comoReal(), ErrorConversion) << texto;
    }
}

TEST(Valor, Fechas) {
    using namespace std::chrono;
    const Valor f = Valor::fecha(year(2026) / 3 / 7);
    EXPECT_EQ(f.comoTexto(), "2026-03-07");
    EXPECT_EQ(f.comoFecha(), year(2026) / 3 / 7);
    // Empty text reads as no date, while a day that does not exist or text that is not a date
    // throws.
    EXPECT_FALSE(Valor("").comoFecha().has_value());
    EXPECT_THROW(Valor("2026-02-30").comoFecha(), ErrorConversion);
    EXPECT_THROW(Valor("ayer").comoFecha(), ErrorConversion);
}
