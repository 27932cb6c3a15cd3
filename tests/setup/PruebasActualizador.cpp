// The update installer on a temporary installation, registry file and package. Its work runs
// headless: these tests link no window library.
#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/CambioFicheros.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "comun/CatalogoMuestra.h"
#include "comun/CorteCambio.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "setup/Actualizador.h"
#include "setup/InstalacionPrueba.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace reg = plataforma::registro;
namespace ui = plataforma::ui;
namespace claves = compartido::claves;
namespace valores = compartido::valores;
using setup::ResultadoActualizacion;
using namespace pruebas::actualizacion;

// The shared library this test runs with that holds a function.
fs::path BibliotecaDe(const void* funcion) {
    // Zero-initialised, so when dladdr finds no object for the address, dli_fname stays null and
    // the result is an empty path.
    Dl_info info{};
    dladdr(funcion, &info);
    return info.dli_fname != nullptr ? info.dli_fname : "";
}
// The file sqlite3_open was loaded from. The tests use it as a sample shared library that must not
// pass as a program.
fs::path BibliotecaSqlite() {
    return BibliotecaDe(reinterpret_cast<const void*>(&sqlite3_open));
}

// An ELF file with its section-header fields zeroed and, unless entero, cut to 60 %: a copy cut
// short whose header was patched to hide it.
std::string Cortado(const std::string& elf, bool entero = false) {
    // Unless entero is set, keeps the first 60 %: a 10000-byte file becomes 6000 bytes. The copy
    // must still hold a whole ELF header, which the memcpy below reads.
    std::string c = entero ? elf : elf.substr(0, elf.size() * 6 / 10);
    ElfW(Ehdr) cabecera{};
    std::memcpy(&cabecera, c.data(), sizeof cabecera);
    // With offset, count, entry size and name index all zero, nothing in the header points past
    // the cut end, so section headers cannot reveal the cut.
    cabecera.e_shoff = 0;
    cabecera.e_shnum = 0;
    cabecera.e_shentsize = 0;
    cabecera.e_shstrndx = 0;
    std::memcpy(c.data(), &cabecera, sizeof cabecera);
    return c;
}

// Empty catalogue tables in a folder, made through the project's connection.
void TablasVacias(const fs::path& carpeta) {
    // Creates every catalogue table with no rows. The empty products case copies Acabados.DB from
    // here.
    plataforma::datos::Conexion bd(carpeta);
    compartido::tablas::CrearTablasCatalogo(bd);
}

// The first value of the first row, without quotes. Trace: Filas gives "'nuevo',\n". Cutting
// before the newline and dropping the comma leaves "'nuevo'". Stripping the quotes gives "nuevo".
// A NULL value gives "NULL".
std::string Valor(const fs::path& fichero, const std::string& sql) {
    std::string r = Filas(fichero, sql);
    if (r.empty()) return "<sin fila>";
    r = r.substr(0, r.find('\n') - 1);
    return r == "NULL" ? r : r.substr(1, r.size() - 2);
}

// The user's discounts of an installation: Ref -> "Dto.Venta".
std::map<std::string, std::string> Descuentos(const fs::path& acabados) {
    // Each line "'2167',NULL," splits at the first comma (position 6). The key is the text between
    // the quotes, "2167". The value keeps the rest, "NULL,", trailing comma included, which is why
    // expected maps write "NULL,".
    std::map<std::string, std::string> d;
    std::stringstream filas(Filas(acabados, "SELECT Ref, \"Dto.Venta\" FROM Acabados"));
    for (std::string l; std::getline(filas, l);) {
        const auto coma = l.find(',');
        d[l.substr(1, coma - 2)] = l.substr(coma + 1);
    }
    return d;
}

