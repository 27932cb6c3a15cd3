// The definition dialog: a new schematic stored with its defaults, codes refused by the one
// validator or because they exist, the background check, editing that keeps the orientation,
// and cancelled dialogs that store nothing.

#include "EntornoCatalogo.h"

#include "comun/Hijo.h"
#include "vorn/editor/dialogos/FechaCatalogo.h"
#include "vorn/editor/dialogos/TFmEdEsquema.h"

#include "vorn/modelo/CatalogoEsquemas.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace pruebas {
namespace {

using plataforma::ui::Icono;
using vorn::TFmEdEsquema;

class DefinicionEsquema : public CatalogoPrueba {
protected:
    // Looks a line edit up by object name in the dialog.
    static QLineEdit* Caja(QObject& d, const char* nombre) { return Hijo<QLineEdit>(d, nombre); }
    // Runs a New with the dialog driven by `manejo`; returns the code defined.
    std::string Nuevo(std::function<void(TFmEdEsquema&)> manejo) {
        // Nuevo() prepares the empty dialog, the handler is registered for "FmEdEsquema", and
        // Definir then shows the dialog and returns the stored code, or "" when nothing was
        // stored.
        TFmEdEsquema dlg(*bd, entorno.ctx);
        dlg.Nuevo();
        guion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [&](QDialog&) {
            manejo(dlg);
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        return dlg.Definir(vorn::ModoDefinicion::Nuevo);
    }
};

// With landscape pictures of 1485 x 1050 as the configured backgrounds, a new dialog offers their
// paths from the data folder, and accepting stores the schematic with one page, today's creation
// date and those backgrounds.
TEST_F(DefinicionEsquema, NuevoEsquemaGuardadoConFondosDeLaConfiguracion) {
    Bmp("fondo.bmp", 1485, 1050);
    Bmp("fondo1.bmp", 1485, 1050);
    QString folio, folio1;
    bool asistenteActivo = true;
    bool conversionActiva = true;
    const std::string codigo = Nuevo([&](TFmEdEsquema& d) {
        folio = Caja(d, "DEdFolio")->text();
        folio1 = Caja(d, "DEdFolio1")->text();
        asistenteActivo = Hijo<QPushButton>(d, "BuAsistente")->isEnabled();
        conversionActiva = Hijo<QPushButton>(d, "buVORN")->isEnabled();
        // The spaces around the code are trimmed: it is stored as "EJ1".
        Caja(d, "DEdCod")->setText(QStringLiteral(" EJ1 "));
        Caja(d, "DEdDescr")->setText(QStringLiteral("Edificio Sol"));
        Caja(d, "DEdAutor")->setText(QStringLiteral("ANA"));
        // Landscape matches the 1485 x 1050 pictures, so the background check passes.
        Hijo<QRadioButton>(d, "RbApaisado")->click();
        Pulsar(d, "BuAceptar");
    });
    EXPECT_EQ(codigo, "EJ1");
    EXPECT_EQ(folio.toStdString(), entorno.datos() + "fondo.bmp");
    EXPECT_EQ(folio1.toStdString(), entorno.datos() + "fondo1.bmp");
    // Nothing can run the wizard or the conversion here: their buttons are off.
    EXPECT_FALSE(asistenteActivo);
    EXPECT_FALSE(conversionActiva);
    EXPECT_TRUE(guion->mensajes().empty());
    EXPECT_EQ(Campo("EJ1", "Descr").comoTexto(), "Edificio Sol");
    EXPECT_EQ(Campo("EJ1", "Autor").comoTexto(), "ANA");
    EXPECT_TRUE(Campo("EJ1", "Apaisado").comoLogico());
    EXPECT_EQ(Campo("EJ1", "Paginas").comoEntero(), 1);
    EXPECT_EQ(Campo("EJ1", "FechaCreacion"), vorn::FechaHoy());
    EXPECT_EQ(Campo("EJ1", "Folio").comoTexto(), entorno.datos() + "fondo.bmp");
}

// Each refused code gives one message with the title and icon of its case, keeps the dialog open
// and stores nothing, so only the existing AB row remains.
TEST_F(DefinicionEsquema, CodigoRechazadoDejaElDialogoAbiertoYNoGuarda) {
    Esquema("AB", "Existente", "2026-01-01", "2026-01-01");
    struct Caso {
        QString codigo;
        QString texto; // start of the message
        QString titulo;
        Icono icono;
    };
    const Caso casos[] = {
        {QString(), QStringLiteral("Deberá introducir un nombre de esquema"),
         QStringLiteral("¡¡¡ Atención !!!"), Icono::Informacion},
        {QStringLiteral("AB-1"), QStringLiteral("El código de esquema"), QStringLiteral("Error"),
         Icono::Error},
        {QStringLiteral("Ñ1"), QStringLiteral("El código de esquema"), QStringLiteral("Error"),
         Icono::Error},
        {QStringLiteral("A B"), QStringLiteral("El código de esquema"), QStringLiteral("Error"),
         Icono::Error},
        {QStringLiteral("AB"),
         QStringLiteral("Ya existe un esquema con codigo AB, escriba otro código de esquema"),
         QStringLiteral("Error"), Icono::Error},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        // The recorded messages are cleared on each pass so each case counts its own.
        guion->olvidar();
        bool abierto = false;
        const std::string codigo = Nuevo([&](TFmEdEsquema& d) {
            // The background boxes are emptied so only the code can cause the refusal.
            Caja(d, "DEdFolio")->clear();
            Caja(d, "DEdFolio1")->clear();
            Caja(d, "DEdCod")->setText(c.codigo);
            Pulsar(d, "BuAceptar");
            // Read right after the refused accept, before Cancel closes the dialog.
            abierto = d.isVisible();
            Pulsar(d, "BuCancelar");
        });
        EXPECT_TRUE(abierto);
        EXPECT_EQ(codigo, "");
        ASSERT_EQ(guion->mensajes().size(), 1u);
        EXPECT_TRUE(guion->mensajes()[0].texto.startsWith(c.texto))
            << guion->mensajes()[0].texto.toStdString();
        EXPECT_EQ(guion->mensajes()[0].titulo, c.titulo);
        EXPECT_EQ(guion->mensajes()[0].icono, c.icono);
        EXPECT_EQ(entorno.filas("Esquemas"), 1);
    }
}

// After a refusal the whole code is selected, so typing replaces it; the corrected AB2 is stored
// and the existing AB is left unchanged.
TEST_F(DefinicionEsquema, CodigoCorregidoTrasUnRechazoSeGuarda) {
    Esquema("AB", "Existente", "2026-01-01", "2026-01-01");
    const std::string codigo = Nuevo([&](TFmEdEsquema& d) {
        Caja(d, "DEdFolio")->clear();
        Caja(d, "DEdFolio1")->clear();
        Caja(d, "DEdCod")->setText(QStringLiteral("AB"));
        Pulsar(d, "BuAceptar");
        EXPECT_EQ(Caja(d, "DEdCod")->selectedText(), QStringLiteral("AB"));
        Caja(d, "DEdCod")->setText(QStringLiteral("AB2"));
        Pulsar(d, "BuAceptar");
    });
    EXPECT_EQ(codigo, "AB2");
    EXPECT_EQ(Campo("AB", "Descr").comoTexto(), "Existente");
    EXPECT_EQ(entorno.filas("Esquemas"), 2);
}

// Portrait pictures with landscape chosen give one message naming the landscape size, 1485 x 1050
// pixels, move the focus to page 1's background, and block closing until Cancel; nothing is
// stored.
TEST_F(DefinicionEsquema, FondoIncorrectoNombraLaMedidaYBloqueaElCierre) {
    Bmp("fondo.bmp", 1050, 1485); // portrait picture
    Bmp("fondo1.bmp", 1050, 1485);
    bool abiertoTrasCerrar = false;
    bool focoEnElFondo = false;
    const std::string codigo = Nuevo([&](TFmEdEsquema& d) {
        Caja(d, "DEdCod")->setText(QStringLiteral("EJ2"));
        Hijo<QRadioButton>(d, "RbApaisado")->click();
        Pulsar(d, "BuAceptar");
        // The keys go back to the refused picture, page 1's first.
        focoEnElFondo = d.focusWidget() == Caja(d, "DEdFolio1");
        d.close(); // the close box does nothing after a failed check
        abiertoTrasCerrar = d.isVisible();
        Pulsar(d, "BuCancelar");
    });
    EXPECT_TRUE(abiertoTrasCerrar);
    EXPECT_TRUE(focoEnElFondo);
    EXPECT_EQ(codigo, "");
    ASSERT_EQ(guion->mensajes().size(), 1u);
    EXPECT_EQ(guion->mensajes()[0].texto.toStdString(), vorn::MensajeFondoIncorrecto(true));
    // The message itself names the required size, so the text must end with the landscape width
    // and height.
    EXPECT_TRUE(
        guion->mensajes()[0].texto.endsWith(QStringLiteral("1485 pixel de ancho y 1050 de alto")));
    EXPECT_EQ(guion->mensajes()[0].titulo, QStringLiteral("Fondo Incorrecto"));
    EXPECT_EQ(entorno.filas("Esquemas"), 0);
}

TEST_F(DefinicionEsquema, ExaminarPoneElFondoElegido) {
    // Browse answers are used in queue order: the portrait picture for BuFolio, then a cancel for
    // BuFolio1.
    const std::string vertical = Bmp("vertical.bmp", 1050, 1485);
    guion->responderFichero(QString::fromStdString(vertical));
    guion->responderFichero(std::nullopt);
    const std::string codigo = Nuevo([&](TFmEdEsquema& d) {
        Caja(d, "DEdCod")->setText(QStringLiteral("EX"));
        Hijo<QPushButton>(d, "BuFolio")->click();
        Caja(d, "DEdFolio1")->clear();
        Hijo<QPushButton>(d, "BuFolio1")->click(); // cancelled: the field stays as it was
        EXPECT_TRUE(Caja(d, "DEdFolio1")->text().isEmpty());
        // The default portrait orientation fits the chosen portrait picture, so this accept passes
        // the check.
        Pulsar(d, "BuAceptar");
    });
    EXPECT_EQ(codigo, "EX");
    EXPECT_EQ(Campo("EX", "Folio").comoTexto(), vertical);
    // Both browse buttons opened a file dialog, including the one that was cancelled.
    EXPECT_EQ(guion->llamadas(QStringLiteral("abrir")).size(), 2u);
}

// Neither Cancel nor the close box stores the code typed.
TEST_F(DefinicionEsquema, CancelarYCierreNoGuardanNada) {
    EXPECT_EQ(Nuevo([&](TFmEdEsquema& d) {
                  Caja(d, "DEdCod")->setText(QStringLiteral("EJ3"));
                  Pulsar(d, "BuCancelar");
              }),
              "");
    // The close box before any button: refused; Cancel then ends it.
    EXPECT_EQ(Nuevo([&](TFmEdEsquema& d) {
                  Caja(d, "DEdCod")->setText(QStringLiteral("EJ3"));
                  d.close();
                  EXPECT_TRUE(d.isVisible());
                  Pulsar(d, "BuCancelar");
              }),
              "");
    EXPECT_EQ(entorno.filas("Esquemas"), 0);
}

// The stored schematic has two pages and landscape orientation; in Edit mode the code is
// read-only, the orientation is fixed, and the new-only buttons are hidden.
TEST_F(DefinicionEsquema, EditarConservaLaOrientacionYElCodigo) {
    Esquema("AP", "Apaisado", "2026-01-01", "2026-02-01", 2, true);
    TFmEdEsquema dlg(*bd, entorno.ctx);
    ASSERT_TRUE(dlg.Editar("AP"));
    guion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [&](QDialog&) {
        EXPECT_TRUE(Caja(dlg, "DEdCod")->isReadOnly());
        EXPECT_FALSE(Hijo<QGroupBox>(dlg, "GbOrientacion")->isEnabled());
        EXPECT_TRUE(Hijo<QRadioButton>(dlg, "RbApaisado")->isChecked());
        EXPECT_FALSE(Hijo<QRadioButton>(dlg, "RbNormal")->isVisible());
        EXPECT_FALSE(Hijo<QPushButton>(dlg, "BuAsistente")->isVisible());
        EXPECT_FALSE(Hijo<QPushButton>(dlg, "buVORN")->isVisible());
        EXPECT_EQ(Caja(dlg, "DBEdPag")->text(), QStringLiteral("2"));
        // The modification date is shown as day/month/year without leading zeros.
        EXPECT_EQ(Caja(dlg, "DEdFModificacion")->text(), QStringLiteral("1/2/2026"));
        Caja(dlg, "DEdDescr")->setText(QStringLiteral("Cambiado"));
        Pulsar(dlg, "BuAceptar");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // Modify returns the edited code, and only the changed field differs in the stored row.
    EXPECT_EQ(dlg.Definir(vorn::ModoDefinicion::Modifica), "AP");
    EXPECT_EQ(Campo("AP", "Descr").comoTexto(), "Cambiado");
    EXPECT_TRUE(Campo("AP", "Apaisado").comoLogico());
    EXPECT_EQ(Campo("AP", "Folio").comoTexto(), ""); // the defaults are for new schematics only
    EXPECT_EQ(Campo("AP", "Paginas").comoEntero(), 2);
}

// Cancelling an edit returns "" and leaves the stored description as it was.
TEST_F(DefinicionEsquema, EditarCancelado) {
    Esquema("AP", "Antes", "2026-01-01", "2026-02-01");
    TFmEdEsquema dlg(*bd, entorno.ctx);
    ASSERT_TRUE(dlg.Editar("AP"));
    guion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [&](QDialog&) {
        Caja(dlg, "DEdDescr")->setText(QStringLiteral("Después"));
        Pulsar(dlg, "BuCancelar");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    EXPECT_EQ(dlg.Definir(vorn::ModoDefinicion::Modifica), "");
    EXPECT_EQ(Campo("AP", "Descr").comoTexto(), "Antes");
}

// With conversion enabled, the first file choice is cancelled and leaves the dialog open with
// nothing stored; the second picks the old file, which ends the dialog with VJ stored in portrait
// and the file given by FicheroConvertir.
TEST_F(DefinicionEsquema, ConversionEligeElFicheroAntesDeGuardar) {
    Bmp("fondo.bmp", 1050, 1485);
    Bmp("fondo1.bmp", 1050, 1485);
    guion->responderFichero(std::nullopt);
    guion->responderFichero(QStringLiteral("/tmp/viejo.esq"));
    bool abierto = false;
    int filasTrasRenunciar = -1;
    TFmEdEsquema dlg(*bd, entorno.ctx);
    dlg.Nuevo();
    // Without this call buVORN stays disabled, as the first new-schematic test shows.
    dlg.HabilitarConversion(true);
    guion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [&](QDialog&) {
        Caja(dlg, "DEdCod")->setText(QStringLiteral("VJ"));
        Pulsar(dlg, "buVORN"); // file dialog cancelled
        abierto = dlg.isVisible();
        filasTrasRenunciar = entorno.filas("Esquemas");
        Pulsar(dlg, "buVORN");
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    EXPECT_EQ(dlg.Definir(vorn::ModoDefinicion::Nuevo), "VJ");
    EXPECT_TRUE(abierto);
    EXPECT_EQ(filasTrasRenunciar, 0);
    std::string fichero;
    EXPECT_TRUE(dlg.FicheroConvertir(fichero));
    EXPECT_EQ(fichero, "/tmp/viejo.esq");
    // Choosing a file to convert does not mark the wizard as used.
    EXPECT_FALSE(dlg.UsaAsistente());
    EXPECT_FALSE(Campo("VJ", "Apaisado").comoLogico());
    EXPECT_TRUE(guion->mensajes().empty());
}

} // namespace
} // namespace pruebas
