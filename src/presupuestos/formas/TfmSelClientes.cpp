/*
 * A modal dialog for picking a customer, working on the customer table through the EdicionClientes
 * object it owns. The navigator's buttons reach that object through Pulsar, and the grid shows and
 * takes typing on the same table. ElegirCliente moves to a code, runs the dialog, reads the
 * current customer only on acceptance and always closes the edit afterwards. done keeps the window
 * open while a row is still being edited. The event filter turns Enter in the grid into posting
 * the row, so Enter there never reaches the default button. The status-bar hint is restored both
 * on closing and in the destructor.
 */
#include "presupuestos/formas/TfmSelClientes.h"

#include "presupuestos/formas/AvisosVentana.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::ui::Icono;

TfmSelClientes::TfmSelClientes(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mEdicion(conexion, InterlocutorVentana()) {
    setObjectName("fmSelClientes");
    setWindowTitle(QStringLiteral("Selección de Cliente"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(716 + 40, 296 + 40);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    auto* arriba = new QHBoxLayout();
    // Every navigator button goes through Pulsar, so the moves and edits it starts are the same
    // ones a caller gets by calling Pulsar directly.
    auto* navegador = new Navegador([this](BotonNavegador b) { Pulsar(b); }, this);
    navegador->setObjectName("nvClientes");
    arriba->addWidget(navegador);
    arriba->addStretch();
    buAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    buAceptar->setObjectName("buAceptar");
    PonerHint(buAceptar, QStringLiteral("El cliente seleccionado se pasa a la pantalla anterior "));
    buCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    buCancelar->setObjectName("buCancelar");
    PonerHint(buCancelar, QStringLiteral("Se deja como cliente el que estaba anteriormente"));
    // Aceptar is the Enter button for the window, but eventFilter takes Enter first while the grid
    // has it, so from the grid Enter posts the row instead of closing.
    plataforma::ui::PonerBotonIntro(*this, buAceptar);
    arriba->addWidget(buAceptar);
    arriba->addWidget(buCancelar);
    raiz->addLayout(arriba);

    // The grid is built over mEdicion.Clientes(), the same table that Pulsar moves and that
    // ClienteActual reads on acceptance.
    dbgClientes = new RejillaTabla(
        mEdicion.Clientes(),
        {{{"Nombre", QStringLiteral("Nombre"), false}, 134, false, false},
         {{"Direccion", QStringLiteral("Dirección"), false}, 159, false, false},
         {{"Ciudad", QStringLiteral("Ciudad"), false}, 76, false, false},
         {{"Provincia", QStringLiteral("Provincia"), false}, 80, false, false},
         {{"Codigo Postal", QStringLiteral("Código Postal"), false}, 71, true, false},
         {{"Telefono", QStringLiteral("Teléfono"), false}, 81, true, false},
         {{"Fax", QStringLiteral("Fax"), false}, 75, true, false}},
        this);
    dbgClientes->setObjectName("dbgClientes");
    navegador->PonerRejilla(dbgClientes);
    dbgClientes->Modelo().ponerEdicionAutomatica(false);
    // The dialog sees the grid's events before the grid does; this is what lets eventFilter catch
    // Enter.
    dbgClientes->installEventFilter(this);
    raiz->addWidget(dbgClientes, 1);

    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    connect(buAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(buCancelar, &QPushButton::clicked, this, &QDialog::reject);
    AyudaConF1(this, 700);
    // Made last, once the status bar it is given exists.
    mHint = std::make_unique<HintVentana>(mBarra);
}

TfmSelClientes::~TfmSelClientes() {
    // The hint is restored here too, for a dialog destroyed without passing through done.
    if (mHint) mHint->Restaurar();
    delete dbgClientes;
}

// The four moves act on the table directly; adding, deleting, editing, posting, cancelling and
// refreshing go to mEdicion, which keeps the edit state. A button not listed does nothing.
void TfmSelClientes::Pulsar(BotonNavegador boton) {
    switch (boton) {
    case BotonNavegador::Primero:
        mEdicion.Clientes().primero();
        break;
    case BotonNavegador::Anterior:
        mEdicion.Clientes().anterior();
        break;
    case BotonNavegador::Siguiente:
        mEdicion.Clientes().siguiente();
        break;
    case BotonNavegador::Ultimo:
        mEdicion.Clientes().ultimo();
        break;
    case BotonNavegador::Anadir:
        mEdicion.Anadir();
        break;
    case BotonNavegador::Borrar:
        mEdicion.Borrar();
        break;
    case BotonNavegador::Editar:
        mEdicion.Editar();
        break;
    case BotonNavegador::Grabar:
        mEdicion.Grabar();
        break;
    case BotonNavegador::Cancelar:
        mEdicion.Cancelar();
        break;
    case BotonNavegador::Refrescar:
        mEdicion.Refrescar();
        break;
    }
}

int TfmSelClientes::ElegirCliente(int codCli) {
    // The dialog opens already on codCli's row; per the header, a code that is 0 or below, or not
    // found, leaves the position as it is.
    mEdicion.IrACliente(codCli);
    // This blocks until done lets the dialog close.
    const int resultado = plataforma::ui::servicios().ejecutar(*this);
    int elegido = -1;
    // A rejected dialog leaves -1; an accepted one returns the current row's customer, or 0 when
    // there is none.
    if (resultado == QDialog::Accepted) elegido = mEdicion.ClienteActual();
    // Cerrar runs on every outcome, and only after the chosen customer has been read.
    mEdicion.Cerrar();
    return elegido;
}

void TfmSelClientes::done(int resultado) {
    // The cell being typed is committed first. If that fails, or throws (the error is shown and
    // the call answers false), the dialog stays open whichever way it was closing.
    if (!RespuestaProtegida(false, [this] { return dbgClientes->ConfirmarEdicion(); })) return;
    // A row still open for editing blocks Aceptar, Cancelar and the close box alike, until the
    // user posts or cancels it with the navigator.
    if (mEdicion.Editando()) {
        plataforma::ui::mostrarMensaje(
            QStringLiteral("Debe Aceptar o Cancelar los últimos datos introducidos"),
            plataforma::ui::tituloAplicacion(), Icono::Ninguno);
        return;
    }
    if (mHint) mHint->Restaurar();
    QDialog::done(resultado);
}

bool TfmSelClientes::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key or focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        // Only key presses on the grid are handled here; every other event goes on to QDialog
        // unchanged.
        if (objeto == dbgClientes && evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                // Enter posts the row (with the cell being typed); a row only browsed cannot be
                // posted.
                if (!dbgClientes->ConfirmarEdicion()) return true;
                // An error from posting is shown, and the key is still taken.
                plataforma::ui::protegido([this] { mEdicion.GrabarTeclado(); });
                // Returning true stops Enter here, so it never reaches the default button.
                return true;
            }
        }
        return QDialog::eventFilter(objeto, evento);
    });
}

} // namespace presupuestos
