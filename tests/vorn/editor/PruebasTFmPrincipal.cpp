/*
 * Checks the main editor window: which menus, actions and toolbar buttons are on with and without
 * a schematic, and that each command name in the computed state has a control and the reverse.
 * Commands run only through handlers set with PonerManejador; one without a handler stays off and
 * Ejecutar throws std::logic_error, so tests that need the life-cycle commands add empty handlers
 * first. Closing, view reset, zoom and grid, status bar panels, help and outside programs are
 * driven through the scripted UI services, which record messages, help and program calls and give
 * back preset answers. Each window reads the data folder the fixture sets before the window is
 * built.
 */
#include "vorn/editor/TFmPrincipal.h"

#include "EntornoPrueba.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "plataforma/ui/ServiciosUIQt.h"
#include "vorn/editor/EstadoComandos.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;

namespace {

class TFmPrincipalPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;

    // Points the context at the test's data folder before any window is built from it.
    void SetUp() override { mEntorno.ctx.PrefijoDatos = mEntorno.datos(); }
};

// A missing action also reads as off, so a misspelled name passes the disabled checks.
bool habilitada(TFmPrincipal& w, const char* nombre) {
    QAction* a = w.Accion(QString::fromLatin1(nombre));
    return a != nullptr && a->isEnabled();
}

// The handlers the schematic life cycle registers, standing in for it.
void ConCicloDeVida(TFmPrincipal& w) {
    // Empty handlers, enough for these commands to count as handled and be enabled like any other.
    for (const char* n : {"imNuevo", "imAbrir", "imGuardar", "imCerrar", "imDeshacer"}) {
        w.PonerManejador(QString::fromLatin1(n), [] {});
    }
}

} // namespace

TEST_F(TFmPrincipalPrueba, MenusSinEsquemaAbierto) {
    TFmPrincipal w(mEntorno.ctx);
    ConCicloDeVida(w);
    // No schematic is open, so only the file, help and start-up entries come on.
    w.HabilitarMenus(true);

    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) {
        menus << a->text();
    }
    EXPECT_EQ(menus,
              QStringList({"&Archivo", "&Edición", "&Ver", "&Elemento", "&Procesos", "Ay&uda"}));
    for (const char* n : {"imArchivo", "imAyuda", "imNuevo", "imAbrir", "imConfigurarImpresora",
                          "imSalir", "imIndice", "imAcerca"}) {
        EXPECT_TRUE(habilitada(w, n)) << n;
    }
    // "&Configuración" has no handler in this window.
    for (const char* n :
         {"imEdicion", "imVer", "imElemento", "imProcesos", "imGuardar", "imCerrar", "imImprimir",
          "imDeshacer", "imCopiar", "imRefrescar", "imZoomIn", "imConfiguracion"}) {
        EXPECT_FALSE(habilitada(w, n)) << n;
    }
    EXPECT_TRUE(w.Boton("SbNuevo")->isEnabled());
    // No quotes program in this installation.
    EXPECT_FALSE(w.Boton("sbPresupuestos")->isEnabled());
    EXPECT_FALSE(w.Boton("SbCerrar")->isEnabled());
    EXPECT_FALSE(w.Boton("SbPuntero")->isEnabled());
    // The tool and element panels stay hidden while no schematic is open.
    EXPECT_FALSE(pruebas::Hijo<QWidget>(w, "PnHerramientas")->isVisibleTo(&w));
    EXPECT_FALSE(pruebas::Hijo<QWidget>(w, "PnElementos")->isVisibleTo(&w));

    // Captions, shortcuts and hints. Ctrl+C copies; "&Cerrar" has no shortcut.
    struct Item {
        const char* nombre;
        const char* texto;
        const char* atajo;
        const char* pista;
    };
    // Compared exactly, spelling included.
    const Item items[] = {
        {"imNuevo", "&Nuevo...", "Ctrl+U", "Crear un nuevo esquema"},
        {"imAbrir", "&Abrir...", "Ctrl+A", "Abrir un esquema existente"},
        {"imGuardar", "&Guardar", "Ctrl+G", "Guardar esquema actual"},
        {"imCerrar", "&Cerrar", "", "Cerrar el esquema actual"},
        {"imCopiar", "&Copiar", "Ctrl+C", "Copiar selección"},
        {"imDeshacer", "Deshacer", "Ctrl+Z", ""},
        {"imRefrescar", "&Refrescar", "F12", "Regenear dibujo"},
        {"imSalir", "&Salir", "Alt+F4", "Terminar la ejecución"},
        {"imIndice", "&Temas de Ayuda", "F1", "Índice de la Ayuda"},
        {"MostrarCajetin", "Motrar cajetín", "", ""},
        {"imAmplificador", "Amplifcador", "", ""},
        {"imCableR", "Cable Ortogonal", "", "Poner Cable recto"},
    };
    for (const auto& i : items) {
        QAction* a = w.Accion(i.nombre);
        ASSERT_NE(a, nullptr) << i.nombre;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.texto));
        // An empty atajo builds an empty QKeySequence, so those rows assert that there is no
        // shortcut.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(i.atajo))) << i.nombre;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(i.pista));
    }
    // imToma and its button exist but are hidden.
    EXPECT_FALSE(w.Accion("imToma")->isVisible());
    EXPECT_FALSE(w.Boton("SbToma")->isVisibleTo(&w));
    // A two-part hint: tip on the button, the rest for the status bar.
    EXPECT_EQ(w.Boton("SbZoomIn")->toolTip(), "Aumentar Zoom");
    EXPECT_EQ(w.Boton("SbZoomIn")->statusTip(), "Aumenta el zoom del esquema");
    EXPECT_EQ(w.Boton("SbRepaint")->toolTip(), "Regenerar dibujo");
    EXPECT_EQ(w.Boton("SbRepaint")->statusTip(), "Regenerar dibujo");
}

