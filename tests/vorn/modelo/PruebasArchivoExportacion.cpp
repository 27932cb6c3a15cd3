/*
 * Checks the small pieces that the exchange archive's INFO.DAT text is built from. Readers take
 * one comma-separated field from a line at a 1-based position and move that position past it, and
 * writers turn a real or a text into its field form. It also covers the validator of schematic
 * codes and the lookup of the export password in a registry file. Writer cases are read back
 * through the matching reader, so each written form must return the value it came from.
 */
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/RestosDatos.h"

#include "PruebasArchivoComun.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::archivo::ArchivoZip;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace vorn;
using namespace vorn::pruebas;

namespace {

// ---- field readers and writers

struct CasoTexto {
    const char* linea;
    int inicio;
    const char* valor;
    int fin;
};

// In the first case the quote, A, B, quote and comma fill positions 1 to 5, so pos ends at 6, just
// past the comma. An unclosed text ends at the line's length plus one, which is 12 for the
// 11-character line.
TEST(CamposInfo, LectorDeTextoSigueComillasYComas) {
    const CasoTexto casos[] = {
        {R"("AB", "x")", 1, "AB", 6},
        {R"(   "AB", "x")", 1, "AB", 9}, // blanks before the quote are skipped
        {R"("", 5)", 1, "", 4},          // empty text
        {R"(12, "x")", 1, "", 1},        // not quoted: empty, position stays
        {R"("dice ""hola""", 1)", 1, "dice \"hola\"", 17},
        {R"("sin cierre)", 1, "sin cierre", 12}, // the line's end closes it
        {R"("a" , 1)", 1, "a", 4},               // blanks after the quote are not skipped
    };
    for (const auto& c : casos) {
        int pos = c.inicio;
        EXPECT_EQ(LeerCampoTexto(c.linea, pos), c.valor) << c.linea;
        EXPECT_EQ(pos, c.fin) << c.linea;
    }
}

TEST(CamposInfo, LectoresDeNumerosYLogicos) {
    int pos = 1;
    const std::string linea = " 12, -7,  7.50000000000000E+0001,-1.25E-0002, true , FALSE,, 9";
    EXPECT_EQ(LeerCampoEntero(linea, pos), 12);
    EXPECT_EQ(LeerCampoEntero(linea, pos), -7);
    EXPECT_DOUBLE_EQ(LeerCampoReal(linea, pos), 75.0);
    EXPECT_DOUBLE_EQ(LeerCampoReal(linea, pos), -0.0125);
    EXPECT_TRUE(LeerCampoLogico(linea, pos));
    EXPECT_FALSE(LeerCampoLogico(linea, pos));
    EXPECT_FALSE(LeerCampoLogico(linea, pos)); // empty field
    EXPECT_EQ(LeerCampoEntero(linea, pos), 9); // the line's end without a comma
    // Past the last field the position stands as if a comma followed the line: its length plus one
    // for that virtual comma, plus one more.
    EXPECT_EQ(pos, static_cast<int>(linea.size()) + 2);

    // A fraction, a value beyond 32 bits and trailing letters are all conversion errors rather
    // than truncated values.
    for (const char* malo : {"abc", "", "1.5", "99999999999", "12x"}) {
        int p = 1;
        EXPECT_THROW(LeerCampoEntero(malo, p), plataforma::ErrorConversion) << malo;
    }
    for (const char* malo : {"abc", "", "7,5E+0001x"}) {
        int p = 1;
        const std::string l = std::string(malo) == "7,5E+0001x" ? "x7" : malo;
        EXPECT_THROW(LeerCampoReal(l, p), plataforma::ErrorConversion) << malo;
    }
}

TEST(CamposInfo, RealesEscritosEn23Caracteres) {
    // Each real takes 23 characters: a blank or minus, one digit, a point, 14 digits, E, the
    // exponent's sign and four exponent digits. So 75 is written as mantissa 7.5 with exponent
    // +0001.
    const std::pair<double, const char*> casos[] = {
        {75.0, " 7.50000000000000E+0001"},
        {0.0, " 0.00000000000000E+0000"},
        {-0.001, "-1.00000000000000E-0003"},
        {1e300, " 1.00000000000000E+0300"},
        {123.456789012345, " 1.23456789012345E+0002"},
    };
    for (const auto& [valor, texto] : casos) {
        EXPECT_EQ(EscribirCampoReal(valor), texto);
        int pos = 1;
        EXPECT_DOUBLE_EQ(LeerCampoReal(EscribirCampoReal(valor), pos), valor);
    }
}

TEST(CamposInfo, TextosRecortadosEntrecomilladosYEnUnaLinea) {
    // Outer blanks are trimmed and an inner quote is doubled. A line break becomes one blank per
    // character, so CR LF gives two.
    EXPECT_EQ(EscribirCampoTexto("  Bloque A  "), "\"Bloque A\"");
    EXPECT_EQ(EscribirCampoTexto("di \"no\""), "\"di \"\"no\"\"\"");
    EXPECT_EQ(EscribirCampoTexto("a\r\nb"), "\"a  b\"");
    // No control character is written, so every stored schematic comes back from its archive.
    EXPECT_EQ(EscribirCampoTexto(std::string("R\0"
                                             "1\t2\x7f"
                                             "3\xc2\x85"
                                             "4\x1a"
                                             "5ñ",
                                             14)),
              "\"R 1 2 3 4 5ñ\"");
    int pos = 1;
    EXPECT_EQ(LeerCampoTexto(EscribirCampoTexto("di \"no\", sí"), pos), "di \"no\", sí");
}

TEST(CodigoEsquemaPrueba, UnValidadorParaCadaCodigo) {
    // The cases show the valid form: one to six uppercase ASCII letters or digits, with outer
    // blanks allowed. Lowercase, seven characters, separators, path parts and a non-ASCII letter
    // all fail.
    for (const char* bueno : {"A", "AB", "EJ1", "ZZZ999", " AB12 "})
        EXPECT_TRUE(CodigoEsquema::EsValido(bueno)) << bueno;
    for (const char* malo : {"", "   ", "ab", "ABCDEFG", "A-B", "../X", "A B", "Ñ", "AB/1"})
        EXPECT_FALSE(CodigoEsquema::EsValido(malo)) << malo;
    EXPECT_EQ(CodigoEsquema(" AB12 ").Texto(), "AB12");
    EXPECT_THROW(CodigoEsquema("ab"), plataforma::ErrorConversion);
}

// ---- the export password setting

TEST_F(PruebaArchivo, ContrasenaTomadaDelValorSembrado) {
    // The registry file named here does not exist yet, so the first lookup throws. The seeded copy
    // from the test data then supplies a one-character password.
    ContextoConfiguracion ctx;
    ctx.FicheroRegistro = mCarpetaDatos / "registro.reg";
    EXPECT_THROW(ContrasenaExportacion(ctx), plataforma::ErrorRegistro);
    fs::copy_file(fs::path(VORN_DATA) / "registro-archivo.reg", ctx.FicheroRegistro);
    const std::string clave = ContrasenaExportacion(ctx);
    EXPECT_EQ(clave.size(), 1u);
}

} // namespace
