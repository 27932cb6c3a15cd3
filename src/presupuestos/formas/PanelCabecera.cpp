/*
 * Builds and drives the header part of the quote window: the number and customer-name row
 * (CrearFila) and a page with the date, state, global discount, logo and customer details
 * (CrearPagina). Each editable box is watched by CajaValidada with its own Comprobar check, which
 * passes typed values to EdicionPresupuesto and may refuse them. Mostrar fills the boxes back from
 * the editor's header and customer tables. CrearPagina creates the boxes that Mostrar,
 * MostrarCliente and the checks use, so it must run before they do. TotalesCambiados,
 * LogotipoCambiado and ClientesCerrados tell the window what to redraw.
 */
#include "presupuestos/formas/PanelCabecera.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Tabla.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/AvisosVentana.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

PanelCabecera::PanelCabecera(TfmPresup& ventana, EdicionPresupuesto& edicion)
    : mVentana(ventana), mEdicion(edicion) {
    // The window is the parent; CrearFila places this box and the name box in the top row.
    edPresupuesto = new QLineEdit(&mVentana);
    edPresupuesto->setObjectName("edPresupuesto");
    edPresupuesto->setMaxLength(6);
    edPresupuesto->setFixedWidth(70);
    // Every change to the number box is judged by ComprobarNumero.
    plataforma::ui::CajaValidada::Vigilar(
        *edPresupuesto, [this](const QString& texto) { return ComprobarNumero(texto); });
    edNombre = new QLineEdit(&mVentana);
    edNombre->setObjectName("edNombre");
    // The name is read-only because it comes from the customer table; when the box gains the
    // focus, eventFilter opens the customer chooser.
    edNombre->setReadOnly(true);
    edNombre->installEventFilter(this);
    PonerHint(edNombre, TextoQt(textos::kHintCliente));
}

QLayout* PanelCabecera::CrearFila() {
    auto* arriba = new QHBoxLayout();
    arriba->addWidget(new QLabel(QStringLiteral("Presupuesto:"), &mVentana));
    arriba->addWidget(edPresupuesto);
    arriba->addSpacing(16);
    arriba->addWidget(new QLabel(QStringLiteral("Nombre cliente:"), &mVentana));
    arriba->addWidget(edNombre, 1);
    return arriba;
}

QWidget* PanelCabecera::CrearPagina(QWidget* padre) {
    auto* p = new QWidget(padre);
    auto* rejilla = new QGridLayout(p);
    CrearFechaEstadoDescuento(p, *rejilla);
    CrearLogotipo(p, *rejilla);
    rejilla->addWidget(CrearDatosCliente(p), 4, 0, 1, 4);
    rejilla->setRowStretch(5, 1);
    rejilla->setColumnStretch(3, 1);
    // Vigilar connects boxes created above, so it must run after them.
    Vigilar();
    PonerContextoAyuda(cbEstado, 10);
    PonerContextoAyuda(edDtoGlobal, 70);
    return p;
}

void PanelCabecera::CrearFechaEstadoDescuento(QWidget* p, QGridLayout& rejilla) {
    rejilla.addWidget(new QLabel(QStringLiteral("Fecha :"), p), 0, 0);
    edFecha = new QLineEdit(p);
    edFecha->setObjectName("edFecha");
    edFecha->setMaxLength(10);
    edFecha->setFixedWidth(90);
    rejilla.addWidget(edFecha, 0, 1);
    rejilla.addWidget(new QLabel(QStringLiteral("Estado :"), p), 1, 0);
    cbEstado = new QComboBox(p);
    cbEstado->setObjectName("cbEstado");
    for (const char* e : textos::kEstados) cbEstado->addItem(TextoQt(e));
    // With -1 no state is shown until Mostrar sets one.
    cbEstado->setCurrentIndex(-1);
    rejilla.addWidget(cbEstado, 1, 1);
    rejilla.addWidget(new QLabel(QStringLiteral("Descuento global :"), p), 2, 0);
    auto* dto = new QHBoxLayout();
    edDtoGlobal = new QLineEdit(p);
    edDtoGlobal->setObjectName("edDtoGlobal");
    edDtoGlobal->setMaxLength(5); // "12.5", "100.0"
    edDtoGlobal->setFixedWidth(44);
    edDtoGlobal->installEventFilter(this);
    dto->addWidget(edDtoGlobal);
    dto->addWidget(new QLabel(QStringLiteral("%"), p));
    dto->addStretch();
    rejilla.addLayout(dto, 2, 1);
}

void PanelCabecera::CrearLogotipo(QWidget* p, QGridLayout& rejilla) {
    rejilla.addWidget(new QLabel(QStringLiteral("Logotipo : "), p), 3, 0);
    auto* logo = new QHBoxLayout();
    edLogotipo = new QLineEdit(p);
    edLogotipo->setObjectName("edLogotipo");
    logo->addWidget(edLogotipo, 1);
    buDialogo = new QToolButton(p);
    buDialogo->setObjectName("buDialogo");
    buDialogo->setText(QStringLiteral("..."));
    PonerHint(buDialogo, TextoQt(textos::kHintLogotipo));
    logo->addWidget(buDialogo);
    rejilla.addLayout(logo, 3, 1, 1, 3);
}

