// A new catalogue table file is read row by row before it may replace an installed one.
#include "compartido/catalogo/CambioFicheros.h"
#include "compartido/catalogo/ReemplazoCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "comun/CatalogoMuestra.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;
using compartido::catalogo::ComprobarFicheroTabla;
using pruebas::Filas;

// A table file built from the table's own definition, holding the rows of one INSERT.
class FicheroTablaTest : public ::testing::Test {
protected:
    // The folder name joins the pid and the test name, so separate tests and processes do not
    // share files.
    void SetUp() override {
        carpeta = fs::temp_directory_path() /
                  ("vorn-reemplazo-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
    }
    void TearDown() override { fs::remove_all(carpeta); }

    // Any earlier file is removed first, so each call starts from a new database with the table
    // made by the definition's own statements. Empty filas leaves the table without rows.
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
    // A failed statement is recorded but does not stop the test, so later checks still run.
    static void ExpectOk(sqlite3* bd, const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(bd, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The refusal's message, or "" when the file is accepted.
    std::string Rechazo(const std::string& tabla, const fs::path& f) {
        // Returns the refusal text, or an empty string when the file passes.
        try {
            ComprobarFicheroTabla(tabla, f);
        } catch (const plataforma::ErrorFichero& e) {
            return e.mensaje();
        }
        return {};
    }

    fs::path carpeta;
};

// Only these five columns are filled; the definition's other columns keep their defaults.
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
    // An empty motivo means the file must be accepted; otherwise the full message is the fixed
    // prefix, the motivo and a final period.
    const std::string esperado = *caso.motivo
                                     ? "El fichero Acabados.DB de la actualización no es válido: " +
                                           std::string(caso.motivo) + "."
                                     : "";
    EXPECT_EQ(Rechazo("Acabados", f), esperado);
}

// Cases include non-ASCII text and a NULL Familia, both accepted, and values of the wrong kind,
// width or range. Char(133) yields one multi-byte character and shows as a single ?, so control
// characters are judged per character rather than per byte. The CAST keeps the text past the nul
// character.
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
                     "no es un texto"},
        // Control characters, as an archive refuses them; the message shows each as "?".
        CasoAcabados{"campana", "VALUES ('1001',1,3,'Toma',10),('1002',1,3,'To'||char(7),10)",
                     "la fila 2 de la tabla Acabados tiene en Denominacion el valor \"To?\", que "
                     "lleva un carácter de control (código 7)"},
        CasoAcabados{"escape", "VALUES ('1001',1,3,char(27)||'[2J',10)",
                     "la fila 1 de la tabla Acabados tiene en Denominacion el valor \"?[2J\", "
                     "que lleva un carácter de control (código 27)"},
        CasoAcabados{"salto de linea", "VALUES ('10'||char(10)||'1',1,3,'T',10)",
                     "la fila 1 de la tabla Acabados tiene en Ref el valor \"10?1\", que lleva "
                     "un carácter de control (código 10)"},
        CasoAcabados{"nulo", "VALUES ('1001',1,3,CAST('A'||char(0)||'B' AS TEXT),10)",
                     "la fila 1 de la tabla Acabados tiene en Denominacion el valor \"A?B\", que "
                     "lleva un carácter de control (código 0)"},
        CasoAcabados{"control C1", "VALUES ('1001',1,3,'T'||char(133),10)",
                     "la fila 1 de la tabla Acabados tiene en Denominacion el valor \"T?\", que "
                     "lleva un carácter de control (código 133)"},
        CasoAcabados{"tabulador", "VALUES ('1001',1,3,'T'||char(9)||'1',10)",
                     "la fila 1 de la tabla Acabados tiene en Denominacion el valor \"T?1\", que "
                     "lleva un carácter de control (código 9)"}),
    [](const auto& caso) {
        // Test names may not hold spaces, so each becomes an underscore.
        std::string n = caso.param.nombre;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(FicheroTablaTest, RequeridoYClaveRepetida) {
    // A file made elsewhere need not carry the table's constraints.
    const fs::path f = carpeta / "Acabados.DB";
    // The table is created from a bare column list with no constraints, so a repeated Ref and a
    // NULL Ref can both be stored.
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
    // Once row 2 no longer repeats the key, the same row is refused for having no Ref.
    ExpectOk(bd, "UPDATE Acabados SET Ref=NULL WHERE rowid=2");
    sqlite3_close(bd);
    EXPECT_EQ(Rechazo("Acabados", f),
              "El fichero Acabados.DB de la actualización no es válido: la fila 2 de la tabla "
              "Acabados no tiene valor en Ref.");
}

TEST_F(FicheroTablaTest, CadaTablaDelCatalogoNecesitaFilas) {
    for (const auto& d : compartido::tablas::DefinicionesCatalogo()) {
        // Every catalogue table is refused when it has no rows.
        EXPECT_EQ(Rechazo(d.nombre, Crear(d, "")),
                  "El fichero " + d.nombre + ".DB de la actualización no es válido: la tabla " +
                      d.nombre + " no tiene filas.");
    }
    // A two-row Atenuac passes on its own, with no Acabados file beside it, so this check is per
    // table only.
    EXPECT_EQ(Rechazo("Atenuac", Crear(compartido::tablas::DefinicionAtenuac(),
                                       "VALUES ('1001',1,1,2.5),('1001',1,2,3)")),
              "");
}

// An installed catalogue with the user's discounts and the maker's new tables beside it.
class ReemplazoTest : public FicheroTablaTest {
protected:
    void SetUp() override {
        // The installed catalogue gets discounts that vary by rowid, for example rowid 41 gives 41
        // % 40 + 0.5 = 1.5. The package is the same catalogue with every Tarifa one higher.
        FicheroTablaTest::SetUp();
        datos = carpeta / "Db";
        paquete = carpeta / "paquete";
        fs::create_directories(datos);
        fs::create_directories(paquete);
        pruebas::ConstruirCatalogoMuestra(datos,
                                          "UPDATE Acabados SET \"Dto.Venta\" = rowid % 40 + 0.5; "
                                          "UPDATE Familias SET DtoVenta = rowid % 30;");
        pruebas::ConstruirCatalogoMuestra(paquete, "UPDATE Acabados SET Tarifa = Tarifa + 1");
    }
    static std::string Leer(const fs::path& f) {
        std::ifstream e(f, std::ios::binary);
        std::stringstream s;
        s << e.rdbuf();
        return s.str();
    }
    // Every file of the data folder, byte for byte.
    std::string Instantanea() {
        // Joins each entry's name and bytes, so any added, removed or changed file alters the
        // result.
        std::string s;
        for (const auto& e : fs::directory_iterator(datos))
            s += e.path().filename().string() + ":" +
                 (e.is_regular_file() ? Leer(e.path()) : "<carpeta>") + "\n";
        return s;
    }
    compartido::catalogo::TablasNuevas Nuevas() {
        // Only Acabados and Atenuac are offered for replacement.
        return {{"Acabados", paquete / "Acabados.DB"}, {"Atenuac", paquete / "Atenuac.DB"}};
    }

    fs::path datos, paquete;
};

// A package table carrying objects of its own: none of them reaches the installation, which
// gets our table with the package's rows and the user's discounts.
TEST_F(ReemplazoTest, LaTablaSeCreaConNuestraDefinicion) {
    sqlite3* bd = nullptr;
    // The package table gains a column, an index, a view and a trigger that would empty the table
    // on any update.
    sqlite3_open((paquete / "Acabados.DB").c_str(), &bd);
    ExpectOk(bd, "ALTER TABLE Acabados ADD COLUMN Extra TEXT DEFAULT 'x'");
    ExpectOk(bd, "CREATE INDEX iExtra ON Acabados(Extra, Tarifa)");
    ExpectOk(bd, "CREATE VIEW Vista AS SELECT Ref FROM Acabados");
    ExpectOk(bd, "CREATE TRIGGER Vaciar AFTER UPDATE ON Acabados BEGIN DELETE FROM Acabados; END");
    sqlite3_close(bd);
    const auto& d = compartido::tablas::DefinicionAcabados();
    const std::string filas =
        Filas(paquete / "Acabados.DB", "SELECT Ref, Tarifa FROM Acabados ORDER BY rowid");
    const std::string descuentos =
        Filas(datos / "Acabados.DB", "SELECT Ref, \"Dto.Venta\" FROM Acabados ORDER BY Ref");

    compartido::catalogo::ReemplazarTablasCatalogo(datos, Nuevas());

    // sqlite_master lists every table, index, view and trigger with its SQL. Equality with a fresh
    // table therefore shows none of the package's objects arrived.
    const std::string esquema = "SELECT type, name, sql FROM sqlite_master ORDER BY name";
    EXPECT_EQ(Filas(datos / "Acabados.DB", esquema), Filas(Crear(d, ""), esquema));
    EXPECT_EQ(Filas(datos / "Acabados.DB", "SELECT Ref, Tarifa FROM Acabados ORDER BY rowid"),
              filas);
    EXPECT_EQ(Filas(datos / "Acabados.DB", "SELECT Ref, \"Dto.Venta\" FROM Acabados ORDER BY Ref"),
              descuentos);
    // The quotes program stores a discount: the table keeps its rows.
    plataforma::datos::Conexion conexion(datos);
    conexion.ejecutar("UPDATE \"Acabados\" SET \"Dto.Venta\" = 5 WHERE \"Ref\" = '4102'");
    EXPECT_EQ(plataforma::datos::Consulta(conexion, "SELECT count(*) FROM \"Acabados\"")
                  .escalar()
                  .comoTexto(),
              std::to_string(std::count(filas.begin(), filas.end(), '\n')));
}

// A catalogue the update would leave unsound is refused before anything changes, naming the
// table, the row and the fault.
TEST_F(ReemplazoTest, CatalogoIncoherenteSeRechaza) {
    // Each case changes one package table with a single statement. The refusal starts with a fixed
    // header line and has one line per fault.
    const struct {
        const char* nombre;
        const char* tabla;
        const char* sql;
        const char* fallo;
    } casos[] = {
        {"familia que no existe", "Acabados",
         "UPDATE Acabados SET Familia = 9999 WHERE Ref = '3401'",
         "Acabados: la referencia 3401 pertenece a la familia 9999, que no existe."},
        {"clase ZZ", "Acabados", "UPDATE Acabados SET Clase = 'ZZ' WHERE Ref = '4301'",
         "Acabados: la referencia 4301 tiene la clase \"ZZ\", que no es la de un elemento de "
         "catálogo."},
        {"referencia vacía", "Acabados", "UPDATE Acabados SET Ref = '' WHERE Ref = '2166'",
         "Acabados: el producto \"Atenuador insert. 21 dB\" no tiene referencia."},
        {"producto sin pérdidas", "Atenuac", "DELETE FROM Atenuac WHERE Ref = '3201'",
         "Atenuac: a la referencia 3201 (clase D2) le faltan las pérdidas del tipo 1 en las "
         "bandas 0, 1, 2, 3, 4, 5, 6 y 7."},
        {"pérdida repetida", "Atenuac",
         "INSERT INTO Atenuac SELECT * FROM Atenuac WHERE rowid = (SELECT max(rowid) FROM "
         "Atenuac)",
         "Atenuac: la referencia 5203, tipo -1, repite la banda 7."},
        {"pérdida sin referencia", "Atenuac",
         "INSERT INTO Atenuac(Ref, Tipo, Banda, Atenuacion) VALUES (NULL, 1, 1, 2.5)",
         "Atenuac: la fila 1055 no tiene referencia."},
    };
    const fs::path original = carpeta / "original";
    fs::copy(paquete, original);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The package is restored from the saved copy before each case, so cases do not add up.
        fs::remove_all(paquete);
        fs::copy(original, paquete);
        sqlite3* bd = nullptr;
        sqlite3_open((paquete / (std::string(caso.tabla) + ".DB")).c_str(), &bd);
        ExpectOk(bd, caso.sql);
        sqlite3_close(bd);
        const std::string antes = Instantanea();
        try {
            compartido::catalogo::ReemplazarTablasCatalogo(datos, Nuevas());
            ADD_FAILURE() << "aceptado";
        } catch (const plataforma::ErrorFichero& e) {
            EXPECT_EQ(e.mensaje().rfind("El catálogo de la actualización no es válido:\n", 0), 0u)
                << e.mensaje();
            EXPECT_NE(e.mensaje().find(std::string("\n") + caso.fallo), std::string::npos)
                << e.mensaje();
        }
        // The data folder must match byte for byte what it was before the attempt.
        EXPECT_EQ(Instantanea(), antes);
    }
}

