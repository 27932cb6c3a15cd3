// A downloaded catalogue package replacing the tables of a data folder.
#include "PruebasTablasComun.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/CambioFicheros.h"
#include "comun/CatalogoMuestra.h"
#include "comun/CorteCambio.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/base/Error.h"
#include "plataforma/registro/Registro.h"
#include "vorn/modelo/ActualizacionCatalogo.h"
#include "vorn/modelo/Configuracion.h"

#include <QProcess>

#include <sqlite3.h>

#include <zip.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn {
namespace {

namespace fs = std::filesystem;
using pruebas::Filas;
using pruebas_tablas::DatosPrueba;

std::string Leer(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class ActualizacionCatalogoTest : public DatosPrueba {
protected:
    void SetUp() override {
        DatosPrueba::SetUp();
        // The sample catalogue with the user's discounts.
        bd.reset();
        pruebas::ConstruirCatalogoMuestra(
            mCarpeta, "UPDATE Acabados SET \"Dto.Venta\" = 12.5 WHERE Ref = '4102'; "
                      "UPDATE Familias SET DtoVenta = 7 WHERE Ref = 1100;");
        bd = std::make_unique<plataforma::datos::Conexion>(mCarpeta);
        // The maker's new tables, built in a folder of their own.
        nuevas = mCarpeta / "fuente";
        fs::create_directories(nuevas);
        // The new tables differ from the user's in known ways: 4102 and family 1100 are renamed,
        // every Dto.Venta is NULL, DtoVenta is 0 and every attenuation rises by 0.25. A check can
        // then tell both that the new data arrived and that the user's 12.5 and 7 survived.
        pruebas::ConstruirCatalogoMuestra(
            nuevas, "UPDATE Acabados SET Denominacion = 'nuevo' WHERE Ref = '4102'; "
                    "UPDATE Acabados SET \"Dto.Venta\" = NULL; "
                    "UPDATE Familias SET Denominacion = 'F nueva', DtoVenta = 0 WHERE Ref = 1100; "
                    "UPDATE Atenuac SET Atenuacion = Atenuacion + 0.25;");
        // The package lies outside the data folder, so the folder's own entries stay limited to
        // tables and temporaries.
        paquete = mCarpeta / "fuente" / "actualizacion.zip";
    }

    void CrearPaquete(const std::vector<std::pair<std::string, std::string>>& entradas) {
        int error = 0;
        zip_t* z = zip_open(paquete.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        for (const auto& [nombre, datos] : entradas) {
            // libzip takes the malloc'd buffer (last argument 1) and frees it once the archive is
            // written. An ASSERT failure here returns only from this helper.
            auto* buffer = static_cast<char*>(std::malloc(datos.size() + 1));
            std::memcpy(buffer, datos.data(), datos.size());
            zip_source_t* fuente = zip_source_buffer(z, buffer, datos.size(), 1);
            ASSERT_GE(zip_file_add(z, nombre.c_str(), fuente, ZIP_FL_ENC_UTF_8), 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }

    std::string Texto(const std::string& sql) {
        return plataforma::datos::Consulta(*bd, sql).escalar().comoTexto();
    }

    // The catalogue tables, every column of every row.
    std::string Estado() {
        std::string s;
        // Each table is read from its own NAME.DB file and ordered by rowid, so two states compare
        // as plain strings.
        for (const auto& d : compartido::tablas::DefinicionesCatalogo())
            s += d.nombre + ":\n" +
                 Filas(mCarpeta / (d.nombre + ".DB"),
                       "SELECT * FROM \"" + d.nombre + "\" ORDER BY rowid");
        return s;
    }

    // The table files of the data folder, to compare before and after a refused package.
    std::string Instantanea() {
        std::string s;
        // Raw bytes of the regular .DB files only, so any rewrite of a table shows up even when
        // its rows are equal. Other files and folders are ignored.
        for (const auto& e : fs::directory_iterator(mCarpeta)) {
            if (!e.is_regular_file() || e.path().extension() != ".DB") continue;
            s += e.path().filename().string() + ":" + Leer(e.path()) + "\n";
        }
        return s;
    }

    fs::path nuevas, paquete;
};

TEST_F(ActualizacionCatalogoTest, ReemplazaLasTablasYConservaLosDescuentos) {
    // The lower-case entry "familias.db" is still applied and reported as Familias, so entry names
    // are matched without regard to case.
    CrearPaquete({{"Acabados.DB", Leer(nuevas / "Acabados.DB")},
                  {"familias.db", Leer(nuevas / "Familias.DB")}});
    const auto tablas = AplicarActualizacionCatalogo(paquete, *bd);
    EXPECT_EQ(tablas, (std::vector<std::string>{"Acabados", "Familias"}));
    // The connection reads the new tables at once.
    EXPECT_EQ(Texto("SELECT Denominacion FROM Acabados WHERE Ref='4102'"), "nuevo");
    // The new table had Dto.Venta NULL everywhere, yet 4102 keeps the user's 12.5. The count of 1
    // shows that no other row gains a discount.
    EXPECT_EQ(Texto("SELECT \"Dto.Venta\" FROM Acabados WHERE Ref='4102'"), "12.5");
    EXPECT_EQ(Texto("SELECT count(*) FROM Acabados WHERE \"Dto.Venta\" IS NOT NULL"), "1");
    EXPECT_EQ(Texto("SELECT DtoVenta FROM Familias WHERE Ref=1100"), "7");
    EXPECT_EQ(Texto("SELECT Denominacion FROM Familias WHERE Ref=1100"), "F nueva");
    // No dot-prefixed temporary is left behind in the data folder.
    for (const auto& e : fs::directory_iterator(mCarpeta)) {
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
}

// Every step of the swap, as the swap itself numbers them: the process killed as the step
// starts, or the step failing; then a start. The tables are the whole old set or the whole new
// one, with every discount, and the update run again completes them.
TEST_F(ActualizacionCatalogoTest, CorteEnCadaPasoDelCambio) {
    namespace catalogo = compartido::catalogo;
    CrearPaquete({{"Acabados.DB", Leer(nuevas / "Acabados.DB")},
                  {"Familias.DB", Leer(nuevas / "Familias.DB")},
                  {"Atenuac.DB", Leer(nuevas / "Atenuac.DB")}});
    // A copy of every table as it stood before any update, restored before each run below.
    const fs::path plantilla = mCarpeta / "plantilla";
    fs::create_directories(plantilla);
    for (const auto& d : compartido::tablas::DefinicionesCatalogo())
        fs::copy_file(mCarpeta / (d.nombre + ".DB"), plantilla / (d.nombre + ".DB"));
    const std::string viejo = Estado();
    // PasosDelCambio runs the update once and counts its numbered steps. The tables that run
    // leaves become the reference new state.
    const int pasos = pruebas::PasosDelCambio([&] { AplicarActualizacionCatalogo(paquete, *bd); });
    bd.reset(); // no table of this process stays open: the update refuses while one is
    const std::string nuevo = Estado();
    ASSERT_NE(nuevo, viejo);
    EXPECT_EQ(Filas(mCarpeta / "Acabados.DB",
                    "SELECT Denominacion, \"Dto.Venta\" FROM Acabados WHERE Ref = '4102'"),
              "nuevo|12.5|\n");
    EXPECT_EQ(Filas(mCarpeta / "Familias.DB",
                    "SELECT Denominacion, DtoVenta FROM Familias WHERE Ref = 1100"),
              "F nueva|7|\n");
    // At least eight steps must be exercised.
    ASSERT_GE(pasos, 8);

    // For each step k, the process is either killed as step k starts or step k is made to fail,
    // always starting from the old tables.
    for (const bool matar : {true, false}) {
        for (int k = 0; k < pasos; ++k) {
            SCOPED_TRACE((matar ? "muerte en el paso " : "fallo en el paso ") + std::to_string(k));
            for (const auto& d : compartido::tablas::DefinicionesCatalogo())
                fs::copy_file(plantilla / (d.nombre + ".DB"), mCarpeta / (d.nombre + ".DB"),
                              fs::copy_options::overwrite_existing);
            bool fallo = false;
            const auto aplicar = [&] {
                // The connection lives only inside the run, so no table of this process stays open
                // once it ends.
                plataforma::datos::Conexion conexion(mCarpeta);
                AplicarActualizacionCatalogo(paquete, conexion);
            };
            if (matar) {
                pruebas::MorirEnElPaso(k, aplicar);
            } else {
                pruebas::FallarEnElPaso(k, [&] {
                    try {
                        aplicar();
                    } catch (const plataforma::ErrorFichero&) {
                        fallo = true;
                    }
                });
            }
            // The start of any program.
            catalogo::RecuperarCambioInterrumpido(mCarpeta);
            // After recovery the tables must be the whole old set or the whole new one, never a
            // mix. When the failure threw ErrorFichero the old set must remain. When it did not
            // throw, the update must have completed.
            const std::string despues = Estado();
            EXPECT_TRUE(despues == viejo || despues == nuevo);
            if (!matar) {
                EXPECT_EQ(despues, fallo ? viejo : nuevo);
            }
            for (const auto& e : fs::directory_iterator(mCarpeta))
                EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
            // After a kill, running the update again on the recovered folder must reach the new
            // state, whichever side recovery chose.
            if (matar) {
                plataforma::datos::Conexion conexion(mCarpeta);
                AplicarActualizacionCatalogo(paquete, conexion);
                EXPECT_EQ(Estado(), nuevo);
            }
        }
    }
}

TEST_F(ActualizacionCatalogoTest, PaquetesMalosNoCambianNada) {
    const std::string acabados = Leer(nuevas / "Acabados.DB");
    const fs::path vacias = mCarpeta / "vacias";
    fs::create_directories(vacias);
    {
        // Tables with the full catalogue schema and no rows, for the "empty table" case.
        plataforma::datos::Conexion v(vacias);
        compartido::tablas::CrearTablasCatalogo(v);
    }
    const fs::path incoherentes = mCarpeta / "incoherentes";
    fs::create_directories(incoherentes);
    // A catalogue whose finish 3401 points to family 9999, which does not exist.
    pruebas::ConstruirCatalogoMuestra(incoherentes,
                                      "UPDATE Acabados SET Familia = 9999 WHERE Ref = '3401'");
    const struct {
        const char* caso;
        std::vector<std::pair<std::string, std::string>> entradas;
        const char* mensaje; // beginning of the Spanish message; empty for any
    } casos[] = {
        {"unknown entry",
         {{"Acabados.DB", acabados}, {"programa.exe", "MZ"}},
         "El fichero de actualización contiene programa.exe, que no es una tabla del catálogo."},
        {"damaged table",
         {{"Acabados.DB", acabados}, {"Atenuac.DB", "basura"}},
         "El fichero Atenuac.DB de la actualización no es válido: no es una tabla legible."},
        {"empty table",
         {{"Acabados.DB", acabados}, {"Atenuac.DB", Leer(vacias / "Atenuac.DB")}},
         "El fichero Atenuac.DB de la actualización no es válido: la tabla Atenuac no tiene "
         "filas."},
        {"unsound catalogue",
         {{"Acabados.DB", Leer(incoherentes / "Acabados.DB")}},
         "El catálogo de la actualización no es válido:\nAcabados: la referencia 3401 pertenece "
         "a la familia 9999, que no existe."},
        {"path in the entry", {{"../Acabados.DB", acabados}}, ""},
        {"empty archive", {}, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const std::string antes = Instantanea();
        // The "empty archive" case has no entries, so it writes a plain text file in place of a
        // zip.
        if (caso.entradas.empty()) {
            std::ofstream(paquete) << "esto no es un zip";
        } else {
            CrearPaquete(caso.entradas);
        }
        try {
            AplicarActualizacionCatalogo(paquete, *bd);
            ADD_FAILURE() << "accepted";
        } catch (const plataforma::ErrorFichero& e) {
            // An empty expected message accepts any ErrorFichero.
            if (*caso.mensaje) {
                EXPECT_EQ(e.mensaje(), caso.mensaje);
            }
        }
        // A refused package leaves every .DB byte for byte unchanged, and the open connection
        // still reads the old name for 4102.
        EXPECT_EQ(Instantanea(), antes);
        EXPECT_EQ(Texto("SELECT Denominacion FROM Acabados WHERE Ref='4102'"), "Toma paso 14 dB");
    }
    for (const auto& e : fs::directory_iterator(mCarpeta)) {
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
}

// Another program (the quotes program) with a table open would go on using the file set aside.
TEST_F(ActualizacionCatalogoTest, OtroProgramaConLaTablaAbiertaLaImpide) {
    // The shell opens Acabados.DB on descriptor 3, prints "listo" and then execs sleep. The
    // sleeping process keeps the file open, which is why the message names "sleep".
    QProcess otro;
    otro.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo listo; exec sleep 300",
                           QString::fromStdString((mCarpeta / "Acabados.DB").string())});
    // Waiting for "listo" ensures the file is open before the update runs. The wait is limited to
    // 60 seconds.
    ASSERT_TRUE(otro.waitForReadyRead(60000));
    CrearPaquete({{"Acabados.DB", Leer(nuevas / "Acabados.DB")}});
    const std::string antes = Instantanea();
    try {
        AplicarActualizacionCatalogo(paquete, *bd);
        ADD_FAILURE() << "accepted";
    } catch (const plataforma::ErrorFichero& e) {
        EXPECT_EQ(e.mensaje(), "El programa sleep tiene abiertas las tablas del catálogo. "
                               "Ciérrelo y vuelva a intentar la actualización.");
    }
    // The process is killed and reaped before comparing, so nothing holds the file any longer.
    otro.kill();
    otro.waitForFinished();
    EXPECT_EQ(Instantanea(), antes);
    EXPECT_EQ(Texto("SELECT Denominacion FROM Acabados WHERE Ref='4102'"), "Toma paso 14 dB");
}

TEST(OpcionesActualizacionTest, ServidorDelRegistroYFicheroPorRegion) {
    ContextoConfiguracion ctx;
    // The registry file is named after the process id in the temporary folder and removed first,
    // so no earlier run's values remain.
    ctx.FicheroRegistro =
        fs::temp_directory_path() / ("vorn-act-" + std::to_string(::getpid()) + ".reg");
    fs::remove(ctx.FicheroRegistro);
    {
        plataforma::registro::Registro r(plataforma::registro::Raiz::Usuarios, ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Actualizacion, true);
        r.escribirTexto(compartido::valores::ServidorFtp, "ftp.ejemplo.es");
        r.escribirTexto(compartido::valores::UsuarioFtp, "anonymous");
        r.escribirTexto(compartido::valores::ContrasenaFtp, "correo@ejemplo.es");
    }
    // Only server, user and password are written. Port 21, folder /VORN/TARIFA and the file name
    // come out as defaults, and region CAN gets "actualizacioncan.zip" where PEN gets
    // "actualizacion.zip".
    const auto pen = OpcionesActualizacion(ctx, "PEN");
    EXPECT_EQ(pen.servidor, "ftp.ejemplo.es");
    EXPECT_EQ(pen.usuario, "anonymous");
    EXPECT_EQ(pen.contrasena, "correo@ejemplo.es");
    EXPECT_EQ(pen.puerto, 21);
    EXPECT_EQ(pen.carpetaRemota, "/VORN/TARIFA");
    EXPECT_EQ(pen.ficheroRemoto, "actualizacion.zip");
    EXPECT_EQ(OpcionesActualizacion(ctx, "CAN").ficheroRemoto, "actualizacioncan.zip");
    {
        plataforma::registro::Registro r(plataforma::registro::Raiz::Usuarios, ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Actualizacion, false);
        r.escribirTexto(compartido::valores::ServidorFtp, "127.0.0.1:2121");
    }
    EXPECT_EQ(OpcionesActualizacion(ctx, "PEN").servidor, "127.0.0.1");
    EXPECT_EQ(OpcionesActualizacion(ctx, "PEN").puerto, 2121);
    EXPECT_EQ(FicheroActualizacion("/datos"), fs::path("/datos/actualizacion.zip"));
    fs::remove(ctx.FicheroRegistro);
}

} // namespace
} // namespace vorn