QWidget* PanelCabecera::CrearDatosCliente(QWidget* p) {
    auto* grupo = new QGroupBox(QStringLiteral("Datos del cliente"), p);
    auto* cliente = new QGridLayout(grupo);
    const std::array<std::pair<const char*, const char*>, 6> campos{{{"Dirección :", "edDireccion"},
                                                                     {"C.P. :", "edCP"},
                                                                     {"Ciudad :", "edCiudad"},
                                                                     {"Provincia :", "edProvincia"},
                                                                     {"Teléfono :", "edTelefono"},
                                                                     {"Fax :", "edFax"}}};
    for (std::size_t i = 0; i < campos.size(); ++i) {
        // Two fields per row: i from 0 to 5 gives rows 0, 0, 1, 1, 2, 2. For example, i = 3
        // (Provincia) has its label at row 1, column 2 and its box at column 3.
        const int fila = static_cast<int>(i / 2), col = static_cast<int>(i % 2) * 2;
        cliente->addWidget(new QLabel(TextoQt(campos[i].first), grupo), fila, col);
        mCliente[i] = CajaSoloLectura(grupo, campos[i].second);
        cliente->addWidget(mCliente[i], fila, col + 1);
    }
    return grupo;
}

void PanelCabecera::Vigilar() {
    using plataforma::ui::CajaValidada;
    CajaValidada::Vigilar(*edFecha, [this](const QString& t) { return ComprobarFecha(t); });
    CajaValidada::Vigilar(*edDtoGlobal, [this](const QString& t) { return ComprobarDtoGlobal(t); });
    CajaValidada::Vigilar(*edLogotipo, [this](const QString& t) { return ComprobarLogotipo(t); });
    ConectarProtegido(cbEstado, &QComboBox::activated, this, &PanelCabecera::cbEstadoChange);
    ConectarProtegido(buDialogo, &QToolButton::clicked, this, &PanelCabecera::buDialogoClick);
}

// --- showing

void PanelCabecera::Nuevo() {
    edPresupuesto->setFocus();
}

void PanelCabecera::Mostrar(std::int32_t numero) {
    PonerCaja(edPresupuesto, QString::number(numero));
    // A stored quote's number is shown but can no longer be changed or focused.
    edPresupuesto->setReadOnly(true);
    Tabla& cab = mEdicion.Cabecera();
    PonerCaja(edLogotipo, TextoQt(cab.campo("Logotipo").comoTexto()));
    edPresupuesto->setFocusPolicy(Qt::NoFocus);
    // Out of the tab order, but a click still opens the customer window to change it.
    edNombre->setFocusPolicy(Qt::ClickFocus);
    const Valor estado = cab.campo("Estado");
    // The state is stored from 1 and the combo counts from 0: state 3 selects index 2, and a null
    // state selects none.
    cbEstado->setCurrentIndex(estado.esNulo() ? -1 : static_cast<int>(estado.comoEntero()) - 1);
    // The date box is filled only when the field holds a date; otherwise it keeps its text.
    if (const auto f = cab.campo("Fecha").comoFecha()) PonerCaja(edFecha, TextoQt(TextoFecha(f)));
    PonerCaja(edDtoGlobal, TextoQt(mEdicion.TextoDtoGlobal()));
    MostrarCliente();
}

void PanelCabecera::PonerLogotipoPorDefecto() {
    PonerCaja(edLogotipo, TextoQt(mEdicion.Config().logotipo));
}

QString PanelCabecera::Logotipo() const {
    return edLogotipo->text();
}

bool PanelCabecera::HayNumero() const {
    // Both conditions are required: the box must have text and the editor must hold a number.
    return !edPresupuesto->text().trimmed().isEmpty() && mEdicion.Numero();
}

void PanelCabecera::EnfocarNumero() {
    edPresupuesto->setFocus();
}

void PanelCabecera::MostrarCliente() {
    Tabla& c = mEdicion.Clientes();
    // The customer's details are shown only when the table is open, the header has a code and the
    // table's current row has that same code; otherwise every box is cleared.
    const bool hay = c.abierta() && !mEdicion.Cabecera().campo("CodCli").esNulo() &&
                     c.campo("CodCli") == mEdicion.Cabecera().campo("CodCli");
    auto texto = [&](const char* campo) {
        return hay ? TextoQt(c.campo(campo).comoTexto()) : QString();
    };
    edNombre->setText(texto("Nombre"));
    const std::array<const char*, 6> campos{"Direccion", "Codigo Postal", "Ciudad",
                                            "Provincia", "Telefono",      "Fax"};
    for (std::size_t i = 0; i < campos.size(); ++i) mCliente[i]->setText(texto(campos[i]));
}

