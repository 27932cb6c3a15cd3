/*
 * Tests how the quote program's configuration is written to and read from a registry kept in a
 * file of a temporary directory. Values go in as text under the installer and tax keys. Rates are
 * stored as shortest decimal texts, and the tax kind decides whether TipoImpuesto returns IVA or
 * IGIC. The strict reader throws on a missing kind or an unreadable rate. The tolerant reader
 * flags what is missing and logs a warning. The last test checks the rate text format on its own.
 */
#include "presupuestos/nucleo/ConfigPresupuestos.h"

#include "compartido/ClavesRegistro.h"
#include "comun/RecogerTrazas.h"
#include "plataforma/base/Error.h"
#include "plataforma/registro/Registro.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

namespace presupuestos {
namespace {

using plataforma::registro::Raiz;
using plataforma::registro::Registro;

class ConfigEnRegistro : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        // Every Registro in a test is opened on this one file, so values written by the helpers
        // are what the code under test reads.
        mFichero = std::filesystem::path(mDir.path().toStdString()) / "registro.reg";
    }

    // Writes values of a key as the installation or the update installer would.
    void Escribir(const char* clave,
                  std::initializer_list<std::pair<const char*, const char*>> textos) {
        // Opens the key with true, creating it if needed, then writes each name and value as text.
        Registro r(Raiz::Usuarios, mFichero);
        ASSERT_TRUE(r.abrirClave(clave, true));
        for (const auto& [n, v] : textos) r.escribirTexto(n, v);
    }
    // The tax kind is written as an integer under the tax key, not as text like the rates.
    void EscribirTipo(std::int32_t tipo) {
        Registro r(Raiz::Usuarios, mFichero);
        ASSERT_TRUE(r.abrirClave(compartido::claves::PresupuestosImpuestos, true));
        r.escribirEntero("tipo", tipo);
    }

    QTemporaryDir mDir;
    std::filesystem::path mFichero;
};

TEST_F(ConfigEnRegistro, GrabarYLeerDevuelveElMismoRegistro) {
    TConfig c;
    c.nombre = "Antenas Núñez S.L.";
    c.direccion = "C/ Mayor, 12";
    c.ciudad = "Zaragoza";
    c.telef = "976123456";
    c.fax = "976654321";
    c.prov = "Zaragoza";
    c.cp = "50001";
    c.contacto = "Pilar";
    c.cliente = "004512";
    c.iva = 16;
    c.igic = 4.5;
    c.tipo = 1;
    c.euro = 166.386;
    c.logotipo = "/home/u/logo.bmp";
    GrabarConfigPresupuestos(c, mFichero);
    // Reading back gives a TConfig equal to the one saved, field by field.
    EXPECT_EQ(LeerConfigPresupuestos(mFichero), c);
    // With tipo 1, TipoImpuesto returns the IGIC rate, 4.5. The next test shows tipo 0 returning
    // IVA.
    EXPECT_DOUBLE_EQ(c.TipoImpuesto(), 4.5);

    // Rates are stored as decimal texts and the logo under "Logotipo".
    Registro r(Raiz::Usuarios, mFichero);
    ASSERT_TRUE(r.abrirClave(compartido::claves::PresupuestosImpuestos, false));
    // Value names are matched without regard to case: "IVA" finds "iva", and "LOGOTIPO" finds a
    // value whose stored name is "Logotipo".
    EXPECT_EQ(r.leerTexto("euro"), "166.386");
    EXPECT_EQ(r.leerTexto("IVA"), "16");
    ASSERT_TRUE(r.abrirClave(compartido::claves::Presupuestos, false));
    EXPECT_EQ(r.leerTexto("LOGOTIPO"), "/home/u/logo.bmp");
    const auto nombres = r.nombresValores();
    EXPECT_NE(std::find(nombres.begin(), nombres.end(), "Logotipo"), nombres.end());
}

TEST_F(ConfigEnRegistro, ValoresDelInstaladorDeActualizaciones) {
    // Only the kind and the three rates are present, as the update installer leaves them. The
    // strings of the installer key read as empty.
    EscribirTipo(0);
    Escribir(compartido::claves::PresupuestosImpuestos,
             {{"iva", "16"}, {"igic", "4.5"}, {"euro", "166.386"}});
    const TConfig c = LeerConfigPresupuestos(mFichero);
    EXPECT_DOUBLE_EQ(c.euro, 166.386);
    EXPECT_DOUBLE_EQ(c.igic, 4.5);
    EXPECT_DOUBLE_EQ(c.TipoImpuesto(), 16);
    EXPECT_EQ(c.nombre, ""); // missing strings read as empty
    EXPECT_EQ(c.logotipo, "");
}

