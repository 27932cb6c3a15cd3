/*
 * Drives the order window and the order list as a user would, against the test database, and
 * checks both the screens and the stored rows. Each test registers a one-off handler for a form's
 * name before the call that shows it, and queues yes/no answers with responder before the step
 * that asks. A handler may register the next form's handler, so nested windows run in the order
 * the code opens them. The fixture gives every test a configured installer name, customer 1 and
 * quote 7 with three lines, two of them for the same reference. CadaControlLlegaASuManejador runs
 * a table of Enlace cases, each on a fresh window.
 */
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmSelecPed.h"

#include "comun/Hijo.h"
#include "comun/Teclear.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

#include <functional>

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using prueba::Hijo;

class VentanasDePedidos : public prueba::EntornoFormas {
protected:
    // Quote 7 holds reference 1101 twice, in sections 1 and 3 with 3 and 4 units, and 2345 on
    // channel 23 with 12. The tests below expect the two 1101 rows to become one order line.
    void SetUp() override {
        EntornoFormas::SetUp();
        TConfig c = ConfigDePrueba();
        c.nombre = "Antenas Sur";
        GrabarConfigDePrueba(c);
        Cliente(1, "Ana");
        Bd().ejecutar("INSERT INTO \"Presupuestos\" (\"Numero\", \"CodCli\") VALUES (7, 1)");
        Bd().ejecutar("INSERT INTO \"PresupDet\" (\"Numero\", \"Seccion\", \"Ref\", \"Canal1\", "
                      "\"Canal2\", \"Cantidad\") VALUES (7, 1, 1101, '', '', 3), "
                      "(7, 3, 1101, '', '', 4), (7, 2, 2345, '23', '', 12)");
    }
    // Reads the first column of the first row as an integer, for the unit counts the tests check.
    int Escalar(const std::string& sql) {
        return static_cast<int>(Consulta(Bd(), sql).escalar().comoEntero());
    }
};