TEST_F(TFmPrincipalPrueba, CadaNombreDelEstadoTieneSuControl) {
    TFmPrincipal w(mEntorno.ctx);
    // The state computed from the command bar; habilitado is keyed by command name.
    const auto e = calcularEstado(w.BarraComandos().Estado());
    for (const auto& [nombre, _] : e.habilitado) {
        const QString n = QString::fromStdString(nombre);
        // tsCAD is the page tab bar, neither an action nor a button, so it is named here.
        EXPECT_TRUE(w.Accion(n) != nullptr || w.Boton(n) != nullptr || n == "tsCAD" ||
                    pruebas::HijoSiHay<QMenu>(w, n) != nullptr)
            << nombre;
    }
    for (QAction* a : w.findChildren<QAction*>()) {
        // Separators and unnamed actions have no state entry to check.
        if (!a->isSeparator() && !a->objectName().isEmpty()) {
            EXPECT_TRUE(e.habilitado.count(a->objectName().toStdString()))
                << a->objectName().toStdString();
        }
    }
    for (QToolButton* b : w.findChildren<QToolButton*>()) {
        // Names such as SbNuevo or sbPresupuestos; other tool buttons are not commands.
        if (QRegularExpression("^[Ss]b[A-Z]").match(b->objectName()).hasMatch()) {
            EXPECT_TRUE(e.habilitado.count(b->objectName().toStdString()))
                << b->objectName().toStdString();
        }
    }
    // The commands of this window work; the ones other parts of the editor plug in are listed.
    const QStringList sin = w.BarraComandos().ComandosSinManejador();
    // Commands the window handles itself.
    for (const char* n : {"imSalir", "SbSalir", "imAcerca", "imZoomIn", "SbZoomIn", "Mostrargrid1",
                          "imIndice", "sbPresupuestos"}) {
        EXPECT_FALSE(sin.contains(n)) << n;
    }
    // Commands left for other parts of the editor to handle.
    for (const char* n : {"imNuevo", "SbNuevo", "imGuardar", "imResolver", "imAntena"}) {
        EXPECT_TRUE(sin.contains(n)) << n;
    }
}

TEST_F(TFmPrincipalPrueba, CerrarSeNiegaDuranteUnaHerramientaYPreguntaDespues) {
    TFmPrincipal w(mEntorno.ctx);
    w.HabilitarMenus(true);
    w.show();
    // A tool runs: "&Archivo" is off, and so is every action and its shortcut.
    w.HabilitarMenus(false);
    w.HabilitarComandos(false);
    for (const char* n :
         {"imGuardar", "imDeshacer", "imSalir", "imNuevo", "imIndice", "imCopiar"}) {
        EXPECT_FALSE(habilitada(w, n)) << n;
    }
    // close() refuses without asking and leaves the block clipboard's row.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(mGuion->mensajes().empty());
    EXPECT_EQ(mEntorno.filas("Bloque"), 1);

    // The tool ended: the same request reaches the exit question.
    w.HabilitarComandos(true);
    w.HabilitarMenus(true);
    // Answering No to the exit question keeps the window.
    mGuion->responder(BtNo);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    const auto& m = mGuion->mensajes()[0];
    EXPECT_EQ(m.texto, "¿Desea Ud. terminar la ejecución de la aplicación?");
    EXPECT_EQ(m.titulo, "Salir de VORN 2.0");
    EXPECT_EQ(m.icono, plataforma::ui::Icono::Pregunta);
    // Yes and No buttons with a question icon.
    EXPECT_EQ(m.botones, unsigned(BtSi | BtNo));

    // With Yes ready, the exit button closes the window.
    mGuion->responder(BtSi);
    w.Ejecutar("SbSalir");
    EXPECT_FALSE(w.isVisible());
    // Closing empties the block clipboard.
    EXPECT_EQ(mEntorno.filas("Bloque"), 0);
    EXPECT_EQ(mEntorno.filas("Bloque2"), 0);
}