TEST_F(ConfigEnRegistro, RegistroVacioCreaLasClavesYFallaPorElTipo) {
    // Even though the read throws for want of the kind, it first creates the installer and tax
    // keys.
    EXPECT_THROW(LeerConfigPresupuestos(mFichero), plataforma::ErrorRegistro);
    Registro r(Raiz::Usuarios, mFichero);
    EXPECT_TRUE(r.existeClave(compartido::claves::PresupuestosInstalador));
    EXPECT_TRUE(r.existeClave(compartido::claves::PresupuestosImpuestos));

    // With the kind but an empty or bad rate, the message names the value.
    EscribirTipo(0);
    Escribir(compartido::claves::PresupuestosImpuestos,
             {{"iva", ""}, {"igic", "4.5"}, {"euro", "166.386"}});
    try {
        LeerConfigPresupuestos(mFichero);
        FAIL() << "sin iva";
    } catch (const plataforma::ErrorConversion& e) {
        EXPECT_NE(e.mensaje().find("\"iva\""), std::string::npos);
        EXPECT_NE(e.mensaje().find("Configuración"), std::string::npos);
    }
    // igic is left at 4.5 from the previous write. Only the unparsable euro text causes this
    // failure.
    Escribir(compartido::claves::PresupuestosImpuestos, {{"iva", "16"}, {"euro", "ciento"}});
    EXPECT_THROW(LeerConfigPresupuestos(mFichero), plataforma::ErrorConversion);
}

TEST_F(ConfigEnRegistro, LecturaToleranteMarcaLoQueFalta) {
    Escribir(compartido::claves::PresupuestosInstalador, {{"nombre", "Instalaciones Sol"}});
    // The kind is absent, iva is unreadable, igic is valid and euro is absent.
    Escribir(compartido::claves::PresupuestosImpuestos, {{"igic", "4.5"}, {"iva", "x"}});
    const pruebas::RecogerTrazas trazas;
    const LecturaConfig l = LeerConfigPresupuestosTolerante(mFichero);
    // The kind that cannot be read is marked and logged, under the program's category.
    ASSERT_EQ(trazas.Avisos().size(), 1);
    EXPECT_TRUE(trazas.Avisos()[0].startsWith("presupuestos | leer el tipo de impuesto: "))
        << trazas.Avisos()[0].toStdString();
    EXPECT_TRUE(l.faltaTipo);
    EXPECT_TRUE(l.faltaIva);
    EXPECT_FALSE(l.faltaIgic);
    EXPECT_TRUE(l.faltaEuro);
    EXPECT_EQ(l.config.nombre, "Instalaciones Sol");
    EXPECT_DOUBLE_EQ(l.config.igic, 4.5);

    // Saving without the euro rate leaves it missing; the rest is written.
    TConfig c = l.config;
    c.iva = 21;
    // The false argument skips writing the euro rate. Kind and IVA are written, so their flags
    // clear on the next tolerant read.
    GrabarConfigPresupuestos(c, mFichero, false);
    const LecturaConfig otra = LeerConfigPresupuestosTolerante(mFichero);
    EXPECT_FALSE(otra.faltaTipo);
    EXPECT_FALSE(otra.faltaIva);
    EXPECT_TRUE(otra.faltaEuro);
    EXPECT_DOUBLE_EQ(otra.config.iva, 21);
}

// 0.1 + 0.2 is not exactly 0.3 as a double yet prints "0.3", and 1/3 prints fifteen 3s, so the
// text keeps at most fifteen significant digits. Exponents use a capital E, as in "1E20" and
// "1.5E-6", while 0.00001 stays plain.
TEST(TextoDeTasa, DecimalMasCorto) {
    struct Caso {
        double valor;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{16, "16"}, Caso{4.5, "4.5"}, Caso{166.386, "166.386"}, Caso{0.1 + 0.2, "0.3"},
          Caso{0, "0"}, Caso{-2.25, "-2.25"}, Caso{1e20, "1E20"}, Caso{0.00001, "0.00001"},
          Caso{1.5e-6, "1.5E-6"}, Caso{123456789012345.0, "123456789012345"},
          Caso{1.0 / 3, "0.333333333333333"}}) {
        EXPECT_EQ(TextoTasa(c.valor), c.texto) << c.valor;
        double vuelta = -1;
        // Every text produced must be accepted back by TasaDeTexto.
        ASSERT_TRUE(TasaDeTexto(TextoTasa(c.valor), vuelta));
    }
    double v = 0;
    EXPECT_FALSE(TasaDeTexto("", v));
    // An empty text and one with a trailing percent sign are both rejected.
    EXPECT_FALSE(TasaDeTexto("16%", v));
}

} // namespace
} // namespace presupuestos
