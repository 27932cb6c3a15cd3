// The process keeps its SQLite locks while other descriptors of the same files open and close,
// so another program writing at the same time never deletes or overwrites what it committed.
#include "Entorno.h"

#include "plataforma/datos/CandadosSqlite.h"

#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

using namespace pruebas;

namespace {

class CandadosPrueba : public EntornoDatos, public ::testing::WithParamInterface<const char*> {
protected:
    // Another program adds filas rows; true when it finished well.
    bool Escribe(int filas) {
        return QProcess::execute(QStringLiteral(ESCRITOR_DATOS),
                                 {QString::fromStdString(mCarpeta.string()),
                                  QString::fromLatin1(GetParam()), QString::number(filas)}) == 0;
    }
    // What a file dialog or a copy does: open a file, look, close it.
    void AbrirYCerrarFuera() {
        for (const char* sufijo : {"", "-wal", "-shm"}) {
            const int fd = ::open((mCarpeta / ("DbAppl.db" + std::string(sufijo))).c_str(),
                                  O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0) << sufijo;
            char c;
            EXPECT_GE(::read(fd, &c, 1), 0);
            ::close(fd);
        }
    }
    std::int64_t Filas(Conexion& c) {
        return Consulta(c, "SELECT count(*) FROM \"Prueba\"").escalar().comoEntero();
    }
};

TEST_P(CandadosPrueba, OtroProgramaEscribiendoNoHacePerderNada) {
    bd->ejecutar("CREATE TABLE \"Prueba\" (\"Quien\" TEXT)");
    bd->ejecutar("INSERT INTO \"Prueba\" VALUES ('este')");
    // Another connection of this process comes and goes as well.
    { Conexion otra(mCarpeta, {}); }
    AbrirYCerrarFuera();
    ASSERT_TRUE(Escribe(10));
    bd->ejecutar("INSERT INTO \"Prueba\" VALUES ('este')");
    AbrirYCerrarFuera();
    ASSERT_TRUE(Escribe(10));
    bd->ejecutar("INSERT INTO \"Prueba\" VALUES ('este')");
    EXPECT_EQ(Filas(*bd), 23);
    bd.reset();

    Conexion despues(mCarpeta, {});
    EXPECT_EQ(Filas(despues), 23);
    EXPECT_EQ(Consulta(despues, "PRAGMA integrity_check").escalar().comoTexto(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Datos, CandadosPrueba, ::testing::Values("propio", "ajeno"),
                         [](const auto& caso) { return std::string(caso.param); });

using CandadosSinFugas = EntornoDatos;

TEST_F(CandadosSinFugas, CerrarLasConexionesCierraSusDescriptoresPrivados) {
    {
        Conexion otra(mCarpeta);
        otra.ejecutar("CREATE TABLE \"Prueba\" (\"Quien\" TEXT)");
        EXPECT_GT(descriptoresDeCandados(), 0u);
    }
    bd.reset();
    EXPECT_EQ(descriptoresDeCandados(), 0u);
}

// A program whose connection lives in static storage closes it after main has returned; the
// locking must still be there to close it (the sanitizers fail the program otherwise).
TEST_F(CandadosSinFugas, UnaConexionCerradaTrasMainTerminaBien) {
    bd->ejecutar("CREATE TABLE \"Prueba\" (\"Quien\" TEXT)");
    bd.reset();
    ASSERT_EQ(QProcess::execute(QStringLiteral(ESCRITOR_DATOS),
                                {QString::fromStdString(mCarpeta.string()),
                                 QStringLiteral("estatica"), QStringLiteral("5")}),
              0);
    Conexion despues(mCarpeta, {});
    EXPECT_EQ(Consulta(despues, "SELECT count(*) FROM \"Prueba\"").escalar().comoEntero(), 5);
}

} // namespace
