// A lone SQLite file from outside: read-only, defensive, its schema untrusted, its failures
// reported as the alias reports them.
#include "plataforma/base/Error.h"
#include "plataforma/datos/FicheroSqlite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using plataforma::ErrorDatos;
using plataforma::datos::FicheroSqlite;
using Filas = FicheroSqlite::Filas;

// Each test gets its own folder and a fresh file holding table t with three rows; Nuevo builds it
// writable, and bd closes at the end of SetUp.
class FicheroSqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep parallel runs and separate tests from
        // sharing a folder.
        carpeta = fs::temp_directory_path() /
                  ("vorn-fichero-sqlite-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that stopped before TearDown.
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
        fichero = carpeta / "Tabla.DB";
        FicheroSqlite bd(fichero, FicheroSqlite::Modo::Nuevo);
        // The rows cover integer and text, real and blob, and NULL beside a text with a zero byte
        // inside it.
        bd.ejecutar("CREATE TABLE t(a, b); INSERT INTO t VALUES (1, 'uno'), (2.5, x'00ff'), "
                    "(NULL, 'a' || char(0) || 'b')");
    }
    void TearDown() override { fs::remove_all(carpeta); }
    // Reads the whole file as bytes so a test can compare it before and after.
    static std::string Leer(const fs::path& f) {
        std::ifstream e(f, std::ios::binary);
        std::stringstream s;
        s << e.rdbuf();
        return s.str();
    }
    // The Spanish message of the failure of f, or "" when it did not fail.
    template <class F>
    static std::string Fallo(F f) {
        // Only ErrorDatos is caught; any other exception leaves Fallo and fails the test.
        try {
            f();
        } catch (const ErrorDatos& e) {
            return e.mensaje();
        }
        return {};
    }

    fs::path carpeta, fichero;
};

TEST_F(FicheroSqliteTest, LeeCadaValorConSuTipo) {
    FicheroSqlite bd(fichero, FicheroSqlite::Modo::Lectura);
    // Ordering by rowid returns the rows in the order SetUp inserted them.
    Filas filas(bd, "SELECT a, b FROM t ORDER BY rowid");
    ASSERT_TRUE(filas.siguiente());
    EXPECT_EQ(filas.tipo(0), Filas::Tipo::Entero);
    EXPECT_EQ(filas.entero(0), 1);
    EXPECT_EQ(filas.tipo(1), Filas::Tipo::Texto);
    EXPECT_EQ(filas.texto(1), "uno");
    ASSERT_TRUE(filas.siguiente());
    EXPECT_EQ(filas.tipo(0), Filas::Tipo::Real);
    EXPECT_EQ(filas.real(0), 2.5);
    EXPECT_EQ(filas.tipo(1), Filas::Tipo::Binario);
    ASSERT_TRUE(filas.siguiente());
    EXPECT_EQ(filas.tipo(0), Filas::Tipo::Nulo);
    // The length 3 keeps the zero byte in the expected string, so texto must return the whole
    // value and not stop at the zero.
    EXPECT_EQ(filas.texto(1), std::string("a\0b", 3));
    EXPECT_FALSE(filas.siguiente());
    // ?1 is bound to "uno"; the integer 1 comes back as the text "1".
    EXPECT_EQ(bd.columna("SELECT a FROM t WHERE b = ?1", {"uno"}), std::vector<std::string>{"1"});
}

// A file from outside is read, never written; nothing in it is trusted.
TEST_F(FicheroSqliteTest, UnFicheroDeFueraSeAbreSoloParaLeer) {
    // The file's bytes are kept to prove that opening, querying and a refused write change
    // nothing.
    const std::string antes = Leer(fichero);
    FicheroSqlite bd(fichero, FicheroSqlite::Modo::Lectura);
    EXPECT_EQ(Fallo([&] { bd.ejecutar("DELETE FROM t"); }), "La tabla es de sólo lectura");
    // trusted_schema reads 0 on a file opened for reading.
    EXPECT_EQ(bd.columna("PRAGMA trusted_schema"), std::vector<std::string>{"0"});
    EXPECT_EQ(Leer(fichero), antes);
}

// Defensive: not even a file of our own making may have SQLite's own records rewritten.
TEST_F(FicheroSqliteTest, NadieReescribeElEsquemaDeSQLite) {
    // Nuevo on an existing file still sees the table SetUp made.
    FicheroSqlite bd(fichero, FicheroSqlite::Modo::Nuevo);
    // Even with writable_schema switched on, the update below must fail.
    bd.ejecutar("PRAGMA writable_schema = ON");
    EXPECT_NE(Fallo([&] { bd.ejecutar("UPDATE sqlite_master SET sql = 'CREATE TABLE t(x)'"); }),
              "");
    EXPECT_EQ(bd.columna("SELECT sql FROM sqlite_master"),
              std::vector<std::string>{"CREATE TABLE t(a, b)"});
}

// Failures come as the alias reports them: a Spanish message, SQLite's text as context.
TEST_F(FicheroSqliteTest, LosFallosSeDicenComoEnElAlias) {
    // The temporary stream closes at the end of this statement, so the 4096 bytes are on disk
    // before the next line opens them.
    std::ofstream(carpeta / "texto.DB") << std::string(4096, 'x');
    // Opening succeeds; the damage is reported at the first query.
    FicheroSqlite ajeno(carpeta / "texto.DB", FicheroSqlite::Modo::Lectura);
    EXPECT_EQ(Fallo([&] { ajeno.columna("PRAGMA quick_check"); }),
              "El fichero de la tabla está dañado o no es una tabla");
    // A path inside a folder that does not exist fails at construction.
    EXPECT_NE(Fallo([] { FicheroSqlite f("/nonexistent/x.DB", FicheroSqlite::Modo::Lectura); }),
              "");
    FicheroSqlite bd(fichero, FicheroSqlite::Modo::Lectura);
    try {
        // Filas prepares its statement in the constructor, so the unknown column throws here.
        Filas filas(bd, "SELECT nada FROM t");
        ADD_FAILURE() << "preparada";
    } catch (const ErrorDatos& e) {
        EXPECT_EQ(e.mensaje(), "Error en la base de datos: no such column: nada");
        // The context carries the SQL text that failed.
        EXPECT_NE(e.contexto().find("SELECT nada FROM t"), std::string::npos);
    }
}

} // namespace
