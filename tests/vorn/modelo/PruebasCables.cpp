// Cable geometry and the connection rules.
#include "vorn/modelo/Cables.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/TablasEsquema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <optional>
#include <random>
#include <tuple>

using namespace vorn;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// GirarDesplazamiento turns (dx, dy) counterclockwise by the angle and adds the rounded result to
// x and y. At 90 degrees, (3, 4) becomes (-4, 3), so (100, 200) goes to (96, 203). Halves round to
// even: at 30 degrees, (0, 5) gives (-2.5, 4.33), which adds (-2, 4) and lands on (98, 204). A
// negative angle acts like its positive turn, so -90 matches 270.
TEST(GeometriaCables, LosDesplazamientosGiradosRedondeanMitadesAPar) {
    struct Caso {
        int angulo, dx, dy, x, y;
    };
    const Caso casos[] = {
        {0, 3, 4, 103, 204},  {90, 3, 4, 96, 203},  {180, 3, 4, 97, 196},  {270, 3, 4, 104, 197},
        {45, 1, 1, 100, 201}, {45, 3, 0, 102, 202}, {-90, 3, 4, 104, 197}, {30, 0, 5, 98, 204},
    };
    for (const auto& c : casos) {
        // Each case starts again from (100, 200), because the call changes x and y in place.
        std::int32_t x = 100, y = 200;
        GirarDesplazamiento(x, y, c.angulo, c.dx, c.dy);
        EXPECT_EQ(x, c.x) << c.angulo << " " << c.dx << "," << c.dy;
        EXPECT_EQ(y, c.y) << c.angulo << " " << c.dx << "," << c.dy;
    }
}

// ElegirCodo replaces (x2, y2) with the elbow of a two-segment path from (x1, y1). For a mostly
// horizontal direction the elbow is (x2, y1); for a mostly vertical one it is (x1, y2). At exactly
// 45 degrees the tie goes horizontal when both offsets share a sign (45 and 225 degrees) and
// vertical when they differ (135 and 315 degrees). Equal points are left as they are.
TEST(GeometriaCables, CodoSegunLaDireccion) {
    struct Caso {
        double x2, y2, ex, ey;
    };
    // From (0, 0).
    const Caso casos[] = {
        {10, 5.77, 10, 0},  // 30 degrees: horizontal
        {5.77, 10, 0, 10},  // 60 degrees: vertical
        {10, 10, 10, 0},    // exactly 45: horizontal
        {-10, 10, 0, 10},   // exactly 135: vertical
        {-10, -10, -10, 0}, // 225: horizontal
        {10, -10, 0, -10},  // 315: vertical
        {0, 0, 0, 0},       // the same point stays
        {-10, 1, -10, 0},   // 174 degrees: horizontal
    };
    for (const auto& c : casos) {
        // Copies are needed because ElegirCodo writes the elbow back into its last two arguments.
        double x2 = c.x2, y2 = c.y2;
        ElegirCodo(0, 0, x2, y2);
        EXPECT_DOUBLE_EQ(x2, c.ex) << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(y2, c.ey) << c.x2 << "," << c.y2;
    }
}

