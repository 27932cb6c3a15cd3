// The configuration dialog: the record written whole on accept with its clamps, nothing on
// cancel, and the catalogue update from a real local FTP server.

#include "EntornoCatalogo.h"

#include "comun/Hijo.h"
#include "comun/ServidorFtp.h"
#include "comun/Teclear.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "vorn/editor/dialogos/TFmConfig.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace pruebas {
namespace {

using vorn::TFmConfig;

// Two active cables of class CC: C100 is indoor (Exterior 0) with a sale discount of 5, and C200
// is outdoor with none; the combos list them by that flag, and the update test checks that the
// discount outlives a new catalogue.
class Configuracion : public CatalogoPrueba {
protected:
    Configuracion() {
        bd->ejecutar("INSERT INTO \"Acabados\"(\"Ref\",\"Activo\",\"Clase\",\"Exterior\","
                     "\"Denominacion\",\"Dto.Venta\") VALUES "
                     "('C100',1,'CC',0,'interior',5),('C200',1,'CC',1,'exterior',NULL)");
    }
    // Reads the registry file whole in binary, so tests can compare it byte for byte before and
    // after a dialog.
    std::string Registro() {
        std::ifstream f(entorno.registro(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The update's status line.
    static QString Estado(TFmConfig& dlg) { return Hijo<QLabel>(dlg, "estadoFtp")->text(); }
    // Waits for the update started by BitBtn1 to end.
    void EsperarTransferencia(TFmConfig& dlg) {
        // Events are pumped in 20 ms slices for up to 30 seconds; if the transfer is still running
        // then, the assertion fails the test.
        QElapsedTimer reloj;
        reloj.start();
        while (dlg.Transfiriendo() && reloj.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_FALSE(dlg.Transfiriendo());
    }
    // Writes the server as "host:port", with the test server's user and password, under the update
    // key, which the true flag lets the registry create.
    void Servidor(const std::string& servidor) {
        plataforma::registro::Registro r(plataforma::registro::Raiz::Usuarios,
                                         entorno.ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Actualizacion, true);
        r.escribirTexto(compartido::valores::ServidorFtp, servidor);
        r.escribirTexto(compartido::valores::UsuarioFtp, ServidorFtp::kUsuario);
        r.escribirTexto(compartido::valores::ContrasenaFtp, ServidorFtp::kContrasena);
    }
    // The maker's package on the server folder: a new Acabados table.
    fs::path Paquete(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        // Builds ftp/VORN/TARIFA/actualizacion.zip, which holds Acabados.DB from a newly made
        // catalogue plus any `extra` (name, bytes) entries, and returns the ftp folder for the
        // server to serve.
        const fs::path servidor = fs::path(entorno.dir().toStdString()) / "ftp";
        fs::create_directories(servidor / "VORN/TARIFA");
        const fs::path tablas = fs::path(entorno.dir().toStdString()) / "nuevas";
        fs::create_directories(tablas);
        {
            // The connection lives in its own block so that it has ended before the table file is
            // zipped.
            plataforma::datos::Conexion nuevas(tablas);
            compartido::tablas::CrearTablasCatalogo(nuevas);
            // The same catalogue but for one name: the update brings no fault of its own.
            nuevas.ejecutar("INSERT INTO \"Acabados\"(\"Ref\",\"Activo\",\"Clase\",\"Exterior\","
                            "\"Denominacion\") VALUES ('C100',1,'CC',0,'nuevo'),"
                            "('C200',1,'CC',1,'exterior')");
        }
        auto zip =
            plataforma::archivo::ArchivoZip::crear(servidor / "VORN/TARIFA/actualizacion.zip");
        zip.anadirFichero("Acabados.DB", tablas / "Acabados.DB");
        // Extra entries let a test put something that is not a catalogue table into the package.
        for (const auto& [nombre, datos] : extra) zip.anadirDatos(nombre, datos);
        zip.cerrar();
        return servidor;
    }
    std::string Denominacion() {
        return Consulta(*bd, "SELECT \"Denominacion\" FROM \"Acabados\" WHERE \"Ref\"='C100'")
            .escalar()
            .comoTexto();
    }
};

// Accepting an untouched dialog must rewrite the registry with exactly the same bytes; the cable
// combos are filled from the catalogue by their indoor or outdoor flag.
TEST_F(Configuracion, AceptarSinTocarNadaEscribeLoMismo) {
    const std::string antes = Registro();
    TFmConfig dlg(entorno.ctx, *bd);
    EXPECT_EQ(Hijo<QComboBox>(dlg, "CbCable")->currentText(), "C100");
    EXPECT_EQ(Hijo<QComboBox>(dlg, "CbCable")->count(), 1); // indoor cables only
    EXPECT_EQ(Hijo<QComboBox>(dlg, "CbCableExt")->itemText(0), "C200");
    // Pulsar is used on a dialog that is never shown, so the accept path is not tied to the dialog
    // being visible.
    Pulsar(dlg, "BtAceptar");
    const vorn::TConfig despues = vorn::LeerConfiguracion(entorno.ctx);
    EXPECT_EQ(despues.ColorGrid, "#C0C0C0");
    EXPECT_EQ(despues.CableInt, "C100");
    EXPECT_EQ(despues.DefectoFI.Max, 77);
    EXPECT_EQ(Registro(), antes);
}

// Values out of range are clamped on accept: the cable code "ABCDEF" is cut to 4 characters, grid
// x of 0 rises to 3, grid y of 25 falls to 20, and an FM minimum of -3 is kept.
TEST_F(Configuracion, CablesRecortadosYGridDentroDeSusLimites) {
    TFmConfig dlg(entorno.ctx, *bd);
    Hijo<QComboBox>(dlg, "CbCable")->setEditText("ABCDEF");
    Hijo<QSpinBox>(dlg, "spGridx")->setValue(0);
    Hijo<QSpinBox>(dlg, "spGridy")->setValue(25);
    Hijo<QSpinBox>(dlg, "spFMMin")->setValue(-3);
    // Queues the answer for the colour dialog opened by btColor; it is stored as #RRGGBB, so 10,
    // 171, 255 become "#0AABFF".
    guion->responderColor(QColor(10, 171, 255));
    Pulsar(dlg, "btColor");
    Pulsar(dlg, "BtAceptar");
    const vorn::TConfig c = vorn::LeerConfiguracion(entorno.ctx);
    EXPECT_EQ(c.CableInt, "ABCD");
    EXPECT_EQ(c.Gridx, 3);
    EXPECT_EQ(c.Gridy, 20);
    EXPECT_EQ(c.DefectoFM.Min, -3);
    EXPECT_EQ(c.ColorGrid, "#0AABFF");
    EXPECT_EQ(entorno.ctx.LimitesMin[2], -3); // the default window is refreshed
}

// What a person types into a spin box, as keystrokes do (through the box's validation).
void Teclear(QSpinBox* sp, const QString& texto) {
    // Selecting all and inserting replaces the whole text through the spin box's validator, so
    // text it refuses, such as "xy", never reaches the box; an empty text deletes the selection
    // instead.
    auto* edit = pruebas::Hijo<QLineEdit>(*sp); // the spin box's own line edit
    edit->selectAll();
    if (texto.isEmpty()) {
        edit->del();
    } else {
        edit->insert(texto);
    }
}

// Typed values are clamped like set ones (0 to 3, 25 to 20), refused text leaves Gridx at 3, and
// an in-range 12 is kept.
TEST_F(Configuracion, ValoresTecleadosSeLeenConSusReglas) {
    const struct {
        const char* caja;
        const char* texto;
        // Grid fields are plain ints of TConfig, so a member pointer reaches them; the level
        // fields below sit inside nested structs, hence the reader functions there.
        int vorn::TConfig::*campo;
        int esperado;
    } casos[] = {
        {"spGridx", "0", &vorn::TConfig::Gridx, 3},
        {"spGridy", "25", &vorn::TConfig::Gridy, 20},
        {"spGridx", "xy", &vorn::TConfig::Gridx, 3},
        {"spGridy", "12", &vorn::TConfig::Gridy, 12},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.caja) + " " + caso.texto);
        // A new dialog per case, since each accept closes its dialog and writes the configuration
        // the next case starts from.
        TFmConfig dlg(entorno.ctx, *bd);
        Teclear(Hijo<QSpinBox>(dlg, caso.caja), QString::fromUtf8(caso.texto));
        Pulsar(dlg, "BtAceptar");
        EXPECT_EQ(vorn::LeerConfiguracion(entorno.ctx).*caso.campo, caso.esperado);
    }
    const struct {
        const char* caja;
        const char* texto;
        int esperado;
        int (*leer)(const vorn::TConfig&);
    } niveles[] = {
        {"spFMMin", "", 0, [](const vorn::TConfig& c) { return c.DefectoFM.Min; }},
        {"spI_VMax", "abc", 0, [](const vorn::TConfig& c) { return c.DefectoI_V.Max; }},
        {"spRetornoMin", "-7", -7, [](const vorn::TConfig& c) { return c.DefectoRetorno.Min; }},
    };
    for (const auto& caso : niveles) {
        SCOPED_TRACE(std::string(caso.caja) + " '" + caso.texto + "'");
        TFmConfig dlg(entorno.ctx, *bd);
        Teclear(Hijo<QSpinBox>(dlg, caso.caja), QString::fromUtf8(caso.texto));
        Pulsar(dlg, "BtAceptar");
        EXPECT_EQ(caso.leer(vorn::LeerConfiguracion(entorno.ctx)), caso.esperado);
    }
}

// A missing background file is reported when Enter is pressed in its box and again on accept, the
// dialog stays open and the registry is untouched; an existing file is then taken.
TEST_F(Configuracion, FondoQueNoExisteSeAvisaYNoSeGuarda) {
    const std::string antes = Registro();
    TFmConfig dlg(entorno.ctx, *bd);
    // The dialog is shown and activated so the Return key goes to the focused box.
    dlg.show();
    pruebas::Activar(dlg);
    auto* caja = Hijo<QLineEdit>(dlg, "EdArchivo1");
    caja->setFocus();
    caja->setText("/no/existe.bmp");
    pruebas::Tecla(caja, Qt::Key_Return);
    QCoreApplication::processEvents(); // checked out of the signal
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes().back().texto, "No existe el fichero /no/existe.bmp");
    Pulsar(dlg, "BtAceptar");
    EXPECT_EQ(guion->mensajes().size(), 2u);
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(Registro(), antes);
    // An existing picture is taken.
    const std::string fondo = entorno.dir().toStdString() + "/fondo.bmp";
    // A two-byte file is enough for this field to be accepted.
    std::ofstream(fondo) << "BM";
    Hijo<QLineEdit>(dlg, "EdArchivo1")->setText(QString::fromStdString(fondo));
    Pulsar(dlg, "BtAceptar");
    EXPECT_EQ(vorn::LeerConfiguracion(entorno.ctx).Fondo.Folio1, fondo);
}

// Changing a background path and the grid spacing and then cancelling must leave the registry byte
// for byte as it was.
TEST_F(Configuracion, CancelarNoEscribeNada) {
    const std::string antes = Registro();
    TFmConfig dlg(entorno.ctx, *bd);
    Hijo<QLineEdit>(dlg, "EdArchivo")->setText("otro.bmp");
    Hijo<QSpinBox>(dlg, "spGridx")->setValue(12);
    Pulsar(dlg, "BtCancelar");
    EXPECT_EQ(Registro(), antes);
}

// A full update from the local server: while it runs, Accept is disabled and reject does not close
// the dialog; at the end the status, a single message, a single catalogueUpdated signal and a new
// description show it worked.
TEST_F(Configuracion, ActualizacionDesdeElServidor) {
    ServidorFtp ftp(Paquete());
    Servidor("127.0.0.1:" + std::to_string(ftp.puerto()));
    TFmConfig dlg(entorno.ctx, *bd);
    int actualizado = 0;
    QObject::connect(&dlg, &TFmConfig::catalogoActualizado, [&] { ++actualizado; });
    Pulsar(dlg, "BitBtn1");
    EXPECT_TRUE(dlg.Transfiriendo());
    EXPECT_FALSE(Hijo<QPushButton>(dlg, "BtAceptar")->isEnabled());
    dlg.reject(); // closing is refused meanwhile
    EXPECT_EQ(dlg.result(), 0);
    EsperarTransferencia(dlg);
    EXPECT_EQ(Estado(dlg), "Las tarifas de QUORLAN han sido actualizadas");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes().front().texto, "Fin de la actualización");
    EXPECT_EQ(actualizado, 1); // the editor reloads its connection points
    EXPECT_TRUE(Hijo<QPushButton>(dlg, "BtAceptar")->isEnabled());
    EXPECT_EQ(Denominacion(), "nuevo");
    // The new table has no discount for C100, yet the local value 5 is still there after the
    // update.
    EXPECT_EQ(Consulta(*bd, "SELECT \"Dto.Venta\" FROM \"Acabados\" WHERE \"Ref\"='C100'")
                  .escalar()
                  .comoTexto(),
              "5");
    // The downloaded package is not left behind in the data folder.
    EXPECT_FALSE(fs::exists(fs::path(entorno.datos()) / "actualizacion.zip"));
}

// A package holding an extra entry named "vorn" is refused as a whole: no signal, an error status,
// one message naming the entry, and the catalogue keeps its old description.
TEST_F(Configuracion, PaqueteHostilNoCambiaNada) {
    ServidorFtp ftp(Paquete({{"vorn", "#!/bin/sh\n"}}));
    Servidor("127.0.0.1:" + std::to_string(ftp.puerto()));
    TFmConfig dlg(entorno.ctx, *bd);
    int actualizado = 0;
    QObject::connect(&dlg, &TFmConfig::catalogoActualizado, [&] { ++actualizado; });
    Pulsar(dlg, "BitBtn1");
    EsperarTransferencia(dlg);
    EXPECT_EQ(actualizado, 0);
    EXPECT_EQ(Estado(dlg), "Se ha producido algún error. Consulte al servico técnico.");
    // The refusal alone: the update did not end well.
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes().back().texto,
              "El fichero de actualización contiene vorn, que no es una tabla del catálogo.");
    EXPECT_EQ(Denominacion(), "interior");
}

