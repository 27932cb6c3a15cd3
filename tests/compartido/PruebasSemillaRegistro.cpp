/*
 * Checks seeding of the registry file from the sample seed. Missing values are filled in with the
 * install folder substituted, and values the user already wrote are kept even when their names
 * differ only in letter case. A run with nothing missing leaves the bytes and the file itself
 * untouched, and a damaged file is refused unchanged. A fixture gives each test its own temporary
 * folder and registry file. Other tests check the seed's default cables against the sample
 * catalogue and seed from a whole folder of seed files.
 */
#include "compartido/SemillaRegistro.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/base/Error.h"
#include "plataforma/registro/Registro.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::registro::Raiz;
using plataforma::registro::Registro;

namespace {

class PruebaSemilla : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so after the call plantilla holds the created
        // folder's name. The ASSERT stops SetUp if the folder cannot be made.
        char plantilla[] = "/tmp/vorn-semilla-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mCarpeta = plantilla;
        mFichero = mCarpeta / "registro.reg";
    }
    void TearDown() override { fs::remove_all(mCarpeta); }

    // Returns the number of values written. The substituted folder carries a trailing slash, yet
    // VornDir is expected back as /opt/vorn while DataPrefix becomes /opt/vorn/Db/.
    int sembrar() const {
        return compartido::SembrarRegistro(fs::path(VORN_DATA) / "registro-inicial.reg",
                                           compartido::SustitucionesInstalacion("/opt/vorn/"),
                                           mFichero);
    }
    std::string contenido() const {
        std::ifstream f(mFichero, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The inode tells whether the file was replaced by a new one even when its bytes are equal.
    // The stat result is not checked, so a missing file reads as the zeroed struct's 0.
    ino_t inodo() const {
        struct stat st {};
        ::stat(mFichero.c_str(), &st);
        return st.st_ino;
    }

    fs::path mCarpeta;
    fs::path mFichero;
};

TEST_F(PruebaSemilla, LaPrimeraInstalacionEscribeTodoYLaSiguienteNada) {
    // A first run on an absent file must write more than 20 values.
    EXPECT_GT(sembrar(), 20);
    Registro r(Raiz::Usuarios, mFichero);
    ASSERT_TRUE(r.abrirClave(compartido::claves::Principal, false));
    EXPECT_EQ(r.leerTexto("VornDir"), "/opt/vorn");
    EXPECT_EQ(r.leerTexto("DataPrefix"), "/opt/vorn/Db/");
    ASSERT_TRUE(r.abrirClave(compartido::claves::Licencia, false));
    EXPECT_EQ(r.leerTexto("Version"), "PEN");
    ASSERT_TRUE(r.abrirClave(compartido::claves::Esquema, false));
    EXPECT_EQ(r.leerEntero("Gridx"), 5);
    EXPECT_EQ(r.leerTexto("CableInt"), "5101");
    ASSERT_TRUE(r.abrirClave(compartido::claves::CalculoNiveles, false));
    EXPECT_EQ(r.leerEntero("DefectoI_V.Min"), 47);
    EXPECT_EQ(r.leerEntero("DefectoFI.Max"), 77);
    // A second root, read from the same file, holds the per-user international settings.
    Registro actual(Raiz::UsuarioActual, mFichero);
    ASSERT_TRUE(actual.abrirClave(compartido::claves::Internacional, false));
    EXPECT_EQ(actual.leerTexto("sDecimal"), ".");

    const std::string antes = contenido();
    const ino_t inodoAntes = inodo();
    // The second run writes zero values and keeps both content and inode, so the file is not even
    // rewritten.
    EXPECT_EQ(sembrar(), 0);
    EXPECT_EQ(contenido(), antes);
    EXPECT_EQ(inodo(), inodoAntes);
}

TEST_F(PruebaSemilla, NuncaSustituyeUnValorDelUsuario) {
    // The user's values go into a file that does not exist yet; opening the key with true creates
    // it.
    Registro r(Raiz::Usuarios, mFichero);
    ASSERT_TRUE(r.abrirClave(compartido::claves::Principal, true));
    r.escribirTexto("DataPrefix", "/home/ana/datos/");
    ASSERT_TRUE(r.abrirClave(compartido::claves::Esquema, true));
    r.escribirEntero("gridx", 10);
    r.escribirTexto("CableInt", "");
    ASSERT_TRUE(r.abrirClave(compartido::claves::Presupuestos, true));
    r.escribirTexto("logotipo", "/home/ana/logo.bmp");

    sembrar();
    ASSERT_TRUE(r.abrirClave(compartido::claves::Principal, false));
    EXPECT_EQ(r.leerTexto("DataPrefix"), "/home/ana/datos/");
    EXPECT_EQ(r.leerTexto("VornDir"), "/opt/vorn");
    ASSERT_TRUE(r.abrirClave(compartido::claves::Esquema, false));
    // gridx was written in lower case and is read back as Gridx = 10, so the seed's 5 did not
    // replace it. Gridy, never written, still gets the seed's 5.
    EXPECT_EQ(r.leerEntero("Gridx"), 10);
    EXPECT_EQ(r.leerTexto("CableInt"), ""); // an empty value is still the user's
    EXPECT_EQ(r.leerEntero("Gridy"), 5);
    ASSERT_TRUE(r.abrirClave(compartido::claves::Presupuestos, false));
    EXPECT_EQ(r.leerTexto("Logotipo"), "/home/ana/logo.bmp");
}

TEST_F(PruebaSemilla, UnRegistroDanadoNoSeToca) {
    {
        std::ofstream f(mFichero, std::ios::binary);
        // The value after the equals sign is empty, which the reader refuses with ErrorRegistro.
        // The check after it shows the file keeps its exact bytes.
        f << "REGEDIT4\n\n[HKEY_USERS\\x]\n\"a\"=\n";
    }
    const std::string antes = contenido();
    EXPECT_THROW(sembrar(), plataforma::ErrorRegistro);
    EXPECT_EQ(contenido(), antes);
}

} // namespace

