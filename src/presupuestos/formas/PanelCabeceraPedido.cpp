/*
 * Builds and fills the order editor's header. CrearFila makes the number and customer-name row,
 * CrearPagina makes the page of installer data, contact, quote number, shipping mode and date, and
 * Mostrar loads these from EdicionPedido once an order is open. Mostrar writes to boxes from both,
 * so both builders must have run first. CajaValidada watches the number and date boxes and runs
 * their checks when a box is left; a new order's number is stored once and then locked. A press on
 * the read-only name box is caught by eventFilter, opens the customer chooser, then emits
 * ClientesCerrados.
 */
#include "presupuestos/formas/PanelCabeceraPedido.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Tabla.h"
#include "plataforma/ui/CajaValidada.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TextosPedidos.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

PanelCabeceraPedido::PanelCabeceraPedido(QWidget& ventana, EdicionPedido& edicion)
    : mVentana(ventana), mEdicion(edicion) {}

QLayout* PanelCabeceraPedido::CrearFila() {
    auto* arriba = new QHBoxLayout();
    arriba->addWidget(new QLabel(QStringLiteral("Nº de pedido :"), &mVentana));
    edNumeroPedido = new QLineEdit(&mVentana);
    edNumeroPedido->setObjectName("edNumeroPedido");
    edNumeroPedido->setMaxLength(10);
    // Each time the box is left, the watcher passes its text to ComprobarNumero, and the bool it
    // returns decides whether the text is taken.
    plataforma::ui::CajaValidada::Vigilar(
        *edNumeroPedido, [this](const QString& texto) { return ComprobarNumero(texto); });
    arriba->addWidget(edNumeroPedido);
    arriba->addWidget(new QLabel(QStringLiteral("Nombre cliente:"), &mVentana));
    edNombreCliente = CajaSoloLectura(&mVentana, "edNombreCliente");
    // The name box is read-only, so clicking it is the only way to reach the customer chooser; the
    // filter turns a press into edNombreClienteClick.
    edNombreCliente->installEventFilter(this);
    arriba->addWidget(edNombreCliente, 1);
    return arriba;
}

QWidget* PanelCabeceraPedido::CrearPagina(QWidget* padre) {
    auto* p = new QWidget(padre);
    auto* f = new QFormLayout(p);
    CrearInstalador(p, *f);
    CrearDatosPedido(p, *f);
    // This is connected after the combo is filled and left with no selection. It uses activated,
    // which fires only on a user's choice, so programmatic index changes in Mostrar never call
    // PonerModoEnvio.
    ConectarProtegido(cbModoEnvio, &QComboBox::activated, this,
                      &PanelCabeceraPedido::cbModoEnvioChange);
    // EdicionPedido checks the date: the typed text is passed on as a std::string, and its bool
    // result decides whether the box accepts it.
    plataforma::ui::CajaValidada::Vigilar(*edFecha, [this](const QString& texto) {
        return mEdicion.TeclearFecha(texto.toStdString());
    });
    return p;
}

// These read-only rows show the configuration as it stands when the page is built; Mostrar does
// not refresh them.
void PanelCabeceraPedido::CrearInstalador(QWidget* p, QFormLayout& f) {
    const TConfig& c = mEdicion.Config();
    f.addRow(QStringLiteral("Nombre del instalador:"),
             CajaSoloLectura(p, "edInstalador", TextoQt(c.nombre)));
    f.addRow(QStringLiteral("Dirección :"),
             CajaSoloLectura(p, "edDireccion", TextoQt(c.direccion)));
    f.addRow(QStringLiteral("Ciudad :"), CajaSoloLectura(p, "edCiudad", TextoQt(c.ciudad)));
    f.addRow(QStringLiteral("Provincia :"), CajaSoloLectura(p, "edProvincia", TextoQt(c.prov)));
    f.addRow(QStringLiteral("Teléfono :"), CajaSoloLectura(p, "edTelefono", TextoQt(c.telef)));
    f.addRow(QStringLiteral("Fax :"), CajaSoloLectura(p, "edFax", TextoQt(c.fax)));
    f.addRow(QStringLiteral("C.P. :"), CajaSoloLectura(p, "edCP", TextoQt(c.cp)));
}