// ComprobarConexion judges a pair of (point number, class code) ends. Swapping the two ends gives
// the same verdict, as the AM/R2 and CO/TE pairs show. The point number matters as much as the
// class. CO's point 2 to TE gives CombinadorATerminador, but CO's point 1 to TE gives DosEntradas.
// PO to R2's point 3 is Valida, while PI to the same point is EntradaPaginaConSalida.
TEST(ReglasConexion, CadaParQueImporta) {
    using R = ReglaConexion;
    struct Caso {
        int p1;
        const char* c1;
        int p2;
        const char* c2;
        R esperada;
    };
    const Caso casos[] = {
        {3, "AM", 1, "R2", R::Valida},
        {1, "R2", 3, "AM", R::Valida},
        {1, "CB", 1, "R2", R::Valida},
        {1, "CB", 3, "R2", R::CabeceraConSalida},
        {2, "R2", 2, "CB", R::CabeceraConSalida},
        {1, "PI", 3, "R2", R::EntradaPaginaConSalida},
        {1, "PI", 1, "PI", R::EntradaPaginaConSalida},
        {1, "PI", 1, "R2", R::Valida},
        {3, "R2", 4, "R3", R::DosSalidas},
        {2, "R2", 3, "D2", R::DosSalidas},
        {2, "CM", 1, "R2", R::DosEntradas},
        {1, "T", 1, "R2", R::DosEntradas},
        {2, "CO", 1, "TE", R::CombinadorATerminador},
        {1, "TE", 2, "CO", R::CombinadorATerminador},
        {1, "CO", 1, "TE", R::DosEntradas},
        {2, "A3", 3, "R2", R::Valida},
        {0, "A", 1, "AM", R::Valida},
        {1, "PO", 3, "R2", R::Valida},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComprobarConexion(c.p1, c.c1, c.p2, c.c2), c.esperada)
            << c.c1 << c.p1 << " - " << c.c2 << c.p2;
    // MensajeConexion maps each verdict to the text shown to the user.
    EXPECT_STREQ(MensajeConexion(R::DosEntradas), "No se pueden unir dos tomas de entrada.");
}

// The window is 2 on each axis, and a distance of exactly 2 still counts. A search at (102, 106)
// finds point 1 of ID 7 at (100, 104). Its point 2 at (104, 100) is 6 off in y. The CC at (100,
// 104) has no points in the table, so it is never returned.
TEST(PuntoCercano, DosMilimetrosEnAmbosEjesYGanaElMenorId) {
    QTemporaryDir dir;
    plataforma::datos::Conexion bd(dir.path().toStdString());
    CrearTablasVorn(bd);
    bd.ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"PosX\", "
                "\"PosY\", \"Angulo\") VALUES ('E', 7, 'R2', 1, 100, 100, 0), "
                "('E', 3, 'R3', 1, 110, 96, 90), ('E', 9, 'CC', 1, 100, 104, 0), "
                "('E', 2, 'R2', 2, 100, 100, 0)");
    TTablaPuntosConexion puntos;
    puntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
    puntos.Poner(TClaseElemento::R2, 2, {1, 4, 0});
    puntos.Poner(TClaseElemento::R3, 1, {0, 0, 10});
    const CodigoEsquema e("E");
    auto p = PuntoConexionCercano(bd, e, puntos, 102, 106, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 7);
    EXPECT_EQ(p->punto, 1);
    EXPECT_EQ(p->x, 100);
    EXPECT_EQ(p->y, 104);
    // From (103, 104), point 1 at (100, 104) is 3 off in x, point 2 at (104, 100) is 4 off in y
    // and the R3 point is 8 off in y, so nothing is found.
    EXPECT_FALSE(PuntoConexionCercano(bd, e, puntos, 103, 104, 1));
    // The R3 turned by 90 degrees has its point 1 at (110 - 10, 96).
    p = PuntoConexionCercano(bd, e, puntos, 101, 97, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 3);
    EXPECT_EQ(p->x, 100);
    EXPECT_EQ(p->y, 96);
    // Page 2 has its own element.
    p = PuntoConexionCercano(bd, e, puntos, 104, 100, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 2);
}

// Both point 1s, at (101, 104) and (99, 104), are 1 away from (100, 104). ID 5 wins although it
// was inserted after ID 8.
TEST(PuntoCercano, GanaElMenorIdSiDosPuntosEstanCerca) {
    QTemporaryDir dir;
    plataforma::datos::Conexion bd(dir.path().toStdString());
    CrearTablasVorn(bd);
    bd.ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"PosX\", "
                "\"PosY\", \"Angulo\") VALUES ('E', 8, 'R2', 1, 101, 100, 0), "
                "('E', 5, 'R2', 1, 99, 100, 0)");
    TTablaPuntosConexion puntos;
    puntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
    const auto p = PuntoConexionCercano(bd, CodigoEsquema("E"), puntos, 100, 104, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 5);
}

