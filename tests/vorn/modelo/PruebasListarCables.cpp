/*
 * Tests ListarCables over the shared table fixture: it returns the Ref of active rows of class
 * exactly CC whose Exterior matches the side asked for, and throws ErrorDatos when the Acabados
 * table cannot be read.
 */
#include "PruebasTablasComun.h"

#include "plataforma/base/Error.h"
#include "vorn/modelo/ListarCables.h"

using vorn::pruebas_tablas::DatosPrueba;

using ListarCablesPrueba = DatosPrueba;

TEST_F(ListarCablesPrueba, SoloCablesActivosDelLadoPedidoEnOrdenDeTabla) {
    Ejecutar("INSERT INTO Acabados (Ref, Activo, Clase, Exterior) VALUES"
             " ('5104', 1, 'CC', 0),"
             " ('5101', 1, 'CC', 0),"
             " ('5102', 0, 'CC', 0),"    // inactive
             " ('5103', 1, 'cc', 0),"    // class compared with case
             " ('5105', 1, 'CC', NULL)," // blank counts as indoor
             " ('5201', 1, 'CC', 1),"
             " ('5202', 1, 'CCX', 1),"
             " ('2101', 1, 'AM', 0)");
    // The expected indoor list is ordered by Ref, not by insert order, and the blank Exterior of
    // 5105 is counted as indoor.
    EXPECT_EQ(vorn::ListarCables(*bd, false), (std::vector<std::string>{"5101", "5104", "5105"}));
    EXPECT_EQ(vorn::ListarCables(*bd, true), (std::vector<std::string>{"5201"}));
    // With Acabados split off into its own file, the same call must throw.
    bd->separarFichero("Acabados");
    EXPECT_THROW(vorn::ListarCables(*bd, false), plataforma::ErrorDatos);
}
