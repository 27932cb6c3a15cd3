#include "presupuestos/formas/TfmPedidos.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/CambioConfirmado.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/PaginaLineasPedido.h"
#include "presupuestos/formas/PaginaObservacionesPedido.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

// ------------------------------------------------------------------ order editor

TfmPedidos::TfmPedidos(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mConexion(conexion), mCatalogo(conexion) {
    mEdicion = std::make_unique<EdicionPedido>(conexion, LeerConfigPresupuestos(), mCatalogo,
                                               InterlocutorVentana());
    setObjectName("fmPedidos");
    setWindowTitle(QStringLiteral("Pedidos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(583 + 120, 411 + 40);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    auto* arriba = new QHBoxLayout();
    arriba->addWidget(new QLabel(QStringLiteral("Nº de pedido :"), this));
    edNumeroPedido = new QLineEdit(this);
    edNumeroPedido->setObjectName("edNumeroPedido");
    edNumeroPedido->setMaxLength(10);
    plataforma::ui::CajaValidada::Vigilar(
        *edNumeroPedido, [this](const QString& texto) { return ComprobarNumero(texto); });
    arriba->addWidget(edNumeroPedido);
    arriba->addWidget(new QLabel(QStringLiteral("Nombre cliente:"), this));
    edNombreCliente = CajaSoloLectura(this, "edNombreCliente");
    edNombreCliente->installEventFilter(this);
    arriba->addWidget(edNombreCliente, 1);
    raiz->addLayout(arriba);

    pcPedido = new QTabWidget(this);
    pcPedido->setObjectName("pcPedido");
    pcPedido->addTab(CrearCabecera(), QStringLiteral("Cabecera Pedido"));
    pcPedido->addTab(mLineas = new PaginaLineasPedido(*mEdicion, pcPedido),
                     QStringLiteral("Pedido a realizar"));
    pcPedido->addTab(mObservaciones = new PaginaObservacionesPedido(pcPedido),
                     QStringLiteral("Observaciones"));
    raiz->addWidget(pcPedido, 1);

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
    raiz->addLayout(abajo);
    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    // A page is left only once the window's boxes and grid are confirmed.
    plataforma::ui::CambioConfirmado::Vigilar(
        *pcPedido, [this](int nueva) { return pcPedidoChanging(nueva); },
        [this](int) {
            mEdicion->CopiarPresupuesto();
            mLineas->EstadoBotones();
        });
    ConectarProtegido(buCerrar, &QPushButton::clicked, this, &TfmPedidos::buCerrarClick);
    ConectarProtegido(buVistaPreliminar, &QPushButton::clicked, this,
                      &TfmPedidos::buVistaPreliminarClick);
    ConectarProtegido(buImprimir, &QPushButton::clicked, this, &TfmPedidos::buImprimirClick);
    connect(buAyuda, &QPushButton::clicked, this, [] {
        plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 2000);
    });
    AyudaConF1(this, 2000);
    PonerContextoAyuda(buImprimir, 2005);
    mHint = std::make_unique<HintVentana>(mBarra);
    connect(mLineas, &PaginaLineasPedido::LineaAceptada, this, [this] { pcPedido->setFocus(); });
}

TfmPedidos::~TfmPedidos() {
    if (mHint) mHint->Restaurar();
    // The grid watches the lines, which go before the dialog's children do.
    mLineas->QuitarRejilla();
}

QWidget* TfmPedidos::CrearCabecera() {
    const TConfig& c = mEdicion->Config();
    auto* p = new QWidget(pcPedido);
    auto* f = new QFormLayout(p);
    f->addRow(QStringLiteral("Nombre del instalador:"),
              CajaSoloLectura(p, "edInstalador", TextoQt(c.nombre)));
    f->addRow(QStringLiteral("Dirección :"),
              CajaSoloLectura(p, "edDireccion", TextoQt(c.direccion)));
    f->addRow(QStringLiteral("Ciudad :"), CajaSoloLectura(p, "edCiudad", TextoQt(c.ciudad)));
    f->addRow(QStringLiteral("Provincia :"), CajaSoloLectura(p, "edProvincia", TextoQt(c.prov)));
    f->addRow(QStringLiteral("Teléfono :"), CajaSoloLectura(p, "edTelefono", TextoQt(c.telef)));
    f->addRow(QStringLiteral("Fax :"), CajaSoloLectura(p, "edFax", TextoQt(c.fax)));
    f->addRow(QStringLiteral("C.P. :"), CajaSoloLectura(p, "edCP", TextoQt(c.cp)));
    edContacto = new QLineEdit(TextoQt(c.contacto), p);
    edContacto->setObjectName("edContacto");
    f->addRow(QStringLiteral("Persona de contacto :"), edContacto);
    edPresupuesto = CajaSoloLectura(p, "edPresupuesto");
    f->addRow(QStringLiteral("Nº de presupuesto :"), edPresupuesto);
    cbModoEnvio = new QComboBox(p);
    cbModoEnvio->setObjectName("cbModoEnvio");
    for (const char* m : textos::kModosEnvio) cbModoEnvio->addItem(TextoQt(m));
    cbModoEnvio->setCurrentIndex(-1);
    f->addRow(QStringLiteral("Modo de envío :"), cbModoEnvio);
    edFecha = new QLineEdit(p);
    edFecha->setObjectName("edFecha");
    f->addRow(QStringLiteral("Fecha de pedido :"), edFecha);
    ConectarProtegido(cbModoEnvio, &QComboBox::activated, this, &TfmPedidos::cbModoEnvioChange);
    plataforma::ui::CajaValidada::Vigilar(*edFecha, [this](const QString& texto) {
        return mEdicion->TeclearFecha(texto.toStdString());
    });
    return p;
}

void TfmPedidos::EditarPedido(const std::string& numeroPedido, int numeroPresupuesto) {
    if (!mEdicion->Abrir(numeroPedido, numeroPresupuesto)) return;
    const Tabla& cab = mEdicion->Cabecera();
    if (mEdicion->EsNuevo()) {
        edNumeroPedido->setFocus();
    } else {
        edNumeroPedido->setText(TextoQt(numeroPedido));
        edNumeroPedido->setReadOnly(true);
        edNumeroPedido->setFocusPolicy(Qt::NoFocus);
        const Valor modo = cab.campo("ModoEnvio");
        cbModoEnvio->setCurrentIndex(modo.esNulo() ? -1 : static_cast<int>(modo.comoEntero()) - 1);
        mObservaciones->Poner(cab.campo("Observaciones").comoTexto());
    }
    if (const auto p = mEdicion->Presupuesto()) edPresupuesto->setText(QString::number(*p));
    edNombreCliente->setText(TextoQt(mEdicion->NombreCliente()));
    plataforma::ui::CajaValidada::De(*edFecha)->Poner(
        TextoQt(TextoFecha(cab.campo("Fecha").comoFecha())));
    mLineas->EstadoBotones();
    plataforma::ui::servicios().ejecutar(*this);
}

bool TfmPedidos::ComprobarNumero(const QString& texto) {
    // Only a new order's number is stored, once; an empty box is refused by the tabs and the
    // close.
    if (!mEdicion->EsNuevo() || mEdicion->Numero()) return true;
    const std::string numero = texto.trimmed().toStdString();
    if (numero.empty()) return true;
    if (!mEdicion->GrabarNumero(numero)) {
        edNumeroPedido->clear();
        return false;
    }
    // The number is fixed once stored: the order and its lines keep the same one.
    edNumeroPedido->setReadOnly(true);
    mLineas->EstadoBotones();
    return true;
}

bool TfmPedidos::pcPedidoChanging(int /*nueva*/) {
    if (!mEdicion->Numero()) {
        MostrarAviso(textos::kNumeroPedidoAntesDeSeguir);
        edNumeroPedido->setFocus();
        return false;
    }
    return true;
}

void TfmPedidos::cbModoEnvioChange(int indice) {
    mEdicion->PonerModoEnvio(indice);
}

void TfmPedidos::edNombreClienteClick() {
    {
        TfmSelClientes clientes(mConexion, this);
        clientes.ElegirCliente(-1);
    }
    plataforma::ui::CambioConfirmado::De(*pcPedido)->Poner(0);
    edFecha->setFocus();
}

bool TfmPedidos::NumeroParaImprimir() {
    if (!plataforma::ui::ConfirmarEntradas(*this)) return false;
    if (mEdicion->Numero()) return true;
    MostrarAviso(textos::kFaltaNumeroPedido);
    edNumeroPedido->setFocus();
    return false;
}

void TfmPedidos::buVistaPreliminarClick() {
    if (!NumeroParaImprimir()) return;
    mEdicion->GrabarObservaciones(mObservaciones->Texto());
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
    return mEdicion->ConsultarCierre(mObservaciones->Texto());
}

void TfmPedidos::buCerrarClick() {
    if (!Cerrar()) return;
    mCerrando = true;
    if (mHint) mHint->Restaurar();
    QDialog::done(QDialog::Accepted);
}

void TfmPedidos::reject() {
    plataforma::ui::protegido([this] { buCerrarClick(); });
}

void TfmPedidos::closeEvent(QCloseEvent* evento) {
    if (mCerrando) {
        evento->accept();
        return;
    }
    evento->ignore();
    plataforma::ui::protegido([this] { buCerrarClick(); });
}

bool TfmPedidos::eventFilter(QObject* objeto, QEvent* evento) {
    // What a click handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        if (objeto == edNombreCliente && evento->type() == QEvent::MouseButtonPress) {
            edNombreClienteClick();
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    });
}

} // namespace presupuestos
