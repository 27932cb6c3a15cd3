/*
 * Tests the main window TfmMain: its menu commands, found by their text, and its tool buttons,
 * found by object name. It covers the exit question, the selection window each command opens, and
 * the help calls recorded by the scripted ui services. It also covers F1 help on highlighted menu
 * items and the regional values the window writes to the registry when it is built.
 */
#include "presupuestos/formas/TfmMain.h"

#include "compartido/ClavesRegistro.h"
#include "comun/Hijo.h"
#include "plataforma/registro/Registro.h"
#include "presupuestos/comun/EntornoFormas.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace presupuestos {
namespace {

using plataforma::registro::Raiz;
using plataforma::registro::Registro;
using VentanaPrincipal = prueba::EntornoFormas;

// Searches the submenu of every menu-bar action. Each menu-bar action must carry a menu, because
// menu() is dereferenced without a check.
QAction* Accion(QMainWindow& w, const QString& texto) {
    for (QAction* menu : w.menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            if (a->text() == texto) return a;
    return nullptr;
}

// The tool buttons never take focus. Closing asks the exit question: BtNo keeps the window open
// and BtSi lets it close.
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
        auto* boton = pruebas::Hijo<QToolButton>(w, b);
        EXPECT_EQ(boton->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(pruebas::Hijo<QToolButton>(w, "buPedidos")->toolTip(), "Pedidos");

    w.show();
    ui->responder(plataforma::ui::BtNo);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(ui->mensajes().back().texto, "¿Desea Ud. terminar la ejecución de la aplicación?");
    EXPECT_EQ(ui->mensajes().back().titulo, "Salir de Presupuestos y Pedidos");
    ui->responder(plataforma::ui::BtSi);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(ManejadorHintAplicacion()); // the main window leaves no hint handler
}

// Points the user DataPrefix value at the fixture's data directory before the window is built.
TEST_F(VentanaPrincipal, CadaOrdenAbreSuVentana) {
    {
        Registro reg(Raiz::Usuarios);
        reg.abrirClave(compartido::claves::Principal, true);
        reg.escribirTexto(compartido::valores::DataPrefix, mDatos.dir.path().toStdString());
    }
    TfmMain w;
    ui->manejar("fmSelecPres", [](QDialog&) { return int(QDialog::Rejected); });
    ui->manejar("fmSelecPed", [](QDialog&) { return int(QDialog::Rejected); });
    // The template list opens as a manager: no "&Aceptar", its cancel button closes.
    ui->manejar("fmSelCabeceras", [](QDialog& d) {
        EXPECT_FALSE(pruebas::Hijo<QWidget>(d, "buAceptar")->isVisibleTo(&d));
        EXPECT_EQ(pruebas::Hijo<QAbstractButton>(d, "buCancelar")->text(), "&Cerrar");
        return int(QDialog::Rejected);
    });
    const struct {
        const char* item;
        const char* boton;
        const char* ventana;
    } ordenes[] = {{"&Presupuestos", "buPresupuestos", "fmSelecPres"},
                   {"Pe&didos", "buPedidos", "fmSelecPed"},
                   {"Ca&beceras", "buCabeceras", "fmSelCabeceras"}};
    for (const auto& o : ordenes) {
        ASSERT_TRUE(Accion(w, o.item)->isEnabled()) << o.item;
        Accion(w, o.item)->trigger();
        EXPECT_EQ(ui->dialogos().back(), o.ventana) << o.item;
        auto* b = pruebas::Hijo<QToolButton>(w, o.boton);
        ASSERT_TRUE(b->isEnabled()) << o.boton;
        b->click();
        EXPECT_EQ(ui->dialogos().back(), o.ventana) << o.boton;
    }
    // Three commands, each run from its menu item and from its button, give six dialogs.
    EXPECT_EQ(ui->dialogos().size(), 6);
}

// Both help commands are recorded as "ayuda" calls: the topics file and index.html. "&Acerca de
// Vorn" adds one dialog.
TEST_F(VentanaPrincipal, ConfiguracionAyudaYAcercaDe) {
    TfmMain w;
    ui->manejar("fmConfiguracion", [](QDialog&) { return int(QDialog::Rejected); });
    pruebas::Hijo<QToolButton>(w, "buConfigurar")->click();
    EXPECT_TRUE(ui->dialogos().contains("fmConfiguracion"));
    Accion(w, "&Temas de Ayuda")->trigger();
    const auto ayuda = ui->llamadas("ayuda");
    ASSERT_EQ(ayuda.size(), 1u);
    EXPECT_EQ(ayuda[0].detalle.toUpper(), "AYUDAPRESPED.HLP");
    Accion(w, "A&yuda sobre la ayuda")->trigger();
    ASSERT_EQ(ui->llamadas("ayuda").size(), 2u);
    EXPECT_EQ(ui->llamadas("ayuda")[1].detalle, "index.html");
    ui->manejar("FmAcercade", [](QDialog&) { return int(QDialog::Accepted); });
    const int antes = static_cast<int>(ui->dialogos().size());
    Accion(w, "&Acerca de Vorn")->trigger();
    EXPECT_EQ(static_cast<int>(ui->dialogos().size()), antes + 1);
}

// F1 while a command of "&Proceso" is highlighted opens that command's topic; on an item without
// one (Salir) the key does nothing.
TEST_F(VentanaPrincipal, F1EnUnItemDelMenuAbreSuTema) {
    TfmMain w;
    w.show();
    QMenu* proceso = w.menuBar()->actions().front()->menu();
    ASSERT_NE(proceso, nullptr);
    // Each command's help context number; 0 marks the item that has no topic.
    const struct {
        const char* item;
        int contexto;
    } casos[] = {{"&Presupuestos", 1010},
                 {"Pe&didos", 2010},
                 {"Ca&beceras", 3000},
                 {"&Configuración", 500},
                 {"&Salir", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        ui->olvidar();
        // The menu is popped up with the item active so that it receives the F1 key itself.
        proceso->popup(w.mapToGlobal(QPoint(0, 0)));
        proceso->setActiveAction(Accion(w, c.item));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(proceso, &f1);
        const auto ayuda = ui->llamadas("ayuda");
        if (c.contexto == 0) {
            EXPECT_TRUE(ayuda.empty());
            // Closes the menu here, because without a help call it stays open for the next case.
            proceso->close();
            continue;
        }
        ASSERT_EQ(ayuda.size(), 1u);
        EXPECT_EQ(ayuda[0].detalle.toUpper(), "AYUDAPRESPED.HLP");
        EXPECT_EQ(ayuda[0].numero, c.contexto);
        // Opening a topic also closes the menu.
        EXPECT_FALSE(proceso->isVisible());
    }
    EXPECT_TRUE(ui->dialogos().empty()); // F1 opens no command's window
}

// A "," decimal written beforehand is replaced by "." when TfmMain is built, and the short date
// format is set to "d/M/yyyy".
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
