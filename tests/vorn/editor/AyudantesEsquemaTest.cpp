/*
 * Checks the schematic-header helpers against a small database in a temporary folder. The fixture
 * seeds two Esquemas rows and five Elementos rows. Each test calls the helpers with a connection
 * and a code, then compares what they return with the seeded values. The write test uses the
 * fixture's own query to read back what GuardarPaginas stored.
 */
#include "vorn/editor/AyudantesEsquema.h"

#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Each test gets a fresh temporary folder and connection, so a write by GuardarPaginas never
// reaches another test.
class AyudantesEsquemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An assertion failure here stops the test before any connection is built on a folder that
        // does not exist.
        ASSERT_TRUE(mDir.isValid());
        mBd = std::make_unique<plataforma::datos::Conexion>(mDir.path().toStdString());
        // 'EDIF2 ' is stored with a trailing space, so a lookup for "EDIF2" only matches if the
        // code is trimmed. EDIF1 has CB rows on pages 2 and 4 and PI rows on pages 3 and 1.
        mBd->ejecutar(
            "CREATE TABLE \"Esquemas\" (\"Cod\" TEXT PRIMARY KEY, \"Descr\" TEXT, \"FI\" INTEGER, "
            "\"Paginas\" INTEGER NOT NULL, \"Apaisado\" INTEGER, \"Folio\" TEXT, \"Folio1\" TEXT, "
            "\"Conectado\" INTEGER);"
            "CREATE TABLE \"Elementos\" (\"Esquema\" TEXT, \"ID\" INTEGER, \"Clase\" TEXT, "
            "\"Pagina\" INTEGER, PRIMARY KEY (\"Esquema\", \"ID\"));"
            "INSERT INTO \"Esquemas\" VALUES ('EDIF1', 'Edificio Sol', 1, 3, 1, 'f.bmp', 'f1.bmp', "
            "0);"
            "INSERT INTO \"Esquemas\" VALUES ('EDIF2 ', 'Sin FI', 0, 1, 0, NULL, NULL, 0);"
            "INSERT INTO \"Elementos\" VALUES ('EDIF1', 1, 'CB', 2), ('EDIF1', 2, 'PI', 3), "
            "('EDIF1', 5, 'CB', 4), ('EDIF2', 1, 'CB', 1), ('EDIF1', 3, 'PI', 1);");
    }
    int conectado(const char* codigo) {
        plataforma::datos::Consulta q(
            *mBd, "SELECT \"Conectado\", \"Paginas\" FROM \"Esquemas\" WHERE TRIM(\"Cod\") = :C");
        q.param("C", std::string(codigo));
        // Packs two columns into one number, Conectado * 100 + Paginas, or -1 with no row. For
        // example, 105 is Conectado 1 with 5 pages, and EDIF2's seed gives 0 * 100 + 1 = 1.
        return q.siguiente() ? int(q.valor(0).comoEntero()) * 100 + int(q.valor(1).comoEntero())
                             : -1;
    }
    QTemporaryDir mDir;
    std::unique_ptr<plataforma::datos::Conexion> mBd;
};

} // namespace

TEST_F(AyudantesEsquemaTest, LeenLaCabeceraDelEsquema) {
    EXPECT_EQ(TituloEsquema(*mBd, "EDIF1"), "[EDIF1] Edificio Sol");
    EXPECT_TRUE(ApaisadoEsquema(*mBd, "EDIF1"));
    EXPECT_EQ(FondoEsquema(*mBd, "EDIF1", true), "f1.bmp");
    EXPECT_EQ(FondoEsquema(*mBd, "EDIF1", false), "f.bmp");
    // The seed has FI 1 for EDIF1 and FI 0 for EDIF2, and the expected types are 2 and 1. A code
    // with no row gives 0.
    EXPECT_EQ(TipoEsquema(*mBd, "EDIF1"), 2);
    EXPECT_EQ(PaginasEsquema(*mBd, "EDIF1"), 3);
    // Codes are compared trimmed.
    EXPECT_EQ(TipoEsquema(*mBd, "EDIF2"), 1);
    EXPECT_FALSE(ApaisadoEsquema(*mBd, "EDIF2"));
    EXPECT_EQ(FondoEsquema(*mBd, "EDIF2", true), "");
}

TEST_F(AyudantesEsquemaTest, SinFilaDevuelvenSusValoresPorDefecto) {
    // Codes compare with regard to case: "edif1" names no schematic.
    for (const char* codigo : {"NOEXIS", "edif1", ""}) {
        // With no row, the title falls back to the bare code and the page count to 1. The empty
        // code gets the same defaults.
        EXPECT_EQ(TituloEsquema(*mBd, codigo), codigo);
        EXPECT_FALSE(ApaisadoEsquema(*mBd, codigo));
        EXPECT_EQ(FondoEsquema(*mBd, codigo, true), "");
        EXPECT_EQ(TipoEsquema(*mBd, codigo), 0);
        EXPECT_EQ(PaginasEsquema(*mBd, codigo), 1);
        EXPECT_EQ(PaginaCabecera(*mBd, codigo), 0);
        EXPECT_FALSE(HayEntradaPagina(*mBd, codigo, 1));
    }
}

TEST_F(AyudantesEsquemaTest, CabeceraYEntradasDePagina) {
    // Two headends: the last one in table order counts.
    EXPECT_EQ(PaginaCabecera(*mBd, "EDIF1"), 4);
    EXPECT_EQ(PaginaCabecera(*mBd, "EDIF2"), 1);
    // Pages 1 and 3 hold EDIF1's PI rows, while page 2 holds only a CB row.
    EXPECT_TRUE(HayEntradaPagina(*mBd, "EDIF1", 1));
    EXPECT_TRUE(HayEntradaPagina(*mBd, "EDIF1", 3));
    EXPECT_FALSE(HayEntradaPagina(*mBd, "EDIF1", 2));
    EXPECT_FALSE(HayEntradaPagina(*mBd, "EDIF2", 3));
}

TEST_F(AyudantesEsquemaTest, GuardarPaginasSoloTocaSuFila) {
    GuardarPaginas(*mBd, "EDIF1", 5, true);
    EXPECT_EQ(conectado("EDIF1"), 105);
    EXPECT_EQ(conectado("EDIF2"), 1);
    // Neither a code with no row nor an empty code matches a row, so both checks after these calls
    // still see the earlier values.
    GuardarPaginas(*mBd, "NOEXIS", 9, true);
    GuardarPaginas(*mBd, "", 9, true);
    EXPECT_EQ(conectado("EDIF2"), 1);
    EXPECT_EQ(conectado("EDIF1"), 105);
}
