#include "vorn/modelo/RestosDatos.h"

#include "PruebasArchivoComun.h"

#include "vorn/modelo/DibujosEsquema.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const std::map<std::string, std::string> propios = {
        {"AB00.DBF", "dibujo"},          {"AB00.NDX", "indice"},
        {"$$BACKUP.ZIP", "punto"},       {"CLIENTE.VRN", "exportado"},
        {"$$BACKUP.ZIP.old", "ajeno"},   {"$$BACKUP.ZIP.abc", "ajeno"},
        {".importar", "ajeno"},          {".importarABC", "ajeno"},
        {"notas.tmp", "ajeno"},          {".moverABCDEFG", "ajeno"},
        {".actualizacion.zip1", "ajeno"}};
    for (const auto& [n, datos] : propios) EscribirFichero(mDatos / n, datos);
    fs::create_directory(mDatos / "Fondos");
    fs::create_symlink(mDatos / "Fondos", mDatos / ".borrarQWERTY");

    EscribirFichero(mDatos / "$$BACKUP.ZIP.a1B2c3", "zip a medias");
    EscribirFichero(mDatos / "AB01.DBF.tmp", "dibujo a medias");
    EscribirFichero(mDatos / "AB01.NDX.tmp", "indice a medias");
    EscribirFichero(mDatos / ".extraerXy12Zz", "");
    EscribirFichero(mDatos / ".extraerAbCd1234", ""); // our own temporary files take eight
    EscribirFichero(mDatos / ".mover000000", "");
    Carpeta(".importarAbCdEf", {{"AB00.DBF", "del archivo"}});
    Carpeta(".copiarQ1w2E3", {{"CD00.DBF", "copia"}});
    Carpeta(".tmp123456", {});
    EscribirFichero(mDatos / ".actualizacion.zipQ7rT2x", "descarga a medias");

    const auto quitados = LimpiarRestos(*mBd);
    EXPECT_EQ(quitados, (std::vector<std::string>{
                            "$$BACKUP.ZIP.a1B2c3", ".copiarQ1w2E3", ".extraerAbCd1234",
                            ".extraerXy12Zz", ".importarAbCdEf", ".mover000000", ".tmp123456",
                            "AB01.DBF.tmp", "AB01.NDX.tmp", ".actualizacion.zipQ7rT2x"}));
    auto quedan = propios;
    quedan["Fondos"] = "<carpeta>";
    quedan[".borrarQWERTY"] = "<carpeta>";
    EXPECT_EQ(Ficheros(mDatos), quedan);
    EXPECT_TRUE(LimpiarRestos(*mBd).empty());
}

// A delete or restore killed before it committed keeps its rows: the drawings it had set aside
// go back. Drawings whose place is taken, or whose schematic has no row, were replaced or
// deleted for good.
TEST_F(PruebaRestos, LosDibujosApartadosVuelvenSoloSiSuPasoNoSeConfirmo) {
    EscribirFichero(mDatos / "AB00.DBF", "nuevo");
    Carpeta(".apartadosAAAAAA", {{"AB00.DBF", "viejo 0"}, {"AB01.DBF", "viejo 1"}});
    Carpeta(".borrarBBBBBB",
            {{"AB01.NDX", "indice 1"}, {"ZZ00.DBF", "borrado"}, {"AB1.txt", "ajeno"}});

    EXPECT_EQ(LimpiarRestos(*mBd), (std::vector<std::string>{".apartadosAAAAAA", ".borrarBBBBBB"}));
    EXPECT_EQ(Ficheros(mDatos),
              (std::map<std::string, std::string>{
                  {"AB00.DBF", "nuevo"}, {"AB01.DBF", "viejo 1"}, {"AB01.NDX", "indice 1"}}));
}

// A run killed after an import moved its drawings in and before its rows committed leaves the
// import's note: the drawings it names whose schematic has no row go, the others stay.
TEST_F(PruebaRestos, LosDibujosDeUnaImportacionSinConfirmarSeQuitan) {
    const std::vector<std::string> nombres = {"ZZ00.DBF", "ZZ00.NDX", "AB00.DBF", "../AB01.DBF"};
    for (const auto& n : {"ZZ00.DBF", "ZZ00.NDX", "AB00.DBF"}) EscribirFichero(mDatos / n, n);
    EscribirFichero(mCarpeta.raiz() / "AB01.DBF", "fuera");
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // Killed while the note is alive: its destructor never runs.
        const NotaDibujosNuevos nota(mDatos, nombres);
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));

    const auto quitados = LimpiarRestos(*mBd);
    ASSERT_EQ(quitados.size(), 3u);
    EXPECT_EQ(quitados[0], "ZZ00.DBF");
    EXPECT_EQ(quitados[1], "ZZ00.NDX");
    EXPECT_TRUE(quitados[2].starts_with(".nuevos"));
    EXPECT_EQ(Ficheros(mDatos), (std::map<std::string, std::string>{{"AB00.DBF", "AB00.DBF"}}));
    EXPECT_TRUE(fs::exists(mCarpeta.raiz() / "AB01.DBF"));
}

// A commit over several table files killed before its journals named SQLite's super-journal
// leaves it for good: it goes once none of the journals it names is left, and not before.
TEST_F(PruebaRestos, SuperDiarioSinDiariosSeQuita) {
    const auto superDiario = [&](const std::string& nombre, const std::vector<fs::path>& diarios) {
        std::string texto;
        for (const auto& d : diarios) texto += d.string() + std::string(1, '\0');
        EscribirFichero(mDatos / nombre, texto);
    };
    superDiario("DbAppl.db-mj0A1B2C93F",
                {mDatos / "Acabados.DB-journal", mDatos / "Familias.DB-journal"});
    EscribirFichero(mDatos / "Atenuac.DB-journal", "diario vivo");
    superDiario("DbAppl.db-mjFFFFFF901",
                {mDatos / "Acabados.DB-journal", mDatos / "Atenuac.DB-journal"});
    superDiario("DbAppl.db-mjcopia", {});
    superDiario("Otra.db-mj0A1B2C93F", {});

    EXPECT_EQ(LimpiarRestos(*mBd), std::vector<std::string>{"DbAppl.db-mj0A1B2C93F"});
    for (const char* n : {"DbAppl.db-mjFFFFFF901", "DbAppl.db-mjcopia", "Otra.db-mj0A1B2C93F",
                          "Atenuac.DB-journal"})
        EXPECT_TRUE(fs::exists(mDatos / n)) << n;
    fs::remove(mDatos / "Atenuac.DB-journal");
    EXPECT_EQ(LimpiarRestos(*mBd), std::vector<std::string>{"DbAppl.db-mjFFFFFF901"});
}

} // namespace
