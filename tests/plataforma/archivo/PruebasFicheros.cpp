/*
 * Tests the file helpers against a fresh temporary folder for each test. Moving refuses to
 * overwrite an existing target and leaves both files as they were when it fails. Replacing
 * overwrites the whole target. Temporary folders and files get distinct names, and a folder is
 * removed with its contents when its object is destroyed.
 */
#include "plataforma/archivo/Ficheros.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace plataforma::archivo;

namespace {

// Reads in binary so the comparisons see exactly the bytes written, with no newline translation.
std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class FicherosPrueba : public ::testing::Test {
protected:
    // Each test gets its own folder under the system temp directory, so short names like "a" and
    // "b" never collide between tests.
    void SetUp() override {
        mCarpeta = std::make_unique<CarpetaTemporal>(fs::temp_directory_path(), "vorn-fich");
    }
    fs::path ruta(const std::string& n) const { return mCarpeta->ruta() / n; }
    std::unique_ptr<CarpetaTemporal> mCarpeta;
};

TEST_F(FicherosPrueba, MoverFallaSiElDestinoExisteYNoCambiaNada) {
    // The temporary ofstream flushes and closes at the end of the statement, so the file is
    // complete before the call below uses it.
    std::ofstream(ruta("a")) << "A";
    std::ofstream(ruta("b")) << "B";
    EXPECT_THROW(moverFichero(ruta("a"), ruta("b")), plataforma::ErrorFichero);
    EXPECT_EQ(leer(ruta("a")), "A");
    EXPECT_EQ(leer(ruta("b")), "B");

    moverFichero(ruta("a"), ruta("c"));
    EXPECT_FALSE(fs::exists(ruta("a")));
    EXPECT_EQ(leer(ruta("c")), "A");
    EXPECT_THROW(moverFichero(ruta("no-existe"), ruta("d")), plataforma::ErrorFichero);
}

TEST_F(FicherosPrueba, ReemplazarSobrescribeElFicheroEntero) {
    std::ofstream(ruta("a")) << "nuevo";
    // The target is longer than the source, so a leftover tail would show if replacing only wrote
    // over the start.
    std::ofstream(ruta("b")) << "viejo y largo";
    reemplazarFichero(ruta("a"), ruta("b"));
    EXPECT_EQ(leer(ruta("b")), "nuevo");
    EXPECT_FALSE(fs::exists(ruta("a")));
}

TEST_F(FicherosPrueba, CarpetaYFicherosTemporalesUnicosQueSeLimpian) {
    fs::path interior;
    {
        // Created inside the fixture's folder; the closing brace destroys it, and the check after
        // the block expects the folder, including the file "x" written into it, to be gone.
        CarpetaTemporal t(mCarpeta->ruta());
        interior = t.ruta();
        EXPECT_TRUE(fs::is_directory(interior));
        EXPECT_EQ(interior.parent_path(), mCarpeta->ruta());
        std::ofstream(interior / "x") << "x";
        const fs::path f1 = crearFicheroTemporal(interior, "t");
        const fs::path f2 = crearFicheroTemporal(interior, "t");
        EXPECT_NE(f1, f2);
        EXPECT_TRUE(fs::exists(f1));
    }
    EXPECT_FALSE(fs::exists(interior));
    // Deleting a file that does not exist reports false instead of throwing.
    EXPECT_TRUE(borrarFichero(ruta("z")) == false);
}

} // namespace
