/*
 * Checks the scripted UI services that a test installs in place of real dialogs. Each test creates
 * a GuionInstalado, queues answers on it, and then calls the services. The services use up those
 * answers in queue order and record every message, call and dialog so the test can assert on them
 * afterwards. A modal request with no queued answer, or with an answer the box does not offer,
 * throws ModalInesperado instead of waiting. Tests that set the application title put back an
 * empty one at the end, so the title does not carry into later tests.
 */
#include "plataforma/ui/ServiciosUIGuion.h"

#include "comun/Hijo.h"
#include "plataforma/base/Error.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace plataforma::ui;

namespace {

// Q_OBJECT gives this class its own class name, "DialogoPrueba", which the handlers below match
// on. The moc include at the end of the file compiles it.
class DialogoPrueba : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

} // namespace

TEST(ServiciosUIGuion, RegistraMensajesYDaLasRespuestasEnOrden) {
    GuionInstalado guion;
    ponerTituloAplicacion(QStringLiteral("vorn"));
    // Answers are used in the order queued: the first question that needs one gets BtNo, the
    // second gets BtCancelar.
    guion->responder(BtNo);
    guion->responder(BtCancelar);

    EXPECT_EQ(mostrarMensaje("¿Seguro?", "Salir", Icono::Pregunta, BtSi | BtNo), BtNo);
    EXPECT_EQ(mostrarMensaje("Guardar", "", Icono::Pregunta, BtSi | BtNo | BtCancelar), BtCancelar);
    // A box with one button asks nothing: no answer needed.
    EXPECT_EQ(mostrarMensaje("Hecho", "Aviso"), BtAceptar);

    // Three messages are recorded, including the one-button box that used up no answer.
    ASSERT_EQ(guion->mensajes().size(), 3u);
    EXPECT_EQ(guion->mensajes()[0].texto, "¿Seguro?");
    EXPECT_EQ(guion->mensajes()[0].titulo, "Salir");
    EXPECT_EQ(guion->mensajes()[0].icono, Icono::Pregunta);
    EXPECT_EQ(guion->mensajes()[0].botones, unsigned(BtSi | BtNo));
    // A plain box carries the application's title.
    EXPECT_EQ(guion->mensajes()[1].titulo, "vorn");
    // Both queued answers were used; the one-button box took none of them.
    EXPECT_EQ(guion->respuestasPendientes(), 0);
    ponerTituloAplicacion({});
}

TEST(ServiciosUIGuion, LosAvisosSeMuestranEnOrdenConSuIconoYTitulo) {
    GuionInstalado guion;
    ponerTituloAplicacion(QStringLiteral("vorn"));
    using plataforma::IconoAviso;
    // The first notice has an empty title, so it is expected to carry the application title
    // "vorn". Each IconoAviso is expected to become the Icono of the same name.
    mostrarAvisos({{"Saturado", "", IconoAviso::Ninguno},
                   {"Falta", "ERROR", IconoAviso::Error},
                   {"Fecha no válida", "ATENCIÓN", IconoAviso::Aviso},
                   {"Hecho", "Fin", IconoAviso::Informacion}});
    struct Esperado {
        const char* texto;
        const char* titulo;
        Icono icono;
    };
    const Esperado esperados[] = {{"Saturado", "vorn", Icono::Ninguno},
                                  {"Falta", "ERROR", Icono::Error},
                                  {"Fecha no válida", "ATENCIÓN", Icono::Aviso},
                                  {"Hecho", "Fin", Icono::Informacion}};
    ASSERT_EQ(guion->mensajes().size(), std::size(esperados));
    for (std::size_t i = 0; i < std::size(esperados); ++i) {
        const Mensaje& m = guion->mensajes()[i];
        EXPECT_EQ(m.texto, QString::fromUtf8(esperados[i].texto)) << i;
        EXPECT_EQ(m.titulo, QString::fromUtf8(esperados[i].titulo)) << i;
        EXPECT_EQ(m.icono, esperados[i].icono) << i;
        // A plain notice offers only BtAceptar, whatever its icon.
        EXPECT_EQ(m.botones, unsigned(BtAceptar)) << i;
    }
    // A question handed as a notice gets the buttons asked for and gives the answer.
    guion->responder(BtNo);
    // The queued BtNo is offered by BtSi | BtNo, so mostrarAviso returns it rather than the
    // BtAceptar of plain notices.
    EXPECT_EQ(mostrarAviso({"¿Borrar?", "Borrar", IconoAviso::Pregunta}, BtSi | BtNo), BtNo);
    EXPECT_EQ(guion->mensajes().back().icono, Icono::Pregunta);
    EXPECT_EQ(guion->mensajes().back().botones, unsigned(BtSi | BtNo));
    ponerTituloAplicacion({});
}

