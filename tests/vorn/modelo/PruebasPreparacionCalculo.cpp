// What the solve command resets and reads before solving: element colours and the graph.
#include "PruebasTablasComun.h"
#include "vorn/modelo/Operacion.h"
#include "vorn/modelo/PreparacionCalculo.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace vorn {
namespace {

using plataforma::datos::Consulta;

class PreparacionCalculo : public pruebas_tablas::DatosPrueba {
protected:
    void SetUp() override {
        DatosPrueba::SetUp();
        // Two schematics, a warning colour, a plain one and none at all.
        Ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Color\") VALUES "
                 "('EJ1', 1, 12), ('EJ1', 2, 3), ('EJ1', 3, NULL), ('EJ2', 1, 12)");
    }
    // Each row's colour by (schematic, ID); -2 for NULL.
    std::map<std::pair<std::string, int>, int> Colores() {
        std::map<std::pair<std::string, int>, int> r;
        Consulta q(*bd, "SELECT \"Esquema\", \"ID\", coalesce(\"Color\", -2) FROM \"Elementos\"");
        while (q.siguiente())
            r[{q.valor(0).comoTexto(), static_cast<int>(q.valor(1).comoEntero())}] =
                static_cast<int>(q.valor(2).comoEntero());
        return r;
    }
};

TEST_F(PreparacionCalculo, QuitarColoresDevuelveSuColorALosElementosDelEsquemaSolo) {
    QuitarColoresElementos(*bd, "EJ1");
    const std::map<std::pair<std::string, int>, int> esperado{
        {{"EJ1", 1}, -1}, {{"EJ1", 2}, -1}, {{"EJ1", 3}, -1}, {{"EJ2", 1}, 12}};
    EXPECT_EQ(Colores(), esperado);
}

TEST_F(PreparacionCalculo, QuitarColoresQueFallaOSeDeshaceNoCambiaNada) {
    const auto antes = Colores();
    {
        // Inside an operation that is never confirmed.
        Operacion operacion(*bd);
        QuitarColoresElementos(*bd, "EJ1");
    }
    EXPECT_EQ(Colores(), antes);
    // A failure at the last row.
    Ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON \"Elementos\" WHEN NEW.\"ID\" = 3 BEGIN "
             "SELECT RAISE(ABORT, 'falla'); END");
    EXPECT_ANY_THROW(QuitarColoresElementos(*bd, "EJ1"));
    EXPECT_EQ(Colores(), antes);
}

TEST_F(PreparacionCalculo, GrafoConstruidoSoloConFilasDelPropioEsquema) {
    EXPECT_FALSE(TieneGrafoConexiones(*bd, "EJ1"));
    Ejecutar("INSERT INTO \"Conexiones\" (\"Esquema\", \"ID\", \"Num\", \"IDConectado\") "
             "VALUES ('EJ2', 1, 1, 2)");
    EXPECT_FALSE(TieneGrafoConexiones(*bd, "EJ1"));
    EXPECT_TRUE(TieneGrafoConexiones(*bd, "EJ2"));
}

} // namespace
} // namespace vorn
