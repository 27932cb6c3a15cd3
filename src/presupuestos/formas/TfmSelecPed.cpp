/*
 * The order list, built on VentanaLista over the Pedidos table. The constructor hands its layout
 * to Montar and then loads the rows. Each command acts on the current row: it opens a TfmPedidos
 * editor, deletes the order after a question, or previews it. Creating, editing and deleting then
 * call Releer, so the list and the enabled buttons follow the change. Each editor lives in its own
 * block and is destroyed before the reread.
 */
#include "presupuestos/formas/TfmSelecPed.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/TextosPedidos.h"

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Valor;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::Icono;

TfmSelecPed::TfmSelecPed(plataforma::datos::Conexion& conexion, QWidget* padre)
    : VentanaLista(conexion, "Pedidos", padre) {
    Montar(
        {"fmSelecPed",
         "Selección de Pedido",
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
         QSize(284 + 40, 222 + 20),
         "dbgPedidos",
         {{{"NumeroPedido", QStringLiteral("Nº Pedido"), true}, 60, true, false},
          {{"NumeroPresupuesto", QStringLiteral("Nº Presupuesto"), true}, 79, true, false}},
         {{{"buCerrar", "Cerra&r", "Cerrrar la pantalla", false, 2006},
           {"buCrear", "&Crear", "Crear un pedido nuevo", false, 2002},
           {"buEditar", "&Editar", "Editar el pedido seleccionado", false, 2003},
           {"buBorrar", "&Borrar", "Borrar el  pedido seleccionado", false, 2004},
           {"buVistaPreliminar", "&Vista preliminar", "Vista preliminar del pedido", false, 2001},
           {"buAyuda", "&Ayuda", "Ayuda", false, 0}}},
         2006});
    // Montar opens the table, but only Releer sets which buttons are enabled.
    Releer();
}

void TfmSelecPed::buCrearClick() {
    {
        // The block destroys the editor before the list is read again.
        TfmPedidos editor(mConexion, this);
        editor.PedidoNuevo = true;
        // "-1" as number and -1 as quote are what this list passes to EditarPedido for a new
        // order.
        editor.EditarPedido("-1", -1);
    }
    Releer();
}

void TfmSelecPed::buEditarClick() {
    if (mTabla.vacia()) return;
    const Valor numero = mTabla.campo("NumeroPedido");
    // A null quote number is passed as -1.
    const auto presupuesto = mTabla.campo("NumeroPresupuesto").comoEnteroOpcional();
    {
        TfmPedidos editor(mConexion, this);
        editor.PedidoNuevo = false;
        editor.EditarPedido(numero.comoTexto(), presupuesto ? static_cast<int>(*presupuesto) : -1);
    }
    Releer();
    // After the reread the cursor goes back to the order that was open, by its number.
    mTabla.localizar("NumeroPedido", numero);
}

void TfmSelecPed::buBorrarClick() {
    if (mTabla.vacia()) return;
    // The order is deleted only on Sí; the list is read again either way.
    if (plataforma::ui::mostrarMensaje(TextoQt(textos::kBorrarPedido.texto),
                                       TextoQt(textos::kBorrarPedido.titulo), Icono::Pregunta,
                                       BtSi | BtNo) == BtSi)
        BorrarPedido(mConexion, mTabla.campo("NumeroPedido").comoTexto());
    Releer();
}

void TfmSelecPed::buVistaPreliminarClick() {
    if (mTabla.vacia()) return;
    // The catalogue is opened only for this report, and ImprimirPedido reads the configuration
    // afresh each time. Nothing is shown when no report is returned.
    const CatalogoTablas catalogo(mConexion);
    if (const auto informe = ImprimirPedido(mConexion, LeerConfigPresupuestos(), catalogo,
                                            mTabla.campo("NumeroPedido").comoTexto()))
        Ver(*informe, this);
}

} // namespace presupuestos