TEST_F(TFmPrincipalPrueba, CerrarVistaDejaLaVentanaSinEsquema) {
    {
        // Scoped so this connection is closed before the window opens the same data.
        plataforma::datos::Conexion bd(mEntorno.datos());
        bd.ejecutar("INSERT INTO \"Esquemas\" (\"Cod\", \"Paginas\", \"Conectado\") VALUES "
                    "('EDIF1', 1, 0);");
    }
    TFmPrincipal w(mEntorno.ctx);
    ConCicloDeVida(w);
    w.show();
    w.HabilitarMenus(false);
    // A titled window with schematic EDIF1 open, three pages and page 2 current.
    w.setWindowTitle("VORN 2.0 - [EDIF1] Edificio");
    w.CrearDocumento();
    TEsquema& v = *w.Esquema();
    v.Codigo = "EDIF1";
    v.NumPaginas = 3;
    v.PaginaActual = 2;
    v.TipoPagina = 2;
    w.Contexto().EsquemaConectado = true;
    w.tsCAD()->addTab("Pág 1");
    w.tsCAD()->addTab("Pág 2");
    w.tsCAD()->addTab("Pág 3");
    w.tsCAD()->show();
    w.MostrarNumeroPagina();
    // Page 2 of 3 in panel 1; the tab index is zero-based.
    EXPECT_EQ(w.BarraEstado().Panel(1), "Pág. 2 de 3");
    EXPECT_EQ(w.tsCAD()->currentIndex(), 1);
    // Every panel filled, so the check below shows that closing empties panels 0 to 4.
    for (int i = 0; i < 6; ++i) {
        w.BarraEstado().PonerPanel(i, "x");
    }
    int cambios = 0;
    // Counts tab changes, so it can be seen that removing the tabs opens no page.
    QObject::connect(w.tsCAD(), &QTabBar::currentChanged, [&] { ++cambios; });

    w.CerrarVista();

    EXPECT_EQ(w.windowTitle(), "VORN 2.0");
    EXPECT_EQ(plataforma::ui::tituloAplicacion(), "VORN 2.0");
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(w.BarraEstado().Panel(i), "") << i;
    }
    EXPECT_EQ(w.tsCAD()->count(), 0);
    EXPECT_EQ(cambios, 0); // removing the tabs opened no page
    EXPECT_FALSE(w.tsCAD()->isVisible());
    EXPECT_FALSE(w.OCXDbCAD()->isVisible());
    EXPECT_TRUE(pruebas::Hijo<QLabel>(w, "ImFondo")->isVisible());
    EXPECT_TRUE(w.Esquema()->Codigo.empty());
    EXPECT_TRUE(habilitada(w, "imNuevo"));
    EXPECT_FALSE(habilitada(w, "imEdicion"));
    plataforma::datos::Conexion bd(mEntorno.datos());
    // The row had Paginas 1 and Conectado 0; closing wrote the view's 3 pages and the context's
    // connected flag.
    plataforma::datos::Consulta q(bd, "SELECT \"Paginas\", \"Conectado\" FROM \"Esquemas\"");
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoEntero(), 3);
    EXPECT_EQ(q.valor(1).comoEntero(), 1);
    // The application title is reset so later tests start without it.
    plataforma::ui::ponerTituloAplicacion({});
}

