/*
 * Tests the free functions that read and write a schematic's header, element and page rows. Each
 * test gets a temporary folder with small Esquemas, Elementos and Paginas tables and a few seeded
 * rows. The tests check the header reads, the defaults used when no row matches a code, the
 * headend and entry page lookups, and the two writers that update the page count and the first
 * page row.
 */
#include "vorn/modelo/FilasEsquema.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

class PruebaFilasEsquema : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        mBd = std::make_unique<plataforma::datos::Conexion>(mDir.path().toStdString());
        // EDIF2 is stored with a trailing blank, and EDIF1's elements are inserted out of ID
        // order, so the lookups by code and by table order are both exercised.
        mBd->ejecutar(
            "CREATE TABLE \"Esquemas\" (\"Cod\" TEXT PRIMARY KEY, \"Descr\" TEXT, \"FI\" INTEGER, "
            "\"Paginas\" INTEGER NOT NULL, \"Apaisado\" INTEGER, \"Folio\" TEXT, \"Folio1\" TEXT, "
            "\"Conectado\" INTEGER);"
            "CREATE TABLE \"Elementos\" (\"Esquema\" TEXT, \"ID\" INTEGER, \"Clase\" TEXT, "
            "\"Pagina\" INTEGER, PRIMARY KEY (\"Esquema\", \"ID\"));"
            "CREATE TABLE \"Paginas\" (\"Esquema\" TEXT, \"Numero\" INTEGER, \"Tipo\" TEXT, "
            "\"Modo\" TEXT, \"NDer\" INTEGER);"
            "INSERT INTO \"Esquemas\" VALUES ('EDIF1', 'Edificio Sol', 1, 3, 1, 'f.bmp', 'f1.bmp', "
            "0);"
            "INSERT INTO \"Esquemas\" VALUES ('EDIF2 ', 'Sin FI', 0, 1, 0, NULL, NULL, 0);"
            "INSERT INTO \"Elementos\" VALUES ('EDIF1', 1, 'CB', 2), ('EDIF1', 2, 'PI', 3), "
            "('EDIF1', 5, 'CB', 4), ('EDIF2', 1, 'CB', 1), ('EDIF1', 3, 'PI', 1);");
    }
    // Packs both columns into one number as Conectado * 100 + Paginas, so Conectado 1 with 5 pages
    // reads 105; -1 means no row matched the trimmed code.
    int conectado(const char* codigo) {
        plataforma::datos::Consulta q(
            *mBd, "SELECT \"Conectado\", \"Paginas\" FROM \"Esquemas\" WHERE TRIM(\"Cod\") = :C");
        q.param("C", std::string(codigo));
        return q.siguiente() ? int(q.valor(0).comoEntero()) * 100 + int(q.valor(1).comoEntero())
                             : -1;
    }
    QTemporaryDir mDir;
    std::unique_ptr<plataforma::datos::Conexion> mBd;
};

CodigoEsquema C(const char* texto) {
    return CodigoEsquema(texto);
}

TEST_F(PruebaFilasEsquema, SeLeeLaFilaDeCabecera) {
    EXPECT_TRUE(ExisteEsquema(*mBd, C("EDIF1")));
    // The title is the code in brackets followed by Descr.
    EXPECT_EQ(TituloEsquema(*mBd, C("EDIF1")), "[EDIF1] Edificio Sol");
    EXPECT_TRUE(ApaisadoEsquema(*mBd, C("EDIF1")));
    // true picks Folio1 and false picks Folio; a NULL column reads back as an empty string.
    EXPECT_EQ(FondoEsquema(*mBd, C("EDIF1"), true), "f1.bmp");
    EXPECT_EQ(FondoEsquema(*mBd, C("EDIF1"), false), "f.bmp");
    // FI 1 gives type 2 here, FI 0 gives 1 for EDIF2, and no row gives 0.
    EXPECT_EQ(TipoEsquema(*mBd, C("EDIF1")), 2);
    EXPECT_EQ(PaginasEsquema(*mBd, C("EDIF1")), 3);
    // A stored code with trailing blanks is found.
    EXPECT_TRUE(ExisteEsquema(*mBd, C("EDIF2")));
    EXPECT_EQ(TipoEsquema(*mBd, C("EDIF2")), 1);
    EXPECT_FALSE(ApaisadoEsquema(*mBd, C("EDIF2")));
    EXPECT_EQ(FondoEsquema(*mBd, C("EDIF2"), true), "");
}