TEST(ServiciosUIGuion, UnModalSinRespuestaFallaEnVozAlta) {
    GuionInstalado guion;
    // Nothing is queued, so every kind of modal request below throws.
    EXPECT_THROW(mostrarMensaje("¿Seguro?", "Salir", Icono::Pregunta, BtSi | BtNo),
                 ModalInesperado);
    EXPECT_THROW(servicios().pedirTexto("Página", "Número", "1"), ModalInesperado);
    EXPECT_THROW(servicios().abrirFichero("Abrir", ".", "*.VRN"), ModalInesperado);
    EXPECT_THROW(servicios().elegirColor(Qt::red), ModalInesperado);
    // This dialog's object name and class match no handler, so ejecutar throws as well.
    QDialog d;
    d.setObjectName("sinManejador");
    EXPECT_THROW(servicios().ejecutar(d), ModalInesperado);
    // An answer the box does not offer is a script error too.
    guion->responder(BtCancelar);
    EXPECT_THROW(mostrarMensaje("¿Seguro?", "Salir", Icono::Pregunta, BtSi | BtNo),
                 ModalInesperado);
    // The error box never swallows a script error.
    EXPECT_THROW(protegido([] { mostrarMensaje("?", "t", Icono::Pregunta, BtSi | BtNo); }),
                 ModalInesperado);
}

TEST(ServiciosUIGuion, EntradasDeTextoFicheroYColor) {
    GuionInstalado guion;
    // Each kind of input has its own queue: texto holds "3" and then a cancel (nullopt).
    guion->responderTexto(QStringLiteral("3"));
    guion->responderTexto(std::nullopt);
    guion->responderFichero(QStringLiteral("/tmp/a.VRN"));
    guion->responderColor(QColor(Qt::blue));

    EXPECT_EQ(servicios().pedirTexto("Página", "Número", "1"), QStringLiteral("3"));
    EXPECT_EQ(servicios().pedirTexto("Página", "Número", "1"), std::nullopt);
    EXPECT_EQ(servicios().guardarFichero("Exportar", "/tmp", "*.VRN"),
              QStringLiteral("/tmp/a.VRN"));
    EXPECT_EQ(servicios().elegirColor(Qt::red), QColor(Qt::blue));
    ASSERT_EQ(guion->llamadas("texto").size(), 2u);
    // A text call's detail joins the label and the default with '|': "Número" and "1" give
    // "Número|1".
    EXPECT_EQ(guion->llamadas("texto")[0].detalle, "Número|1");
    EXPECT_EQ(guion->llamadas("guardar")[0].titulo, "Exportar");
}