void PanelCabeceraPedido::CrearDatosPedido(QWidget* p, QFormLayout& f) {
    edContacto = new QLineEdit(TextoQt(mEdicion.Config().contacto), p);
    edContacto->setObjectName("edContacto");
    f.addRow(QStringLiteral("Persona de contacto :"), edContacto);
    edPresupuesto = CajaSoloLectura(p, "edPresupuesto");
    f.addRow(QStringLiteral("Nº de presupuesto :"), edPresupuesto);
    cbModoEnvio = new QComboBox(p);
    cbModoEnvio->setObjectName("cbModoEnvio");
    for (const char* m : textos::kModosEnvio) cbModoEnvio->addItem(TextoQt(m));
    cbModoEnvio->setCurrentIndex(-1);
    f.addRow(QStringLiteral("Modo de envío :"), cbModoEnvio);
    edFecha = new QLineEdit(p);
    edFecha->setObjectName("edFecha");
    f.addRow(QStringLiteral("Fecha de pedido :"), edFecha);
}

void PanelCabeceraPedido::Mostrar(const std::string& numeroPedido) {
    const Tabla& cab = mEdicion.Cabecera();
    if (mEdicion.EsNuevo()) {
        edNumeroPedido->setFocus();
    } else {
        edNumeroPedido->setText(TextoQt(numeroPedido));
        edNumeroPedido->setReadOnly(true);
        edNumeroPedido->setFocusPolicy(Qt::NoFocus);
        const Valor modo = cab.campo("ModoEnvio");
        // ModoEnvio is stored from 1 and the combo counts from 0: a stored 2 selects index 1, the
        // second entry of textos::kModosEnvio. A null field leaves no selection.
        cbModoEnvio->setCurrentIndex(modo.esNulo() ? -1 : static_cast<int>(modo.comoEntero()) - 1);
    }
    // The quote box is written only when the order has a quote; otherwise it keeps whatever it
    // held.
    if (const auto p = mEdicion.Presupuesto()) edPresupuesto->setText(QString::number(*p));
    edNombreCliente->setText(TextoQt(mEdicion.NombreCliente()));
    plataforma::ui::CajaValidada::De(*edFecha)->Poner(
        TextoQt(TextoFecha(cab.campo("Fecha").comoFecha())));
}

void PanelCabeceraPedido::EnfocarNumero() {
    edNumeroPedido->setFocus();
}

bool PanelCabeceraPedido::ComprobarNumero(const QString& texto) {
    // Only a new order's number is stored, once; an empty box is refused by the tabs and the
    // close.
    if (!mEdicion.EsNuevo() || mEdicion.Numero()) return true;
    // Blanks at the ends are dropped, so " 123 " is stored as "123".
    const std::string numero = texto.trimmed().toStdString();
    if (numero.empty()) return true;
    // A refused number empties the box and returns false, so the watcher does not take it.
    if (!mEdicion.GrabarNumero(numero)) {
        edNumeroPedido->clear();
        return false;
    }
    // The number is fixed once stored: the order and its lines keep the same one.
    edNumeroPedido->setReadOnly(true);
    // The signal is sent only after a successful store.
    Q_EMIT NumeroGrabado();
    return true;
}

void PanelCabeceraPedido::cbModoEnvioChange(int indice) {
    mEdicion.PonerModoEnvio(indice);
}

void PanelCabeceraPedido::edNombreClienteClick() {
    {
        // The chooser sits in its own scope, so it is destroyed before ClientesCerrados is sent.
        // It uses the connection of the lines table.
        TfmSelClientes clientes(mEdicion.Lineas().conexion(), &mVentana);
        clientes.ElegirCliente(-1);
    }
    Q_EMIT ClientesCerrados();
    edFecha->setFocus();
}

bool PanelCabeceraPedido::eventFilter(QObject* objeto, QEvent* evento) {
    // What a click handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        if (objeto == edNombreCliente && evento->type() == QEvent::MouseButtonPress) {
            edNombreClienteClick();
            return true;
        }
        // All other objects and events get the default filtering.
        return QObject::eventFilter(objeto, evento);
    });
}

} // namespace presupuestos