// Codes match whole, so "EDIF" finds nothing. Every reader then falls back: the title is the code
// itself, the layout is portrait, no background, type 0, one page, headend page 0 and no entry
// page.
TEST_F(PruebaFilasEsquema, SinFilaSeTomanLosValoresPorDefecto) {
    // "EDIF" is a prefix of stored codes, not one of them.
    for (const char* codigo : {"NOEXIS", "EDIF"}) {
        SCOPED_TRACE(codigo);
        EXPECT_FALSE(ExisteEsquema(*mBd, C(codigo)));
        EXPECT_EQ(TituloEsquema(*mBd, C(codigo)), codigo);
        EXPECT_FALSE(ApaisadoEsquema(*mBd, C(codigo)));
        EXPECT_EQ(FondoEsquema(*mBd, C(codigo), true), "");
        EXPECT_EQ(TipoEsquema(*mBd, C(codigo)), 0);
        EXPECT_EQ(PaginasEsquema(*mBd, C(codigo)), 1);
        EXPECT_EQ(PaginaCabecera(*mBd, C(codigo)), 0);
        EXPECT_FALSE(HayEntradaPagina(*mBd, C(codigo), 1));
    }
}

TEST_F(PruebaFilasEsquema, CabeceraYEntradasDePagina) {
    // Two headends: the last one in table order counts.
    EXPECT_EQ(PaginaCabecera(*mBd, C("EDIF1")), 4);
    EXPECT_EQ(PaginaCabecera(*mBd, C("EDIF2")), 1);
    // Entry pages are those holding a PI element: EDIF1 has them on pages 3 and 1.
    EXPECT_TRUE(HayEntradaPagina(*mBd, C("EDIF1"), 1));
    EXPECT_TRUE(HayEntradaPagina(*mBd, C("EDIF1"), 3));
    EXPECT_FALSE(HayEntradaPagina(*mBd, C("EDIF1"), 2));
    EXPECT_FALSE(HayEntradaPagina(*mBd, C("EDIF2"), 3));
}

// Saving 5 pages with true gives EDIF1 Conectado 1 and 5 pages, read as 105, while EDIF2 stays 0 *
// 100 + 1. An unknown code changes no existing row.
TEST_F(PruebaFilasEsquema, ElNumeroDePaginasSoloTocaSuFila) {
    GuardarPaginas(*mBd, C("EDIF1"), 5, true);
    EXPECT_EQ(conectado("EDIF1"), 105);
    EXPECT_EQ(conectado("EDIF2"), 1);
    GuardarPaginas(*mBd, C("NOEXIS"), 9, true);
    EXPECT_EQ(conectado("EDIF2"), 1);
    EXPECT_EQ(conectado("EDIF1"), 105);
}

// The first page-1 row in rowid order takes the given type, mode P and NDer 75; the duplicate row
// after it keeps M A 0, and EDIF2, which had no page row, gets one appended.
TEST_F(PruebaFilasEsquema, LaFilaDeLaPrimeraPaginaSeActualizaOSeAnade) {
    mBd->ejecutar("INSERT INTO \"Paginas\" VALUES ('EDIF1', 2, 'M', 'A', 0), "
                  "('EDIF1', 1, 'M', 'A', 0), ('EDIF1', 1, 'M', 'A', 0);");
    EscribirPrimeraPagina(*mBd, C("EDIF1"), "I");
    EscribirPrimeraPagina(*mBd, C("EDIF2"), "F");
    plataforma::datos::Consulta q(*mBd, "SELECT \"Esquema\", \"Numero\", \"Tipo\", \"Modo\", "
                                        "\"NDer\" FROM \"Paginas\" ORDER BY rowid");
    std::vector<std::string> filas;
    while (q.siguiente()) {
        std::string f;
        for (int c = 0; c < 5; ++c) f += q.valor(c).comoTexto() + " ";
        filas.push_back(f);
    }
    // Only the first row of page 1 changes.
    EXPECT_EQ(filas, (std::vector<std::string>{"EDIF1 2 M A 0 ", "EDIF1 1 I P 75 ",
                                               "EDIF1 1 M A 0 ", "EDIF2 1 F P 75 "}));
}

} // namespace
