/*
 * Builds and runs the order editor dialog. The constructor makes the EdicionPedido from the
 * connection, the settings and the catalogue, then lays out the header row, three tab pages, the
 * bottom buttons and a status bar, and wires them. EditarPedido opens an order in the
 * EdicionPedido, fills the header and observations and runs the dialog modally. Preview, print and
 * close first confirm the pending inputs. Every way out (the Close button, reject and the window's
 * close box) goes through buCerrarClick, and mCerrando lets the close that follows pass.
 */
#include "presupuestos/formas/TfmPedidos.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CambioConfirmado.h"
#include "plataforma/ui/EntradaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/AvisosVentana.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/PaginaLineasPedido.h"
#include "presupuestos/formas/PaginaObservacionesPedido.h"
#include "presupuestos/formas/PanelCabeceraPedido.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace presupuestos {

TfmPedidos::TfmPedidos(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mConexion(conexion), mCatalogo(conexion) {
    // The editor is made before any control, because the header panel and the lines page are built
    // on a reference to it; mCatalogo is already built here, being declared before mEdicion.
    mEdicion = std::make_unique<EdicionPedido>(conexion, LeerConfigPresupuestos(), mCatalogo,
                                               InterlocutorVentana());
    setObjectName("fmPedidos");
    setWindowTitle(QStringLiteral("Pedidos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(583 + 120, 411 + 40);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    // The header panel must exist before CrearPaginas, since the first tab is its page.
    mCabecera = std::make_unique<PanelCabeceraPedido>(*this, *mEdicion);
    raiz->addLayout(mCabecera->CrearFila());
    raiz->addWidget(CrearPaginas(), 1);
    raiz->addLayout(CrearBotones());
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);
    // Wiring needs the tab widget, the lines page and the buttons that the two steps above
    // created, so it comes after them.
    Conectar();
    mHint = std::make_unique<HintVentana>(mBarra);
}

TfmPedidos::~TfmPedidos() {
    // Restored here as well, for a dialog that goes without passing through buCerrarClick.
    if (mHint) mHint->Restaurar();
    // The grid watches the lines, which go before the dialog's children do.
    mLineas->QuitarRejilla();
}

QWidget* TfmPedidos::CrearPaginas() {
    pcPedido = new QTabWidget(this);
    pcPedido->setObjectName("pcPedido");
    pcPedido->addTab(mCabecera->CrearPagina(pcPedido), QStringLiteral("Cabecera Pedido"));
    // The tab order is header (0), lines (1), observations (2); mLineas is set inside the call.
    pcPedido->addTab(mLineas = new PaginaLineasPedido(*mEdicion, pcPedido),
                     QStringLiteral("Pedido a realizar"));
    pcPedido->addTab(mObservaciones = new PaginaObservacionesPedido(pcPedido),
                     QStringLiteral("Observaciones"));
    return pcPedido;
}

QLayout* TfmPedidos::CrearBotones() {
    auto* abajo = new QHBoxLayout();
    buCerrar = Boton(this, "buCerrar", "&Cerrar",
                     "Cierra la pantalla .Si se han realizado modificaciones y no se han grabado "
                     "se graban en este momento");
    buVistaPreliminar =
        Boton(this, "buVistaPreliminar", "&Vista preliminar", "Impresión del  pedido");
    buImprimir = BotonImprimir(this, nullptr);
    buAyuda = Boton(this, "buAyuda", "A&yuda", nullptr);
    for (QPushButton* b : {buCerrar, buVistaPreliminar, buImprimir, buAyuda}) abajo->addWidget(b);
    // Enter in the line grids stores the line: it never closes the editor.
    plataforma::ui::PonerBotonIntro(*this, nullptr);
    abajo->addStretch();
    return abajo;
}

void TfmPedidos::Conectar() {
    // A page is left only once the window's boxes and grid are confirmed.
    plataforma::ui::CambioConfirmado::Vigilar(
        *pcPedido, [this](int nueva) { return pcPedidoChanging(nueva); },
        [this](int) {
            // Runs only after pcPedidoChanging allowed the change: a pending quote is copied into
            // the order, and the lines buttons follow the new state.
            mEdicion->CopiarPresupuesto();
            mLineas->EstadoBotones();
        });
    ConectarProtegido(buCerrar, &QPushButton::clicked, this, &TfmPedidos::buCerrarClick);
    ConectarProtegido(buVistaPreliminar, &QPushButton::clicked, this,
                      &TfmPedidos::buVistaPreliminarClick);
    ConectarProtegido(buImprimir, &QPushButton::clicked, this, &TfmPedidos::buImprimirClick);
    // Help is opened on context 2000 with a plain connection, outside the protected call.
    connect(buAyuda, &QPushButton::clicked, this, [] {
        plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 2000);
    });
    AyudaConF1(this, 2000);
    PonerContextoAyuda(buImprimir, 2005);
    // What the header and the pages change, the window follows.
    connect(mCabecera.get(), &PanelCabeceraPedido::NumeroGrabado, mLineas,
            &PaginaLineasPedido::EstadoBotones);
    connect(mCabecera.get(), &PanelCabeceraPedido::ClientesCerrados, this,
            [this] { plataforma::ui::CambioConfirmado::De(*pcPedido)->Poner(0); });
    connect(mLineas, &PaginaLineasPedido::LineaAceptada, this, [this] { pcPedido->setFocus(); });
}

void TfmPedidos::EditarPedido(const std::string& numeroPedido, int numeroPresupuesto) {
    // An order that cannot be opened leaves the dialog unshown, and the caller frees it.
    if (!mEdicion->Abrir(numeroPedido, numeroPresupuesto)) return;
    mCabecera->Mostrar(numeroPedido);
    // A new order has no stored observations, so its page stays as created.
    if (!mEdicion->EsNuevo())
        mObservaciones->Poner(mEdicion->Cabecera().campo("Observaciones").comoTexto());
    mLineas->EstadoBotones();
    plataforma::ui::servicios().ejecutar(*this);
}

bool TfmPedidos::pcPedidoChanging(int /*nueva*/) {
    // Without an order number no page can be shown; the change is refused and the focus goes back
    // to the number.
    if (!mEdicion->Numero()) {
        MostrarAviso(textos::kNumeroPedidoAntesDeSeguir);
        mCabecera->EnfocarNumero();
        return false;
    }
    return true;
}

bool TfmPedidos::NumeroParaImprimir() {
    // A refused box has already given its message, so nothing more is shown here.
    if (!plataforma::ui::ConfirmarEntradas(*this)) return false;
    if (mEdicion->Numero()) return true;
    MostrarAviso(textos::kFaltaNumeroPedido);
    mCabecera->EnfocarNumero();
    return false;
}

void TfmPedidos::buVistaPreliminarClick() {
    if (!NumeroParaImprimir()) return;
    // The observations typed so far are stored first, so the preview shows them.
    mEdicion->GrabarObservaciones(mObservaciones->Texto());
    // No report built means nothing is shown.
    if (const auto informe =
            ImprimirPedido(mConexion, mEdicion->Config(), mCatalogo, *mEdicion->Numero()))
        Ver(*informe, this);
}

void TfmPedidos::buImprimirClick() {
    if (!NumeroParaImprimir()) return;
    // The observations just typed belong on the paper too.
    mEdicion->GrabarObservaciones(mObservaciones->Texto());
    if (const auto informe =
            ImprimirPedido(mConexion, mEdicion->Config(), mCatalogo, *mEdicion->Numero()))
        ImprimirDirecto(*informe, QStringLiteral("Pedido"), this);
}

bool TfmPedidos::Cerrar() {
    if (!plataforma::ui::ConfirmarEntradas(*this)) return false;
    // The order's own close question decides, with the observations on screen handed over to be
    // stored.
    return mEdicion->ConsultarCierre(mObservaciones->Texto());
}

void TfmPedidos::buCerrarClick() {
    if (!Cerrar()) return;
    // Set before done, so any close request from here on is accepted by closeEvent without asking
    // again.
    mCerrando = true;
    if (mHint) mHint->Restaurar();
    QDialog::done(QDialog::Accepted);
}

void TfmPedidos::reject() {
    // Escape and other rejects ask the same close question as the button.
    plataforma::ui::protegido([this] { buCerrarClick(); });
}

void TfmPedidos::closeEvent(QCloseEvent* evento) {
    if (mCerrando) {
        evento->accept();
        return;
    }
    // The event is ignored first; when the question allows it, buCerrarClick ends the dialog
    // through done instead.
    evento->ignore();
    plataforma::ui::protegido([this] { buCerrarClick(); });
}

} // namespace presupuestos
