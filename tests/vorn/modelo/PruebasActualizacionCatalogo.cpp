// A downloaded catalogue package replacing the tables of a data folder.
#include "PruebasTablasComun.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/base/Error.h"
#include "plataforma/registro/Registro.h"
#include "vorn/modelo/ActualizacionCatalogo.h"
#include "vorn/modelo/Configuracion.h"

#include <QProcess>

#include <zip.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace vorn {
namespace {

namespace fs = std::filesystem;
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
        Ejecutar("INSERT INTO Acabados(Ref,Activo,Denominacion,Tarifa,\"Dto.Venta\") VALUES "
                 "('A1',1,'viejo',100,12.5),('A2',1,'viejo',200,NULL)");
        Ejecutar("INSERT INTO Familias(Ref,Denominacion,DtoVenta) VALUES (1,'F',7)");
        // The maker's new tables, built in a folder of their own.
        nuevas = mCarpeta / "fuente";
        fs::create_directories(nuevas);
        plataforma::datos::Conexion fuente(nuevas);
        compartido::tablas::CrearTablasCatalogo(fuente);
        plataforma::datos::Consulta(fuente,
                                    "INSERT INTO Acabados(Ref,Activo,Denominacion,Tarifa) VALUES "
                                    "('A1',1,'nuevo',110),('A3',1,'nuevo',300)")
            .ejecutar();
        plataforma::datos::Consulta(fuente,
                                    "INSERT INTO Familias(Ref,Denominacion,DtoVenta) VALUES "
                                    "(1,'F nueva',0),(2,'G',0)")
            .ejecutar();
        paquete = mCarpeta / "fuente" / "actualizacion.zip";
    }

    void CrearPaquete(const std::vector<std::pair<std::string, std::string>>& entradas) {
        int error = 0;
        zip_t* z = zip_open(paquete.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        for (const auto& [nombre, datos] : entradas) {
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

    // The table files of the data folder, to compare before and after a refused package.
    std::string Instantanea() {
        std::string s;
        for (const auto& e : fs::directory_iterator(mCarpeta)) {
            if (!e.is_regular_file() || e.path().extension() != ".DB") continue;
            s += e.path().filename().string() + ":" + Leer(e.path()) + "\n";
        }
        return s;
    }

    fs::path nuevas, paquete;
};

TEST_F(ActualizacionCatalogoTest, ReemplazaLasTablasYConservaLosDescuentos) {
    CrearPaquete({{"Acabados.DB", Leer(nuevas / "Acabados.DB")},
                  {"familias.db", Leer(nuevas / "Familias.DB")}});
    const auto tablas = AplicarActualizacionCatalogo(paquete, *bd);
    EXPECT_EQ(tablas, (std::vector<std::string>{"Acabados", "Familias"}));
    // The connection reads the new tables at once.
    EXPECT_EQ(Texto("SELECT Denominacion FROM Acabados WHERE Ref='A1'"), "nuevo");
    EXPECT_EQ(Texto("SELECT \"Dto.Venta\" FROM Acabados WHERE Ref='A1'"), "12.5");
    EXPECT_EQ(Texto("SELECT count(*) FROM Acabados"), "2");
    EXPECT_EQ(Texto("SELECT DtoVenta FROM Familias WHERE Ref=1"), "7");
    EXPECT_EQ(Texto("SELECT Denominacion FROM Familias WHERE Ref=1"), "F nueva");
    for (const auto& e : fs::directory_iterator(mCarpeta)) {
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
}

TEST_F(ActualizacionCatalogoTest, PaquetesMalosNoCambianNada) {
    const std::string acabados = Leer(nuevas / "Acabados.DB");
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
         {{"Acabados.DB", acabados}, {"Atenuac.DB", Leer(nuevas / "Atenuac.DB")}},
         "El fichero Atenuac.DB de la actualización no es válido: la tabla Atenuac no tiene "
         "filas."},
        {"path in the entry", {{"../Acabados.DB", acabados}}, ""},
        {"empty archive", {}, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const std::string antes = Instantanea();
        if (caso.entradas.empty()) {
            std::ofstream(paquete) << "esto no es un zip";
        } else {
            CrearPaquete(caso.entradas);
        }
        try {
            AplicarActualizacionCatalogo(paquete, *bd);
            ADD_FAILURE() << "accepted";
        } catch (const plataforma::ErrorFichero& e) {
            if (*caso.mensaje) {
                EXPECT_EQ(e.mensaje(), caso.mensaje);
            }
        }
        EXPECT_EQ(Instantanea(), antes);
        EXPECT_EQ(Texto("SELECT Denominacion FROM Acabados WHERE Ref='A1'"), "viejo");
    }
    for (const auto& e : fs::directory_iterator(mCarpeta)) {
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
}

// Another program (the quotes program) with a table open would go on using the file set aside.
TEST_F(ActualizacionCatalogoTest, OtroProgramaConLaTablaAbiertaLaImpide) {
    QProcess otro;
    otro.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo listo; exec sleep 300",
                           QString::fromStdString((mCarpeta / "Acabados.DB").string())});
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
    otro.kill();
    otro.waitForFinished();
    EXPECT_EQ(Instantanea(), antes);
    EXPECT_EQ(Texto("SELECT Denominacion FROM Acabados WHERE Ref='A1'"), "viejo");
}

TEST(OpcionesActualizacionTest, ServidorDelRegistroYFicheroPorRegion) {
    ContextoConfiguracion ctx;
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