TEST_F(ActualizadorTest, ReemplazaProgramasYTablasConservandoDescuentos) {
    // Discounts and Familias are taken before the run so they can be compared with what the update
    // leaves.
    const auto descuentos = Descuentos(vornDir / "Db/Acabados.DB");
    const std::string familias = Filas(vornDir / "Db/Familias.DB", "SELECT * FROM Familias");
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    // A run that succeeds shows no message at all.
    EXPECT_TRUE(guion().mensajes().empty());
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), Programa("vorn nuevo"));
    EXPECT_EQ(Leer(vornDir / "Bin/presupuestos"), Programa("presupuestos nuevo"));
    // The installed program must end up executable by its owner, although Escribir created the
    // package file as a plain file.
    EXPECT_NE(fs::status(vornDir / "Bin/vorn").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    const auto acabados = vornDir / "Db/Acabados.DB";
    EXPECT_EQ(Valor(acabados, "SELECT Denominacion FROM Acabados WHERE Ref='4102'"), "nuevo");
    // Every product keeps its discount; the new one has none and the one gone is gone.
    auto esperados = descuentos;
    esperados.erase("2166");
    esperados["2167"] = "NULL,";
    EXPECT_EQ(Descuentos(acabados), esperados);
    // Atenuac takes the package's attenuation values.
    EXPECT_EQ(Valor(vornDir / "Db/Atenuac.DB",
                    "SELECT Atenuacion FROM Atenuac WHERE Ref='5101' AND Banda=1"),
              "0.2827");
    // Family discounts live in a table the update leaves alone.
    EXPECT_EQ(Filas(vornDir / "Db/Familias.DB", "SELECT * FROM Familias"), familias);
    // The package stays, so a second run changes nothing more.
    EXPECT_TRUE(fs::exists(paquete / "vorn"));
    // A second run over the updated installation, with the package still present, must leave every
    // program and table as the first run left them.
    const std::string instalado = Estado();
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Estado(), instalado);
    // No dot-prefixed entry, such as a ".nuevo" copy or the ".cambio.diario" journal, stays in Bin
    // or Db.
    EXPECT_EQ(Restos(), std::vector<std::string>{});
    // The installed tables open through the programs' own connection.
    plataforma::datos::Conexion bd(vornDir / "Db");
    EXPECT_TRUE(bd.existeTabla("Acabados"));
}

TEST_F(ActualizadorTest, RegionCanariasTomaSuCatalogo) {
    // The Licencia key already exists from SetUp, so it is opened without creating it.
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.abrirClave(claves::Licencia, false);
    r.escribirTexto(valores::Version, "CAN");
    // With region "CAN", the installer takes Acabados_c.DB, where product 4102 is named
    // 'canarias'.
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(
        Valor(vornDir / "Db/Acabados.DB", "SELECT Denominacion FROM Acabados WHERE Ref='4102'"),
        "canarias");
}

TEST_F(ActualizadorTest, RegionDesconocidaConservaElCatalogo) {
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.abrirClave(claves::Licencia, false);
    r.escribirTexto(valores::Version, "XYZ");
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    // With an unknown region, product 4102 keeps its installed name rather than "nuevo" or
    // "canarias". Atenuac still takes the package's value below.
    EXPECT_EQ(
        Valor(vornDir / "Db/Acabados.DB", "SELECT Denominacion FROM Acabados WHERE Ref='4102'"),
        "Toma paso 14 dB");
    EXPECT_EQ(Valor(vornDir / "Db/Atenuac.DB",
                    "SELECT Atenuacion FROM Atenuac WHERE Ref='5101' AND Banda=1"),
              "0.2827");
}

// Every refusal before the swap leaves the installation byte for byte as it was.
struct CasoRechazo {
    // Shown in the trace so a failure names its case.
    const char* nombre;
    // Breaks the fixture's installation, package, registry or entorno before the run.
    std::function<void(ActualizadorTest&)> preparar;
    // The exact text of the last message the scripted UI must record.
    const char* mensaje;
};

// The test parameter is an index into the case table in NoCambiaNada.
class RechazoTest : public ActualizadorTest, public ::testing::WithParamInterface<int> {};

// How many cases the table below holds; the test fails when the two disagree.
constexpr int kCasosRechazo = 15;