namespace {

// Splits one CSV line; fields may be quoted and hold commas.
std::vector<std::string> campos(const std::string& linea) {
    // The result starts with one empty field, so an empty line gives one field and each unquoted
    // comma opens the next. Quote characters are dropped rather than kept, so a doubled quote adds
    // nothing. Carriage returns from CRLF lines are skipped.
    std::vector<std::string> r(1);
    bool comillas = false;
    for (char c : linea) {
        if (c == '"')
            comillas = !comillas;
        else if (c == ',' && !comillas)
            r.emplace_back();
        else if (c != '\r')
            r.back() += c;
    }
    return r;
}

TEST(SemillaYCatalogo, LosCablesPorDefectoExistenEnElCatalogoDeMuestra) {
    // The seed text is parsed into name/value pairs; the second argument names the source.
    auto valores = plataforma::registro::valoresDeTextoReg(
        [] {
            std::ifstream f(fs::path(VORN_DATA) / "registro-inicial.reg", std::ios::binary);
            std::ostringstream s;
            s << f.rdbuf();
            return s.str();
        }(),
        "registro-inicial.reg");
    // If a name appears twice the last value wins. If it never appears the string stays empty and
    // the expectations below fail with an empty reference.
    std::string interior, exterior;
    for (const auto& v : valores) {
        if (v.nombre == "CableInt") interior = v.texto;
        if (v.nombre == "CableExt") exterior = v.texto;
    }
    std::ifstream csv(fs::path(VORN_DATA) / "catalogo" / "Acabados.csv");
    ASSERT_TRUE(csv) << "falta el catálogo de muestra";
    std::string linea;
    std::getline(csv, linea);
    const std::vector<std::string> cabecera = campos(linea);
    // When the header lacks the column, this records a failure and returns 0 so the row loop can
    // still run without indexing past the end.
    auto columna = [&](const char* nombre) {
        for (std::size_t i = 0; i < cabecera.size(); ++i)
            if (cabecera[i] == nombre) return i;
        ADD_FAILURE() << "sin columna " << nombre;
        return std::size_t{0};
    };
    const std::size_t ref = columna("Ref"), activo = columna("Activo"), clase = columna("Clase"),
                      ext = columna("Exterior");
    bool hayInterior = false, hayExterior = false;
    while (std::getline(csv, linea)) {
        std::vector<std::string> f = campos(linea);
        // Short rows are skipped so indexing by a header position cannot run past the row. Only
        // active rows of class CC count.
        if (f.size() < cabecera.size() || f[activo] != "1" || f[clase] != "CC") continue;
        // The indoor default must be a row with Exterior 0 and the outdoor default a row with
        // Exterior 1; a matching Ref alone is not enough.
        hayInterior = hayInterior || (f[ref] == interior && f[ext] == "0");
        hayExterior = hayExterior || (f[ref] == exterior && f[ext] == "1");
    }
    EXPECT_TRUE(hayInterior) << interior;
    EXPECT_TRUE(hayExterior) << exterior;
}

} // namespace

namespace {

TEST_F(PruebaSemilla, LaInstalacionSiembraTodasLasSemillasDeLaCarpeta) {
    // The folder holds the required seed, a second seed for the main key and one for an unrelated
    // key.
    const fs::path datos = mCarpeta / "data";
    fs::create_directories(datos);
    fs::copy_file(fs::path(VORN_DATA) / "registro-inicial.reg", datos / "registro-inicial.reg");
    auto escribir = [&](const char* nombre, const std::string& texto) {
        std::ofstream f(datos / nombre, std::ios::binary);
        f << texto;
    };
    // A later seed never overrides what an earlier one wrote.
    escribir("registro-a.reg", "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Quorlan\\VORN\\2.00]\n"
                               "\"VornDir\"=\"/otra\"\n\"Extra\"=\"@VORNDIR@/Ayuda\"\n");
    escribir("otro.reg", "REGEDIT4\n\n[HKEY_USERS\\Ajeno]\n\"x\"=\"1\"\n");

    // Extra receives @VORNDIR@ replaced by the folder passed, giving /opt/vorn/Ayuda. VornDir
    // keeps the value from registro-inicial.reg instead of /otra.
    const int primera = compartido::SembrarRegistroInstalacion(datos, "/opt/vorn", mFichero);
    EXPECT_GT(primera, 20);
    Registro r(Raiz::Usuarios, mFichero);
    ASSERT_TRUE(r.abrirClave(compartido::claves::Principal, false));
    EXPECT_EQ(r.leerTexto("VornDir"), "/opt/vorn");
    EXPECT_EQ(r.leerTexto("Extra"), "/opt/vorn/Ayuda");
    // The key written by otro.reg is not seeded.
    EXPECT_FALSE(r.existeClave("Ajeno"));

    const std::string antes = contenido();
    EXPECT_EQ(compartido::SembrarRegistroInstalacion(datos, "/opt/vorn", mFichero), 0);
    EXPECT_EQ(contenido(), antes);

    // Without registro-inicial.reg the folder seed throws ErrorRegistro, so that file is required
    // even when other seeds are present.
    fs::remove(datos / "registro-inicial.reg");
    EXPECT_THROW(compartido::SembrarRegistroInstalacion(datos, "/opt/vorn", mFichero),
                 plataforma::ErrorRegistro);
}

} // namespace
