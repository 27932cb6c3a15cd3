// The update installer on a temporary installation, registry file and package.
#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/ReemplazoCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/Aplicacion.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "setup/Actualizador.h"
#include "setup/TfmActualizacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <sqlite3.h>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
namespace reg = plataforma::registro;
namespace ui = plataforma::ui;
namespace claves = compartido::claves;
namespace valores = compartido::valores;
using setup::ResultadoActualizacion;

void Escribir(const fs::path& ruta, const std::string& texto) {
    std::ofstream f(ruta, std::ios::binary);
    f << texto;
}

std::string Leer(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A program of this platform carrying a mark of its own: a real executable with text after it.
std::string Programa(const std::string& marca) {
    return Leer("/bin/true") + marca;
}

// Runs SQL on one table file of a data folder through the project's connection.
void Sql(const fs::path& carpeta, const std::string& sql) {
    plataforma::datos::Conexion bd(carpeta);
    compartido::tablas::CrearTablasCatalogo(bd);
    bd.ejecutar(sql);
}

std::string Valor(const fs::path& fichero, const std::string& sql) {
    sqlite3* bd = nullptr;
    sqlite3_open_v2(fichero.c_str(), &bd, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string r = "<sin fila>";
    if (sqlite3_prepare_v2(bd, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(st, 0);
        r = t ? reinterpret_cast<const char*>(t) : "NULL";
    }
    sqlite3_finalize(st);
    sqlite3_close(bd);
    return r;
}

class ActualizadorTest : public ::testing::Test {
public:
    void SetUp() override {
        raiz = fs::temp_directory_path() /
               ("vorn-setup-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(raiz);
        vornDir = raiz / "Vorn";
        paquete = raiz / "paquete";
        fs::create_directories(vornDir / "Bin");
        fs::create_directories(vornDir / "Db");
        fs::create_directories(paquete);
        registro = raiz / "registro.reg";
        entorno.ficheroRegistro = registro;
        entorno.carpetaPaquete = paquete;

        // The installation: old programs, a catalogue with the user's discounts.
        Escribir(vornDir / "Bin/vorn", "vorn viejo");
        Escribir(vornDir / "Bin/presupuestos", "presupuestos viejo");
        Sql(vornDir / "Db",
            "INSERT INTO "
            "\"Acabados\"(\"Ref\",\"Activo\",\"Denominacion\",\"Tarifa\",\"Dto.Venta\") VALUES "
            "('A1',1,'viejo',100,12.5),('A2',1,'viejo',200,NULL);"
            "INSERT INTO \"Familias\"(\"Ref\",\"Denominacion\",\"DtoVenta\") VALUES (1,'F',7);"
            "INSERT INTO \"Atenuac\"(\"Ref\",\"Tipo\",\"Banda\",\"Atenuacion\") VALUES "
            "('A1',1,1,3.0);");
        // The package: new programs and tables (A1 and A3; A2 left the catalogue).
        Escribir(paquete / "vorn", Programa("vorn nuevo"));
        Escribir(paquete / "presupuestos", Programa("presupuestos nuevo"));
        const fs::path tablas = raiz / "tablasPaquete";
        fs::create_directories(tablas);
        Sql(tablas, "INSERT INTO "
                    "\"Acabados\"(\"Ref\",\"Activo\",\"Denominacion\",\"Tarifa\",\"Dto.Venta\") "
                    "VALUES ('A1',1,'nuevo',110,NULL),('A3',1,'nuevo',300,NULL);"
                    "INSERT INTO \"Atenuac\"(\"Ref\",\"Tipo\",\"Banda\",\"Atenuacion\") VALUES "
                    "('A1',1,1,4.5);");
        fs::copy_file(tablas / "Acabados.DB", paquete / "Acabados.DB");
        fs::copy_file(tablas / "Acabados.DB", paquete / "Acabados_c.DB");
        fs::copy_file(tablas / "Atenuac.DB", paquete / "Atenuac.DB");
        Sql(tablas, "UPDATE \"Acabados\" SET \"Denominacion\"='canarias'");
        fs::remove(paquete / "Acabados_c.DB");
        fs::copy_file(tablas / "Acabados.DB", paquete / "Acabados_c.DB");

        reg::Registro r(reg::Raiz::Usuarios, registro);
        r.abrirClave(claves::Principal, true);
        r.escribirTexto(valores::VornDir, vornDir.string());
        r.abrirClave(claves::Licencia, true);
        r.escribirTexto(valores::Version, "PEN");
        previos = ui::instalar(std::make_unique<ui::ServiciosUIGuion>());
    }
    void TearDown() override {
        ui::instalar(std::move(previos));
        fs::remove_all(raiz);
    }
    ui::ServiciosUIGuion& guion() { return static_cast<ui::ServiciosUIGuion&>(ui::servicios()); }
    std::string UltimoMensaje() {
        return guion().mensajes().empty() ? "" : guion().mensajes().back().texto.toStdString();
    }
    std::string Texto(reg::Raiz raizReg, const char* clave, const char* valor) {
        reg::Registro r(raizReg, registro);
        return r.abrirClave(clave, false) ? r.leerTexto(valor) : "<sin clave>";
    }
    // Everything of the installation, to compare before and after a refused run.
    std::string Instantanea() {
        std::string s;
        for (const auto& e : fs::recursive_directory_iterator(vornDir)) {
            s += e.path().string() + "\n";
            if (e.is_regular_file()) s += Leer(e.path()) + "\n";
        }
        return s;
    }

    fs::path raiz, vornDir, paquete, registro;
    setup::EntornoActualizacion entorno;
    std::unique_ptr<ui::ServiciosUI> previos;
};

TEST_F(ActualizadorTest, ReemplazaProgramasYTablasConservandoDescuentos) {
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_TRUE(guion().mensajes().empty());
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), Programa("vorn nuevo"));
    EXPECT_EQ(Leer(vornDir / "Bin/presupuestos"), Programa("presupuestos nuevo"));
    EXPECT_NE(fs::status(vornDir / "Bin/vorn").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    const auto acabados = vornDir / "Db/Acabados.DB";
    EXPECT_EQ(Valor(acabados, "SELECT Denominacion FROM Acabados WHERE Ref='A1'"), "nuevo");
    EXPECT_EQ(Valor(acabados, "SELECT \"Dto.Venta\" FROM Acabados WHERE Ref='A1'"), "12.5");
    EXPECT_EQ(Valor(acabados, "SELECT \"Dto.Venta\" FROM Acabados WHERE Ref='A3'"), "NULL");
    EXPECT_EQ(Valor(acabados, "SELECT count(*) FROM Acabados WHERE Ref='A2'"), "0");
    EXPECT_EQ(Valor(vornDir / "Db/Atenuac.DB", "SELECT Atenuacion FROM Atenuac"), "4.5");
    // Family discounts live in a table the update leaves alone.
    EXPECT_EQ(Valor(vornDir / "Db/Familias.DB", "SELECT DtoVenta FROM Familias"), "7");
    // The package stays, so a second run changes nothing more.
    EXPECT_TRUE(fs::exists(paquete / "vorn"));
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Valor(acabados, "SELECT \"Dto.Venta\" FROM Acabados WHERE Ref='A1'"), "12.5");
    for (const auto& e : fs::directory_iterator(vornDir / "Db")) {
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
    // The installed tables open through the programs' own connection.
    plataforma::datos::Conexion bd(vornDir / "Db");
    EXPECT_TRUE(bd.existeTabla("Acabados"));
}

TEST_F(ActualizadorTest, RegionCanariasTomaSuCatalogo) {
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.abrirClave(claves::Licencia, false);
    r.escribirTexto(valores::Version, "CAN");
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Valor(vornDir / "Db/Acabados.DB", "SELECT Denominacion FROM Acabados WHERE Ref='A1'"),
              "canarias");
}

TEST_F(ActualizadorTest, RegionDesconocidaConservaElCatalogo) {
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.abrirClave(claves::Licencia, false);
    r.escribirTexto(valores::Version, "XYZ");
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Valor(vornDir / "Db/Acabados.DB", "SELECT Denominacion FROM Acabados WHERE Ref='A1'"),
              "viejo");
    EXPECT_EQ(Valor(vornDir / "Db/Atenuac.DB", "SELECT Atenuacion FROM Atenuac"), "4.5");
}

// Every refusal before the swap leaves the installation byte for byte as it was.
struct CasoRechazo {
    const char* nombre;
    std::function<void(ActualizadorTest&)> preparar;
    const char* mensaje;
};

class RechazoTest : public ActualizadorTest, public ::testing::WithParamInterface<int> {};

// How many cases the table below holds; the test fails when the two disagree.
constexpr int kCasosRechazo = 11;

TEST_P(RechazoTest, NoCambiaNada) {
    const std::vector<CasoRechazo> casos = {
        {"falta un programa", [](ActualizadorTest& t) { fs::remove(t.paquete / "presupuestos"); },
         "Instalación abortada. Falta el fichero presupuestos en el paquete de actualización."},
        {"tabla dañada",
         [](ActualizadorTest& t) { Escribir(t.paquete / "Atenuac.DB", "esto no es una tabla"); },
         "Instalación abortada. El fichero Atenuac.DB de la actualización no es válido: no es "
         "una tabla legible."},
        {"tabla sin su columna",
         [](ActualizadorTest& t) {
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
             Escribir(t.paquete / "vorn", Leer("/bin/true").substr(0, 4096));
         },
         "Instalación abortada. El fichero vorn del paquete de actualización no es un programa "
         "válido."},
        {"programa de otra máquina",
         [](ActualizadorTest& t) {
             std::string p = Programa("");
             p[18] = static_cast<char>(p[18] ^ 0x40); // e_machine
             Escribir(t.paquete / "vorn", p);
         },
         "Instalación abortada. El fichero vorn del paquete de actualización no es un programa "
         "válido."},
        {"tabla de productos vacía",
         [](ActualizadorTest& t) {
             const fs::path tablas = t.raiz / "vacias";
             fs::create_directories(tablas);
             Sql(tablas, "SELECT 1");
             fs::remove(t.paquete / "Acabados.DB");
             fs::copy_file(tablas / "Acabados.DB", t.paquete / "Acabados.DB");
         },
         "Instalación abortada. El fichero Acabados.DB de la actualización no es válido: la "
         "tabla Acabados no tiene filas."},
        {"valor de otro tipo en una tabla",
         [](ActualizadorTest& t) {
             sqlite3* bd = nullptr;
             sqlite3_open((t.paquete / "Atenuac.DB").c_str(), &bd);
             sqlite3_exec(bd, "UPDATE Atenuac SET Atenuacion='mucha'", nullptr, nullptr, nullptr);
             sqlite3_close(bd);
         },
         "Instalación abortada. El fichero Atenuac.DB de la actualización no es válido: la fila "
         "1 de la tabla Atenuac tiene en Atenuacion el valor \"mucha\", que no es un número."},
        {"región con valor de otro tipo",
         [](ActualizadorTest& t) {
             reg::Registro r(reg::Raiz::Usuarios, t.registro);
             r.abrirClave(claves::Licencia, false);
             r.escribirEntero(valores::Version, 1);
         },
         "Instalación abortada. Asegurese de que VORN 2.0 no se está ejecutando."},
    };
    ASSERT_EQ(casos.size(), static_cast<std::size_t>(kCasosRechazo));
    const CasoRechazo& caso = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(caso.nombre);
    caso.preparar(*this);
    const std::string antes = Instantanea();
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Abortada);
    EXPECT_EQ(UltimoMensaje(), caso.mensaje);
    EXPECT_EQ(guion().mensajes().back().titulo.toStdString(), "¡Atención!");
    EXPECT_EQ(Instantanea(), antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, RechazoTest, ::testing::Range(0, kCasosRechazo));

TEST_F(ActualizadorTest, FalloAlColocarUnaTablaDevuelveLosProgramasAnteriores) {
    // A folder holding the place of a table's new copy: the tables fail after the programs moved.
    fs::create_directories(vornDir / "Db/.Atenuac.DB.nuevo/ocupado");
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Abortada);
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), "vorn viejo");
    EXPECT_EQ(Leer(vornDir / "Bin/presupuestos"), "presupuestos viejo");
    EXPECT_EQ(Valor(vornDir / "Db/Acabados.DB", "SELECT Denominacion FROM Acabados WHERE Ref='A1'"),
              "viejo");
    EXPECT_FALSE(fs::exists(vornDir / "Bin/.vorn.anterior"));
    EXPECT_FALSE(fs::exists(vornDir / "Db/.Acabados.DB.nuevo"));
    EXPECT_EQ(UltimoMensaje().rfind("Instalación abortada. No se puede copiar Atenuac.DB", 0), 0u);
}