TEST_P(RechazoTest, NoCambiaNada) {
    // Each case changes one thing before the run. The installer must stop with its message and
    // leave the installation untouched.
    const std::vector<CasoRechazo> casos = {
        {"falta un programa", [](ActualizadorTest& t) { fs::remove(t.paquete / "presupuestos"); },
         "Instalación abortada. Falta el fichero presupuestos en el paquete de actualización."},
        {"tabla dañada",
         [](ActualizadorTest& t) { Escribir(t.paquete / "Atenuac.DB", "esto no es una tabla"); },
         "Instalación abortada. El fichero Atenuac.DB de la actualización no es válido: no es "
         "una tabla legible."},
        {"tabla sin su columna",
         [](ActualizadorTest& t) {
             // The file is replaced by a readable SQLite table with Ref only, so the check fails
             // on the missing Activo column rather than on the file.
             fs::remove(t.paquete / "Acabados.DB");
             sqlite3* bd = nullptr;
             sqlite3_open((t.paquete / "Acabados.DB").c_str(), &bd);
             sqlite3_exec(bd, "CREATE TABLE Acabados(Ref TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(bd);
         },
         "Instalación abortada. El fichero Acabados.DB de la actualización no es válido: le "
         "falta la columna Activo."},
        {"programas en marcha",
         [](ActualizadorTest& t) {
             // The running-programs check always answers yes, whatever folder it is given.
             t.entorno.programasEnEjecucion = [](const fs::path&) { return true; };
         },
         "Instalación abortada. Asegurese de que VORN 2.0 no se está ejecutando."},
        {"programa vacío", [](ActualizadorTest& t) { Escribir(t.paquete / "vorn", ""); },
         "Instalación abortada. El fichero vorn del paquete de actualización no es un programa "
         "válido."},
        {"programa que no es ejecutable",
         [](ActualizadorTest& t) { Escribir(t.paquete / "presupuestos", "#!/bin/sh\nexit 0\n"); },
         "Instalación abortada. El fichero presupuestos del paquete de actualización no es un "
         "programa válido."},
        {"programa cortado",
         [](ActualizadorTest& t) {
             // The first 4096 bytes of a real executable: a valid ELF header in a file that ends
             // early.
             Escribir(t.paquete / "vorn", Leer("/bin/true").substr(0, 4096));
         },
         "Instalación abortada. El fichero vorn del paquete de actualización no es un programa "
         "válido."},
        {"programa de otra máquina",
         [](ActualizadorTest& t) {
             std::string p = Programa("");
             // Flips bit 0x40 of byte 18, where the ELF header keeps its machine field, so the
             // header names another architecture.
             p[18] = static_cast<char>(p[18] ^ 0x40); // e_machine
             Escribir(t.paquete / "vorn", p);
         },
         "Instalación abortada. El fichero vorn del paquete de actualización no es un programa "
         "válido."},
        {"tabla de productos vacía",
         [](ActualizadorTest& t) {
             // Made under raiz so TearDown removes it with the rest.
             const fs::path tablas = t.raiz / "vacias";
             fs::create_directories(tablas);
             TablasVacias(tablas);
             fs::remove(t.paquete / "Acabados.DB");
             fs::copy_file(tablas / "Acabados.DB", t.paquete / "Acabados.DB");
         },
         "Instalación abortada. El fichero Acabados.DB de la actualización no es válido: la "
         "tabla Acabados no tiene filas."},
        {"valor de otro tipo en una tabla",
         [](ActualizadorTest& t) {
             sqlite3* bd = nullptr;
             sqlite3_open((t.paquete / "Atenuac.DB").c_str(), &bd);
             // Every row gets a text value in a numeric column. The message names row 1, the first
             // one met.
             sqlite3_exec(bd, "UPDATE Atenuac SET Atenuacion='mucha'", nullptr, nullptr, nullptr);
             sqlite3_close(bd);
         },
         "Instalación abortada. El fichero Atenuac.DB de la actualización no es válido: la fila "
         "1 de la tabla Atenuac tiene en Atenuacion el valor \"mucha\", que no es un número."},
        {"biblioteca compartida como programa",
         [](ActualizadorTest& t) { Escribir(t.paquete / "vorn", Leer(BibliotecaSqlite())); },
         "Instalación abortada. El fichero vorn del paquete de actualización no es un programa "
         "válido."},
        {"programa cortado sin cabeceras de sección",
         [](ActualizadorTest& t) { Escribir(t.paquete / "presupuestos", Cortado(Programa(""))); },
         "Instalación abortada. El fichero presupuestos del paquete de actualización no es un "
         "programa válido."},
        {"catálogo incoherente",
         [](ActualizadorTest& t) {
             // Points product 3401 to a family that the catalogue's Familias table does not hold.
             // Both files on their own are still valid tables.
             SqlFichero(t.paquete / "Acabados.DB",
                        "UPDATE Acabados SET Familia = 9999 WHERE Ref = '3401'");
         },
         "Instalación abortada. El catálogo de la actualización no es válido:\nAcabados: la "
         "referencia 3401 pertenece a la familia 9999, que no existe."},
        {"diario de un cambio dañado",
         [](ActualizadorTest& t) { Escribir(t.vornDir / "Db/.cambio.diario", "VORN\nbasura\n"); },
         "Instalación abortada. La actualización interrumpida no se puede terminar: su diario "
         ".cambio.diario no es válido."},
        {"región con valor de otro tipo",
         [](ActualizadorTest& t) {
             reg::Registro r(reg::Raiz::Usuarios, t.registro);
             r.abrirClave(claves::Licencia, false);
             // An integer where the region is read as text. The expected message is the
             // running-programs one.
             r.escribirEntero(valores::Version, 1);
         },
         "Instalación abortada. Asegurese de que VORN 2.0 no se está ejecutando."},
    };
    // A case added or removed without updating kCasosRechazo fails here instead of being skipped,
    // or of making at() throw.
    ASSERT_EQ(casos.size(), static_cast<std::size_t>(kCasosRechazo));
    const CasoRechazo& caso = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(caso.nombre);
    // The case is prepared before the snapshot, so the snapshot includes the case's own changes,
    // such as the damaged journal in Db.
    caso.preparar(*this);
    const std::string antes = Instantanea();
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Abortada);
    EXPECT_EQ(UltimoMensaje(), caso.mensaje);
    EXPECT_EQ(guion().mensajes().back().titulo.toStdString(), "¡Atención!");
    // Compares every path and every file's bytes under vornDir.
    EXPECT_EQ(Instantanea(), antes);
}

