/*
 * Tests the settings dialog TfmConfiguracion against the registry copy of the quote configuration.
 * Each test stores a configuration with GrabarConfigPresupuestos, builds the dialog, and changes
 * its line edits by object name. It then closes the dialog with reject(), which runs every check
 * and saves only when all of them pass. Results are read back with LeerConfigPresupuestos or its
 * tolerant form. Messages, dialogs and modal runs go through the fixture's scripted ui services,
 * whose manejarUnaVez handlers act on the dialog while ejecutar is showing it.
 */
#include "presupuestos/formas/TfmConfiguracion.h"

#include "comun/Hijo.h"
#include "comun/Teclear.h"
#include "plataforma/base/Error.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/ConvenioHint.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <fstream>

namespace presupuestos {
namespace {

class Configuracion : public prueba::EntornoFormas {
protected:
    // The dialog gets its connection through a callback that returns the fixture's Bd(), not
    // through a reference taken at construction.
    std::unique_ptr<TfmConfiguracion> Crear() {
        return std::make_unique<TfmConfiguracion>(
            [this]() -> plataforma::datos::Conexion& { return Bd(); });
    }
    static QLineEdit* Edit(QWidget& w, const char* nombre) {
        return pruebas::Hijo<QLineEdit>(w, nombre);
    }
    // Starts from ConfigDePrueba, which supplies the IVA rate 16 and the euro rate 166.386 checked
    // below. Tipo 0 lets the first test see it become 1 when the second radio button is checked.
    TConfig Completa() {
        TConfig c = ConfigDePrueba();
        c.nombre = "Antenas Sol";
        c.telef = "976123456";
        c.igic = 4.5;
        c.tipo = 0;
        return c;
    }
};

// The fields show the stored values, and edTipo is disabled because a euro rate is already stored.
// The length limits are 9 for the phone box and 6 for the client box.
TEST_F(Configuracion, IdaYVueltaConEscape) {
    GrabarConfigPresupuestos(Completa());
    auto f = Crear();
    EXPECT_EQ(Edit(*f, "edNombre")->text(), "Antenas Sol");
    EXPECT_EQ(Edit(*f, "edIva")->text(), "16");
    EXPECT_EQ(Edit(*f, "edIgic")->text(), "4.5");
    EXPECT_EQ(Edit(*f, "edTipo")->text(), "166.386");
    EXPECT_FALSE(Edit(*f, "edTipo")->isEnabled());
    EXPECT_EQ(Edit(*f, "edTelefono")->maxLength(), 9);
    EXPECT_EQ(Edit(*f, "edCliente")->maxLength(), 6);

    Edit(*f, "edNombre")->setText("Antenas Luna");
    Edit(*f, "edCiudad")->setText("Huesca");
    Edit(*f, "edIva")->setText("21");
    auto radios = f->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    radios[1]->setChecked(true); // I.G.I.C.
    f->reject();                 // Escape: the cancel button, which saves
    // No message was shown, so every check passed and the dialog saved.
    EXPECT_TRUE(ui->mensajes().empty());

    // Edited fields are saved, the untouched phone keeps its stored value, and the euro rate stays
    // as it was read.
    const TConfig c = LeerConfigPresupuestos();
    EXPECT_EQ(c.nombre, "Antenas Luna");
    EXPECT_EQ(c.ciudad, "Huesca");
    EXPECT_EQ(c.telef, "976123456");
    EXPECT_DOUBLE_EQ(c.iva, 21);
    EXPECT_EQ(c.tipo, 1);
    EXPECT_DOUBLE_EQ(c.euro, 166.386);
}

// Uses the widest values the boxes take, such as a six-digit client and 12.375. After adjustSize
// each box must fit its text plus an 8-pixel margin.
TEST_F(Configuracion, LasCasillasPequenasMuestranSuValorEntero) {
    GrabarConfigPresupuestos(Completa());
    auto f = Crear();
    Edit(*f, "edCP")->setText("50001");
    Edit(*f, "edFax")->setText("976654321");
    Edit(*f, "edCliente")->setText("123456");
    Edit(*f, "edIgic")->setText("12.375");
    f->adjustSize();
    for (const char* nombre :
         {"edCP", "edTelefono", "edFax", "edCliente", "edIva", "edIgic", "edTipo"}) {
        QLineEdit* e = Edit(*f, nombre);
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8)
            << nombre << ": " << e->text().toStdString();
    }
}

// Three checks fail at once: an empty IGIC, a non-numeric IVA and a logo path that does not exist.
// The two number errors are titled ERROR and the file one ATENCIÓN.
TEST_F(Configuracion, ComprobacionesAlCerrar) {
    GrabarConfigPresupuestos(Completa());
    auto f = Crear();
    Edit(*f, "edIgic")->setText("");
    Edit(*f, "edIva")->setText("diez");
    Edit(*f, "edFichero")->setText("/no/existe/logo.bmp");
    Edit(*f, "edNombre")->setText("No se guarda");
    f->reject();
    // Every check runs; nothing is saved while one fails.
    EXPECT_EQ(Textos(), (std::vector<std::string>{"El número introducido no es válido",
                                                  "El número introducido no es válido",
                                                  "El fichero especificado no existe"}));
    EXPECT_EQ(ui->mensajes()[0].titulo, "ERROR");
    EXPECT_EQ(ui->mensajes()[2].titulo, "ATENCIÓN");
    EXPECT_EQ(LeerConfigPresupuestos().nombre, "Antenas Sol");

    // Corrected, it closes and saves.
    ui->olvidar();
    QTemporaryDir dir;
    const QString logo = dir.path() + "/logo.bmp";
    // Creates the file so the path exists. Its contents are only the two bytes BM.
    std::ofstream(logo.toStdString()) << "BM";
    Edit(*f, "edIgic")->setText("4.5");
    Edit(*f, "edIva")->setText("16");
    Edit(*f, "edFichero")->setText(logo);
    f->reject();
    EXPECT_TRUE(ui->mensajes().empty());
    EXPECT_EQ(LeerConfigPresupuestos().nombre, "No se guarda");
    EXPECT_EQ(LeerConfigPresupuestos().logotipo, logo.toStdString());
}

// The checks made on leaving a box differ from those made at close. A comma decimal in edIva keeps
// the focus there. A missing file restores the path read at creation, with its own message text,
// and that message is a warning titled ATENCIÓN.
TEST_F(Configuracion, SalidaDeLasCasillas) {
    GrabarConfigPresupuestos(Completa());
    auto f = Crear();
    ui->manejarUnaVez("fmConfiguracion", [](QDialog& d) {
        pruebas::Activar(d);
        QLineEdit* iva = Edit(d, "edIva");
        iva->setFocus();
        pruebas::Escribir(iva, "16,5");
        pruebas::Tecla(iva, Qt::Key_Tab);
        pruebas::Procesar();
        EXPECT_TRUE(iva->hasFocus());
        pruebas::Escribir(iva, "16.5"); // corrected, it is kept
        QLineEdit* fichero = Edit(d, "edFichero");
        pruebas::Clic(fichero);
        pruebas::Escribir(fichero, "/no/existe.bmp");
        pruebas::Tecla(fichero, Qt::Key_Tab);
        pruebas::Procesar();
        EXPECT_EQ(fichero->text(), ""); // back to the path read at creation
        d.reject();
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    // Shows the dialog modally. The handler above runs while it is up, and its d.reject() saves
    // 16.5.
    plataforma::ui::servicios().ejecutar(*f);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"El número introducido no es válido",
                                                  "El fichero no existe"}));
    EXPECT_EQ(ui->mensajes()[1].titulo, "ATENCIÓN");
    EXPECT_EQ(ui->mensajes()[1].icono, plataforma::ui::Icono::Aviso);
    EXPECT_DOUBLE_EQ(LeerConfigPresupuestos().iva, 16.5);
}