TEST_F(TFmPrincipalPrueba, ZoomMasYMenosOcultanLaRejilla) {
    TFmPrincipal w(mEntorno.ctx);
    plataforma::cad::Dibujo& dibujo = *w.OCXDbCAD()->Dibujo();
    // The GRID layer that the grid commands show and hide.
    dibujo.AddLayer("GRID", 7, 1);
    w.HabilitarMenus(false);
    QAction* rejilla = w.Accion("Mostrargrid1");
    auto rejillaVisible = [&] {
        for (const auto& c : dibujo.Capas()) {
            if (c.nombre == "GRID") {
                return c.visible;
            }
        }
        return false;
    };

    // The menu item toggles its mark once per click.
    rejilla->trigger();
    EXPECT_TRUE(rejilla->isChecked());
    EXPECT_TRUE(rejillaVisible());

    // Normal zoom, 100 %, leaves the grid as it was.
    w.Ejecutar("imZoomNormal");
    EXPECT_TRUE(rejilla->isChecked());
    EXPECT_EQ(w.BarraEstado().Panel(2), "100 %");

    // Zooming in to 200 % unmarks the item and hides the layer.
    w.Boton("SbZoomIn")->click();
    EXPECT_FALSE(rejilla->isChecked());
    EXPECT_FALSE(rejillaVisible());
    EXPECT_EQ(w.BarraEstado().Panel(2), "200 %");

    rejilla->trigger();
    EXPECT_TRUE(rejillaVisible());
    // Two zoom-outs go from 200 % to 100 % to 50 %, and the grid, shown again just before, is
    // hidden again.
    w.Accion("imZoomOut")->trigger();
    w.Accion("imZoomOut")->trigger();
    EXPECT_FALSE(rejilla->isChecked());
    EXPECT_FALSE(rejillaVisible());
    EXPECT_EQ(w.BarraEstado().Panel(2), "50 %");

    // Alinear flips its mark on each trigger: on, off, then on again.
    w.Accion("Alinear")->trigger();
    EXPECT_TRUE(w.Accion("Alinear")->isChecked());
    w.Accion("Alinear")->trigger();
    EXPECT_FALSE(w.Accion("Alinear")->isChecked());
    EXPECT_FALSE(w.Opciones().AlinearAGrid);
    w.Accion("Alinear")->trigger();
    // The document object reads the marks.
    EXPECT_TRUE(w.Opciones().AlinearAGrid);
    EXPECT_FALSE(w.Opciones().MostrarGrid);
}

TEST_F(TFmPrincipalPrueba, LosPanelesMuestranSuTextoEntero) {
    TFmPrincipal w(mEntorno.ctx);
    // A wide negative X and a generated page number give panels 3 and 1 long texts to hold.
    w.AreaDibujo().OCXDbCADGrMove(-1234, 297);
    TFmPrincipal::MostrarPaginaGenerada(w, 1296);
    w.BarraEstado().PonerPanel(0, "SMATV");
    w.BarraEstado().PonerPanel(2, "6400 %");
    for (int i = 0; i < 5; ++i) {
        auto* panel = pruebas::Hijo<QLabel>(w, QStringLiteral("Panel%1").arg(i));
        // Each label's content area must be at least as wide as its text in the label's font.
        EXPECT_GE(panel->contentsRect().width(),
                  panel->fontMetrics().horizontalAdvance(w.BarraEstado().Panel(i)))
            << i << ": " << w.BarraEstado().Panel(i).toStdString();
    }
}