// --- checks and handlers

void PanelCabecera::PonerCaja(QLineEdit* caja, const QString& texto) {
    plataforma::ui::CajaValidada::De(*caja)->Poner(texto);
}

bool PanelCabecera::ComprobarNumero(const QString& texto) {
    // Once stored, the number is fixed; an empty box is refused by the pages and the close.
    if (mEdicion.Numero() || edPresupuesto->isReadOnly()) return true;
    const std::string numero = texto.trimmed().toStdString();
    // An empty box passes here; the pages and the close refuse it instead.
    if (numero.empty()) return true;
    // Three steps in order, each skipped if an earlier one fails: take the typed number, store it,
    // then check that the editor holds it. Only then is the box locked.
    if (mEdicion.TeclearNumero(numero) && mEdicion.GrabarNumero() && mEdicion.Numero()) {
        edPresupuesto->setReadOnly(true);
        return true;
    }
    // The box is emptied only while the header still has no number.
    if (mEdicion.Cabecera().campo("Numero").esNulo()) edPresupuesto->clear();
    return false;
}

bool PanelCabecera::ComprobarFecha(const QString& texto) {
    return mEdicion.TeclearFecha(texto.toStdString());
}

void PanelCabecera::edNombreEnter() {
    // A refusal still up (its box runs its own event loop) or pending comes first: the customers
    // open only over a window whose inputs stand.
    if (!plataforma::ui::ConfirmarEntradas(mVentana)) return;
    int elegido = -1;
    {
        // The chooser lives only inside this block, so it closes before the customer is set.
        TfmSelClientes clientes(mEdicion.Clientes().conexion(), &mVentana);
        const Valor actual = mEdicion.Cabecera().campo("CodCli");
        // Passes -1 for a new quote or a quote without a customer; otherwise it passes the current
        // customer's code.
        elegido = clientes.ElegirCliente(mVentana.PresupuestoNuevo || actual.esNulo()
                                             ? -1
                                             : static_cast<int>(actual.comoEntero()));
    }
    // A result of 0 or less keeps the current customer, but the details are redrawn and the signal
    // is sent anyway.
    if (elegido > 0) mEdicion.PonerCliente(elegido);
    MostrarCliente();
    Q_EMIT ClientesCerrados();
}

void PanelCabecera::cbEstadoChange(int indice) {
    // Index -1 (no selection) changes nothing.
    if (indice >= 0) mEdicion.PonerEstado(indice);
}

void PanelCabecera::edDtoGlobalEnter() {
    // Entering the discount box runs any pending calculation, and the signal redraws the totals.
    mEdicion.CalcularSiPendiente();
    Q_EMIT TotalesCambiados();
}

bool PanelCabecera::ComprobarDtoGlobal(const QString& texto) {
    // A refused discount returns false without signalling.
    if (!mEdicion.TeclearDtoGlobal(texto.toStdString())) return false;
    Q_EMIT TotalesCambiados();
    return true;
}

bool PanelCabecera::ComprobarLogotipo(const QString& ruta) {
    // An emptied box gets back the default logo.
    if (ruta.isEmpty()) {
        // The default logo is written into the box from within its own check, and the empty text
        // is accepted.
        edLogotipo->setText(TextoQt(mEdicion.Config().logotipo));
        return true;
    }
    // A path that does not exist is refused with a warning. An existing file is announced even if
    // it is not a picture; the summary page then shows an empty frame.
    if (!QFileInfo::exists(ruta)) {
        MostrarAviso(textos::kLogotipoNoExiste);
        return false;
    }
    Q_EMIT LogotipoCambiado(ruta);
    return true;
}

void PanelCabecera::buDialogoClick() {
    const auto ruta = plataforma::ui::servicios().abrirFichero(
        QStringLiteral("Selección de Logotipo"), QFileInfo(edLogotipo->text()).absolutePath(),
        QStringLiteral("Archivos de Logotipo (*.bmp)"));
    // When no path comes back, the box is left unchanged.
    if (ruta) edLogotipo->setText(*ruta);
}

bool PanelCabecera::eventFilter(QObject* objeto, QEvent* evento) {
    // What a focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        if (evento->type() == QEvent::FocusIn && objeto == edDtoGlobal) edDtoGlobalEnter();
        // Entering the customer's name opens the customers, unless a refused box took the
        // focus back meanwhile.
        if (evento->type() == QEvent::FocusIn && objeto == edNombre)
            QTimer::singleShot(0, this, [this] {
                if (edNombre->hasFocus()) plataforma::ui::protegido([this] { edNombreEnter(); });
            });
        // The base filter returns false, so the focus change itself still goes through.
        return QObject::eventFilter(objeto, evento);
    });
}

} // namespace presupuestos