// Shows that a registry with no settings makes the strict read throw ErrorRegistro, while the
// dialog still opens with empty rate boxes.
TEST_F(Configuracion, SinImpuestosElDialogoAbreYGuarda) {
    // A first start: nothing in the registry. The windows that need the rates refuse ...
    EXPECT_THROW(LeerConfigPresupuestos(), plataforma::ErrorRegistro);
    // ... but the settings dialog opens, with the rates empty for the user to enter.
    auto f = Crear();
    EXPECT_EQ(Edit(*f, "edIva")->text(), "");
    EXPECT_EQ(Edit(*f, "edTipo")->text(), "");
    Edit(*f, "edIva")->setText("16");
    Edit(*f, "edIgic")->setText("4.5");
    f->reject();
    EXPECT_TRUE(ui->mensajes().empty());
    // The tolerant read reports each missing rate separately. Tipo and IVA are now stored, while
    // the euro box, left empty, is still missing.
    const LecturaConfig l = LeerConfigPresupuestosTolerante();
    EXPECT_FALSE(l.faltaTipo);
    EXPECT_FALSE(l.faltaIva);
    EXPECT_DOUBLE_EQ(l.config.igic, 4.5);
    EXPECT_TRUE(l.faltaEuro); // left empty: still missing
}

TEST_F(Configuracion, UnTipoDeCambioQueFaltaSeIntroduceAqui) {
    // Only the euro rate is missing: the quote editor refuses to open until it is entered.
    GrabarConfigPresupuestos(Completa(), {}, false);
    EXPECT_THROW(LeerConfigPresupuestos(), plataforma::ErrorConversion);
    auto f = Crear();
    // While the rate is missing, edTipo is enabled and writable, unlike in the first test.
    QLineEdit* tipo = Edit(*f, "edTipo");
    EXPECT_TRUE(tipo->isEnabled());
    EXPECT_FALSE(tipo->isReadOnly());
    tipo->setText("166,386");
    f->reject(); // not a number: the dialog stays open
    EXPECT_EQ(Textos(), std::vector<std::string>{"Tipo no válido"});
    EXPECT_TRUE(LeerConfigPresupuestosTolerante().faltaEuro);
    tipo->setText("166.386");
    f->reject();
    EXPECT_DOUBLE_EQ(LeerConfigPresupuestos().euro, 166.386);
    // Once in force it is shown, not edited.
    auto g = Crear();
    EXPECT_FALSE(Edit(*g, "edTipo")->isEnabled());
}