// Runs NoCambiaNada once for each index from 0 to kCasosRechazo - 1.
INSTANTIATE_TEST_SUITE_P(Casos, RechazoTest, ::testing::Range(0, kCasosRechazo));

TEST_F(ActualizadorTest, FalloAlColocarUnaTablaDevuelveLosProgramasAnteriores) {
    // A folder holding the place of a table's new copy: the swap cannot be prepared whole.
    fs::create_directories(vornDir / "Db/.Atenuac.DB.nuevo/ocupado");
    // Whatever copies were made before the blocked table are removed, and Bin keeps its old
    // programs.
    const std::string antes = Estado();
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Abortada);
    EXPECT_EQ(Estado(), antes);
    EXPECT_FALSE(fs::exists(vornDir / "Bin/.vorn.nuevo"));
    EXPECT_FALSE(fs::exists(vornDir / "Db/.Acabados.DB.nuevo"));
    // The message names the entry that could not be cleared.
    EXPECT_EQ(UltimoMensaje(), "Instalación abortada. No se puede borrar .Atenuac.DB.nuevo.");
}

// Every step of the swap, as the swap itself numbers them: the process killed as the step
// starts, or the step failing; then a start of the programs. What is left is the whole old
// installation or the whole new one, with every discount, and after a kill Setup run again
// completes it.
TEST_F(ActualizadorTest, CorteEnCadaPasoDelCambio) {
    namespace catalogo = compartido::catalogo;
    // An untouched copy of the installation, restored before each step so every step starts from
    // the same old state.
    const fs::path plantilla = raiz / "plantilla";
    fs::copy(vornDir, plantilla, fs::copy_options::recursive);
    const std::string viejo = Estado();
    const auto descuentos = Descuentos(vornDir / "Db/Acabados.DB");
    auto hecha = ResultadoActualizacion::Abortada;
    // A full, uninterrupted run gives the number of steps and the new state the interrupted runs
    // are compared with.
    const int pasos = pruebas::PasosDelCambio([&] { hecha = setup::Actualizar(entorno); });
    ASSERT_EQ(hecha, ResultadoActualizacion::Hecha);
    const std::string nuevo = Estado();
    auto esperados = descuentos;
    esperados.erase("2166");
    esperados["2167"] = "NULL,";
    ASSERT_EQ(Descuentos(vornDir / "Db/Acabados.DB"), esperados);
    ASSERT_NE(nuevo, viejo);
    ASSERT_GE(pasos, 10); // the journal, two per file, its removal, the old copies

    // Every step is first killed, then made to fail.
    for (const bool matar : {true, false}) {
        for (int k = 0; k < pasos; ++k) {
            SCOPED_TRACE((matar ? "muerte en el paso " : "fallo en el paso ") + std::to_string(k));
            // Restores the old installation from the template before this step's run.
            fs::remove_all(vornDir);
            fs::copy(plantilla, vornDir, fs::copy_options::recursive);
            // Stays Hecha in the kill branch, where the run's result is never stored.
            auto resultado = ResultadoActualizacion::Hecha;
            if (matar)
                pruebas::MorirEnElPaso(k, [&] { setup::Actualizar(entorno); });
            else
                pruebas::FallarEnElPaso(k, [&] { resultado = setup::Actualizar(entorno); });
            // The start of any program.
            catalogo::RecuperarCambioDeLaInstalacion(registro);
            // After recovery, only two states are accepted: the whole old installation or the
            // whole new one.
            const std::string despues = Estado();
            EXPECT_TRUE(despues == viejo || despues == nuevo);
            if (!matar) {
                // When a step fails, the returned result tells which of the two states must be
                // there.
                EXPECT_EQ(despues, resultado == ResultadoActualizacion::Hecha ? nuevo : viejo);
            }
            // Neither recovery nor a failing run may leave dot-prefixed entries behind.
            EXPECT_EQ(Restos(), std::vector<std::string>{});
            if (matar) {
                // After a kill, running Setup again must finish the swap and reach the same new
                // state as a full run.
                EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
                EXPECT_EQ(Estado(), nuevo);
            }
        }
    }
}