TEST_F(Configuracion, ConectadoSeVeYDetenerNoEsperaAlServidor) {
    // ServidorMudo gives a port whose server never completes the update, so the transfer stays
    // running until it is stopped.
    ServidorMudo mudo;
    Servidor("127.0.0.1:" + std::to_string(mudo.puerto()));
    TFmConfig dlg(entorno.ctx, *bd);
    Pulsar(dlg, "BitBtn1");
    QElapsedTimer reloj;
    reloj.start();
    // The loop also ends if the transfer stops early or after 60 seconds; the assertion below then
    // fails with the status that was shown instead.
    while (dlg.Transfiriendo() && Estado(dlg) != "Conectado a QUORLAN" && reloj.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(Estado(dlg), "Conectado a QUORLAN");
    Pulsar(dlg, "BitBtn1"); // "Detener"
    EsperarTransferencia(dlg);
    // Stopping shows only a status line: no message is recorded.
    EXPECT_EQ(Estado(dlg), "Actualización cancelada.");
    EXPECT_TRUE(guion->mensajes().empty());
}

TEST_F(Configuracion, FalloAlGuardarLaDescargaDiceSuMotivo) {
    ServidorFtp ftp(Paquete());
    Servidor("127.0.0.1:" + std::to_string(ftp.puerto()));
    // The local file's place is taken by a folder: the download cannot be stored.
    fs::create_directories(fs::path(entorno.datos()) / "actualizacion.zip" / "ocupado");
    TFmConfig dlg(entorno.ctx, *bd);
    Pulsar(dlg, "BitBtn1");
    EsperarTransferencia(dlg);
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes().back().texto,
              "Actualización incompleta. No se ha podido guardar el fichero descargado.");
    // The status line gives the reason alone, while the message adds the incomplete-update prefix.
    EXPECT_EQ(Estado(dlg), "No se ha podido guardar el fichero descargado.");
    EXPECT_EQ(Denominacion(), "interior");
}

TEST_F(Configuracion, SinServidorAvisaDelErrorDeConexion) {
    // Nothing is started on the port from PuertoLibre, so the connection itself fails.
    Servidor("127.0.0.1:" + std::to_string(ServidorFtp::PuertoLibre()));
    TFmConfig dlg(entorno.ctx, *bd);
    Pulsar(dlg, "BitBtn1");
    EsperarTransferencia(dlg);
    // Only the last message is checked, since the failure may record more than one.
    ASSERT_FALSE(guion->mensajes().empty());
    EXPECT_EQ(guion->mensajes().back().texto,
              "Actualización incompleta. Se ha producido un error en la conexión");
    EXPECT_EQ(Estado(dlg), "No se ha podido descargar actualizacion.zip de 127.0.0.1.");
    // After the failure Cancel is enabled again, so the dialog can be closed.
    EXPECT_TRUE(Hijo<QPushButton>(dlg, "BtCancelar")->isEnabled());
    EXPECT_EQ(Denominacion(), "interior");
}

} // namespace
} // namespace pruebas
