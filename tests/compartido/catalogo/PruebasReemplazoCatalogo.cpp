// A new catalogue table file is read row by row before it may replace an installed one.
#include "compartido/catalogo/ReemplazoCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using compartido::catalogo::ComprobarFicheroTabla;

// A table file built from the table's own definition, holding the rows of one INSERT.
class FicheroTablaTest : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta = fs::temp_directory_path() /
                  ("vorn-reemplazo-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
    }
    void TearDown() override { fs::remove_all(carpeta); }

    fs::path Crear(const plataforma::datos::DefinicionTabla& d, const std::string& filas) {
        const fs::path f = carpeta / (d.nombre + ".DB");
        fs::remove(f);
        sqlite3* bd = nullptr;
        sqlite3_open(f.c_str(), &bd);
        for (const auto& sql : d.sentenciasCreacion()) ExpectOk(bd, sql);
        if (!filas.empty()) ExpectOk(bd, "INSERT INTO \"" + d.nombre + "\" " + filas);
        sqlite3_close(bd);
        return f;
    }
    static void ExpectOk(sqlite3* bd, const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(bd, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The refusal's message, or "" when the file is accepted.
    std::string Rechazo(const std::string& tabla, const fs::path& f) {
        try {
            ComprobarFicheroTabla(tabla, f);
        } catch (const plataforma::ErrorFichero& e) {
            return e.mensaje();
        }
        return {};
    }

    fs::path carpeta;
};

constexpr char kCabecera[] = "(\"Ref\",\"Activo\",\"Familia\",\"Denominacion\",\"Tarifa\") ";

struct CasoAcabados {
    const char* nombre;
    const char* filas;  // VALUES of Acabados
    const char* motivo; // what follows "no es válido: "; "" when accepted
};

class FilasAcabados : public FicheroTablaTest,
                      public ::testing::WithParamInterface<CasoAcabados> {};

TEST_P(FilasAcabados, SeLeenComoLaTablaLasDefine) {
    const auto& caso = GetParam();
    const auto f = Crear(compartido::tablas::DefinicionAcabados(),
                         *caso.filas ? std::string(kCabecera) + caso.filas : std::string());
    const std::string esperado = *caso.motivo
                                     ? "El fichero Acabados.DB de la actualización no es válido: " +
                                           std::string(caso.motivo) + "."
                                     : "";
    EXPECT_EQ(Rechazo("Acabados", f), esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FilasAcabados,
    ::testing::Values(
        CasoAcabados{"buena", "VALUES ('1001',1,3,'Toma',12.5),('1002',0,NULL,'Ñandú',7)", ""},
        CasoAcabados{"tarifa no numerica", "VALUES ('1001',1,3,'T',10),('1002',1,3,'T','abc')",
                     "la fila 2 de la tabla Acabados tiene en Tarifa el valor \"abc\", que no es "
                     "un número"},
        CasoAcabados{"referencia ancha", "VALUES ('10011',1,3,'T',10)",
                     "la fila 1 de la tabla Acabados tiene en Ref el valor \"10011\", que tiene "
                     "más de 4 caracteres"},
        CasoAcabados{"logico dudoso", "VALUES ('1001','quizá',3,'T',10)",
                     "la fila 1 de la tabla Acabados tiene en Activo el valor \"quizá\", que no "
                     "es un valor lógico (0 o 1)"},
        CasoAcabados{"logico fuera", "VALUES ('1001',2,3,'T',10)",
                     "la fila 1 de la tabla Acabados tiene en Activo el valor \"2\", que no es un "
                     "valor lógico (0 o 1)"},
        CasoAcabados{"familia fuera de rango", "VALUES ('1001',1,40000,'T',10)",
                     "la fila 1 de la tabla Acabados tiene en Familia el valor \"40000\", que no "
                     "es un número entero entre -32768 y 32767"},
        CasoAcabados{"familia real", "VALUES ('1001',1,2.5,'T',10)",
                     "la fila 1 de la tabla Acabados tiene en Familia el valor \"2.5\", que no "
                     "es un número entero entre -32768 y 32767"},
        CasoAcabados{"denominacion binaria", "VALUES ('1001',1,3,X'4142',10)",
                     "la fila 1 de la tabla Acabados tiene en Denominacion el valor \"AB\", que "
                     "no es un texto"}),
    [](const auto& caso) {
        std::string n = caso.param.nombre;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(FicheroTablaTest, RequeridoYClaveRepetida) {
    // A file made elsewhere need not carry the table's constraints.
    const fs::path f = carpeta / "Acabados.DB";
    sqlite3* bd = nullptr;
    sqlite3_open(f.c_str(), &bd);
    std::string columnas;
    for (const auto& c : compartido::tablas::DefinicionAcabados().campos)
        columnas += (columnas.empty() ? "" : ",") + plataforma::datos::citar(c.nombre);
    ExpectOk(bd, "CREATE TABLE Acabados(" + columnas + ")");
    ExpectOk(bd, "INSERT INTO Acabados(Ref,Activo) VALUES ('1001',1),('1001',0)");
    sqlite3_close(bd);
    EXPECT_EQ(Rechazo("Acabados", f),
              "El fichero Acabados.DB de la actualización no es válido: la fila 2 de la tabla "
              "Acabados repite la clave 1001.");
    sqlite3_open(f.c_str(), &bd);
    ExpectOk(bd, "UPDATE Acabados SET Ref=NULL WHERE rowid=2");
    sqlite3_close(bd);
    EXPECT_EQ(Rechazo("Acabados", f),
              "El fichero Acabados.DB de la actualización no es válido: la fila 2 de la tabla "
              "Acabados no tiene valor en Ref.");
}

TEST_F(FicheroTablaTest, CadaTablaDelCatalogoNecesitaFilas) {
    for (const auto& d : compartido::tablas::DefinicionesCatalogo()) {
        EXPECT_EQ(Rechazo(d.nombre, Crear(d, "")),
                  "El fichero " + d.nombre + ".DB de la actualización no es válido: la tabla " +
                      d.nombre + " no tiene filas.");
    }
    EXPECT_EQ(Rechazo("Atenuac", Crear(compartido::tablas::DefinicionAtenuac(),
                                       "VALUES ('1001',1,1,2.5),('1001',1,2,3)")),
              "");
}

} // namespace