// While the dialog exists, status tips go to its own status bar and not to the handler installed
// here. The dialog is destroyed at the end of the block, and after that a tip sent to qApp reaches
// the handler again.
TEST_F(Configuracion, HintEnLaBarraYRestauracion) {
    GrabarConfigPresupuestos(Completa());
    QString recibido;
    PonerManejadorHint([&](const QString& h) { recibido = h; });
    {
        auto f = Crear();
        auto* cerrar = pruebas::Hijo<QPushButton>(*f, "buCerrar");
        QStatusTipEvent ev(cerrar->statusTip());
        QApplication::sendEvent(cerrar, &ev);
        // The window's one status bar, which has no name.
        EXPECT_EQ(pruebas::Hijo<QStatusBar>(*f)->currentMessage(), "Cierra la pantalla");
        auto* mas = pruebas::Hijo<QPushButton>(*f, "buMas");
        QStatusTipEvent ev2(mas->statusTip());
        QApplication::sendEvent(mas, &ev2);
        EXPECT_EQ(pruebas::Hijo<QStatusBar>(*f)->currentMessage(),
                  "Abre el diálogo para la selección del logotipo");
        EXPECT_EQ(mas->toolTip(), "Seleccionar fichero");
        EXPECT_TRUE(recibido.isEmpty());
        f->reject();
    }
    QStatusTipEvent ev("otro");
    QApplication::sendEvent(qApp, &ev);
    EXPECT_EQ(recibido, "otro"); // the previous handler is back
    // The handler captures the local recibido by reference, so it is removed before that variable
    // goes out of scope.
    PonerManejadorHint(nullptr);
}

// Uses manejar rather than manejarUnaVez, so the handler stays registered for fmDescuentos. The
// checks after the click show that the settings dialog's bar receives hints again once the
// discount dialog has closed.
TEST_F(Configuracion, DescuentosSeAbrenDesdeAqui) {
    GrabarConfigPresupuestos(Completa());
    auto f = Crear();
    QString barraDescuentos;
    ui->manejar("fmDescuentos", [&](QDialog& d) {
        // While the discount dialog is up, hints go to its own bar.
        auto* cerrar = pruebas::Hijo<QPushButton>(d, "buCerrar");
        QStatusTipEvent ev(cerrar->statusTip());
        QApplication::sendEvent(cerrar, &ev);
        barraDescuentos = pruebas::Hijo<QStatusBar>(d)->currentMessage(); // its one bar
        d.reject();
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    pruebas::Hijo<QPushButton>(*f, "buDescuentos")->click();
    EXPECT_TRUE(ui->dialogos().contains("fmDescuentos"));
    EXPECT_EQ(barraDescuentos, "Cerrar");
    // Back in the settings dialog, its own bar (its only one) shows them again.
    auto* mas = pruebas::Hijo<QPushButton>(*f, "buMas");
    QStatusTipEvent ev(mas->statusTip());
    QApplication::sendEvent(mas, &ev);
    EXPECT_EQ(pruebas::Hijo<QStatusBar>(*f)->currentMessage(),
              "Abre el diálogo para la selección del logotipo");
}

} // namespace
} // namespace presupuestos
