/*
 * Tests reading and writing the program configuration against a registry file kept in a fresh
 * temporary folder for each test. sembrar writes a complete set of values, which a test may change
 * before calling LeerConfiguracion, LimitesPorDefecto, CargarPrefijoDatos or GrabarConfiguracion.
 * LeerConfiguracion fills a TConfig and sets DirPrograma in the context, and LimitesPorDefecto
 * fills the per-band minimum and maximum arrays. The cases cover reference fields cut to four
 * characters, missing or mistyped integers raising ErrorRegistro with the value's name, fallbacks
 * for an unusable grid or colour, writes that leave VornDir and Version alone, and the values the
 * installation's initial file yields.
 */
#include "vorn/modelo/Configuracion.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/SemillaRegistro.h"
#include "plataforma/base/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::ErrorRegistro;
using plataforma::registro::Raiz;
using plataforma::registro::Registro;
using namespace vorn;

namespace {

class PruebaConfiguracion : public ::testing::Test {
protected:
    void SetUp() override {
        char plantilla[] = "/tmp/vorn-configuracion-XXXXXX";
        // mkdtemp fills the XXXXXX in place and creates the folder; if it fails, the ASSERT ends
        // SetUp and the test body is skipped.
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mCarpeta = plantilla;
        // The registry file lives inside the folder, so TearDown's remove_all takes it away with
        // everything else.
        mCtx.FicheroRegistro = mCarpeta / "registro.reg";
    }
    void TearDown() override { fs::remove_all(mCarpeta); }

    // Each call opens a fresh handle on the same file under Raiz::Usuarios; tests write through
    // one and read through the code under test.
    Registro registro() const { return Registro(Raiz::Usuarios, mCtx.FicheroRegistro); }

    // A complete configuration with distinct numbers in every group.
    void sembrar() const {
        Registro r = registro();
        ASSERT_TRUE(r.abrirClave(compartido::claves::Principal, true));
        r.escribirTexto("DataPrefix", "/opt/vorn/Db/");
        r.escribirTexto("VornDir", "/opt/vorn");
        ASSERT_TRUE(r.abrirClave(compartido::claves::Esquema, true));
        r.escribirTexto("CableInt", "C001");
        r.escribirTexto("CableExt", "C101");
        r.escribirTexto("Fondo.Folio", "/fondos/a.bmp");
        r.escribirEntero("Gridx", 5);
        r.escribirEntero("Gridy", 7);
        r.escribirTexto("ColorGrid", "#C0C0C0");
        ASSERT_TRUE(r.abrirClave(compartido::claves::Licencia, true));
        r.escribirTexto("Version", "CAN");
        ASSERT_TRUE(r.abrirClave(compartido::claves::CalculoNiveles, true));
        const char* nombres[] = {"DefectoRetorno.Min", "DefectoRetorno.Max", "DefectoI_V.Min",
                                 "DefectoI_V.Max",     "DefectoFM.Min",      "DefectoFM.Max",
                                 "DefectoFI.Min",      "DefectoFI.Max"};
        // Paired with nombres by position: DefectoRetorno gets 100 and 120, and DefectoFI gets 47
        // and 77.
        const std::int32_t niveles[] = {100, 120, 60, 70, 40, 71, 47, 77};
        for (int i = 0; i < 8; ++i) r.escribirEntero(nombres[i], niveles[i]);
    }

