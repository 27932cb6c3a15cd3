/*
 * EntornoVorn builds a whole installation in its constructor. It creates a temporary folder with a
 * Db subfolder and writes a configuration to a registry file in it. It then creates the vorn and
 * catalogue tables in the data folder. The folder is removed with the object, the destructor
 * clears the environment variable, and every helper opens its own Conexion instead of keeping one.
 */
#pragma once
// A temporary installation for editor tests: a registry file with vorn's configuration and a
// data folder whose DbAppl.db holds the block clipboard tables with a row each.

#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/TablasEsquema.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace pruebas {

class EntornoVorn {
public:
    EntornoVorn() {
        EXPECT_TRUE(mDir.isValid());
        QDir(mDir.path()).mkpath(QStringLiteral("Db"));
        mRegistro = mDir.filePath(QStringLiteral("registro.reg")).toStdString();
        // The trailing slash makes mDatos a prefix that callers extend with file names, e.g.
        // datos() + "EJ100.DBF".
        mDatos = mDir.filePath(QStringLiteral("Db")).toStdString() + "/";
        // The variable and ctx.FicheroRegistro name the same file.
        qputenv("VORN_REGISTRO", QByteArray::fromStdString(mRegistro));
        ctx.FicheroRegistro = mRegistro;
        vorn::TConfig c;
        c.DataPrefix = mDatos;
        c.CableInt = "C100";
        c.CableExt = "C200";
        c.Gridx = 5;
        c.Gridy = 5;
        c.ColorGrid = "#C0C0C0";
        c.DefectoRetorno = {45, 65};
        c.DefectoI_V = {45, 70};
        c.DefectoFM = {40, 70};
        c.DefectoFI = {47, 77};
        vorn::GrabarConfiguracion(ctx, c);
        plataforma::datos::Conexion bd(mDatos);
        vorn::CrearTablasVorn(bd);
        compartido::tablas::CrearTablasCatalogo(bd);
        bd.ejecutar("INSERT INTO \"Bloque\" (\"ID\", \"Clase\") VALUES (1, 'R2');"
                    "INSERT INTO \"Bloque2\" (\"ID\", \"Tipo\") VALUES (1, 'C');");
    }
    ~EntornoVorn() { qunsetenv("VORN_REGISTRO"); }

    // The sample catalogue of the data folder into the data base, as the installation loads it.
    void CargarCatalogoDeMuestra() {
        plataforma::datos::Conexion bd(mDatos);
        // VORN_DATA is a build-time path; each table is built from catalogo/<name>.csv through its
        // catalogue definition.
        const auto catalogo = std::filesystem::path(VORN_DATA) / "catalogo";
        for (const char* t : {"Acabados", "Amplificadores", "Atenuac", "PuntosConexion"})
            compartido::catalogo::ConstruirTablaDesdeCsv(bd,
                                                         *compartido::tablas::DefinicionCatalogo(t),
                                                         catalogo / (std::string(t) + ".csv"));
    }

    int filas(const char* tabla) {
        plataforma::datos::Conexion bd(mDatos);
        plataforma::datos::Consulta q(bd, std::string("SELECT COUNT(*) FROM \"") + tabla + "\"");
        // Opens a new connection on each call, so the count reflects what other connections have
        // written.
        return int(q.escalar().comoEntero());
    }
    QString dir() const { return mDir.path(); }
    const std::string& registro() const { return mRegistro; }
    const std::string& datos() const { return mDatos; }

    // Public so tests can set fields such as PrefijoDatos before building a window from it.
    vorn::ContextoConfiguracion ctx;

private:
    // Declared first, so the folder exists before the other members are used, and it is deleted
    // last of all.
    QTemporaryDir mDir;
    std::string mRegistro;
    std::string mDatos;
};

} // namespace pruebas