// A journal whose new files are not all there puts every old file back.
TEST_F(ReemplazoTest, DiarioSinLasCopiasNuevasSeDeshace) {
    const std::string acabados = Leer(datos / "Acabados.DB");
    const std::string atenuac = Leer(datos / "Atenuac.DB");
    // Acabados set aside and its new copy lost; Atenuac not yet replaced.
    fs::rename(datos / "Acabados.DB", datos / ".Acabados.DB.anterior");
    fs::copy_file(paquete / "Atenuac.DB", datos / ".Atenuac.DB.nuevo");
    // The hard link keeps Atenuac's old bytes under its aside name while the file itself is still
    // in place.
    fs::create_hard_link(datos / "Atenuac.DB", datos / ".Atenuac.DB.anterior");
    std::ofstream(datos / ".cambio.diario")
        << "VORN cambio de ficheros 1\n"
        << "Acabados.DB\t.Acabados.DB.nuevo\t.Acabados.DB.anterior\t1\n"
        << "Atenuac.DB\t.Atenuac.DB.nuevo\t.Atenuac.DB.anterior\t1\nfin\n";
    // Recovery puts back both old files and leaves no dot-named file behind: no journal, new copy
    // or old copy.
    compartido::catalogo::RecuperarCambioInterrumpido(datos);
    EXPECT_EQ(Leer(datos / "Acabados.DB"), acabados);
    EXPECT_EQ(Leer(datos / "Atenuac.DB"), atenuac);
    for (const auto& e : fs::directory_iterator(datos))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// A swap being undone when the process died goes on being undone: finishing it would keep the
// files already put back beside new ones.
TEST_F(ReemplazoTest, DiarioQueDeshaceSigueDeshaciendo) {
    const std::string acabados = Leer(datos / "Acabados.DB");
    const std::string atenuac = Leer(datos / "Atenuac.DB");
    // Acabados already back in place; Atenuac still new, its old copy kept.
    fs::rename(datos / "Atenuac.DB", datos / ".Atenuac.DB.anterior");
    fs::copy_file(paquete / "Atenuac.DB", datos / "Atenuac.DB");
    // The deshacer line before fin makes recovery keep undoing. Atenuac's complete new copy is
    // discarded, and Acabados, already back in place, is left alone.
    std::ofstream(datos / ".cambio.diario")
        << "VORN cambio de ficheros 1\n"
        << "Acabados.DB\t.Acabados.DB.nuevo\t.Acabados.DB.anterior\t1\n"
        << "Atenuac.DB\t.Atenuac.DB.nuevo\t.Atenuac.DB.anterior\t1\ndeshacer\nfin\n";
    compartido::catalogo::RecuperarCambioInterrumpido(datos);
    EXPECT_EQ(Leer(datos / "Acabados.DB"), acabados);
    EXPECT_EQ(Leer(datos / "Atenuac.DB"), atenuac);
    for (const auto& e : fs::directory_iterator(datos))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// Another process of the installation, for as long as the object lives: one that holds a file
// open, or one that runs a program file.
class OtroProceso {
public:
    // The child opens the file and then closes its end of the pipe to signal it is ready. It waits
    // in pause until it is killed, and its open descriptor is never closed.
    static OtroProceso ConAbierto(const fs::path& fichero) {
        return OtroProceso([fichero](int listo) {
            const int fd = ::open(fichero.c_str(), O_RDONLY);
            (void)fd;
            ::close(listo);
            ::pause();
        });
    }
    static OtroProceso Ejecutando(const fs::path& programa) {
        // The child runs the program with argument 60. If exec fails, _exit(1) also closes the
        // pipe, so the parent never waits forever.
        OtroProceso p([programa](int) {
            // The signal goes with the exec, which closes it.
            ::execl(programa.c_str(), programa.c_str(), "60", static_cast<char*>(nullptr));
            ::_exit(1);
        });
        // Running once the system names the program file for it.
        const fs::path exe = "/proc/" + std::to_string(p.mPid) + "/exe";
        // Up to 5000 polls of 1 ms, about five seconds, until /proc names the program file as the
        // child's executable. The wait stops early once it matches.
        for (int i = 0; i < 5000; ++i) {
            std::error_code ec;
            if (fs::read_symlink(exe, ec) == programa) break;
            ::usleep(1000);
        }
        return p;
    }
    // The moved-from object keeps -1, so only one owner kills and reaps the child.
    OtroProceso(OtroProceso&& o) noexcept : mPid(std::exchange(o.mPid, -1)) {}
    ~OtroProceso() { Terminar(); }
    // SIGKILL, then waitpid, so no zombie is left. Setting mPid to -1 makes a second call, such as
    // the destructor after an explicit call, do nothing.
    void Terminar() {
        // Values at or below 0 cover both a moved-from object and a failed fork.
        if (mPid <= 0) return;
        ::kill(mPid, SIGKILL);
        ::waitpid(std::exchange(mPid, -1), nullptr, 0);
    }

private:
    template <class F>
    explicit OtroProceso(F trabajo) {
        int tubo[2];
        EXPECT_EQ(::pipe(tubo), 0);
        mPid = ::fork();
        // In the child, the read end is closed and the write end is marked close-on-exec, so an
        // exec also signals readiness. The work never returns into the test, because _exit ends
        // the child.
        if (mPid == 0) {
            ::close(tubo[0]);
            // If the flag cannot be set, the child exits without doing its work, and its end
            // closes anyway.
            if (::fcntl(tubo[1], F_SETFD, FD_CLOEXEC) != 0) ::_exit(1);
            trabajo(tubo[1]);
            ::_exit(0);
        }
        ::close(tubo[1]);
        char c;
        // The child is ready when it closes its end: the file open, or the program started.
        (void)::read(tubo[0], &c, 1);
        ::close(tubo[0]);
    }
    pid_t mPid = -1;
};

// A swap to finish is left as it is while another process runs a program it names or holds one
// of its tables open, and the refusal names the program to close; once that process ends, the
// recovery finishes it and says which files it changed.
TEST_F(ReemplazoTest, NoSeRecuperaMientrasOtroProgramaUsaSusFicheros) {
    // The journal names both a data table and a program in the sibling Bin folder, reached through
    // ../Bin. The program is a copy of sleep so it can actually run.
    const fs::path bin = carpeta / "Bin";
    fs::create_directories(bin);
    fs::copy_file("/bin/sleep", bin / "vorn");
    fs::copy_file("/bin/sleep", bin / ".vorn.nuevo");
    fs::copy_file(paquete / "Atenuac.DB", datos / ".Atenuac.DB.nuevo");
    std::ofstream(datos / ".cambio.diario")
        << "VORN cambio de ficheros 1\n"
        << "Atenuac.DB\t.Atenuac.DB.nuevo\t.Atenuac.DB.anterior\t1\n"
        << "../Bin/vorn\t../Bin/.vorn.nuevo\t../Bin/.vorn.anterior\t1\nfin\n";
    // The child forked by ConAbierto runs this test binary. So the refusal is expected to name
    // this binary's file name as the program holding the tables.
    const std::string propio = fs::read_symlink("/proc/self/exe").filename().string();
    const auto rechazo = [&] {
        try {
            compartido::catalogo::RecuperarCambioInterrumpido(datos);
        } catch (const plataforma::ErrorFichero& e) {
            return e.mensaje();
        }
        return std::string("recuperado");
    };
    const std::string antes = Instantanea();
    {
        auto otro = OtroProceso::ConAbierto(datos / "Atenuac.DB");
        EXPECT_EQ(rechazo(), "El programa " + propio +
                                 " tiene abiertas las tablas del catálogo. Ciérrelo para que se "
                                 "termine la actualización interrumpida.");
        // Starting a new change is refused too while the journal's files are in use.
        EXPECT_THROW(compartido::catalogo::CambioFicheros c(datos), plataforma::ErrorFichero);
    }
    {
        auto otro = OtroProceso::Ejecutando(bin / "vorn");
        EXPECT_EQ(rechazo(), "El programa vorn está en ejecución. Ciérrelo para que se termine la "
                             "actualización interrumpida.");
    }
    // Both refusals left the data folder and the program file as they were.
    EXPECT_EQ(Instantanea(), antes);
    EXPECT_EQ(Leer(bin / "vorn"), Leer("/bin/sleep"));

    // With both processes ended, recovery finishes the swap, removes the journal and returns the
    // two files it placed.
    const auto colocados = compartido::catalogo::RecuperarCambioInterrumpido(datos);
    EXPECT_EQ(Leer(datos / "Atenuac.DB"), Leer(paquete / "Atenuac.DB"));
    EXPECT_FALSE(fs::exists(datos / ".cambio.diario"));
    EXPECT_EQ(colocados.size(), 2u);
    EXPECT_TRUE(compartido::catalogo::ReemplazaElPrograma(colocados, bin / "vorn"));
    // A path through Db/.. still matches the placed program, so the comparison follows ..
    // components rather than comparing text.
    EXPECT_TRUE(compartido::catalogo::ReemplazaElPrograma(colocados, carpeta / "Db/../Bin/vorn"));
    EXPECT_FALSE(compartido::catalogo::ReemplazaElPrograma(colocados, bin / "presupuestos"));
    // With no journal left, a second recovery places nothing.
    EXPECT_TRUE(compartido::catalogo::RecuperarCambioInterrumpido(datos).empty());
}

// A journal is outside input too: one naming anything but the installation's own files is
// refused and nothing is touched.
TEST_F(ReemplazoTest, DiarioAjenoSeRechaza) {
    fs::create_directories(carpeta / "Bin");
    std::ofstream(carpeta / "ajeno") << "del usuario";
    // The journals point at a file outside the installation, take a new copy from outside, name a
    // program in Bin, carry text after fin, or lack fin.
    const std::string cuerpos[] = {
        "../ajeno\t../.ajeno.nuevo\t../.ajeno.anterior\t1\nfin\n",
        "Acabados.DB\t../ajeno\t.Acabados.DB.anterior\t1\nfin\n",
        "../Bin/sh\t../Bin/.sh.nuevo\t../Bin/.sh.anterior\t0\nfin\n",
        "Acabados.DB\t.Acabados.DB.nuevo\t.Acabados.DB.anterior\t1\nfin\nmás\n",
        "Acabados.DB\t.Acabados.DB.nuevo\t.Acabados.DB.anterior\t1\n", // cut short
    };
    for (const auto& cuerpo : cuerpos) {
        SCOPED_TRACE(cuerpo);
        std::ofstream(datos / ".cambio.diario") << "VORN cambio de ficheros 1\n" << cuerpo;
        const std::string antes = Instantanea();
        // Each journal is refused both by recovery and by starting a new change. The data folder
        // and the user's file stay exactly as they were.
        EXPECT_THROW(compartido::catalogo::RecuperarCambioInterrumpido(datos),
                     plataforma::ErrorFichero);
        EXPECT_THROW(compartido::catalogo::CambioFicheros c(datos), plataforma::ErrorFichero);
        EXPECT_EQ(Instantanea(), antes);
        EXPECT_EQ(Leer(carpeta / "ajeno"), "del usuario");
    }
}

} // namespace