// Codes stored with leading or trailing blanks still match "E", while "EX" never does. The winner
// is the first match in key order, stored code first. ' E' sorts before 'E  ' because a blank
// comes before 'E', so ID 6 beats the lower ID 4 until row 6 is deleted.
TEST(PuntoCercano, LosCodigosGuardadosConBlancosSonDelEsquema) {
    QTemporaryDir dir;
    plataforma::datos::Conexion bd(dir.path().toStdString());
    CrearTablasVorn(bd);
    bd.ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"PosX\", "
                "\"PosY\", \"Angulo\") VALUES ('EX', 1, 'R2', 1, 100, 100, 0), "
                "('E  ', 4, 'R2', 1, 100, 100, 0), (' E', 6, 'R2', 1, 100, 100, 0)");
    TTablaPuntosConexion puntos;
    puntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
    const CodigoEsquema e("E");
    // Rows in key order: the code as stored first.
    auto p = PuntoConexionCercano(bd, e, puntos, 100, 104, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 6);
    bd.ejecutar("DELETE FROM \"Elementos\" WHERE \"ID\" = 6");
    p = PuntoConexionCercano(bd, e, puntos, 100, 104, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 4);
}

// One R2 (ID 7) at (100, 100) whose point 1 lies 4 mm above it.
class PruebaIndicePuntos : public ::testing::Test {
protected:
    void SetUp() override {
        CrearTablasVorn(mBd);
        mBd.ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", "
                     "\"PosX\", \"PosY\", \"Angulo\") VALUES ('E', 7, 'R2', 1, 100, 100, 0)");
        mPuntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
    }
    // Gives the ID of the point the kept index finds on page 1 of schematic E, or nullopt when
    // none is in range.
    std::optional<std::int32_t> IdEn(std::int32_t x, std::int32_t y) {
        const auto p = mIndice.Cercano(CodigoEsquema("E"), mPuntos, x, y, 1);
        return p ? std::optional<std::int32_t>(p->id) : std::nullopt;
    }

    // The declaration order of these four members sets their construction order: mBd needs mDir's
    // path, and mIndice needs mBd. Reordering them would build one from an unconstructed member.
    QTemporaryDir mDir;
    plataforma::datos::Conexion mBd{mDir.path().toStdString()};
    TTablaPuntosConexion mPuntos;
    IndicePuntosConexion mIndice{mBd};
};