TEST_F(ActualizadorTest, AjustesRegionalesEImpuestos) {
    reg::Registro hkcu(reg::Raiz::UsuarioActual, registro);
    hkcu.abrirClave(claves::Internacional, true);
    hkcu.escribirTexto(valores::sDecimal, ",");
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.abrirClave(claves::PresupuestosImpuestos, true);
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Texto(reg::Raiz::UsuarioActual, claves::Internacional, valores::sDecimal), ".");
    EXPECT_EQ(Texto(reg::Raiz::Usuarios, claves::PresupuestosImpuestos, valores::Euro), "166.386");
    EXPECT_EQ(Texto(reg::Raiz::Usuarios, claves::PresupuestosImpuestos, valores::Igic), "4.5");
}

TEST_F(ActualizadorTest, SinClaveDeImpuestosNoLaCrea) {
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::Hecha);
    EXPECT_EQ(Texto(reg::Raiz::Usuarios, claves::PresupuestosImpuestos, valores::Euro),
              "<sin clave>");
    EXPECT_EQ(Texto(reg::Raiz::UsuarioActual, claves::Internacional, valores::sDecimal),
              "<sin clave>");
}

TEST_F(ActualizadorTest, SinInstalacionTerminaEnSilencio) {
    reg::Registro r(reg::Raiz::Usuarios, registro);
    r.borrarClave(claves::Principal);
    const std::string antes = Instantanea();
    EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::SinInstalacion);
    EXPECT_TRUE(guion().mensajes().empty());
    EXPECT_EQ(Instantanea(), antes);
}

