// The installation the update installer's tests start from.
#include "setup/InstalacionPrueba.h"

#include "compartido/ClavesRegistro.h"
#include "comun/CatalogoMuestra.h"
#include "plataforma/registro/Registro.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pruebas::actualizacion {

namespace reg = plataforma::registro;
namespace claves = compartido::claves;
namespace valores = compartido::valores;

namespace {

// The user's own discounts: most products and every family carry one.
constexpr char kDescuentosUsuario[] =
    "UPDATE Acabados SET \"Dto.Venta\" = CASE WHEN rowid % 7 = 0 THEN NULL ELSE rowid % 40 + "
    "0.5 END; UPDATE Familias SET DtoVenta = rowid % 30;";
// The maker's new tables: every price up, one product renamed, one gone and one new, every
// loss changed.
constexpr char kCatalogoNuevo[] =
    "UPDATE Acabados SET Tarifa = Tarifa + 1; "
    "UPDATE Acabados SET Denominacion = 'nuevo' WHERE Ref = '4102'; "
    "DELETE FROM Acabados WHERE Ref = '2166'; "
    "INSERT INTO Acabados(Ref, Activo, Familia, Denominacion, Tarifa, Canales, Embalaje) "
    "VALUES ('2167', 1, 2150, 'Atenuador insert. 24 dB', 1900, 0, 1); "
    "UPDATE Atenuac SET Atenuacion = Atenuacion + 0.25;";

} // namespace

// Opens in binary mode and replaces any earlier content, so Leer later returns exactly these bytes
// and nothing from a previous write.
void Escribir(const fs::path& ruta, const std::string& texto) {
    std::ofstream f(ruta, std::ios::binary);
    f << texto;
}

// Reads the whole file through its stream buffer, byte for byte, so it can be compared with what
// Escribir or Programa produced.
std::string Leer(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A real executable of this machine with the mark appended, so every package program passes the
// installer's executable check, yet each name has its own content. For example, Programa("vorn
// nuevo") is the bytes of /bin/true followed by "vorn nuevo". Tests call it again to build the
// expected content.
std::string Programa(const std::string& marca) {
    return Leer("/bin/true") + marca;
}

// Runs one or more statements on the file. A failure is reported as a non-fatal test failure that
// shows the SQL, and the test goes on.
void SqlFichero(const fs::path& fichero, const std::string& sql) {
    sqlite3* bd = nullptr;
    sqlite3_open(fichero.c_str(), &bd);
    EXPECT_EQ(sqlite3_exec(bd, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(bd);
}

// Opens read-only. Each value is quoted and followed by a comma, NULL is written bare, and each
// row ends in a newline. For example, Ref 2167 with no discount gives "'2167',NULL,\n". A query
// with no rows gives "".
std::string Filas(const fs::path& fichero, const std::string& sql) {
    sqlite3* bd = nullptr;
    sqlite3_open_v2(fichero.c_str(), &bd, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string r;
    // A failed prepare leaves st null, so the loop below does not run and this marker is the whole
    // result.
    if (sqlite3_prepare_v2(bd, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) r = "<sin tabla>";
    while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = sqlite3_column_text(st, i);
            // sqlite3_column_text turns numbers into text and returns null only for NULL values.
            r += t ? "'" + std::string(reinterpret_cast<const char*>(t)) + "'," : "NULL,";
        }
        r += "\n";
    }
    sqlite3_finalize(st);
    sqlite3_close(bd);
    return r;
}

// The folder is named after the process id and the test name, so concurrent test processes and
// different tests get separate installations.
void ActualizadorTest::SetUp() {
    raiz = fs::temp_directory_path() /
           ("vorn-setup-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever a previous run with the same process id and test name left behind.
    fs::remove_all(raiz);
    vornDir = raiz / "Vorn";
    paquete = raiz / "paquete";
    fs::create_directories(vornDir / "Bin");
    fs::create_directories(vornDir / "Db");
    fs::create_directories(paquete);
    // The installer is pointed at this registry file and this package folder through entorno.
    registro = raiz / "registro.reg";
    entorno.ficheroRegistro = registro;
    entorno.carpetaPaquete = paquete;

    // The installation: old programs, the catalogue with the user's discounts.
    Escribir(vornDir / "Bin/vorn", "vorn viejo");
    Escribir(vornDir / "Bin/presupuestos", "presupuestos viejo");
    // The installed catalogue is built with the user's discounts applied, so the tests can check
    // that an update keeps them.
    pruebas::ConstruirCatalogoMuestra(vornDir / "Db", kDescuentosUsuario);
    // The package: new programs and tables.
    Escribir(paquete / "vorn", Programa("vorn nuevo"));
    Escribir(paquete / "presupuestos", Programa("presupuestos nuevo"));
    // The package tables are built in a folder of their own. Only Acabados and Atenuac are copied
    // into the package.
    const fs::path tablas = raiz / "tablasPaquete";
    fs::create_directories(tablas);
    pruebas::ConstruirCatalogoMuestra(tablas, kCatalogoNuevo);
    fs::copy_file(tablas / "Acabados.DB", paquete / "Acabados.DB");
    fs::copy_file(tablas / "Atenuac.DB", paquete / "Atenuac.DB");
    // The edit comes after the plain copy, so only Acabados_c.DB carries 'canarias' for product
    // 4102. The Canarias region test expects that file to be taken when Version is "CAN".
    SqlFichero(tablas / "Acabados.DB",
               "UPDATE Acabados SET Denominacion = 'canarias' WHERE Ref = '4102'");
    fs::copy_file(tablas / "Acabados.DB", paquete / "Acabados_c.DB");

    // The registry holds the installation folder and the data prefix with its closing slash under
    // Principal, and the region "PEN" under Licencia. The argument true creates each key.
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.abrirClave(claves::Principal, true);
    r.escribirTexto(valores::VornDir, vornDir.string());
    r.escribirTexto(valores::DataPrefix, (vornDir / "Db/").string());
    r.abrirClave(claves::Licencia, true);
    r.escribirTexto(valores::Version, "PEN");
    // Scripted UI services record messages instead of showing them. The previous services are kept
    // so TearDown can put them back.
    previos = ui::instalar(std::make_unique<ui::ServiciosUIGuion>());
}

void ActualizadorTest::TearDown() {
    ui::instalar(std::move(previos));
    fs::remove_all(raiz);
}

} // namespace pruebas::actualizacion