TEST_F(PruebaIndicePuntos, ElPuntoSigueAlElementoEditado) {
    // Inserts rows with IDs from 100 up to the bound put in place of '?', all on page 2, then
    // moves ID 7 to x = 150, in one batch.
    const std::string muchas = "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < ?) INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", "
                               "\"Clase\", \"Pagina\", \"PosX\", \"PosY\") SELECT 'E', i, 'R2', "
                               "2, 0, 0 FROM n; UPDATE \"Elementos\" SET \"PosX\" = 150 WHERE "
                               "\"ID\" = 7";
    const auto conFilas = [&](int n) {
        std::string sql = muchas;
        // The bound is 99 + n, so conFilas(300) adds IDs 100 to 399, which is 300 rows.
        sql.replace(sql.find('?'), 1, std::to_string(99 + n));
        return sql;
    };
    struct Caso {
        const char* nombre;
        std::string sql;
        bool otraConexion;
        std::array<std::int32_t, 2> donde; // where to look afterwards
        std::optional<std::int32_t> id;    // what is found there
        bool leeLaPagina;                  // the edit is not followed row by row
    };
    // Turning by 90 degrees takes point 1's offset (0, 4) to (-4, 0), so the point goes to (96,
    // 100). The CC inserted with ID 1 has no points, so ID 7 stays the answer.
    const Caso casos[] = {
        {"movido", "UPDATE \"Elementos\" SET \"PosX\" = 150", false, {150, 104}, 7, false},
        {"girado", "UPDATE \"Elementos\" SET \"Angulo\" = 90", false, {96, 100}, 7, false},
        {"a otra página",
         "UPDATE \"Elementos\" SET \"Pagina\" = 2",
         false,
         {100, 104},
         std::nullopt,
         false},
        {"borrado con los demás",
         "DELETE FROM \"Elementos\"",
         false,
         {100, 104},
         std::nullopt,
         true},
        {"borrado solo",
         "DELETE FROM \"Elementos\" WHERE \"ID\" = 7",
         false,
         {100, 104},
         std::nullopt,
         false},
        {"movido por otra conexión",
         "UPDATE \"Elementos\" SET \"PosY\" = 50",
         true,
         {100, 54},
         7,
         true},
        {"otro colocado con menor ID",
         "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"PosX\", "
         "\"PosY\", \"Angulo\") VALUES ('E', 3, 'R2', 1, 101, 100, 0)",
         false,
         {100, 104},
         3,
         false},
        {"sustituido por su clave",
         "INSERT OR REPLACE INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", "
         "\"PosX\", \"PosY\", \"Angulo\") VALUES ('E', 7, 'R2', 1, 120, 100, 0)",
         false,
         {120, 104},
         7,
         false},
        {"un cable encima",
         "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", \"PosX\", "
         "\"PosY\", \"Angulo\") VALUES ('E', 1, 'CC', 1, 100, 100, 0)",
         false,
         {100, 104},
         7,
         false},
        {"muchas filas cambiadas", conFilas(300), false, {150, 104}, 7, true},
        {"más filas de las que recuerda la conexión", conFilas(5000), false, {150, 104}, 7, true},
    };
    for (const Caso& c : casos) {
        // Each case starts from the single R2 with ID 7. The lookup that follows fills the index
        // before the edit under test.
        mBd.ejecutar("DELETE FROM \"Elementos\"; INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", "
                     "\"Clase\", \"Pagina\", \"PosX\", \"PosY\", \"Angulo\") VALUES ('E', 7, "
                     "'R2', 1, 100, 100, 0)");
        ASSERT_EQ(IdEn(100, 104), 7) << c.nombre;
        // LecturasCompletas counts full reads of a page. The difference taken after the edit shows
        // whether the index had to read the page again rather than follow the changed rows.
        const std::uint64_t lecturas = mIndice.LecturasCompletas();
        if (c.otraConexion) {
            // A second connection on the same file makes the change, as another process would.
            plataforma::datos::Conexion otra(mDir.path().toStdString());
            otra.ejecutar(c.sql);
        } else {
            mBd.ejecutar(c.sql);
        }
        EXPECT_EQ(IdEn(c.donde[0], c.donde[1]), c.id) << c.nombre;
        EXPECT_EQ(mIndice.LecturasCompletas() - lecturas, c.leeLaPagina ? 1u : 0u) << c.nombre;
        // When the point was moved away, its old place must be empty.
        if (c.donde != std::array<std::int32_t, 2>{100, 104}) {
            EXPECT_FALSE(IdEn(100, 104)) << c.nombre;
        }
    }
}