TEST_F(VentanasDePedidos, PedidoCreadoDesdeElPresupuestoYReabierto) {
    TfmPresup presupuesto(Bd());
    // Runs when EditarPresupuesto below shows the quote, and the order is created from inside it.
    ui->manejarUnaVez("fmPresup", [&](QDialog& d) {
        ui->responder(BtNo); // units to order are adjusted to packs
        ui->manejarUnaVez("fmPedidos", [&](QDialog& p) {
            auto& f = static_cast<TfmPedidos&>(p);
            EXPECT_TRUE(f.PedidoNuevo);
            EXPECT_EQ(Hijo<QLineEdit>(p, "edNombreCliente")->text(), "Ana");
            EXPECT_EQ(Hijo<QLineEdit>(p, "edPresupuesto")->text(), "7");
            EXPECT_EQ(Hijo<QLineEdit>(p, "edInstalador")->text(), "Antenas Sur");
            // No other tab before the number.
            auto* pestanas = Hijo<QTabWidget>(p, "pcPedido");
            // Without an order number the tab change is refused: the page stays at 0 and the
            // message is the last one shown.
            pruebas::Pestana(*pestanas, 1);
            EXPECT_EQ(pestanas->currentIndex(), 0);
            EXPECT_EQ(Textos().back(), textos::kNumeroPedidoAntesDeSeguir.texto);
            Hijo<QLineEdit>(p, "edNumeroPedido")->setText("P-7");
            pruebas::Pestana(*pestanas, 1);
            EXPECT_EQ(pestanas->currentIndex(), 1);
            // Two lines, not three: 1101 from sections 1 and 3 is summed into one line with 7
            // needed units.
            EXPECT_EQ(f.Edicion().Lineas().numRegistros(), 2);
            EXPECT_TRUE(Hijo<QPushButton>(p, "buEditar")->isEnabled());
            // Accept is off while no line is being edited, and Edit is the way in.
            EXPECT_FALSE(Hijo<QPushButton>(p, "buAceptar")->isEnabled());
            pruebas::Pestana(*pestanas, 2);
            Hijo<QPlainTextEdit>(p, "meObservaciones")->setPlainText("Urgente");
            ui->responder(BtSi); // leave the order
            Hijo<QPushButton>(p, "buCerrar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // Opens the order window from the quote; the fmPedidos handler above runs inside this
        // call.
        presupuesto.buPedidoClick();
        // Once the order exists, the quote's button switches to editing it.
        EXPECT_EQ(Hijo<QPushButton>(d, "buPedido")->text(), textos::kEditarPedido);
        ui->responder(BtSi); // leave the quote
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    presupuesto.EditarPresupuesto(7);
    // Every queued answer was used, so each question came where the script expected it.
    EXPECT_EQ(ui->respuestasPendientes(), 0);
    // Worked numbers: 1101 needs 3 + 4 = 7 units and 10 are ordered, while 2345 needs 12 and 20
    // are ordered, after the pack adjustment answered with No above.
    EXPECT_EQ(Escalar("SELECT \"Unidades a pedir\" FROM \"PediDet\" WHERE \"Ref\" = 1101"), 10);
    EXPECT_EQ(Escalar("SELECT \"Unidades necesarias\" FROM \"PediDet\" WHERE \"Ref\" = 1101"), 7);
    EXPECT_EQ(Escalar("SELECT \"Unidades a pedir\" FROM \"PediDet\" WHERE \"Ref\" = 2345"), 20);

    // The list opens it again, with its quote and observations.
    TfmSelecPed lista(Bd());
    // A stored order is reopened with its number locked, so its key cannot be changed.
    ui->manejarUnaVez("fmPedidos", [&](QDialog& p) {
        EXPECT_EQ(Hijo<QLineEdit>(p, "edNumeroPedido")->text(), "P-7");
        EXPECT_TRUE(Hijo<QLineEdit>(p, "edNumeroPedido")->isReadOnly());
        EXPECT_EQ(Hijo<QPlainTextEdit>(p, "meObservaciones")->toPlainText(), "Urgente");
        ui->responder(BtSi);
        Hijo<QPushButton>(p, "buCerrar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    lista.buEditarClick();
    // dialogos() records the forms shown, proving the list really opened the order.
    EXPECT_TRUE(ui->dialogos().contains("fmPedidos"));
}

TEST_F(VentanasDePedidos, ListaCreaSinNumeroYBorraHastaVaciarse) {
    TfmSelecPed lista(Bd());
    // With no orders there is nothing to edit.
    EXPECT_FALSE(Hijo<QPushButton>(lista, "buEditar")->isEnabled());
    // Created and left without a number: nothing is added.
    ui->manejarUnaVez("fmPedidos", [&](QDialog& p) {
        ui->responder(BtSi);
        Hijo<QPushButton>(p, "buCerrar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    // Leaving a new order without a number shows kSalirSinNumeroPedido and stores nothing, so the
    // list stays empty.
    lista.buCrearClick();
    EXPECT_EQ(Textos().back(), textos::kSalirSinNumeroPedido.texto);
    EXPECT_EQ(lista.Pedidos().numRegistros(), 0);
    // Created with a number and a template's lines.
    Bd().ejecutar("INSERT INTO \"Cabeceras\" (\"Codigo\", \"Descripcion\") VALUES (1, 'Mástil')");
    Bd().ejecutar("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", \"Cantidad\", "
                  "\"Canal1\", \"Canal2\") VALUES (1, 1, 1101, 2, '', '')");
    ui->manejarUnaVez("fmPedidos", [&](QDialog& p) {
        Hijo<QLineEdit>(p, "edNumeroPedido")->setText("N1");
        pruebas::Pestana(*Hijo<QTabWidget>(p, "pcPedido"), 1);
        ui->manejarUnaVez("fmSelCabeceras", [](QDialog& l) {
            EXPECT_TRUE(Hijo<QPushButton>(l, "buAceptar")->isEnabled());
            l.accept();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        // Accepting the selector brings the template's lines in; 2 needed units of 1101 turn into
        // 10 to order, as checked below.
        Hijo<QPushButton>(p, "buCabeceras")->click();
        ui->responder(BtSi);
        Hijo<QPushButton>(p, "buCerrar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    lista.buCrearClick();
    EXPECT_EQ(lista.Pedidos().numRegistros(), 1);
    EXPECT_EQ(Escalar("SELECT \"Unidades a pedir\" FROM \"PediDet\" WHERE \"NumeroPedido\" = "
                      "'N1'"),
              10);
    EXPECT_TRUE(Hijo<QPushButton>(lista, "buBorrar")->isEnabled());
    // No keeps the order, so the count stays 1. The second try, with Yes, deletes it together with
    // its lines.
    ui->responder(BtNo);
    lista.buBorrarClick();
    EXPECT_EQ(lista.Pedidos().numRegistros(), 1);
    ui->responder(BtSi);
    lista.buBorrarClick();
    EXPECT_EQ(Textos().back(), textos::kBorrarPedido.texto);
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"PediDet\""), 0);
    EXPECT_EQ(lista.Pedidos().numRegistros(), 0);
    // After the last order is gone, every button that needs a current row is off.
    for (const char* b : {"buEditar", "buBorrar", "buVistaPreliminar"})
        EXPECT_FALSE(Hijo<QPushButton>(lista, b)->isEnabled()) << b;
}

// What each control of the header and the pages sets off, through the window that wires them to
// each other: a step on a shown editor, and what must follow. The order P-1 has one line; "-1"
// opens a new order.
struct Enlace {
    // Case name, shown by SCOPED_TRACE when a check fails.
    const char* como;
    // Passed to EditarPedido: an existing order's number, or "-1" for a new one.
    const char* numero;
    // Runs on the shown window, after it is activated.
    std::function<void(QDialog&)> paso;
    // Runs after pending events are processed, with the window and its form object.
    std::function<void(QDialog&, TfmPedidos&)> comprobar;
};

QAbstractItemView* Lineas(QDialog& d) {
    return Hijo<QAbstractItemView>(d, "dbgLineas");
}

// The line page shown with its line in edit, on the column given.
void EditarEnColumna(QDialog& d, int columna) {
    pruebas::Pestana(*Hijo<QTabWidget>(d, "pcPedido"), 1);
    Hijo<QPushButton>(d, "buEditar")->click();
    QAbstractItemView* rejilla = Lineas(d);
    // Row 0 needs at least one line, which order P-1 has.
    rejilla->setCurrentIndex(rejilla->model()->index(0, columna));
}

// A double click as the window system sends it: a press and release, then the double click on the
// cell pressed.
void DobleClic(QAbstractItemView& rejilla, const QModelIndex& celda) {
    const QPointF punto(rejilla.visualRect(celda).center());
    // QAbstractItemView reacts to a double click only on the cell it saw pressed, so the press and
    // release come first.
    pruebas::PulsarEn(rejilla.viewport(), punto.toPoint());
    QMouseEvent doble(QEvent::MouseButtonDblClick, punto, rejilla.viewport()->mapToGlobal(punto),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rejilla.viewport(), &doble);
}

std::vector<Enlace> Enlaces(plataforma::ui::ServiciosUIGuion& ui, plataforma::datos::Conexion& bd) {
    // Closes a child form as Rejected, so a case only proves the form opened.
    const auto rechazar = [](QDialog&) { return int(QDialog::Rejected); };
    return {
        {"TabEnLaUltimaColumnaGuardaYEmpiezaOtra", "P-1",
         [](QDialog& d) {
             // Column 6 is the last one. Tab there stores the line and starts another, so the grid
             // has 2 rows, is still in edit and is back at column 0.
             EditarEnColumna(d, 6);
             pruebas::Tecla(Lineas(d), Qt::Key_Tab);
         },
         [](QDialog& d, TfmPedidos& f) {
             EXPECT_EQ(Lineas(d)->model()->rowCount(), 2);
             EXPECT_TRUE(f.Edicion().EditandoLinea());
             EXPECT_EQ(Lineas(d)->currentIndex().column(), 0);
         }},
        {"IntroGuardaLaLineaSinCerrar", "P-1",
         [](QDialog& d) {
             EditarEnColumna(d, 4);
             pruebas::Tecla(Lineas(d), Qt::Key_Return);
         },
         [](QDialog& d, TfmPedidos& f) {
             EXPECT_FALSE(f.Edicion().EditandoLinea());
             EXPECT_TRUE(Hijo<QPushButton>(d, "buEditar")->isEnabled());
             EXPECT_TRUE(d.isVisible());
         }},
        {"AceptarLlevaElFocoALasPestanas", "P-1",
         [](QDialog& d) {
             EditarEnColumna(d, 4);
             Hijo<QPushButton>(d, "buAceptar")->click();
         },
         [](QDialog& d, TfmPedidos& f) {
             EXPECT_FALSE(f.Edicion().EditandoLinea());
             // The tabs take the focus on their bar.
             EXPECT_EQ(d.focusWidget(), Hijo<QTabWidget>(d, "pcPedido")->focusProxy());
         }},
        {"DobleClicAbreLosAcabados", "P-1",
         [&ui, rechazar](QDialog& d) {
             pruebas::Pestana(*Hijo<QTabWidget>(d, "pcPedido"), 1);
             // The fmDatos handler must be in place before the double click, since the form opens
             // during it.
             ui.manejarUnaVez("fmDatos", rechazar);
             DobleClic(*Lineas(d), Lineas(d)->model()->index(0, 1));
         },
         [&ui](QDialog&, TfmPedidos&) { EXPECT_TRUE(ui.dialogos().contains("fmDatos")); }},
        {"ElNombreAbreLosClientesYVuelveALaCabecera", "P-1",
         [&ui, rechazar](QDialog& d) {
             // The click lands on the name box while page 2 is current; the case expects the
             // window back on page 0 with the focus on the date.
             pruebas::Pestana(*Hijo<QTabWidget>(d, "pcPedido"), 2);
             ui.manejarUnaVez("fmSelClientes", rechazar);
             pruebas::PulsarEn(Hijo<QLineEdit>(d, "edNombreCliente"), QPoint(5, 5));
         },
         [&ui](QDialog& d, TfmPedidos&) {
             EXPECT_TRUE(ui.dialogos().contains("fmSelClientes"));
             EXPECT_EQ(Hijo<QTabWidget>(d, "pcPedido")->currentIndex(), 0);
             EXPECT_EQ(d.focusWidget(), Hijo<QLineEdit>(d, "edFecha"));
         }},
        {"ElNumeroGrabadoHabilitaLasLineas", "-1",
         [](QDialog& d) {
             // Typed key by key and left with Tab, so leaving the box is what stores the number.
             // The box then locks and the line buttons turn on.
             auto* numero = Hijo<QLineEdit>(d, "edNumeroPedido");
             numero->setFocus();
             pruebas::Escribir(numero, QStringLiteral("N2"));
             pruebas::Tecla(numero, Qt::Key_Tab);
         },
         [](QDialog& d, TfmPedidos& f) {
             EXPECT_EQ(f.Edicion().Numero(), std::optional<std::string>("N2"));
             EXPECT_TRUE(Hijo<QLineEdit>(d, "edNumeroPedido")->isReadOnly());
             for (const char* b : {"buAnadir", "buAcabados", "buCabeceras"})
                 EXPECT_TRUE(Hijo<QPushButton>(d, b)->isEnabled()) << b;
         }},
        {"ElModoDeEnvioSeGuarda", "P-1",
         [](QDialog& d) { Q_EMIT Hijo<QComboBox>(d, "cbModoEnvio")->activated(2); },
         [&bd](QDialog&, TfmPedidos&) {
             EXPECT_EQ(Consulta(bd, "SELECT \"ModoEnvio\" FROM \"Pedidos\" WHERE "
                                    "\"NumeroPedido\" = 'P-1'")
                           .escalar()
                           .comoEntero(),
                       3);
         }},
        {"CortarQuitaElTextoElegido", "P-1",
         [](QDialog& d) {
             // Page 2 holds the observations box, whose whole text is selected and cut.
             pruebas::Pestana(*Hijo<QTabWidget>(d, "pcPedido"), 2);
             auto* caja = Hijo<QPlainTextEdit>(d, "meObservaciones");
             caja->setPlainText("Urgente");
             caja->selectAll();
             Hijo<QPushButton>(d, "buCortar")->click();
         },
         [](QDialog& d, TfmPedidos&) {
             EXPECT_EQ(Hijo<QPlainTextEdit>(d, "meObservaciones")->toPlainText(), "");
         }},
    };
}

TEST_F(VentanasDePedidos, CadaControlLlegaASuManejador) {
    Bd().ejecutar("INSERT INTO \"Pedidos\" (\"NumeroPedido\", \"NumeroPresupuesto\") "
                  "VALUES ('P-1', 7)");
    Bd().ejecutar("INSERT INTO \"PediDet\" (\"NumeroPedido\", \"Ref\", \"Canal1\", \"Canal2\", "
                  "\"Unidades necesarias\", \"Unidades a pedir\") VALUES ('P-1', 1101, '', '', "
                  "2, 2)");
    // Each case opens its own TfmPedidos, so only the database rows a step writes carry over to
    // the next case.
    for (const Enlace& e : Enlaces(*ui, Bd())) {
        SCOPED_TRACE(e.como);
        TfmPedidos f(Bd());
        bool hecho = false;
        ui->manejarUnaVez("fmPedidos", [&](QDialog& d) {
            // The window is activated so keys and focus changes reach it.
            pruebas::Activar(d);
            e.paso(d);
            // Lets queued events, such as those a key or a click posts, run before the checks.
            pruebas::Procesar();
            e.comprobar(d, f);
            // Proves the handler ran; without it, a form that never opened would pass.
            hecho = true;
            ui->responder(BtSi); // leave the order
            Hijo<QPushButton>(d, "buCerrar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        f.EditarPedido(e.numero, -1);
        EXPECT_TRUE(hecho);
    }
}

// The order's print button is the quote's: its text and printer icon, never a list view.
TEST_F(VentanasDePedidos, ElBotonDeImprimirEsElDelPresupuesto) {
    TfmPedidos pedido(Bd());
    TfmPresup presupuesto(Bd());
    auto* dePedido = Hijo<QPushButton>(pedido, "buImprimir");
    auto* dePresupuesto = Hijo<QPushButton>(presupuesto, "buImprimir");
    ASSERT_TRUE(dePedido && dePresupuesto);
    EXPECT_EQ(dePedido->text(), dePresupuesto->text());
    EXPECT_EQ(dePedido->icon().name(), dePresupuesto->icon().name());
    // At least one of text and icon must be present, so the button is never blank.
    EXPECT_FALSE(dePedido->text().isEmpty() && dePedido->icon().isNull());
    const QImage lista =
        pedido.style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16).toImage();
    // The icon may be missing, but if present, its 16-pixel image must differ from the style's
    // detailed-view icon.
    EXPECT_TRUE(dePedido->icon().isNull() || dePedido->icon().pixmap(16).toImage() != lista);
}

} // namespace
} // namespace presupuestos
