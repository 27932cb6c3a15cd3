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

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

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
    int Escalar(const std::string& sql) {
        return static_cast<int>(Consulta(Bd(), sql).escalar().comoEntero());
    }
};

TEST_F(VentanasDePedidos, PedidoCreadoDesdeElPresupuestoYReabierto) {
    TfmPresup presupuesto(Bd());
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
            pruebas::Pestana(*pestanas, 1);
            EXPECT_EQ(pestanas->currentIndex(), 0);
            EXPECT_EQ(Textos().back(), textos::kNumeroPedidoAntesDeSeguir.texto);
            Hijo<QLineEdit>(p, "edNumeroPedido")->setText("P-7");
            pruebas::Pestana(*pestanas, 1);
            EXPECT_EQ(pestanas->currentIndex(), 1);
            EXPECT_EQ(f.Edicion().Lineas().numRegistros(), 2);
            EXPECT_TRUE(Hijo<QPushButton>(p, "buEditar")->isEnabled());
            EXPECT_FALSE(Hijo<QPushButton>(p, "buAceptar")->isEnabled());
            pruebas::Pestana(*pestanas, 2);
            Hijo<QPlainTextEdit>(p, "meObservaciones")->setPlainText("Urgente");
            ui->responder(BtSi); // leave the order
            Hijo<QPushButton>(p, "buCerrar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        presupuesto.buPedidoClick();
        EXPECT_EQ(Hijo<QPushButton>(d, "buPedido")->text(), textos::kEditarPedido);
        ui->responder(BtSi); // leave the quote
        d.reject();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    presupuesto.EditarPresupuesto(7);
    EXPECT_EQ(ui->respuestasPendientes(), 0);
    EXPECT_EQ(Escalar("SELECT \"Unidades a pedir\" FROM \"PediDet\" WHERE \"Ref\" = 1101"), 10);
    EXPECT_EQ(Escalar("SELECT \"Unidades necesarias\" FROM \"PediDet\" WHERE \"Ref\" = 1101"), 7);
    EXPECT_EQ(Escalar("SELECT \"Unidades a pedir\" FROM \"PediDet\" WHERE \"Ref\" = 2345"), 20);

    // The list opens it again, with its quote and observations.
    TfmSelecPed lista(Bd());
    ui->manejarUnaVez("fmPedidos", [&](QDialog& p) {
        EXPECT_EQ(Hijo<QLineEdit>(p, "edNumeroPedido")->text(), "P-7");
        EXPECT_TRUE(Hijo<QLineEdit>(p, "edNumeroPedido")->isReadOnly());
        EXPECT_EQ(Hijo<QPlainTextEdit>(p, "meObservaciones")->toPlainText(), "Urgente");
        ui->responder(BtSi);
        Hijo<QPushButton>(p, "buCerrar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    lista.buEditarClick();
    EXPECT_TRUE(ui->dialogos().contains("fmPedidos"));
}

TEST_F(VentanasDePedidos, ListaCreaSinNumeroYBorraHastaVaciarse) {
    TfmSelecPed lista(Bd());
    EXPECT_FALSE(Hijo<QPushButton>(lista, "buEditar")->isEnabled());
    // Created and left without a number: nothing is added.
    ui->manejarUnaVez("fmPedidos", [&](QDialog& p) {
        ui->responder(BtSi);
        Hijo<QPushButton>(p, "buCerrar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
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
    ui->responder(BtNo);
    lista.buBorrarClick();
    EXPECT_EQ(lista.Pedidos().numRegistros(), 1);
    ui->responder(BtSi);
    lista.buBorrarClick();
    EXPECT_EQ(Textos().back(), textos::kBorrarPedido.texto);
    EXPECT_EQ(Escalar("SELECT COUNT(*) FROM \"PediDet\""), 0);
    EXPECT_EQ(lista.Pedidos().numRegistros(), 0);
    for (const char* b : {"buEditar", "buBorrar", "buVistaPreliminar"})
        EXPECT_FALSE(Hijo<QPushButton>(lista, b)->isEnabled()) << b;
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
    EXPECT_FALSE(dePedido->text().isEmpty() && dePedido->icon().isNull());
    const QImage lista =
        pedido.style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16).toImage();
    EXPECT_TRUE(dePedido->icon().isNull() || dePedido->icon().pixmap(16).toImage() != lista);
}

} // namespace
} // namespace presupuestos
