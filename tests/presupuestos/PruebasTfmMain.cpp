/*
 * Tests the main window TfmMain under the scripted services that EntornoFormas installs. Menu
 * entries are found by caption through Accion, and tool buttons by object name. The scripted
 * services record the dialogs, help calls and messages the window produces, and answer its
 * questions from queued replies. The tests cover captions, shortcuts and tips, the exit question,
 * each command opening its selection window, help and the about box, and the regional values the
 * window writes to the registry when it is created.
 */
#include "presupuestos/TfmMain.h"

#include "EntornoFormas.h"
#include "compartido/ClavesRegistro.h"
#include "plataforma/registro/Registro.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QToolButton>

namespace presupuestos {
namespace {

using plataforma::registro::Raiz;
using plataforma::registro::Registro;
using VentanaPrincipal = prueba::EntornoFormas;

// Only the submenus of the menu bar's top-level entries are searched, one level deep. A caption
// that is not found gives nullptr.
QAction* Accion(QMainWindow& w, const QString& texto) {
    for (QAction* menu : w.menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            if (a->text() == texto) return a;
    return nullptr;
}

TEST_F(VentanaPrincipal, MenusBotonesYPreguntaDeSalida) {
    TfmMain w;
    EXPECT_EQ(w.windowTitle(), "VORN 2.0: Presupuestos y Pedidos");
    for (const char* t : {"&Presupuestos", "Pe&didos", "Ca&beceras", "&Configuración", "&Salir",
                          "&Temas de Ayuda", "A&yuda sobre la ayuda", "&Acerca de Vorn"})
        EXPECT_NE(Accion(w, t), nullptr) << t;
    EXPECT_EQ(Accion(w, "&Salir")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_EQ(Accion(w, "&Configuración")->statusTip(), "Activa la pantalla de configuración");
    for (const char* b :
         {"SpeedButton1", "buPresupuestos", "buPedidos", "buCabeceras", "buConfigurar"}) {
        auto* boton = w.findChild<QToolButton*>(b);
        ASSERT_NE(boton, nullptr) << b;
        EXPECT_EQ(boton->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(w.findChild<QToolButton*>("buPedidos")->toolTip(), "Pedidos");

    w.show();
    // The queued No makes the window refuse to close, so close() returns false and the exit
    // question is recorded. The queued Sí then lets the second close succeed.
    ui->responder(plataforma::ui::BtNo);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(ui->mensajes().back().texto, "¿Desea Ud. terminar la ejecución de la aplicación?");
    EXPECT_EQ(ui->mensajes().back().titulo, "Salir de Presupuestos y Pedidos");
    ui->responder(plataforma::ui::BtSi);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(ManejadorHintAplicacion()); // the main window leaves no hint handler
}

// DataPrefix points the program at the test data folder. The Registro goes out of scope before
// TfmMain is built, which then reads the value.
TEST_F(VentanaPrincipal, CadaOrdenAbreSuVentana) {
    {
        Registro reg(Raiz::Usuarios);
        reg.abrirClave(compartido::claves::Principal, true);
        reg.escribirTexto(compartido::valores::DataPrefix, mDatos.dir.path().toStdString());
    }
    TfmMain w;
    // Each selection window is answered Rejected, so the command returns at once without opening
    // anything further.
    ui->manejar("fmSelecPres", [](QDialog&) { return int(QDialog::Rejected); });
    ui->manejar("fmSelecPed", [](QDialog&) { return int(QDialog::Rejected); });
    // The template list opens as a manager: no "&Aceptar", its cancel button closes.
    ui->manejar("fmSelCabeceras", [](QDialog& d) {
        EXPECT_FALSE(d.findChild<QWidget*>("buAceptar")->isVisibleTo(&d));
        EXPECT_EQ(d.findChild<QAbstractButton*>("buCancelar")->text(), "&Cerrar");
        return int(QDialog::Rejected);
    });
    const struct {
        const char* item;
        const char* boton;
        const char* ventana;
    } ordenes[] = {{"&Presupuestos", "buPresupuestos", "fmSelecPres"},
                   {"Pe&didos", "buPedidos", "fmSelecPed"},
                   {"Ca&beceras", "buCabeceras", "fmSelCabeceras"}};
    // Each command is reached twice, once by its menu entry and once by its tool button. Three
    // commands give 3 × 2 = 6 recorded dialogs.
    for (const auto& o : ordenes) {
        ASSERT_TRUE(Accion(w, o.item)->isEnabled()) << o.item;
        Accion(w, o.item)->trigger();
        EXPECT_EQ(ui->dialogos().back(), o.ventana) << o.item;
        auto* b = w.findChild<QToolButton*>(o.boton);
        ASSERT_TRUE(b->isEnabled()) << o.boton;
        b->click();
        EXPECT_EQ(ui->dialogos().back(), o.ventana) << o.boton;
    }
    EXPECT_EQ(ui->dialogos().size(), 6);
}

TEST_F(VentanaPrincipal, ConfiguracionAyudaYAcercaDe) {
    TfmMain w;
    ui->manejar("fmConfiguracion", [](QDialog&) { return int(QDialog::Rejected); });
    w.findChild<QToolButton*>("buConfigurar")->click();
    EXPECT_TRUE(ui->dialogos().contains("fmConfiguracion"));
    Accion(w, "&Temas de Ayuda")->trigger();
    // Help calls are recorded with the file in detalle. The comparison is in upper case, so the
    // file name's case does not matter.
    const auto ayuda = ui->llamadas("ayuda");
    ASSERT_EQ(ayuda.size(), 1u);
    EXPECT_EQ(ayuda[0].detalle.toUpper(), "AYUDAPRESPED.HLP");
    Accion(w, "A&yuda sobre la ayuda")->trigger();
    ASSERT_EQ(ui->llamadas("ayuda").size(), 2u);
    EXPECT_EQ(ui->llamadas("ayuda")[1].detalle, "index.html");
    ui->manejar("FmAcercade", [](QDialog&) { return int(QDialog::Accepted); });
    // The dialog count is taken before the command, so the check proves the about box adds exactly
    // one dialog.
    const int antes = static_cast<int>(ui->dialogos().size());
    Accion(w, "&Acerca de Vorn")->trigger();
    EXPECT_EQ(static_cast<int>(ui->dialogos().size()), antes + 1);
}

// Before the window exists, the test registry holds "," as sDecimal. After construction it holds
// "." and a short date of d/M/yyyy, so creating TfmMain overwrites these regional values in the
// test registry file.
TEST_F(VentanaPrincipal, ValoresRegionalesSoloEnElRegistro) {
    {
        Registro r(Raiz::UsuarioActual, mFicheroRegistro);
        ASSERT_TRUE(r.abrirClave(compartido::claves::Internacional, true));
        r.escribirTexto("sDecimal", ",");
    }
    TfmMain w;
    Registro r(Raiz::UsuarioActual, mFicheroRegistro);
    ASSERT_TRUE(r.abrirClave(compartido::claves::Internacional, false));
    EXPECT_EQ(r.leerTexto("sDecimal"), ".");
    EXPECT_EQ(r.leerTexto("sShortDate"), "d/M/yyyy");
}

} // namespace
} // namespace presupuestos