// A swap a kill interrupted is left as it is while a program of the installation runs: Setup
// looks for running programs before it finishes anything.
TEST_F(ActualizadorTest, ConProgramasEnMarchaNoTerminaUnCambioInterrumpido) {
    // Killed half-way through the swap (it has ten steps and more).
    pruebas::MorirEnElPaso(3, [&] { setup::Actualizar(entorno); });
    // The kill at step 3 leaves the swap's journal, so there is an interrupted swap to finish.
    ASSERT_TRUE(fs::exists(vornDir / "Db/.cambio.diario"));
    const std::string antes = Instantanea();
    // With programs running, the journal and every file must stay exactly as the kill left them.
    entorno.programasEnEjecucion = [](const fs::path&) { return true; };
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Abortada);
    EXPECT_EQ(UltimoMensaje(),
              "Instalación abortada. Asegurese de que VORN 2.0 no se está ejecutando.");
    EXPECT_EQ(Instantanea(), antes);
    entorno.programasEnEjecucion = [](const fs::path&) { return false; };
    // Once nothing runs, the interrupted swap is finished and its journal is removed.
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_FALSE(fs::exists(vornDir / "Db/.cambio.diario"));
}

// What the installer takes for a program, over real files of this machine.
TEST(ProgramaDelPaqueteTest, SoloUnEjecutableEnteroDeEstaPlataforma) {
    // SETUP_PROGRAMA is the path of the built Setup program, given at build time.
    const std::string construido = Leer(SETUP_PROGRAMA);
    const std::string biblioteca = Leer(BibliotecaSqlite());
    // Makes sure the library was found and read: an empty path would read as an empty string.
    ASSERT_GT(biblioteca.size(), 4096u);
    // The C library runs on its own too: it names an interpreter, yet it is no program.
    const fs::path bibliotecaC = BibliotecaDe(reinterpret_cast<const void*>(&gnu_get_libc_version));
    // Makes sure dladdr resolved the C library and not some other file.
    ASSERT_TRUE(bibliotecaC.filename().string().starts_with("libc.so")) << bibliotecaC;
    const struct {
        const char* nombre;
        std::string contenido;
        bool programa;
    } casos[] = {
        {"programa construido", construido, true},
        {"programa del sistema", Leer("/bin/true"), true},
        {"programa sin cabeceras de sección", Cortado(construido, true), true},
        {"ejecutable estático", Leer("/sbin/ldconfig"), true},
        {"biblioteca compartida", biblioteca, false},
        {"biblioteca C con intérprete", Leer(bibliotecaC), false},
        {"biblioteca cortada sin cabeceras de sección", Cortado(biblioteca), false},
        {"programa cortado sin cabeceras de sección", Cortado(Leer("/bin/true")), false},
        {"programa cortado", construido.substr(0, construido.size() / 2), false},
    };
    // One temporary file, named after the process id, is rewritten for each case and removed at
    // the end.
    const fs::path fichero =
        fs::temp_directory_path() / ("vorn-programa-" + std::to_string(::getpid()));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A system file missing from this machine reads as empty, and the check stops there
        // instead of testing empty content.
        ASSERT_GT(caso.contenido.size(), 64u) << "falta el fichero de la máquina";
        Escribir(fichero, caso.contenido);
        EXPECT_EQ(setup::EsProgramaDeEstaPlataforma(fichero), caso.programa);
    }
    fs::remove(fichero);
}

TEST_F(ActualizadorTest, AjustesRegionalesEImpuestos) {
    // The decimal separator is set to ",", and the taxes key is created empty, before the run.
    reg::Registro hkcu(reg::Raiz::UsuarioActual, registro);
    hkcu.abrirClave(claves::Internacional, true);
    hkcu.escribirTexto(valores::sDecimal, ",");
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.abrirClave(claves::PresupuestosImpuestos, true);
    // The installer replaces the separator with "." and fills the Euro and Igic values into the
    // existing taxes key.
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Texto(reg::Raiz::UsuarioActual, claves::Internacional, valores::sDecimal), ".");
    EXPECT_EQ(Texto(reg::Raiz::Usuarios, claves::PresupuestosImpuestos, valores::Euro), "166.386");
    EXPECT_EQ(Texto(reg::Raiz::Usuarios, claves::PresupuestosImpuestos, valores::Igic), "4.5");
}

