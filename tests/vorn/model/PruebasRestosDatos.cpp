/*
 * Checks LimpiarRestos on a data folder. It must delete only leftover temporaries whose names
 * follow the program's own patterns and return their names. It must also put back drawings that an
 * uncommitted delete or restore had set aside. The fixture opens the data connection on a
 * temporary folder and gives schematic AB a row in Esquemas, so AB's drawings can be told apart
 * from ZZ's, which has none. Carpeta builds a subfolder holding the given files, for the cases
 * where a leftover is a folder.
 */
#include "vorn/model/RestosDatos.h"

#include "PruebasArchivoComun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vorn;
using namespace vorn::pruebas;

namespace {

class PruebaRestos : public ::testing::Test {
protected:
    void SetUp() override {
        mDatos = mCarpeta.raiz() / "Db";
        mBd = AbrirDatos(mDatos);
        // AB has its row; ZZ has none.
        Consulta(*mBd, "INSERT INTO Esquemas (Cod, Paginas) VALUES ('AB', 2)").ejecutar();
    }
    void Carpeta(const std::string& nombre, const std::map<std::string, std::string>& ficheros) {
        fs::create_directory(mDatos / nombre);
        for (const auto& [n, datos] : ficheros) EscribirFichero(mDatos / nombre / n, datos);
    }

    CarpetaPrueba mCarpeta;
    fs::path mDatos;
    std::unique_ptr<Conexion> mBd;
};

TEST_F(PruebaRestos, SoloSeQuitanNuestrosNombresTemporales) {
    // These survive: real drawings, the backup zip, an export, and names that are close to the
    // patterns but do not match. Every removed name below has exactly six characters after its
    // prefix, while these have none (".importar"), three (".abc", "ABC") or seven
    // (".moverABCDEFG"), or a fixed suffix such as ".old" or a foreign base such as notas.tmp.
    const std::map<std::string, std::string> propios = {
        {"AB00.DBF", "dibujo"},       {"AB00.NDX", "indice"},        {"$$BACKUP.ZIP", "punto"},
        {"CLIENTE.VRN", "exportado"}, {"$$BACKUP.ZIP.old", "ajeno"}, {"$$BACKUP.ZIP.abc", "ajeno"},
        {".importar", "ajeno"},       {".importarABC", "ajeno"},     {"notas.tmp", "ajeno"},
        {".moverABCDEFG", "ajeno"}};
    for (const auto& [n, datos] : propios) EscribirFichero(mDatos / n, datos);
    fs::create_directory(mDatos / "Fondos");
    // The name matches a pattern with six characters, but it is a symlink. The link and the folder
    // it points to must both stay.
    fs::create_symlink(mDatos / "Fondos", mDatos / ".borrarQWERTY");

    // Leftovers of each kind: a half-written zip, half-written drawing and index files ending in
    // .tmp, empty files, and temporary folders, including an empty one.
    EscribirFichero(mDatos / "$$BACKUP.ZIP.a1B2c3", "zip a medias");
    EscribirFichero(mDatos / "AB01.DBF.tmp", "dibujo a medias");
    EscribirFichero(mDatos / "AB01.NDX.tmp", "indice a medias");
    EscribirFichero(mDatos / ".extraerXy12Zz", "");
    EscribirFichero(mDatos / ".mover000000", "");
    Carpeta(".importarAbCdEf", {{"AB00.DBF", "del archivo"}});
    Carpeta(".copiarQ1w2E3", {{"CD00.DBF", "copia"}});
    Carpeta(".tmp123456", {});

    // The expected list is in byte order of the name, so "$$" comes before "." and "." before "A".
    const auto quitados = LimpiarRestos(*mBd);
    EXPECT_EQ(quitados,
              (std::vector<std::string>{"$$BACKUP.ZIP.a1B2c3", ".copiarQ1w2E3", ".extraerXy12Zz",
                                        ".importarAbCdEf", ".mover000000", ".tmp123456",
                                        "AB01.DBF.tmp", "AB01.NDX.tmp"}));
    auto quedan = propios;
    quedan["Fondos"] = "<carpeta>";
    quedan[".borrarQWERTY"] = "<carpeta>";
    EXPECT_EQ(Ficheros(mDatos), quedan);
    // A second pass finds nothing left to remove.
    EXPECT_TRUE(LimpiarRestos(*mBd).empty());
}

// A delete or restore killed before it committed keeps its rows: the drawings it had set aside
// go back. Drawings whose place is taken, or whose schematic has no row, were replaced or
// deleted for good.
TEST_F(PruebaRestos, LosDibujosApartadosVuelvenSoloSiSuPasoNoSeConfirmo) {
    // AB00.DBF already exists, so its set-aside copy is dropped. AB01.DBF has a free place and AB
    // has a row, so it comes back, as does AB01.NDX. ZZ00.DBF goes because ZZ has no row. AB1.txt
    // is not kept either, so only three files remain.
    EscribirFichero(mDatos / "AB00.DBF", "nuevo");
    Carpeta(".apartadosAAAAAA", {{"AB00.DBF", "viejo 0"}, {"AB01.DBF", "viejo 1"}});
    Carpeta(".borrarBBBBBB",
            {{"AB01.NDX", "indice 1"}, {"ZZ00.DBF", "borrado"}, {"AB1.txt", "ajeno"}});

    EXPECT_EQ(LimpiarRestos(*mBd), (std::vector<std::string>{".apartadosAAAAAA", ".borrarBBBBBB"}));
    EXPECT_EQ(Ficheros(mDatos),
              (std::map<std::string, std::string>{
                  {"AB00.DBF", "nuevo"}, {"AB01.DBF", "viejo 1"}, {"AB01.NDX", "indice 1"}}));
}

} // namespace