    // Reads the whole file as bytes, so two writes can be compared for any change at all.
    std::string contenido() const {
        std::ifstream f(mCtx.FicheroRegistro, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    fs::path mCarpeta;
    ContextoConfiguracion mCtx;
};

TEST_F(PruebaConfiguracion, LeeElRegistroCompleto) {
    sembrar();
    Registro r = registro();
    ASSERT_TRUE(r.abrirClave(compartido::claves::Esquema, false));
    r.escribirTexto("CableInt", "ABCDEF"); // a reference field holds four characters
    // The cut counts characters, not bytes: Ñ and Á take two bytes each in UTF-8 yet count as one
    // of the four each.
    r.escribirTexto("CableExt", "ÑÁ12XY");

    TConfig c = LeerConfiguracion(mCtx);
    EXPECT_EQ(c.DataPrefix, "/opt/vorn/Db/");
    EXPECT_EQ(mCtx.DirPrograma, "/opt/vorn");
    EXPECT_EQ(c.CableInt, "ABCD");
    EXPECT_EQ(c.CableExt, "ÑÁ12");
    EXPECT_EQ(c.Fondo.Folio, "/fondos/a.bmp");
    EXPECT_EQ(c.Fondo.Folio1, ""); // a missing text reads empty
    EXPECT_EQ(c.Gridx, 5);
    EXPECT_EQ(c.Gridy, 7);
    EXPECT_EQ(c.ColorGrid, "#C0C0C0");
    EXPECT_EQ(c.Version, "CAN");
    EXPECT_EQ(c.DefectoRetorno.Min, 100);
    EXPECT_EQ(c.DefectoFI.Max, 77);
    EXPECT_TRUE(mCtx.PrefijoDatos.empty()); // only CargarPrefijoDatos sets it
}

TEST_F(PruebaConfiguracion, LosEnterosQueFaltanOTienenOtroTipoDetienenLaLectura) {
    {
        // No "Calculo\Niveles": the read creates the key, then fails on its first value.
        Registro r = registro();
        ASSERT_TRUE(r.abrirClave(compartido::claves::Esquema, true));
        // Only the grid is written here; the read also creates the Licencia key, as checked below.
        r.escribirEntero("Gridx", 5);
        r.escribirEntero("Gridy", 5);
        try {
            LeerConfiguracion(mCtx);
            ADD_FAILURE() << "la lectura no falló";
        } catch (const ErrorRegistro& e) {
            // The message names the failing value in double quotes.
            EXPECT_NE(e.mensaje().find("\"DefectoRetorno.Min\""), std::string::npos) << e.mensaje();
        }
        EXPECT_TRUE(r.existeClave(compartido::claves::CalculoNiveles));
        EXPECT_TRUE(r.existeClave(compartido::claves::Licencia));
    }
    struct Caso {
        const char* clave;
        const char* nombre;
        bool comoTexto; // stored as a string instead of removed
    };
    const Caso casos[] = {
        {compartido::claves::Esquema, "Gridx", false},
        {compartido::claves::Esquema, "Gridy", true},
        {compartido::claves::CalculoNiveles, "DefectoFM.Max", false},
        {compartido::claves::CalculoNiveles, "DefectoFI.Max", true},
    };
    for (const Caso& caso : casos) {
        sembrar();
        Registro r = registro();
        ASSERT_TRUE(r.abrirClave(caso.clave, false));
        if (caso.comoTexto)
            r.escribirTexto(caso.nombre, "5");
        else
            ASSERT_TRUE(r.borrarValor(caso.nombre));
        // Filled with −1 so that any limit written before the failure would show.
        mCtx.LimitesMin.fill(-1);
        try {
            LimitesPorDefecto(mCtx);
            ADD_FAILURE() << caso.nombre << ": la lectura no falló";
        } catch (const ErrorRegistro& e) {
            EXPECT_NE(e.mensaje().find(std::string("\"") + caso.nombre + "\""), std::string::npos)
                << e.mensaje();
        }
        EXPECT_EQ(mCtx.LimitesMin[1], -1) << "a failed read leaves the limits as they were";
    }
}

TEST_F(PruebaConfiguracion, LimitesPorBanda) {
    sembrar();
    LimitesPorDefecto(mCtx);
    // Eight bands from four groups: index 0 takes DefectoRetorno, indexes 1 and 3 to 5 take
    // DefectoI_V, index 2 takes DefectoFM, and indexes 6 and 7 take DefectoFI, as the seeded
    // numbers show.
    EXPECT_EQ(mCtx.LimitesMin, (LimitesBanda{100, 60, 40, 60, 60, 60, 47, 47}));
    EXPECT_EQ(mCtx.LimitesMax, (LimitesBanda{120, 70, 71, 70, 70, 70, 77, 77}));
    EXPECT_EQ(mCtx.DirPrograma, "/opt/vorn");
}

TEST_F(PruebaConfiguracion, GrabarNoTocaVornDirNiVersionYNoReescribeSinCambios) {
    sembrar();
    TConfig c = LeerConfiguracion(mCtx);
    GrabarConfiguracion(mCtx, c); // adds the missing "Fondo.Folio1" as empty text
    const std::string antes = contenido();
    GrabarConfiguracion(mCtx, c);
    EXPECT_EQ(contenido(), antes); // the same record again writes nothing

    c.CableInt = "C002XYZ";
    c.Fondo.Folio1 = "/fondos/portada.bmp";
    c.Gridx = 10;
    c.ColorGrid = "#FF0000";
    c.DefectoFM = {45, 66};
    c.Version = "PEN";
    // Version is changed in c but must not reach the file, and VornDir is never written; CableInt
    // reads back cut to its first four characters.
    GrabarConfiguracion(mCtx, c);

    Registro r = registro();
    ASSERT_TRUE(r.abrirClave(compartido::claves::Principal, false));
    EXPECT_EQ(r.leerTexto("VornDir"), "/opt/vorn");
    ASSERT_TRUE(r.abrirClave(compartido::claves::Licencia, false));
    EXPECT_EQ(r.leerTexto("Version"), "CAN");

    TConfig leida = LeerConfiguracion(mCtx);
    EXPECT_EQ(leida.DataPrefix, "/opt/vorn/Db/");
    EXPECT_EQ(leida.CableInt, "C002");
    EXPECT_EQ(leida.Fondo.Folio1, "/fondos/portada.bmp");
    EXPECT_EQ(leida.Gridx, 10);
    EXPECT_EQ(leida.ColorGrid, "#FF0000");
    EXPECT_EQ(leida.DefectoFM.Min, 45);
    EXPECT_EQ(leida.DefectoFM.Max, 66);
    EXPECT_EQ(leida.Version, "CAN");
}

TEST_F(PruebaConfiguracion, RejillaYColorInservibles) {
    struct Caso {
        std::int32_t paso;
        const char* color;
        std::int32_t pasoLeido;
        const char* colorLeido;
    };
    // A step of 0 or below reads as 3, while a step of 1 is kept. A colour that is not # followed
    // by six hexadecimal digits, such as "rojo" or "#12345G", reads as #C0C0C0; lower-case digits
    // are accepted.
    for (const Caso& caso :
         {Caso{0, "", 3, "#C0C0C0"}, Caso{-4, "rojo", 3, "#C0C0C0"},
          Caso{1, "#12345G", 1, "#C0C0C0"}, Caso{20, "#a0b0c0", 20, "#a0b0c0"}}) {
        sembrar();
        Registro r = registro();
        ASSERT_TRUE(r.abrirClave(compartido::claves::Esquema, false));
        r.escribirEntero("Gridx", caso.paso);
        r.escribirEntero("Gridy", caso.paso);
        r.escribirTexto("ColorGrid", caso.color);
        TConfig c = LeerConfiguracion(mCtx);
        EXPECT_EQ(c.Gridx, caso.pasoLeido) << caso.paso;
        EXPECT_EQ(c.Gridy, caso.pasoLeido) << caso.paso;
        EXPECT_EQ(c.ColorGrid, caso.colorLeido) << caso.color;
    }
}

TEST_F(PruebaConfiguracion, PrefijoDeDatos) {
    sembrar();
    CargarPrefijoDatos(mCtx);
    EXPECT_EQ(mCtx.PrefijoDatos, "/opt/vorn/Db/");

    Registro r = registro();
    ASSERT_TRUE(r.abrirClave(compartido::claves::Principal, false));
    // A prefix without a final slash gets one, and an empty prefix stays empty.
    r.escribirTexto("DataPrefix", "/opt/vorn/Db");
    CargarPrefijoDatos(mCtx);
    EXPECT_EQ(mCtx.PrefijoDatos, "/opt/vorn/Db/");
    r.escribirTexto("DataPrefix", "");
    CargarPrefijoDatos(mCtx);
    EXPECT_EQ(mCtx.PrefijoDatos, "");
}

TEST_F(PruebaConfiguracion, LaInstalacionDejaUnaConfiguracionLegible) {
    // The initial registry file under VORN_DATA is written out with the installation folder
    // substituted, then read back through the same calls the program uses.
    compartido::SembrarRegistro(fs::path(VORN_DATA) / "registro-inicial.reg",
                                compartido::SustitucionesInstalacion("/opt/vorn"),
                                mCtx.FicheroRegistro);
    CargarPrefijoDatos(mCtx);
    EXPECT_EQ(mCtx.PrefijoDatos, "/opt/vorn/Db/");
    EXPECT_EQ(mCtx.DirPrograma, "/opt/vorn");
    LimitesPorDefecto(mCtx);
    EXPECT_EQ(mCtx.LimitesMin, (LimitesBanda{45, 47, 40, 47, 47, 47, 47, 47}));
    EXPECT_EQ(mCtx.LimitesMax, (LimitesBanda{70, 70, 70, 70, 70, 70, 77, 77}));
    TConfig c = LeerConfiguracion(mCtx);
    EXPECT_EQ(c.Version, "PEN");
    EXPECT_EQ(c.CableInt, "5101");
    EXPECT_EQ(c.CableExt, "5201");
    EXPECT_EQ(c.ColorGrid, "#C0C0C0");
}

} // namespace