TEST_F(ActualizadorTest, CarpetaDeInstalacionVaciaOIncompleta) {
    for (const std::string& dir : {std::string(), (raiz / "paquete").string()}) {
        reg::Registro r(reg::Raiz::Usuarios, registro);
        r.abrirClave(claves::Principal, false);
        r.escribirTexto(valores::VornDir, dir);
        EXPECT_EQ(setup::Actualizar(entorno), ResultadoActualizacion::InstalacionIncorrecta);
        EXPECT_EQ(UltimoMensaje(), "Vorn 2.0 no está instalado o se ha instalado incorrectamente.");
    }
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), "vorn viejo");
}

TEST_F(ActualizadorTest, Windows31NoTocaNada) {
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

TEST_F(ActualizadorTest, LaVentanaHaceLaActualizacionYSeCierra) {
    setup::TfmActualizacion ventana(entorno);
    ventana.show();
    QElapsedTimer reloj;
    reloj.start();
    while (!ventana.resultado() && reloj.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(ventana.resultado().has_value());
    EXPECT_EQ(*ventana.resultado(), ResultadoActualizacion::Hecha);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), Programa("vorn nuevo"));
}

// The program itself, run from the package folder as an installer is: it ends on its own once
// its work is done, with or without a message on the way.
TEST_F(ActualizadorTest, ElProgramaTerminaAlAcabarSuTrabajo) {
    fs::copy_file(SETUP_PROGRAMA, paquete / "Setup");
    QProcess setupProceso;
    auto entornoProceso = QProcessEnvironment::systemEnvironment();
    entornoProceso.insert(QStringLiteral("VORN_REGISTRO"), QString::fromStdString(registro));
    entornoProceso.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    setupProceso.setProcessEnvironment(entornoProceso);
    setupProceso.start(QString::fromStdString((paquete / "Setup").string()), {});
    ASSERT_TRUE(setupProceso.waitForStarted());
    const bool termino = setupProceso.waitForFinished(240000);
    if (!termino) setupProceso.kill();
    ASSERT_TRUE(termino) << "Setup sigue en marcha";
    EXPECT_EQ(setupProceso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(setupProceso.exitCode(), 0) << setupProceso.readAllStandardError().toStdString();
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), Programa("vorn nuevo"));
}

TEST(ProgramaEnEjecucionTest, ReconoceElProcesoPorSuFichero) {
    // This test binary runs from its own folder under a name that is neither program.
    const fs::path propio = fs::read_symlink("/proc/self/exe");
    EXPECT_FALSE(setup::ProgramaDeCarpetaEnEjecucion(propio.parent_path()));
    EXPECT_FALSE(setup::ProgramaDeCarpetaEnEjecucion("/nonexistent"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plataforma::ui::Aplicacion app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