TEST_F(TFmPrincipalPrueba, CoordenadasAyudaYAcercaDe) {
    TFmPrincipal w(mEntorno.ctx);
    w.AreaDibujo().OCXDbCADGrMove(12.4, 297);
    // 12.4 shows as 0012, a whole number padded to four digits; 297 shows as 0297.
    EXPECT_EQ(w.BarraEstado().Panel(3), "X= 0012");
    EXPECT_EQ(w.BarraEstado().Panel(4), "Y= 0297");
    w.HabilitarMenus(true);
    w.Accion("imIndice")->trigger();
    ASSERT_EQ(mGuion->llamadas("ayuda").size(), 1u);
    // The help index opens this help file at topic 0.
    EXPECT_EQ(mGuion->llamadas("ayuda")[0].detalle, "AYUDADIBUJO.HLP");
    EXPECT_EQ(mGuion->llamadas("ayuda")[0].numero, 0);
    // F1 inside a menu opens that menu's topic.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // F1 sent to the Ver menu opens that menu's topic, 1030.
    QCoreApplication::sendEvent(pruebas::Hijo<QMenu>(w, "imVer"), &f1);
    ASSERT_EQ(mGuion->llamadas("ayuda").size(), 2u);
    EXPECT_EQ(mGuion->llamadas("ayuda")[1].numero, 1030);
    // Help on help opens the page every program of the suite opens for it.
    w.Accion("imAyudadeAuda")->trigger();
    ASSERT_EQ(mGuion->llamadas("ayuda").size(), 3u);
    EXPECT_EQ(mGuion->llamadas("ayuda")[2].detalle, "index.html");

    // The About dialog is checked for its title and accepted.
    mGuion->manejar("FmAcercade", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Acerca de ...");
        d.accept();
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    w.Accion("imAcerca")->trigger();
    EXPECT_EQ(mGuion->dialogos(), QStringList{"FmAcercade"});

    // The outside programs are looked for beside the data folder.
    QDir(mEntorno.dir()).mkpath("Bin");
    QFile programa(mEntorno.dir() + "/Bin/presupuestos");
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.close();
    w.HabilitarBotonesPresupuestos();
    ASSERT_TRUE(w.Boton("sbPresupuestos")->isEnabled());
    EXPECT_FALSE(w.Boton("sbTasalia")->isEnabled());
    w.Boton("sbPresupuestos")->click();
    ASSERT_EQ(mGuion->llamadas("programa").size(), 1u);
    // The click runs the program by its full path.
    EXPECT_EQ(mGuion->llamadas("programa")[0].detalle, mEntorno.dir() + "/Bin/presupuestos");
}

// A right click on the two-output and two-input amplifier buttons opens a page of their own,
// which the installed help folder holds.
TEST_F(TFmPrincipalPrueba, BotonDerechoEnLosAmplificadoresAbreSuAyuda) {
    TFmPrincipal w(mEntorno.ctx);
    struct Caso {
        const char* boton;
        const char* pagina;
    };
    for (const Caso& c : {Caso{"SbAmplificador2", "Amplificador dos salidas"},
                          Caso{"SbAmplificador3", "Amplificador dos entradas"}}) {
        mGuion->olvidar();
        QToolButton* boton = w.Boton(c.boton);
        ASSERT_NE(boton, nullptr) << c.boton;
        // Enabled by hand, since Qt drops context-menu events on a disabled widget.
        boton->setEnabled(true);
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5),
                               boton->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(boton, &clic);
        ASSERT_EQ(mGuion->llamadas("ayuda").size(), 1u) << c.boton;
        const QString fichero = mGuion->llamadas("ayuda")[0].detalle;
        // The help file the click asked for, at topic 0, must map to this page in the installed
        // help folder.
        EXPECT_EQ(plataforma::ui::paginaAyuda(VORN_DATA "/ayuda", fichero, 0),
                  QUrl::fromLocalFile(VORN_DATA "/ayuda/" + QString::fromUtf8(c.pagina) + ".html"));
    }
}

TEST_F(TFmPrincipalPrueba, MientrasSeEsperaUnPuntoNadaPuedeCerrarNiGuardar) {
    TFmPrincipal w(mEntorno.ctx);
    ConCicloDeVida(w);
    w.show();
    w.HabilitarMenus(false);
    // Save and Undo are turned on first, so the check shows that the wait turns them off.
    w.BarraComandos().PonerGuardar(true);
    w.BarraComandos().PonerDeshacer(true);
    w.OCXDbCAD()->show();
    bool comprobado = false;
    // A zero-time timer fires inside the event loop GetPoint runs while it waits.
    QTimer::singleShot(0, &w, [&] {
        // A paste or zoom window waits without HabilitarComandos(false): the actions go off anyway.
        for (const char* n : {"imGuardar", "imDeshacer", "imCerrar", "imSalir", "imNuevo",
                              "imPegar", "imZoomIn", "imIndice", "imArchivo"}) {
            EXPECT_FALSE(habilitada(w, n)) << n;
        }
        EXPECT_FALSE(w.Boton("SbCerrar")->isEnabled());
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(mGuion->mensajes().empty());
        comprobado = true;
        // Ends the wait so GetPoint returns.
        w.OCXDbCAD()->AbortarEntrada();
    });
    double x = 0, y = 0;
    // The aborted wait returns 27, and the timer callback has run.
    EXPECT_EQ(w.OCXDbCAD()->GetPoint("Posicione el BLoque.", x, y), 27);
    EXPECT_TRUE(comprobado);
    // Once the wait is over, the actions come back on.
    for (const char* n : {"imGuardar", "imDeshacer", "imCerrar", "imSalir", "imZoomIn"}) {
        EXPECT_TRUE(habilitada(w, n)) << n;
    }
}