// Random edits of every kind the editor makes on a crowded page, codes stored with blanks
// included: after each one the kept index answers as a fresh read of the page does.
TEST_F(PruebaIndicePuntos, TrasCadaEdicionRespondeComoUnaLecturaNueva) {
    // Extra points give the crowded page overlapping candidates within the 2 window.
    mPuntos.Poner(TClaseElemento::R2, 2, {1, 4, 0});
    mPuntos.Poner(TClaseElemento::R3, 1, {0, 0, 10});
    // A fixed seed makes every run make the same edits and the same lookups.
    std::mt19937 azar(5);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    // Codes with blanks match "E" while "F" does not, so edits move rows in and out of the
    // schematic the index serves.
    const char* const codigos[] = {"E", "E  ", " E", "F"};
    const char* const clases[] = {"R2", "R3", "CC"};
    const auto fila = [&](int id) {
        return "('" + std::string(codigos[entre(0, 3)]) + "', " + std::to_string(id) + ", '" +
               clases[entre(0, 2)] + "', " + std::to_string(entre(1, 2)) + ", " +
               std::to_string(entre(90, 120)) + ", " + std::to_string(entre(90, 120)) + ", " +
               std::to_string(entre(0, 3) * 90) + ")";
    };
    const std::string insertar = "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", "
                                 "\"Pagina\", \"PosX\", \"PosY\", \"Angulo\") VALUES ";
    // Edits pick IDs up to 45, beyond the 40 inserted, so some of them match no row, or add one
    // through INSERT OR REPLACE.
    for (int id = 1; id <= 40; ++id) mBd.ejecutar(insertar + fila(id));
    for (int paso = 0; paso < 150; ++paso) {
        const std::string donde = " WHERE \"ID\" = " + std::to_string(entre(1, 45));
        std::string sql;
        switch (entre(0, 7)) {
        case 0:
            sql = "UPDATE \"Elementos\" SET \"PosX\" = " + std::to_string(entre(90, 120)) +
                  ", \"PosY\" = " + std::to_string(entre(90, 120)) + donde;
            break;
        case 1:
            sql =
                "UPDATE \"Elementos\" SET \"Angulo\" = " + std::to_string(entre(0, 8) * 45) + donde;
            break;
        case 2:
            // 3 - Pagina swaps page 1 and page 2.
            sql = "UPDATE \"Elementos\" SET \"Pagina\" = 3 - \"Pagina\"" + donde;
            break;
        case 3:
            sql = "DELETE FROM \"Elementos\"" + donde;
            break;
        case 4:
            sql = "INSERT OR REPLACE INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", "
                  "\"Pagina\", \"PosX\", \"PosY\", \"Angulo\") VALUES " +
                  fila(entre(1, 45));
            break;
        case 5:
            // SQLite's OR IGNORE skips a row whose changed code would break a constraint, so that
            // edit is partly or wholly a no-op.
            sql = "UPDATE OR IGNORE \"Elementos\" SET \"Esquema\" = '" +
                  std::string(codigos[entre(0, 3)]) + "'" + donde;
            break;
        case 6:
            // The rollback to the savepoint undoes the update, so the table ends as it began.
            sql = "SAVEPOINT p; UPDATE \"Elementos\" SET \"PosX\" = \"PosX\" + 1; ROLLBACK TO p; "
                  "RELEASE p";
            break;
        default: {
            plataforma::datos::Transaccion t(mBd);
            mBd.ejecutar("UPDATE \"Elementos\" SET \"PosY\" = \"PosY\" - 1" + donde);
            IdEn(100, 100); // read inside the transaction, then undone
            // The step is skipped before any comparison, so the next edit meets an index that saw
            // a change which was never kept.
            continue;
        }
        }
        mBd.ejecutar(sql);
        // A new index on the same connection has no past, so it is the reference the kept one must
        // match at 150 random points.
        IndicePuntosConexion fresco(mBd);
        for (int n = 0; n < 150; ++n) {
            const std::int32_t x = entre(85, 125), y = entre(85, 125);
            const auto a = mIndice.Cercano(CodigoEsquema("E"), mPuntos, x, y, 1);
            const auto b = fresco.Cercano(CodigoEsquema("E"), mPuntos, x, y, 1);
            ASSERT_EQ(a.has_value(), b.has_value()) << sql << " en " << x << "," << y;
            if (!a) continue;
            ASSERT_EQ(std::tie(a->id, a->punto, a->x, a->y, a->clase),
                      std::tie(b->id, b->punto, b->x, b->y, b->clase))
                << sql << " en " << x << "," << y;
        }
    }
}

TEST_F(PruebaIndicePuntos, UnaEdicionDeshechaDevuelveElPuntoASuSitio) {
    {
        // Inside the transaction the index must see the uncommitted move. After the block ends
        // without a commit, the point must be back at (100, 104).
        plataforma::datos::Transaccion t(mBd);
        mBd.ejecutar("UPDATE \"Elementos\" SET \"PosX\" = 150");
        EXPECT_EQ(IdEn(150, 104), 7);
    }
    EXPECT_EQ(IdEn(100, 104), 7);
    EXPECT_FALSE(IdEn(150, 104));
}

TEST_F(PruebaIndicePuntos, OtraTablaDePuntosSeLeeDeNuevo) {
    ASSERT_EQ(IdEn(100, 104), 7);
    // Point 1's offset becomes (10, 0), so it moves to (110, 100). The index must not keep
    // positions worked out from the old table.
    mPuntos.Poner(TClaseElemento::R2, 1, {0, 10, 0});
    EXPECT_EQ(IdEn(110, 100), 7);
    EXPECT_FALSE(IdEn(100, 104));
}

} // namespace
