// One operation lands whole or not at all: rows, the drawing on the control and the files.
#include "vorn/modelo/Operacion.h"

#include "vorn/modelo/CatalogoEsquemas.h"

#include "PruebasArchivoComun.h"

#include "plataforma/cad/Dibujo.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using namespace vorn;
using namespace vorn::pruebas;

namespace {

struct FalloAMitad {};

// Schematic AB with its two page drawings, page 1 open on the control with an unsaved change,
// and a file waiting outside the data folder to be moved in.
class PruebaOperacion : public PruebaArchivo {
protected:
    void SetUp() override {
        PruebaArchivo::SetUp();
        CrearEsquemaCompleto(*mBd, "AB", 2, 9);
        dibujo.SetCreateOption(1);
        dibujo.CreateDrawing((mCarpetaDatos / "AB01").string());
        dibujo.AddLine("", 0, 0, 10, 10);
        dibujo.CreateDrawing((mCarpetaDatos / "AB00").string());
        dibujo.AddCircle("", 5, 5, 1);
        dibujo.Guardar();
        dibujo.AddLine("", 1, 1, 2, 2);
        fs::create_directories(mCarpeta.raiz() / "fuera");
        EscribirFichero(mCarpeta.raiz() / "fuera" / "ZZ00.DBF", "nuevo");
        filas = VolcadoTodo(*mBd);
        ficheros = Ficheros(mCarpetaDatos);
        registros = dibujo.NumeroRegistrosVivos();
    }

    // Every kind of step an operation takes, a nested deletion included: the open page is
    // changed and saved, let go, deleted with its schematic; then a new page and a file come in.
    void Pasos(Operacion& op) {
        dibujo.AddLine("", 3, 3, 4, 4);
        dibujo.Guardar();
        dibujo.DescartarDibujo();
        BorrarEsquema(*mBd, CodigoEsquema("AB"));
        Consulta(*mBd, "INSERT INTO \"Esquemas\" (\"Cod\", \"Paginas\") VALUES ('ZZ', 1)")
            .ejecutar();
        dibujo.CreateDrawing((mCarpetaDatos / "ZZ01").string());
        dibujo.AddLine("", 5, 5, 6, 6);
        op.Mover(mCarpeta.raiz() / "fuera" / "ZZ00.DBF", mCarpetaDatos / "ZZ00.DBF");
    }

    plataforma::cad::Dibujo dibujo;
    std::vector<std::string> filas;
    std::map<std::string, std::string> ficheros;
    std::size_t registros = 0;
};

TEST_F(PruebaOperacion, UnFalloAMitadDejaFilasDibujoYFicherosComoEstaban) {
    try {
        Operacion op(*mBd, &dibujo);
        Pasos(op);
        throw FalloAMitad{};
    } catch (const FalloAMitad&) {}
    EXPECT_EQ(VolcadoTodo(*mBd), filas);
    EXPECT_EQ(Ficheros(mCarpetaDatos), ficheros); // nothing set aside or linked is left
    EXPECT_EQ(dibujo.Fichero(), (mCarpetaDatos / "AB00").string());
    EXPECT_EQ(dibujo.NumeroRegistrosVivos(), registros);
    EXPECT_TRUE(fs::exists(mCarpeta.raiz() / "fuera" / "ZZ00.DBF"));
}

TEST_F(PruebaOperacion, ConfirmadaConservaLasTresPartesYNoDejaRestos) {
    {
        Operacion op(*mBd, &dibujo);
        Pasos(op);
        op.Confirmar();
    }
    EXPECT_EQ(Volcado(*mBd, "Esquemas").size(), 1u); // ZZ only
    EXPECT_EQ(dibujo.Fichero(), (mCarpetaDatos / "ZZ01").string());
    dibujo.Guardar();
    std::set<std::string> nombres;
    for (const auto& [nombre, contenido] : Ficheros(mCarpetaDatos)) nombres.insert(nombre);
    EXPECT_EQ(nombres, (std::set<std::string>{"ZZ00.DBF", "ZZ01.DBF", "ZZ01.NDX"}));
}

TEST_F(PruebaOperacion, UnCommitFallidoLoDeshaceTodo) {
    // A deferred constraint is only checked at the commit, so the commit itself fails.
    Consulta(*mBd, "PRAGMA foreign_keys = ON").ejecutar();
    Consulta(*mBd, "CREATE TABLE \"Padre\" (\"Id\" INTEGER PRIMARY KEY)").ejecutar();
    Consulta(*mBd, "CREATE TABLE \"Hijo\" (\"Padre\" INTEGER REFERENCES \"Padre\"(\"Id\") "
                   "DEFERRABLE INITIALLY DEFERRED)")
        .ejecutar();
    {
        Operacion op(*mBd, &dibujo);
        Pasos(op);
        Consulta(*mBd, "INSERT INTO \"Hijo\" VALUES (7)").ejecutar();
        EXPECT_THROW(op.Confirmar(), plataforma::Error);
    }
    EXPECT_EQ(VolcadoTodo(*mBd), filas);
    EXPECT_EQ(Ficheros(mCarpetaDatos), ficheros);
    EXPECT_EQ(dibujo.NumeroRegistrosVivos(), registros);
}

TEST_F(PruebaOperacion, LaExteriorDeshaceLoQueLaInteriorConfirmo) {
    {
        Operacion exterior(*mBd);
        {
            Operacion interior(*mBd, &dibujo);
            Pasos(interior);
            interior.Confirmar();
        }
        // The inner one's set-aside drawings are still there to go back.
    }
    EXPECT_EQ(VolcadoTodo(*mBd), filas);
    EXPECT_EQ(Ficheros(mCarpetaDatos), ficheros);
    EXPECT_EQ(dibujo.Fichero(), (mCarpetaDatos / "AB00").string());
    EXPECT_EQ(dibujo.NumeroRegistrosVivos(), registros);
    EXPECT_EQ(dibujo.PuntosControlAbiertos(), 0u);
}

} // namespace