TEST_F(ActualizadorTest, SinClaveDeImpuestosNoLaCrea) {
    // Without a taxes key beforehand, the run creates neither that key nor the Internacional key.
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Texto(reg::Raiz::Usuarios, claves::PresupuestosImpuestos, valores::Euro),
              "<sin clave>");
    EXPECT_EQ(Texto(reg::Raiz::UsuarioActual, claves::Internacional, valores::sDecimal),
              "<sin clave>");
}

// A registry writer killed half-way left its temporary file; a run that writes nothing to the
// registry removes it all the same.
TEST_F(ActualizadorTest, QuitaLosTemporalesDelRegistro) {
    // A child that exits at once and is reaped gives a process id whose writer has ended, as a
    // killed registry writer's would have.
    const pid_t muerto = ::fork();
    ASSERT_GE(muerto, 0);
    if (muerto == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(muerto, nullptr, 0), muerto);
    // The temporary name such a writer would have left: the registry path, a dot, the process id
    // and ".tmp".
    const fs::path temporal = registro.string() + "." + std::to_string(muerto) + ".tmp";
    Escribir(temporal, "a medias");
    const std::string antes = Leer(registro);
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    // The registry file itself keeps every byte.
    EXPECT_EQ(Leer(registro), antes);
    EXPECT_FALSE(fs::exists(temporal));
}

TEST_F(ActualizadorTest, SinInstalacionTerminaEnSilencio) {
    reg::Registro r(reg::Raiz::Usuarios, registro);
    // With the Principal key gone, the run ends as SinInstalacion, shows no message and touches
    // nothing.
    r.borrarClave(claves::Principal);
    const std::string antes = Instantanea();
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::SinInstalacion);
    EXPECT_TRUE(guion().mensajes().empty());
    EXPECT_EQ(Instantanea(), antes);
}

TEST_F(ActualizadorTest, CarpetaDeInstalacionVaciaOIncompleta) {
    // An empty folder name, and a folder that exists but holds only package files and no Bin or
    // Db.
    for (const std::string& dir : {std::string(), (raiz / "paquete").string()}) {
        reg::Registro r(reg::Raiz::Usuarios, registro);
        r.abrirClave(claves::Principal, false);
        r.escribirTexto(valores::VornDir, dir);
        EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::InstalacionIncorrecta);
        EXPECT_EQ(UltimoMensaje(), "Vorn 2.0 no está instalado o se ha instalado incorrectamente.");
    }
    // Neither run touched the installed programs.
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), "vorn viejo");
}

TEST_F(ActualizadorTest, Windows31NoTocaNada) {
    // A platform value of 0 is refused before anything else. The message uses the information
    // icon, and the decimal separator stays ",".
    entorno.plataformaSistema = [] { return 0; };
    reg::Registro hkcu(reg::Raiz::UsuarioActual, registro);
    hkcu.abrirClave(claves::Internacional, true);
    hkcu.escribirTexto(valores::sDecimal, ",");
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::SistemaNoAdmitido);
    EXPECT_EQ(UltimoMensaje(),
              "VORN 2.0 solo se ejecuta en Windows 95/98, Windows NT y Windows 2000");
    EXPECT_EQ(guion().mensajes().back().icono, ui::Icono::Informacion);
    EXPECT_EQ(Texto(reg::Raiz::UsuarioActual, claves::Internacional, valores::sDecimal), ",");
}

TEST(ProgramaEnEjecucionTest, ReconoceElProcesoPorSuFichero) {
    // This test binary runs from its own folder under a name that is neither program.
    const fs::path propio = fs::read_symlink("/proc/self/exe");
    // This test process runs from its own folder under a name that matches neither program, so the
    // answer is false. A folder that does not exist also gives false.
    EXPECT_FALSE(setup::ProgramaDeCarpetaEnEjecucion(propio.parent_path()));
    EXPECT_FALSE(setup::ProgramaDeCarpetaEnEjecucion("/nonexistent"));
}

} // namespace

int main(int argc, char** argv) {
    // A Qt core application without windows, created before any test runs.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
