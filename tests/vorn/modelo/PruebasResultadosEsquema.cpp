// The texts the results windows read from a solved schematic.
#include "PruebasTablasComun.h"
#include "vorn/modelo/ResultadosEsquema.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

class TextosResultados : public pruebas_tablas::DatosPrueba {
protected:
    // An outlet (ID 1) and a splitter (ID 2) with a result each; the texts wrapped in borde.
    void Poner(const std::string& borde) {
        Ejecutar("DELETE FROM \"Elementos\"");
        Ejecutar("DELETE FROM \"Resultado\"");
        Consulta e(*bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Descr\", "
                        "\"Ref\") VALUES ('EJ1', ?, ?, ?, ?)");
        for (const auto& [id, clase] : {std::pair{1, "B"}, std::pair{2, "R2"}}) {
            e.reiniciar();
            e.param(1, Valor(id))
                .param(2, Valor(id == 1 ? std::string(clase) : borde + clase + borde))
                .param(3, Valor(borde + "T" + std::to_string(id) + borde))
                .param(4, Valor(borde + "R" + borde))
                .ejecutar();
        }
        Ejecutar("INSERT INTO \"Resultado\" (\"Esquema\", \"ID\", \"Num\", \"Banda\", "
                 "\"Atenuacion\") VALUES ('EJ1', 1, -1, 0, 10), ('EJ1', 2, 2, 0, 4)");
    }
};

// Blanks, tabs and line ends around a stored text are not part of it, on every reader.
TEST_F(TextosResultados, LosBordesEnBlancoNoFormanParteDelTexto) {
    for (const std::string borde : {"", " ", "\t", "\r\n", " \t\n"}) {
        Poner(borde);
        const ResultadosEsquema r = LeerResultadosEsquema(*bd, "EJ1", {}, {});
        ASSERT_EQ(r.Tomas.size(), 1u);
        EXPECT_EQ(r.Tomas[0].Descr, "T1");
        EXPECT_EQ(r.Tomas[0].Ref, "R");
        const auto e = LeerResultadosElemento(*bd, "EJ1", 2);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->Clase, "R2");
        EXPECT_EQ(e->Descr, "T2");
        EXPECT_EQ(e->Ref, "R");
        ASSERT_EQ(e->Filas.size(), 1u);
        EXPECT_EQ(e->Filas[0].Nombre, "Salida 1");
    }
}

} // namespace
} // namespace vorn
