/*
 * The quote list, built on VentanaLista over Presupuestos, with the customer's name added as a
 * calculated column. The same commands are reachable from the buttons and from the grid's context
 * menu. Creating and editing open a TfmPresup editor inside a block, then reread the list and
 * place the cursor. Deleting asks first, then may ask about the quote's order. Previewing asks
 * whether to include references. EstadoBotones extends the base rule to the menu's Im&primir
 * action.
 */
#include "presupuestos/formas/TfmSelecPres.h"

#include "presupuestos/formas/ComandoProtegido.h"

#include "presupuestos/formas/AvisosVentana.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/Clientes.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"

#include <QAction>

namespace presupuestos {

using plataforma::datos::Valor;
using plataforma::ui::Icono;

TfmSelecPres::TfmSelecPres(plataforma::datos::Conexion& conexion, QWidget* padre)
    : VentanaLista(conexion, "Presupuestos", padre) {
    // The Cliente column must exist before Montar opens the table and lists it among the grid's
    // columns.
    PonerColumnaCliente(mTabla);
    Montar({"fmSelecPres",
            "Selección de Presupuesto",
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
            QSize(378 + 40, 250 + 20),
            "dbgPresupuestos",
            {{{"Numero", QStringLiteral("Nº presup"), true}, 70, true, false},
             {{"Cliente", QStringLiteral("Cliente"), true}, 167, false, false}},
            {{{"buCerrar", "Cerra&r", "Cierra  la pantalla", true, 100},
              {"buCrear", "&Crear", "Crear un presupuesto nuevo", true, 10},
              {"buEditar", "&Editar", "Edita el presupuesto seleccionado", true, 101},
              {"buBorrar", "&Borrar", "Borra el presupuesto seleccionado", true, 102},
              {"buVistaPreliminar", "&Vista preliminar", "Imprimir", false, 103},
              {"buAyuda", "&Ayuda", "", true, 0}}},
            100});

    // The pop-up menu of the grid; its "&Borrar" opens the quote, as "&Editar" does.
    RejillaTabla& rejilla = Rejilla();
    rejilla.setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each action is a child of the grid and is connected the way Montar connects the buttons.
    // Passing a VentanaLista member pointer still calls this class's override, because the
    // functions are virtual.
    auto accion = [&](const QString& texto, void (VentanaLista::*comando)()) {
        auto* a = new QAction(texto, &rejilla);
        ConectarProtegido(a, &QAction::triggered, this, comando);
        rejilla.addAction(a);
        return a;
    };
    accion(QStringLiteral("&Crear"), &VentanaLista::buCrearClick);
    accion(QStringLiteral("&Editar"), &VentanaLista::buEditarClick);
    accion(QStringLiteral("&Borrar"), &VentanaLista::buEditarClick);
    auto* cerrar = new QAction(QStringLiteral("Cerra&r"), &rejilla);
    // Cerrar rejects the dialog, the same as the Cerrar button in Montar.
    connect(cerrar, &QAction::triggered, this, &QDialog::reject);
    rejilla.addAction(cerrar);
    // Im&primir is kept so that EstadoBotones can enable or disable it.
    mImprimir = accion(QStringLiteral("Im&primir"), &VentanaLista::buVistaPreliminarClick);
    // Montar does not set the buttons' state, so the first state is set here, once mImprimir
    // exists.
    EstadoBotones();
}

void TfmSelecPres::EstadoBotones() {
    VentanaLista::EstadoBotones();
    // The null check covers a call made before the menu has been built.
    if (mImprimir) mImprimir->setEnabled(!mTabla.vacia());
}

void TfmSelecPres::buCrearClick() {
    {
        TfmPresup editor(mConexion, this);
        editor.PresupuestoNuevo = true;
        editor.EditarPresupuesto(-1);
    }
    // The new quote is not known by number here; the cursor goes to the last row after the reread.
    Releer();
    mTabla.ultimo();
}

void TfmSelecPres::buEditarClick() {
    if (mTabla.vacia()) return;
    const Valor numero = mTabla.campo("Numero");
    {
        TfmPresup editor(mConexion, this);
        editor.PresupuestoNuevo = false;
        editor.EditarPresupuesto(static_cast<int>(numero.comoEntero()));
    }
    Releer();
    mTabla.localizar("Numero", numero);
}

void TfmSelecPres::buBorrarClick() {
    if (mTabla.vacia()) return;
    // The number is read before the questions, from the row that was current when Borrar was
    // chosen.
    const auto numero = static_cast<std::int32_t>(mTabla.campo("Numero").comoEntero());
    if (!Preguntar(textos::kBorrarPresupuesto)) return;
    // The second question is asked only when the quote has an order. If it has none, or the answer
    // is No, borrarPedido is false and the quote is still deleted.
    const bool borrarPedido = PedidoDePresupuesto(mConexion, numero) &&
                              Preguntar(textos::kBorrarPedidoAsociado, Icono::Aviso);
    BorrarPresupuesto(mConexion, numero, borrarPedido);
    Releer();
}

void TfmSelecPres::buVistaPreliminarClick() {
    if (mTabla.vacia()) return;
    const auto numero = static_cast<int>(mTabla.campo("Numero").comoEntero());
    const CatalogoTablas catalogo(mConexion);
    const TConfig config = LeerConfigPresupuestos();
    // The question about references comes before the report is built, on every preview.
    const bool referencias = PreguntarReferencias();
    if (const auto informe = ImprimirPresupuesto(mConexion, config, catalogo, numero, referencias))
        Ver(*informe, this);
}

} // namespace presupuestos
