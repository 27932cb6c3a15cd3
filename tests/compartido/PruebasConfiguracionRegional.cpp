/*
 * Tests the regional settings writers against a registry file kept in a fresh temporary folder for
 * each test. They check that nothing is written, and no file is created, while the International
 * key is missing unless the caller asks to create it. They also check that the decimal-separator
 * writer leaves the other values alone, while the full writer resets the short date.
 */
#include "compartido/ConfiguracionRegional.h"

#include "compartido/ClavesRegistro.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::registro::Raiz;
using plataforma::registro::Registro;

namespace {

class PruebaRegional : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so afterwards the array holds the path of
        // the created folder.
        char plantilla[] = "/tmp/vorn-regional-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mCarpeta = plantilla;
        mFichero = mCarpeta / "registro.reg";
    }
    void TearDown() override { fs::remove_all(mCarpeta); }

    fs::path mCarpeta;
    fs::path mFichero;
};

TEST_F(PruebaRegional, SinLaClaveSoloEscribeQuienLaCrea) {
    EXPECT_FALSE(compartido::EscribirConfiguracionRegional(false, mFichero));
    EXPECT_FALSE(compartido::EscribirSeparadorDecimal(mFichero));
    EXPECT_FALSE(fs::exists(mFichero));

    EXPECT_TRUE(compartido::EscribirConfiguracionRegional(true, mFichero));
    Registro r(Raiz::UsuarioActual, mFichero);
    ASSERT_TRUE(r.abrirClave(compartido::claves::Internacional, false));
    EXPECT_EQ(r.leerTexto("sShortDate"), "d/M/yyyy");
    EXPECT_EQ(r.leerTexto("sDecimal"), ".");
    Registro usuarios(Raiz::Usuarios, mFichero);
    // The values go only under the current-user root, not under the users root.
    EXPECT_FALSE(usuarios.existeClave("Control Panel"));
}

TEST_F(PruebaRegional, ElInstaladorSoloCambiaElSeparadorDecimal) {
    Registro r(Raiz::UsuarioActual, mFichero);
    ASSERT_TRUE(r.abrirClave("Control Panel\\International", true));
    r.escribirTexto("sDecimal", ",");
    r.escribirTexto("sShortDate", "dd/MM/yy");

    EXPECT_TRUE(compartido::EscribirSeparadorDecimal(mFichero));
    EXPECT_EQ(r.leerTexto("sDecimal"), ".");
    EXPECT_EQ(r.leerTexto("sShortDate"), "dd/MM/yy");

    // Once the key exists, the full writer resets the short date even without the create flag.
    EXPECT_TRUE(compartido::EscribirConfiguracionRegional(false, mFichero));
    EXPECT_EQ(r.leerTexto("sShortDate"), "d/M/yyyy");
}

} // namespace
