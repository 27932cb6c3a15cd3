/*
 * Table-driven checks of the number helpers: parsing text that uses a comma or a point as the
 * decimal mark, rounding to two places, hexadecimal conversion and two-character page codes. Each
 * test pairs inputs with expected outputs. Each also probes inputs that must be refused, through
 * either the thrown conversion error or a zero or empty result.
 */
#include "compartido/Numeros.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace compartido;
using plataforma::ErrorConversion;

namespace {

TEST(Numeros, TextoARealYTextoAEntero) {
    struct Caso {
        const char* texto;
        double real;
        std::int32_t entero;
    };
    // The integer column shows halves going to the even neighbour: 2,5 gives 2, 3,5 gives 4, -2,5
    // gives -2 and ,5 gives 0. Blank or empty text gives 0 for both functions rather than an
    // error.
    const Caso casos[] = {
        {" 12,5 ", 12.5, 12}, {"", 0, 0},
        {" \t\r\n", 0, 0},    {"2,5", 2.5, 2},
        {"3,5", 3.5, 4},      {"-2,5", -2.5, -2},
        {"+7", 7, 7},         {".5", 0.5, 0},
        {"5.", 5, 5},         {"1e3", 1000, 1000},
        {"-0,75", -0.75, -1}, {"70", 70, 70},
        {"1,5E2", 150, 150},  {"2147483647", 2147483647, 2147483647},
    };
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(TextoAReal(c.texto), c.real) << '"' << c.texto << '"';
        EXPECT_EQ(TextoAEntero(c.texto), c.entero) << '"' << c.texto << '"';
    }
    // Every refused text must throw ErrorConversion whose message quotes the input, so the user
    // sees what was wrong. This covers text a double cannot hold (1e400), grouping separators and
    // a second sign.
    for (const char* malo : {"1.000,5", "12abc", "abc", "1 2", "--1", "+-1", "inf", "nan", "0x10",
                             ",", "1e400", "1,000,000", "e5"}) {
        try {
            TextoAReal(malo);
            ADD_FAILURE() << "se aceptó \"" << malo << '"';
        } catch (const ErrorConversion& e) {
            EXPECT_NE(e.mensaje().find(malo), std::string::npos) << e.mensaje();
        }
    }
    // These parse as reals but round outside the 32-bit range. For example, 2147483647,5 goes to
    // the even 2147483648, one past the largest int32.
    for (const char* grande : {"1e20", "2147483647,5", "-2147483649"})
        EXPECT_THROW(TextoAEntero(grande), ErrorConversion) << grande;
}

TEST(Numeros, DosDecimalesConLaMitadLejosDelCero) {
    struct Caso {
        double valor;
        const char* texto;
    };
    // Halves that the binary representation puts just below (46.995, 1.005) or exactly on
    // (0.125) the half hundredth all go away from zero.
    for (const Caso& c :
         {Caso{46.995, "47.00"}, Caso{77.005, "77.01"}, Caso{1.005, "1.01"}, Caso{2.675, "2.68"},
          Caso{0.125, "0.13"}, Caso{-0.125, "-0.13"}, Caso{-46.995, "-47.00"}, Caso{0.004, "0.00"},
          Caso{-0.004, "0.00"}, Caso{0.006, "0.01"}, Caso{46.9949, "46.99"}, Caso{117, "117.00"}}) {
        // The text and the double must agree: the rounded value is compared with the double read
        // back from the expected text. Note that -0.004 prints as 0.00, with no minus sign.
        EXPECT_EQ(TextoDosDecimales(c.valor), c.texto) << c.valor;
        EXPECT_EQ(RedondearDosDecimales(c.valor), std::stod(c.texto)) << c.valor;
    }
}

TEST(Numeros, ManejadoresHexadecimales) {
    struct Caso {
        const char* texto;
        std::int32_t valor;
    };
    // HexAEntero answers 0 for anything it does not take: a non-hex digit, an inner blank, a sign,
    // or a value above 7FFFFFFF. Surrounding blanks, either letter case and leading zeros are
    // accepted.
    for (const Caso& c :
         {Caso{"1f", 31}, Caso{" 1F ", 31}, Caso{"1G", 0}, Caso{"", 0}, Caso{"FF", 255},
          Caso{"7FFFFFFF", 2147483647}, Caso{"80000000", 0}, Caso{"100000000", 0},
          Caso{"00000000001", 1}, Caso{"-1", 0}, Caso{"1 F", 0}})
        EXPECT_EQ(HexAEntero(c.texto), c.valor) << '"' << c.texto << '"';
    EXPECT_EQ(EnteroAHex(31), "1F");
    EXPECT_EQ(EnteroAHex(255), "FF");
    // Zero and negatives give empty text, so the round trip below holds only for positive values.
    EXPECT_EQ(EnteroAHex(0), "");
    EXPECT_EQ(EnteroAHex(-5), "");
    EXPECT_EQ(EnteroAHex(2147483647), "7FFFFFFF");
    for (std::int32_t v : {1, 15, 16, 4095, 123456789}) EXPECT_EQ(HexAEntero(EnteroAHex(v)), v);
}

TEST(Numeros, CodigoPagina) {
    struct Caso {
        int pagina;
        const char* codigo;
    };
    // Page p is written as p-1 in two base-36 digits, 0-9 then A-Z. For example, page 37 becomes
    // 36 = 1*36+0, giving "10", and page 1296 becomes 1295 = 35*36+35, giving "ZZ".
    for (const Caso& c : {Caso{1, "00"}, Caso{10, "09"}, Caso{11, "0A"}, Caso{36, "0Z"},
                          Caso{37, "10"}, Caso{1296, "ZZ"}})
        EXPECT_EQ(CodigoPagina(c.pagina), c.codigo) << c.pagina;
    std::set<std::string> codigos;
    // All 1296 valid pages give distinct two-character codes, and the set size proves no code
    // repeats.
    for (int p = 1; p <= 1296; ++p) {
        std::string c = CodigoPagina(p);
        ASSERT_EQ(c.size(), 2u);
        codigos.insert(c);
    }
    EXPECT_EQ(codigos.size(), 1296u);
    for (int fuera : {0, -1, 1297}) EXPECT_THROW(CodigoPagina(fuera), plataforma::Error) << fuera;
}

} // namespace
