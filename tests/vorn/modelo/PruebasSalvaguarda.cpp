/*
 * Tests the save point of a schematic. EscribirSalvaguarda stores one schematic's rows and page
 * drawings, RestaurarSalvaguarda brings them back, and BorrarSalvaguarda removes the save point.
 * Each test starts from schematic AB saved and then edited. A restore is compared with Restaurado,
 * an equivalent fresh database. The last argument of RestaurarSalvaguarda keeps the save point
 * when false and deletes it when true. A save point that is damaged, belongs to another schematic,
 * or fails to write must leave rows, drawings and the previous save point untouched.
 */
#include "vorn/modelo/Salvaguarda.h"

#include "vorn/modelo/ArchivoExportacion.h"

#include "PruebasArchivoComun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vorn;
using namespace vorn::pruebas;

namespace {

// Schematic AB with a page drawing, saved; then edited.
class PruebaSalvaguarda : public PruebaArchivo {
protected:
    // The drawing files must exist before EscribirSalvaguarda so that the save point holds
    // "guardado", and Editar must come after it so that every test sees a difference.
    void SetUp() override {
        PruebaArchivo::SetUp();
        CrearEsquemaCompleto(*mBd, "AB", 1, 6);
        EscribirFichero(mCarpetaDatos / "AB00.DBF", "guardado");
        EscribirFichero(mCarpetaDatos / "AB00.NDX", "indice");
        EscribirSalvaguarda(*mBd, CodigoEsquema("AB"));
        mGuardado = VolcadoTodo(*mBd);
        Editar();
    }
    // Changes both rows (elements moved, cables deleted) and drawings (page 0 rewritten, page 1
    // added), so a restore has something to undo in each.
    void Editar() {
        Consulta(*mBd, "UPDATE Elementos SET PosX = PosX + 5 WHERE Esquema = 'AB'").ejecutar();
        Consulta(*mBd, "DELETE FROM Cable WHERE Esquema = 'AB'").ejecutar();
        EscribirFichero(mCarpetaDatos / "AB00.DBF", "editado");
        EscribirFichero(mCarpetaDatos / "AB01.DBF", "página nueva");
    }
    // The saved rows as a restore gives them back.
    std::vector<std::string> Restaurado() {
        // The expected dump is a fresh AB with Conectado set to 0, AtenInsert through MaxMin set
        // to NULL, and Conexiones and Resultado emptied: this is what a restored schematic is
        // compared with.
        auto otra = AbrirDatos(mCarpeta.raiz() / "otra");
        CrearEsquemaCompleto(*otra, "AB", 1, 6);
        Consulta(*otra, "UPDATE Esquemas SET Conectado = 0").ejecutar();
        Consulta(*otra,
                 "UPDATE Elementos SET Conectado = 0, AtenInsert = NULL, EcualInsert = NULL, "
                 "ModGan = NULL, AnulaPreac = NULL, MaxMin = NULL")
            .ejecutar();
        Consulta(*otra, "DELETE FROM Conexiones").ejecutar();
        Consulta(*otra, "DELETE FROM Resultado").ejecutar();
        return VolcadoTodo(*otra);
    }
    std::vector<std::string> mGuardado;
};

TEST_F(PruebaSalvaguarda, DeshacerRestauraYConservaElPuntoGuardado) {
    EXPECT_EQ(RestaurarSalvaguarda(*mBd, CodigoEsquema("AB"), false),
              ResultadoRestauracion::Restaurado);
    EXPECT_EQ(VolcadoTodo(*mBd), Restaurado());
    // Page 0 goes back to its saved content, and page 1, added after the save, is removed.
    EXPECT_EQ(LeerFichero(mCarpetaDatos / "AB00.DBF"), "guardado");
    EXPECT_FALSE(fs::exists(mCarpetaDatos / "AB01.DBF"));
    // With false, the save point survives the restore.
    EXPECT_TRUE(ExisteSalvaguarda(*mBd));
}

TEST_F(PruebaSalvaguarda, CerrarSinGuardarRestauraYBorraElPuntoGuardado) {
    EXPECT_EQ(RestaurarSalvaguarda(*mBd, CodigoEsquema("AB"), true),
              ResultadoRestauracion::Restaurado);
    EXPECT_EQ(VolcadoTodo(*mBd), Restaurado());
    EXPECT_FALSE(ExisteSalvaguarda(*mBd));
}

TEST_F(PruebaSalvaguarda, PuntoGuardadoDanadoOAjenoConservaElEsquema) {
    const auto editado = VolcadoTodo(*mBd);
    const std::string bueno = LeerFichero(FicheroSalvaguarda(*mBd));
    // Cutting the last 30 bytes damages the save point so that it can no longer be read.
    EscribirFichero(FicheroSalvaguarda(*mBd), bueno.substr(0, bueno.size() - 30));
    EXPECT_THROW(RestaurarSalvaguarda(*mBd, CodigoEsquema("AB"), true), ErrorImportacion);
    // The failed restore leaves the edited rows and the page 1 drawing as they were, and keeps the
    // damaged save point.
    EXPECT_EQ(VolcadoTodo(*mBd), editado);
    EXPECT_TRUE(ExisteSalvaguarda(*mBd));
    EXPECT_EQ(LeerFichero(mCarpetaDatos / "AB01.DBF"), "página nueva");

    // A save point of another schematic restores nothing either.
    CrearEsquemaCompleto(*mBd, "XY", 1, 3);
    // The save point now belongs to XY, so restoring AB from it is refused.
    EscribirSalvaguarda(*mBd, CodigoEsquema("XY"));
    const auto antes = VolcadoTodo(*mBd);
    EXPECT_THROW(RestaurarSalvaguarda(*mBd, CodigoEsquema("AB"), true), ErrorImportacion);
    EXPECT_EQ(VolcadoTodo(*mBd), antes);
    EXPECT_TRUE(ExisteSalvaguarda(*mBd));
}

TEST_F(PruebaSalvaguarda, SinPuntoGuardadoElEsquemaNuevoDesaparece) {
    // True only while a save point exists; the second call finds none.
    EXPECT_TRUE(BorrarSalvaguarda(*mBd));
    EXPECT_FALSE(BorrarSalvaguarda(*mBd));
    // With no save point, closing without saving deletes the new schematic: its element rows and
    // its page drawing are removed.
    EXPECT_EQ(RestaurarSalvaguarda(*mBd, CodigoEsquema("AB"), true),
              ResultadoRestauracion::Borrado);
    EXPECT_EQ(Consulta(*mBd, "SELECT count(*) FROM Elementos").escalar().comoEntero(), 0);
    EXPECT_FALSE(fs::exists(mCarpetaDatos / "AB00.DBF"));
}

TEST_F(PruebaSalvaguarda, EscrituraFallidaConservaElPuntoGuardadoAnterior) {
    const std::string antes = LeerFichero(FicheroSalvaguarda(*mBd));
    // Saving the schematic "NO", which has no rows, throws and leaves the previous save point byte
    // for byte.
    EXPECT_THROW(EscribirSalvaguarda(*mBd, CodigoEsquema("NO")), plataforma::Error);
    EXPECT_EQ(LeerFichero(FicheroSalvaguarda(*mBd)), antes);
}

} // namespace
