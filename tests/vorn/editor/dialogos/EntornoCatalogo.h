/*
 * CatalogoPrueba's constructor prepares the installation before any test body runs. It rewrites
 * two background paths in the stored configuration, writes the export password into the user
 * registry, opens a connection on the data folder and points the context's data prefix there.
 * Esquema fills the tables through that connection and writes two files per page whose names
 * Dibujo derives. Filas, FilasTodas and Campo read the same tables back, so a test can compare
 * counts and fields before and after a dialog acts.
 */
#pragma once
// A temporary installation for the catalogue dialogs: vorn's configuration with default
// backgrounds and the export password, the schematic tables, scripted UI services, and helpers
// that store schematics with rows in every table and page drawing files.

#include "vorn/editor/EntornoPrueba.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/Numeros.h"
#include "comun/Hijo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/modelo/Configuracion.h"

#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace pruebas {

namespace fs = std::filesystem;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;

class CatalogoPrueba : public ::testing::Test {
protected:
    CatalogoPrueba() {
        // The whole configuration is read and written back, so only the two background paths
        // change; the image files are not created here, and Bmp can write them.
        vorn::TConfig c = vorn::LeerConfiguracion(entorno.ctx);
        c.Fondo.Folio = entorno.datos() + "fondo.bmp";
        c.Fondo.Folio1 = entorno.datos() + "fondo1.bmp";
        vorn::GrabarConfiguracion(entorno.ctx, c);
        plataforma::registro::Registro r(plataforma::registro::Raiz::Usuarios,
                                         entorno.ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Principal, true);
        r.escribirTexto("ClaveExportacion", "q");
        bd = std::make_unique<plataforma::datos::Conexion>(entorno.datos());
        entorno.ctx.PrefijoDatos = entorno.datos();
    }

    // A schematic with `paginas` pages: its header, a page row, an element, a cable, a link,
    // a connection and a result per page, and the page drawings.
    void Esquema(const std::string& cod, const std::string& descr, const std::string& creado,
                 const std::string& modificado, int paginas = 1, bool apaisado = false,
                 bool conectado = false) {
        // The page count and both flags go in as bound parameters, while the author is always
        // 'ANA'.
        Consulta(*bd, "INSERT INTO \"Esquemas\" (\"Cod\", \"Descr\", \"FechaCreacion\", "
                      "\"FechaModificacion\", "
                      "\"Paginas\", \"Apaisado\", \"Conectado\", \"Autor\") VALUES (?, ?, ?, ?, ?, "
                      "?, ?, 'ANA')")
            .param(1, Valor(cod))
            .param(2, Valor(descr))
            .param(3, Valor(creado))
            .param(4, Valor(modificado))
            .param(5, Valor(paginas))
            .param(6, Valor(apaisado))
            .param(7, Valor(conectado))
            .ejecutar();
        for (int p = 1; p <= paginas; ++p) {
            // IDs are built by appending a digit to the page number. For cod "E1" and p 2, v is
            // 'E1', 2, so the element gets ID 20 and the cable 21, CabElems links 20 to 21, and
            // the connection and result rows hang off element 20.
            const std::string v = "'" + cod + "', " + std::to_string(p);
            bd->ejecutar(
                "INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\") VALUES (" + v +
                ");"
                "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Pagina\") VALUES (" +
                v + "0, " + std::to_string(p) +
                ");"
                "INSERT INTO \"Cable\" (\"Esquema\", \"ID\", \"Pagina\") VALUES (" +
                v + "1, " + std::to_string(p) +
                ");"
                "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\") VALUES (" +
                v + "0, " + std::to_string(p) +
                "1);"
                "INSERT INTO \"Conexiones\" (\"Esquema\", \"ID\", \"Num\", \"IDConectado\") VALUES "
                "(" +
                v +
                "0, 1, 2);"
                "INSERT INTO \"Resultado\" (\"Esquema\", \"ID\", \"Num\", \"Banda\", "
                "\"Atenuacion\") "
                "VALUES (" +
                v + "0, 1, 3, 12.5);");
            // Each page gets a .DBF and a .NDX file, and writing code, page and extension as
            // content makes every file's bytes distinct.
            for (const char* ext : {".DBF", ".NDX"})
                std::ofstream(Dibujo(cod, p, ext), std::ios::binary) << cod << p << ext;
        }
    }

    fs::path Dibujo(const std::string& cod, int pagina, const char* ext) const {
        // The file lies directly in the data folder, named by the code, then CodigoPagina's text
        // for the page, then the extension.
        return fs::path(entorno.datos()) / (cod + compartido::CodigoPagina(pagina) + ext);
    }

    // Rows of a schematic table whose code column holds `cod`.
    int Filas(const char* tabla, const std::string& cod) {
        // Only Esquemas keys on Cod; every other table names its schematic in the Esquema column.
        const std::string campo = std::string(tabla) == "Esquemas" ? "Cod" : "Esquema";
        Consulta q(*bd, std::string("SELECT COUNT(*) FROM \"") + tabla + "\" WHERE \"" + campo +
                            "\" = ?");
        q.param(1, Valor(cod));
        return int(q.escalar().comoEntero());
    }
    int FilasTodas(const std::string& cod) {
        // With the rows Esquema inserts, one page gives 7 (the header plus six), and each further
        // page adds 6, so 2 pages give 13.
        int n = 0;
        for (const char* t :
             {"Esquemas", "Paginas", "Elementos", "Cable", "CabElems", "Conexiones", "Resultado"})
            n += Filas(t, cod);
        return n;
    }
    Valor Campo(const std::string& cod, const char* campo) {
        Consulta q(*bd,
                   std::string("SELECT \"") + campo + "\" FROM \"Esquemas\" WHERE \"Cod\" = ?");
        q.param(1, Valor(cod));
        return q.escalar();
    }

    std::string Bmp(const std::string& nombre, int ancho, int alto) const {
        const std::string ruta = entorno.datos() + nombre;
        // A failed save records a non-fatal failure, but the path is still returned.
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        EXPECT_TRUE(imagen.save(QString::fromStdString(ruta), "BMP"));
        return ruta;
    }

    static void Pulsar(QObject& ventana, const char* boton) {
        Hijo<QPushButton>(ventana, boton)->click();
    }

    EntornoVorn entorno;
    plataforma::ui::GuionInstalado guion;
    // Declared last so it is destroyed first, before guion and entorno, while it was opened only
    // after entorno existed.
    std::unique_ptr<plataforma::datos::Conexion> bd;
};

} // namespace pruebas