TEST_F(TFmPrincipalPrueba, UnaOrdenSinManejadorEstaDeshabilitadaHastaQueLoTiene) {
    TFmPrincipal w(mEntorno.ctx);
    w.HabilitarMenus(false);
    // With no handler, imResolver, its button and the tab bar are off, and running it throws.
    EXPECT_FALSE(habilitada(w, "imResolver"));
    EXPECT_FALSE(w.Boton("SbResolver")->isEnabled());
    EXPECT_FALSE(w.tsCAD()->isEnabled());
    EXPECT_THROW(w.Ejecutar("imResolver"), std::logic_error);

    int resueltos = 0;
    // Setting a handler turns both the action and the button on.
    w.PonerManejador("imResolver", [&] { ++resueltos; });
    EXPECT_TRUE(habilitada(w, "imResolver"));
    ASSERT_TRUE(w.Boton("SbResolver")->isEnabled());
    w.Boton("SbResolver")->click();
    w.Accion("imResolver")->trigger();
    // The button and the action each ran the handler once.
    EXPECT_EQ(resueltos, 2);
    EXPECT_FALSE(w.BarraComandos().ComandosSinManejador().contains("SbResolver"));
}

TEST_F(TFmPrincipalPrueba, UnNombreDesconocidoEsUnErrorDeProgramacion) {
    TFmPrincipal w(mEntorno.ctx);
    EXPECT_THROW(w.Ejecutar("imNoExiste"), std::logic_error);
    EXPECT_THROW(w.PonerManejador("imNoExiste", [] {}), std::logic_error);
    // imCapturar names a sub-menu, not a command, so it takes no handler.
    EXPECT_THROW(w.PonerManejador("imCapturar", [] {}), std::logic_error); // a sub-menu
    // These errors are thrown and show no message.
    EXPECT_TRUE(mGuion->mensajes().empty());
}

TEST_F(TFmPrincipalPrueba, LaHerramientaSeSueltaAlTerminarOAlNegarse) {
    TFmPrincipal w(mEntorno.ctx);
    w.HabilitarMenus(false);
    // SbDeriv2 is the tool under test; SbPuntero is the pointer tool it falls back to.
    QToolButton* deriv = w.Boton("SbDeriv2");
    QToolButton* puntero = w.Boton("SbPuntero");
    bool pulsadoDurante = false;
    // A tool refused at once (no page, a headend already placed, ...): nothing else happens.
    w.PonerManejador("imDeriv2", [&] { pulsadoDurante = deriv->isChecked(); });
    ASSERT_TRUE(deriv->isEnabled());
    // The button is pressed while the handler runs and released once the handler returns.
    deriv->click();
    EXPECT_TRUE(pulsadoDurante);
    EXPECT_FALSE(deriv->isChecked());
    EXPECT_TRUE(puntero->isChecked());

    // From the menu: the item is unchecked when the handler returns, whatever it did.
    w.PonerManejador("imDeriv2", [&] { w.Accion("imDeriv2")->setChecked(true); });
    w.Accion("imDeriv2")->trigger();
    EXPECT_FALSE(w.Accion("imDeriv2")->isChecked());

    // A tool that runs with the commands off and ends with them on again.
    w.PonerManejador("imDeriv2", [&] {
        w.HabilitarComandos(false);
        pulsadoDurante = deriv->isChecked();
        w.HabilitarComandos(true);
    });
    deriv->click();
    EXPECT_TRUE(pulsadoDurante);
    EXPECT_FALSE(deriv->isChecked());
    EXPECT_TRUE(puntero->isChecked());
}

TEST_F(TFmPrincipalPrueba, LasPestanasCambianLaPaginaSoloConSuManejador) {
    TFmPrincipal w(mEntorno.ctx);
    w.HabilitarMenus(false);
    w.tsCAD()->addTab("Pág 1");
    w.tsCAD()->addTab("Pág 2");
    // Without the page commands the tabs are off, and a change by the program opens nothing.
    EXPECT_FALSE(w.tsCAD()->isEnabled());
    // A change made by the program while the tabs are off calls nothing.
    w.tsCAD()->setCurrentIndex(1);
    int cambios = 0;
    w.PonerManejador("tsCAD", [&] { ++cambios; });
    EXPECT_TRUE(w.tsCAD()->isEnabled());
    // With a handler set, a change of tab calls it once.
    w.tsCAD()->setCurrentIndex(0);
    EXPECT_EQ(cambios, 1);
}
