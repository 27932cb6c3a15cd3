/*
 * Runs the quote list dialog: a read-only cursor on Presupuestos with a computed Cliente field,
 * shown in a grid beside a column of buttons and a context menu. Each command reads the selected
 * quote's number from the cursor and runs its editor, delete or report. Releer then refreshes the
 * cursor, and EstadoBotones enables the commands only while there are quotes. Customer names come
 * from a cache that is rebuilt when the Clientes table's version or the connection's epoch
 * changes. A HintVentana shows status tips in this dialog's bar until done or the destructor puts
 * the previous handler back.
 */
#include "presupuestos/TfmSelecPres.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/CatalogoTablas.h"
#include "presupuestos/Clientes.h"
#include "presupuestos/EdicionPresupuesto.h"
#include "presupuestos/InformesPresupuestos.h"
#include "presupuestos/RejillaTabla.h"
#include "presupuestos/TfmPresup.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::datos::Valor;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::Icono;

TfmSelecPres::TfmSelecPres(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mConexion(conexion), mPresup(conexion, "Presupuestos") {
    setObjectName("fmSelecPres");
    setWindowTitle(QStringLiteral("Selección de Presupuesto"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(378 + 40, 250 + 20);

    // The customer's name of each quote, looked up by its code.
    mPresup.anadirCampoCalculado("Cliente");
    // Cliente is filled from CodCli through NombreCliente, which answers from its map instead of
    // looking up each customer.
    mPresup.alCalcularCampos = [this](plataforma::datos::Tabla& t) {
        t.ponerCampo("Cliente", NombreCliente(t.campo("CodCli")));
    };
    mPresup.ponerSoloLectura(true);
    mPresup.abrir();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    auto* fila = new QHBoxLayout();
    // Two columns: the quote number, 70 wide and centred, and the customer, 167 wide.
    dbgPresupuestos =
        new RejillaTabla(mPresup,
                         {{{"Numero", QStringLiteral("Nº presup"), true}, 70, true, false},
                          {{"Cliente", QStringLiteral("Cliente"), true}, 167, false, false}},
                         this);
    dbgPresupuestos->setObjectName("dbgPresupuestos");
    dbgPresupuestos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPresupuestos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fila->addWidget(dbgPresupuestos, 1);
    auto* botones = new QVBoxLayout();
    // With comoTip, PonerHint splits the hint into a tooltip and a status tip; otherwise the text
    // is only a status tip, shown in the dialog's bar.
    auto boton = [&](const char* nombre, const QString& texto, const QString& hint, bool comoTip) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        if (comoTip)
            PonerHint(b, hint);
        else
            b->setStatusTip(hint);
        botones->addWidget(b);
        return b;
    };
    buCerrar =
        boton("buCerrar", QStringLiteral("Cerra&r"), QStringLiteral("Cierra  la pantalla"), false);
    buCrear = boton("buCrear", QStringLiteral("&Crear"),
                    QStringLiteral("Crear un presupuesto nuevo"), false);
    buEditar = boton("buEditar", QStringLiteral("&Editar"),
                     QStringLiteral("Edita el presupuesto seleccionado"), false);
    buBorrar = boton("buBorrar", QStringLiteral("&Borrar"),
                     QStringLiteral("Borra el presupuesto seleccionado"), false);
    buVistaPreliminar = boton("buVistaPreliminar", QStringLiteral("&Vista preliminar"),
                              QStringLiteral("Imprimir"), true);
    buAyuda = boton("buAyuda", QStringLiteral("&Ayuda"), QString(), false);
    // Enter opens the selected quote. autoDefault is off on every button, so focus moving between
    // buttons does not change the default.
    buEditar->setDefault(true);
    botones->addStretch();
    fila->addLayout(botones);
    raiz->addLayout(fila, 1);
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    // The pop-up menu of the grid; its "&Borrar" opens the quote, as "&Editar" does.
    dbgPresupuestos->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Actions belong to the grid, and with ActionsContextMenu they form its right-click menu.
    auto accion = [&](const QString& texto, auto manejador) {
        auto* a = new QAction(texto, dbgPresupuestos);
        connect(a, &QAction::triggered, this, manejador);
        dbgPresupuestos->addAction(a);
        return a;
    };
    accion(QStringLiteral("&Crear"), [this] { buCrearClick(); });
    accion(QStringLiteral("&Editar"), [this] { buEditarClick(); });
    accion(QStringLiteral("&Borrar"), [this] { buEditarClick(); });
    accion(QStringLiteral("Cerra&r"), [this] { reject(); });
    // Kept so that EstadoBotones can disable printing from the menu along with the button.
    mImprimir = accion(QStringLiteral("Im&primir"), [this] { buVistaPreliminarClick(); });

    connect(buCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(buCrear, &QPushButton::clicked, this, &TfmSelecPres::buCrearClick);
    connect(buEditar, &QPushButton::clicked, this, &TfmSelecPres::buEditarClick);
    connect(buBorrar, &QPushButton::clicked, this, &TfmSelecPres::buBorrarClick);
    connect(buAyuda, &QPushButton::clicked, this, &TfmSelecPres::buAyudaClick);
    connect(buVistaPreliminar, &QPushButton::clicked, this, &TfmSelecPres::buVistaPreliminarClick);
    connect(dbgPresupuestos, &QAbstractItemView::doubleClicked, this, [this] { buEditarClick(); });
    // F1 opens help context 100, unless the focused control has its own context set just below.
    AyudaConF1(this, 100);
    const std::pair<QWidget*, int> contextos[] = {
        {buCerrar, 100}, {buCrear, 10}, {buEditar, 101}, {buBorrar, 102}, {buVistaPreliminar, 103}};
    for (const auto& [control, contexto] : contextos) PonerContextoAyuda(control, contexto);

    // Created after the status bar exists, and replaces the application's hint handler while the
    // dialog lives.
    mHint = std::make_unique<HintVentana>(mBarra);
    EstadoBotones();
}

TfmSelecPres::~TfmSelecPres() {
    // Restaurar does nothing after done has already restored the handler. The grid is deleted
    // here, while mPresup still exists, because the grid's model wraps that table and the QWidget
    // base would otherwise delete it only after the members are gone.
    if (mHint) mHint->Restaurar();
    delete dbgPresupuestos;
}

Valor TfmSelecPres::NombreCliente(const Valor& codCli) {
    const std::uint64_t version = mConexion.versionTabla("Clientes");
    // Reloads every name in one pass on first use, or when the customers table's version or the
    // connection's epoch differs from the last read.
    if (!mNombresLeidos || version != mVersionClientes || mConexion.epoca() != mEpocaClientes) {
        mNombres = NombresClientes(mConexion);
        mNombresLeidos = true;
        mVersionClientes = version;
        mEpocaClientes = mConexion.epoca();
    }
    // A null code, or a code with no customer, gives a null name.
    if (codCli.esNulo()) return Valor();
    const auto it = mNombres.find(codCli.comoEntero());
    return it == mNombres.end() ? Valor() : it->second;
}

void TfmSelecPres::Releer() {
    mPresup.refrescar();
    EstadoBotones();
}

void TfmSelecPres::EstadoBotones() {
    const bool hay = !mPresup.vacia();
    buBorrar->setEnabled(hay);
    buEditar->setEnabled(hay);
    buVistaPreliminar->setEnabled(hay);
    mImprimir->setEnabled(hay);
}

void TfmSelecPres::buCrearClick() {
    {
        // The editor lives in its own block, so it is destroyed before the cursor is re-read.
        TfmPresup editor(mConexion, this);
        editor.PresupuestoNuevo = true;
        // With PresupuestoNuevo set, -1 stands for no existing quote.
        editor.EditarPresupuesto(-1);
    }
    Releer();
    // After the refresh, the cursor moves to its last record.
    mPresup.ultimo();
}

void TfmSelecPres::buEditarClick() {
    if (mPresup.vacia()) return;
    // The number is captured before editing, so localizar can find the same quote again after the
    // refresh.
    const Valor numero = mPresup.campo("Numero");
    {
        TfmPresup editor(mConexion, this);
        editor.PresupuestoNuevo = false;
        editor.EditarPresupuesto(static_cast<int>(numero.comoEntero()));
    }
    Releer();
    mPresup.localizar("Numero", numero);
}

void TfmSelecPres::buBorrarClick() {
    if (mPresup.vacia()) return;
    const auto numero = static_cast<std::int32_t>(mPresup.campo("Numero").comoEntero());
    if (plataforma::ui::mostrarMensaje(
            QStringLiteral("¿ Está usted seguro de que desea borrar el presupuesto ?"),
            QStringLiteral("CONFIRMACIÓN"), Icono::Pregunta, BtSi | BtNo) != BtSi)
        return;
    bool borrarPedido = false;
    // The second question is asked only when the quote has an order; otherwise the order flag
    // stays false.
    if (PedidoDePresupuesto(mConexion, numero))
        borrarPedido =
            plataforma::ui::mostrarMensaje(
                QStringLiteral("Este presupuesto tiene asociado un pedido  ¿ Desea usted "
                               "borrarlo también ?"),
                QStringLiteral("¡¡ ATENCIÓN !!"), Icono::Aviso, BtSi | BtNo) == BtSi;
    BorrarPresupuesto(mConexion, numero, borrarPedido);
    Releer();
}

void TfmSelecPres::buVistaPreliminarClick() {
    if (mPresup.vacia()) return;
    const auto numero = static_cast<int>(mPresup.campo("Numero").comoEntero());
    // The catalogue and configuration are read afresh for each print, and the user is asked
    // whether to include references.
    const CatalogoTablas catalogo(mConexion);
    const TConfig config = LeerConfigPresupuestos();
    const bool referencias = PreguntarReferencias();
    // When no report is produced, nothing is shown.
    if (const auto informe = ImprimirPresupuesto(mConexion, config, catalogo, numero, referencias))
        Ver(*informe, this);
}

void TfmSelecPres::buAyudaClick() {
    plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 100);
}

// Restores the hint handler when the dialog closes, which comes before the main window frees it.
void TfmSelecPres::done(int resultado) {
    if (mHint) mHint->Restaurar();
    QDialog::done(resultado);
}

} // namespace presupuestos
