/*
 * Tests how template codes are maintained: CodigoCabeceraLibre picks the code for a new template,
 * and BorrarCabecera removes a code's header and its lines together. The fixture writes rows
 * straight into Cabeceras and CabeceraDet with SQL, so a test can build states the program would
 * not make itself, such as lines under a code that has no header. Filas then sums up both tables
 * per code as one string, so a single comparison checks every table after each step.
 */
#include "presupuestos/nucleo/MantenimientoCabeceras.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoNucleo.h"

#include <utility>
#include <vector>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;

class PlantillasDeCabecera : public prueba::EntornoNucleo {
protected:
    // Stores the header row first, then one detail line for each (section, ref) pair. The name
    // goes between single quotes in the SQL, so it must not contain one.
    void Plantilla(int codigo, const char* nombre, std::vector<std::pair<int, int>> lineas = {}) {
        Bd().ejecutar("INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (" +
                      std::to_string(codigo) + ", '" + nombre + "')");
        for (const auto& [seccion, ref] : lineas) Linea(codigo, seccion, ref);
    }
    // Every line gets quantity 1 and empty channels, so two lines written here differ only by
    // code, section and ref.
    void Linea(int codigo, int seccion, int ref) {
        Bd().ejecutar(
            "INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", \"Cantidad\", "
            "\"Canal1\", \"Canal2\") VALUES (" +
            std::to_string(codigo) + ", " + std::to_string(seccion) + ", " + std::to_string(ref) +
            ", 1, '', '')");
    }
    // Header and line rows under each code, as "code:headers/lines" in code order.
    std::string Filas() {
        // The UNION ALL marks header rows as (1,0) and line rows as (0,1), and the sums count both
        // for each code. For example, one header with two lines gives "1:1/2". A code with no rows
        // in either table is not listed, so an empty string means both tables are empty.
        Consulta q(Bd(), "SELECT c, SUM(h), SUM(l) FROM (SELECT \"Codigo\" c, 1 h, 0 l FROM "
                         "\"Cabeceras\" UNION ALL SELECT \"Codigo\", 0, 1 FROM \"CabeceraDet\") "
                         "GROUP BY c ORDER BY c");
        std::string r;
        while (q.siguiente())
            r += (r.empty() ? "" : " ") + q.valor(0).comoTexto() + ":" + q.valor(1).comoTexto() +
                 "/" + q.valor(2).comoTexto();
        return r;
    }
};

TEST_F(PlantillasDeCabecera, CodigoNuevoEsElPrimerHueco) {
    // With no rows the first code is 1. After codes 1, 2 and 4 the lowest gap is 3, and once 1 to
    // 4 are filled the next code is 5.
    EXPECT_EQ(CodigoCabeceraLibre(Bd()), 1);
    Plantilla(1, "A");
    Plantilla(2, "B");
    Plantilla(4, "D");
    EXPECT_EQ(CodigoCabeceraLibre(Bd()), 3);
    Plantilla(3, "C");
    EXPECT_EQ(CodigoCabeceraLibre(Bd()), 5);
    // Lines left under a code with no header are never adopted by a new template.
    Linea(5, 1, 1101);
    // Code 5 holds only a line and no header, yet it counts as taken, so the free code moves on to
    // 6.
    EXPECT_EQ(CodigoCabeceraLibre(Bd()), 6);
}

TEST_F(PlantillasDeCabecera, BorrarQuitaCabeceraYLineasDeSuCodigoSolo) {
    Plantilla(1, "Uno", {{1, 1101}, {2, 2360}});
    Plantilla(2, "Dos", {{1, 1101}});
    Linea(3, 4, 3101); // a new template's lines, its header never stored
    BorrarCabecera(Bd(), 1);
    // Deleting code 1 removes its header and both of its lines. Code 2 keeps its line even though
    // it has the same section and ref, and code 3 keeps its line that has no header.
    EXPECT_EQ(Filas(), "2:1/1 3:0/1");
    // A code that holds only lines is still cleared.
    BorrarCabecera(Bd(), 3);
    EXPECT_EQ(Filas(), "2:1/1");
    BorrarCabecera(Bd(), 9); // nothing under that code
    EXPECT_EQ(Filas(), "2:1/1");
}

TEST_F(PlantillasDeCabecera, UnFalloAlBorrarDejaCabeceraYLineas) {
    // Either delete refused: the other is undone with it.
    for (const char* tabla : {"Cabeceras", "CabeceraDet"}) {
        Plantilla(1, "Uno", {{1, 1101}, {4, 3101}});
        Bd().ejecutar(std::string("CREATE TRIGGER rechazo BEFORE DELETE ON \"") + tabla +
                      "\" BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        // The trigger makes the delete on one table abort. The call must throw ErrorDatos, and the
        // counts that follow show that no rows were lost in either table, whichever table refused.
        EXPECT_THROW(BorrarCabecera(Bd(), 1), plataforma::ErrorDatos) << tabla;
        EXPECT_EQ(Filas(), "1:1/2") << tabla;
        // The trigger is dropped before the next round because the same trigger name is created
        // again on the other table.
        Bd().ejecutar("DROP TRIGGER rechazo");
        BorrarCabecera(Bd(), 1);
        EXPECT_EQ(Filas(), "") << tabla;
    }
}

} // namespace
} // namespace presupuestos