TEST(ServiciosUIGuion, DialogosPorNombreOClaseYUnaVezAntesQueFijo) {
    GuionInstalado guion;
    int vecesFijo = 0;
    // The handler sees the dialog already visible. Returning kResultadoDelDialogo makes ejecutar
    // give the dialog's own result, here Accepted from d.accept().
    guion->manejar("DialogoPrueba", [&](QDialog& d) {
        ++vecesFijo;
        EXPECT_TRUE(d.isVisible());
        d.accept();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // Registered after the persistent handler but used first, and only once.
    guion->manejarUnaVez("DialogoPrueba", [](QDialog&) { return int(QDialog::Rejected); });
    // Matched by object name rather than class; the handler fills the dialog's child field before
    // accepting.
    guion->manejar("FmNombrado", [](QDialog& d) {
        pruebas::Hijo<QLineEdit>(d, "EdCodigo")->setText("ABC");
        return int(QDialog::Accepted);
    });

    DialogoPrueba d;
    EXPECT_EQ(servicios().ejecutar(d), QDialog::Rejected); // the one-shot handler first
    EXPECT_EQ(servicios().ejecutar(d), QDialog::Accepted); // then the persistent one
    EXPECT_EQ(servicios().ejecutar(d), QDialog::Accepted);
    // Three runs, but the first went to the one-shot handler, so the persistent one ran twice.
    EXPECT_EQ(vecesFijo, 2);
    EXPECT_FALSE(d.isVisible());

    QDialog nombrado;
    nombrado.setObjectName("FmNombrado");
    auto* ed = new QLineEdit(&nombrado);
    ed->setObjectName("EdCodigo");
    EXPECT_EQ(servicios().ejecutar(nombrado), QDialog::Accepted);
    EXPECT_EQ(ed->text(), "ABC");
    // One entry per ejecutar call, in order.
    EXPECT_EQ(guion->dialogos(),
              QStringList({"DialogoPrueba", "DialogoPrueba", "DialogoPrueba", "FmNombrado"}));
}

TEST(ServiciosUIGuion, CursorProgramasAyudaYPortapapeles) {
    GuionInstalado guion;
    {
        // Each CursorEspera raises the level while it lives and lowers it when destroyed; the
        // maximum keeps the peak of 2.
        CursorEspera c1;
        CursorEspera c2;
        EXPECT_EQ(guion->nivelCursor(), 2);
    }
    EXPECT_EQ(guion->nivelCursor(), 0);
    EXPECT_EQ(guion->maximoNivelCursor(), 2);
    guion->ponerResultadoPrograma(false);
    EXPECT_FALSE(servicios().iniciarPrograma("/opt/Bin/Presupuestos", true));
    servicios().abrirAyuda("AYUDADIBUJO.HLP", 1030);
    servicios().copiarTexto("x");
    ASSERT_EQ(guion->llamadas("programa").size(), 1u);
    EXPECT_EQ(guion->llamadas("programa")[0].detalle, "/opt/Bin/Presupuestos");
    // The flag passed as true to iniciarPrograma is recorded as numero 1.
    EXPECT_EQ(guion->llamadas("programa")[0].numero, 1);
    EXPECT_EQ(guion->llamadas("ayuda")[0].numero, 1030);
    EXPECT_EQ(guion->textosCopiados(), QStringList{"x"});
}

TEST(CajaDeError, MuestraElMensajeDelUsuarioYCallaElAbandono) {
    GuionInstalado guion;
    ponerTituloAplicacion(QStringLiteral("VORN 2.0"));
    // Three errors are shown but only three messages are expected in all: Abortado adds none,
    // while the ErrorFichero from protegido adds one.
    mostrarError(plataforma::ErrorDatos("No se puede abrir la tabla Bloque", "SQLITE_BUSY"));
    mostrarError(std::runtime_error("fallo interno"));
    mostrarError(plataforma::Abortado());
    // protegido returns false when the callable threw and true when it returned normally.
    EXPECT_FALSE(protegido([] { throw plataforma::ErrorFichero("Fichero dañado"); }));
    EXPECT_FALSE(protegido([] { throw plataforma::Abortado(); }));
    EXPECT_TRUE(protegido([] {}));

    ASSERT_EQ(guion->mensajes().size(), 3u);
    EXPECT_EQ(guion->mensajes()[0].texto, "No se puede abrir la tabla Bloque");
    EXPECT_TRUE(guion->mensajes()[0].detalle.contains("SQLITE_BUSY"));
    EXPECT_EQ(guion->mensajes()[0].titulo, "VORN 2.0");
    EXPECT_EQ(guion->mensajes()[0].icono, Icono::Error);
    EXPECT_EQ(guion->mensajes()[0].botones, unsigned(BtAceptar));
    // Never a path of our sources; the text of a foreign exception only as detail.
    EXPECT_FALSE(guion->mensajes()[0].detalle.contains(".cpp"));
    EXPECT_FALSE(guion->mensajes()[0].detalle.contains("/"));
    EXPECT_EQ(guion->mensajes()[1].texto,
              "Se ha producido un error inesperado. La operación no se ha completado.");
    // A foreign exception gets the generic text, with its what() only as detail.
    EXPECT_EQ(guion->mensajes()[1].detalle, "fallo interno");
    EXPECT_EQ(guion->mensajes()[2].texto, "Fichero dañado");
    ponerTituloAplicacion({});
}

TEST(ServiciosUIGuion, UnModalAjenoNoDejaLaPruebaEsperando) {
    GuionInstalado guion;
    // With tolerance on, a dialog run directly with exec() is closed at once as Rejected and
    // recorded by its title.
    guion->tolerarModalesAjenos(true);
    QDialog ajeno;
    ajeno.setWindowTitle("Directo");
    EXPECT_EQ(ajeno.exec(), QDialog::Rejected); // closed at once instead of waiting for a human
    ASSERT_EQ(guion->modalesAjenos().size(), 1);
    EXPECT_TRUE(guion->modalesAjenos()[0].contains("Directo"));
    // A modal dialog driven through the services is not foreign.
    QDialog propio;
    propio.setModal(true);
    // Matched by class name, since propio has no object name set.
    guion->manejar("QDialog", [](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(servicios().ejecutar(propio), QDialog::Accepted);
    EXPECT_EQ(guion->modalesAjenos().size(), 1);
}
#include "PruebasServiciosUIGuion.moc"
