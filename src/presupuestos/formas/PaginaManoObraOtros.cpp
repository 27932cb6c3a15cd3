/*
 * Builds the quote editor's page of labour and other items: two group boxes, each with a
 * RejillaTabla over one of EdicionPresupuesto's tables, a subtotal box and a column of buttons.
 * Each labour handler sets its buttons by hand. The other-items buttons mostly go through
 * EstadoBotonesOtros, which reads whether EdicionPresupuesto is editing that table and whether it
 * is empty. Handlers that can change amounts emit TotalesCambiados, and MostrarSubtotales fills
 * both subtotal boxes. Entrar sets the buttons from the tables, PuedeSalir refuses to leave while
 * either table has a line being typed, and QuitarRejillas deletes both grids.
 */
#include "presupuestos/formas/PaginaManoObraOtros.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/AvisosVentana.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;

PaginaManoObraOtros::PaginaManoObraOtros(EdicionPresupuesto& edicion, QWidget* padre)
    : QWidget(padre), mEdicion(edicion) {
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(CrearManoObra(), 1);
    raiz->addWidget(CrearOtros(), 1);
    Conectar();
    // Nothing is being typed yet.
    buAceptarManoObra->setEnabled(false);
    buBorrarManoObra->setEnabled(false);
    buOtrosAceptar->setEnabled(false);
    buOtrosCancelar->setEnabled(false);
    buBorrarOtros->setEnabled(false);
}

QWidget* PaginaManoObraOtros::CrearManoObra() {
    auto* grupoMO = new QGroupBox(QStringLiteral("Mano de Obra"), this);
    auto* mo = new QHBoxLayout(grupoMO);
    auto* izquierdaMO = new QVBoxLayout();
    grManoObra = new RejillaTabla(
        mEdicion.ManoObra(),
        {{{"Descripcion", QStringLiteral("Descripción"), false}, 293, false, false},
         {{"Horas", QStringLiteral("Horas"), false}, 60, false, false, true},
         {{"PtasHora", QStringLiteral("Ptas./Hora"), false}, 70, false, true},
         {{"Total", QStringLiteral("Total"), false}, 80, false, true}},
        grupoMO);
    grManoObra->setObjectName("grManoObra");
    grManoObra->Modelo().ponerEdicionAutomatica(false);
    // The labour grid takes input only while a line is being typed. Añadir and Editar enable it;
    // Accept, once the cell value is taken, and Cancel or a successful Borrar disable it again.
    grManoObra->setEnabled(false);
    grManoObra->installEventFilter(this);
    ConectarProtegido(grManoObra->selectionModel(), &QItemSelectionModel::currentColumnChanged,
                      this, [this](const QModelIndex& actual) {
                          // Entering column 3 ("Total") is reported to the editor, whichever
                          // column was left.
                          if (actual.column() == 3) mEdicion.EntrarTotalManoObra();
                      });
    izquierdaMO->addWidget(grManoObra, 1);
    auto* subMO = new QHBoxLayout();
    subMO->addStretch();
    subMO->addWidget(new QLabel(QStringLiteral("Subtotal :"), grupoMO));
    edSubtotalManoObra = CajaSoloLectura(grupoMO, "edSubtotalManoObra");
    edSubtotalManoObra->setAlignment(Qt::AlignRight);
    subMO->addWidget(edSubtotalManoObra);
    izquierdaMO->addLayout(subMO);
    mo->addLayout(izquierdaMO, 1);
    mo->addLayout(CrearBotonesManoObra(grupoMO));
    return grupoMO;
}

QWidget* PaginaManoObraOtros::CrearOtros() {
    auto* grupoOt = new QGroupBox(QStringLiteral("Otros"), this);
    auto* ot = new QHBoxLayout(grupoOt);
    auto* izquierdaOt = new QVBoxLayout();
    grOtros =
        new RejillaTabla(mEdicion.Otros(),
                         {{{"Ref", QStringLiteral("Ref."), false}, 40, true, false},
                          {{"Descr", QStringLiteral("Descripción"), false}, 128, false, false},
                          {{"Canal1", QStringLiteral("Canal 1"), false}, 41, false, false},
                          {{"Canal2", QStringLiteral("Canal 2"), false}, 41, false, false},
                          {{"Cantidad", QStringLiteral("Cantidad"), false}, 47, false, true},
                          {{"Tarifa", QStringLiteral("Tarifa"), false}, 66, false, true},
                          {{"DtoVenta", QStringLiteral("Dto. Venta"), false}, 53, true, false},
                          {{"Subtotal", QStringLiteral("Subtotal"), true}, 72, false, true}},
                         grupoOt);
    grOtros->setObjectName("grOtros");
    // Unlike the labour grid, this grid stays enabled, and its buttons follow EstadoBotonesOtros.
    grOtros->Modelo().ponerEdicionAutomatica(false);
    grOtros->installEventFilter(this);
    ConectarProtegido(grOtros->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                      [this](const QModelIndex& actual, const QModelIndex& anterior) {
                          // Only moving from column 0 ("Ref.") to another column reports that the
                          // reference was left; a row change within column 0 does not.
                          if (anterior.isValid() && anterior.column() == 0 && actual.column() != 0)
                              mEdicion.SalirReferenciaOtros();
                      });
    izquierdaOt->addWidget(grOtros, 1);
    izquierdaOt->addLayout(CrearPieOtros(grupoOt));
    ot->addLayout(izquierdaOt, 1);
    ot->addLayout(CrearBotonesOtros(grupoOt));
    return grupoOt;
}

QLayout* PaginaManoObraOtros::CrearBotonesManoObra(QWidget* grupoMO) {
    auto* botonesMO = new QVBoxLayout();
    buEdManoObra = Boton(grupoMO, "buEdManoObra", "&Editar",
                         "Permite modificar la línea de mano de obra seleccionada");
    buAnadirManoObra =
        Boton(grupoMO, "buAnadirManoObra", "A&ñadir", "Añade un línea en la tabla de mano de obra");
    buBorrarManoObra = Boton(grupoMO, "buBorrarManoObra", "B&orrar",
                             "Borra la línea seleccionada en la tabla de mano de obra");
    buAceptarManoObra = Boton(grupoMO, "buAceptarManoObra", "Acepta&r",
                              "Guarda los datos introducidos en la tabla de mano de obra");
    buCancelarManoObra = Boton(grupoMO, "buCancelarManoObra", "Cance&lar",
                               "Ignora los datos introducidos en la línea seleccionada");
    for (QPushButton* b :
         {buEdManoObra, buAnadirManoObra, buBorrarManoObra, buAceptarManoObra, buCancelarManoObra})
        botonesMO->addWidget(b);
    botonesMO->addStretch();
    return botonesMO;
}

QLayout* PaginaManoObraOtros::CrearPieOtros(QWidget* grupo) {
    auto* subOt = new QHBoxLayout();
    subOt->addWidget(new QLabel(QStringLiteral("Selección de Acabados :"), grupo));
    auto* elementos = new QPushButton(QStringLiteral("?"), grupo);
    elementos->setObjectName("buElementosOtros");
    elementos->setFixedWidth(28);
    // The button does not become the default button when it takes the focus.
    elementos->setAutoDefault(false);
    PonerHint(elementos, TextoQt(textos::kHintElementos));
    ConectarProtegido(elementos, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buElementosClick);
    subOt->addWidget(elementos);
    subOt->addStretch();
    subOt->addWidget(new QLabel(QStringLiteral("Subtotal :"), grupo));
    edSubtotalOtros = CajaSoloLectura(grupo, "edSubtotalOtros");
    edSubtotalOtros->setAlignment(Qt::AlignRight);
    subOt->addWidget(edSubtotalOtros);
    return subOt;
}

QLayout* PaginaManoObraOtros::CrearBotonesOtros(QWidget* grupoOt) {
    auto* botonesOt = new QVBoxLayout();
    buEdOtros = Boton(grupoOt, "buEdOtros", "&Editar",
                      "Pone la tabla en modo de edicción para poder modificar los datos "
                      "existentes");
    buOtrosAnadir = Boton(grupoOt, "buOtrosAnadir", "&Añadir", "Permite añadir datos a la tabla");
    buBorrarOtros = Boton(grupoOt, "buBorrarOtros", "&Borrar", "Borra la línea seleccionada");
    buOtrosAceptar = Boton(grupoOt, "buOtrosAceptar", "Acepta&r", "Graba los datos introducidos");
    buOtrosCancelar =
        Boton(grupoOt, "buOtrosCancelar", "Ca&ncelar", "|Cancela los cambios efectuados");
    for (QPushButton* b :
         {buEdOtros, buOtrosAnadir, buBorrarOtros, buOtrosAceptar, buOtrosCancelar})
        botonesOt->addWidget(b);
    botonesOt->addStretch();
    return botonesOt;
}

void PaginaManoObraOtros::Conectar() {
    ConectarProtegido(buAnadirManoObra, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buAnadirManoObraClick);
    ConectarProtegido(buEdManoObra, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buEdManoObraClick);
    ConectarProtegido(buBorrarManoObra, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buBorrarManoObraClick);
    ConectarProtegido(buAceptarManoObra, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buAceptarManoObraClick);
    ConectarProtegido(buCancelarManoObra, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buCancelarManoObraClick);
    ConectarProtegido(buOtrosAnadir, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buOtrosAnadirClick);
    ConectarProtegido(buEdOtros, &QPushButton::clicked, this, &PaginaManoObraOtros::buEdOtrosClick);
    ConectarProtegido(buBorrarOtros, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buBorrarOtrosClick);
    ConectarProtegido(buOtrosAceptar, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buOtrosAceptarClick);
    ConectarProtegido(buOtrosCancelar, &QPushButton::clicked, this,
                      &PaginaManoObraOtros::buOtrosCancelarClick);
}

void PaginaManoObraOtros::QuitarRejillas() {
    // Both pointers are left null; no method here checks them, so nothing else on the page may run
    // afterwards.
    delete std::exchange(grManoObra, nullptr);
    delete std::exchange(grOtros, nullptr);
}

void PaginaManoObraOtros::MostrarSubtotales() {
    edSubtotalManoObra->setText(TextoQt(mEdicion.TextoSubtotal(4)));
    edSubtotalOtros->setText(TextoQt(mEdicion.TextoSubtotal(5)));
}

bool PaginaManoObraOtros::PuedeSalir() {
    // A table counts as being typed into while both its Accept and Cancel are enabled. Labour is
    // checked first, so with both tables open only its warning shows, and the focus goes to its
    // Accept button.
    if (buAceptarManoObra->isEnabled() && buCancelarManoObra->isEnabled()) {
        MostrarAviso(textos::kAceptarManoObra);
        buAceptarManoObra->setFocus();
        return false;
    }
    if (buOtrosAceptar->isEnabled() && buOtrosCancelar->isEnabled()) {
        MostrarAviso(textos::kAceptarOtros);
        buOtrosAceptar->setFocus();
        return false;
    }
    return true;
}

void PaginaManoObraOtros::Entrar() {
    // When EntrarManoObra is true, Edit is enabled and Accept and Cancel are closed, while Añadir
    // and Borrar are left as they are. When it is false, Edit, Borrar, Accept and Cancel are all
    // disabled.
    if (mEdicion.EntrarManoObra()) {
        buEdManoObra->setEnabled(true);
        buAceptarManoObra->setEnabled(false);
        buCancelarManoObra->setEnabled(false);
    } else {
        for (QPushButton* b :
             {buEdManoObra, buBorrarManoObra, buAceptarManoObra, buCancelarManoObra})
            b->setEnabled(false);
    }
    // "&Borrar" goes with "&Editar": a stored line is selected and none is being typed, so a
    // wrong other line can be taken out.
    const bool otros = mEdicion.EntrarOtros();
    buEdOtros->setEnabled(otros);
    buBorrarOtros->setEnabled(otros);
}

void PaginaManoObraOtros::buAnadirManoObraClick() {
    grManoObra->setEnabled(true);
    // Añadir, Borrar and Edit stay off until Accept or Cancel ends the new line.
    for (QPushButton* b : {buBorrarManoObra, buAnadirManoObra, buEdManoObra}) b->setEnabled(false);
    mEdicion.AnadirManoObra();
    buAceptarManoObra->setEnabled(true);
    buCancelarManoObra->setEnabled(true);
    grManoObra->setFocus();
}

void PaginaManoObraOtros::buEdManoObraClick() {
    grManoObra->setEnabled(true);
    mEdicion.EditarManoObra();
    grManoObra->setFocus();
    // Editing starts at column 0 of the current row. Borrar stays enabled, so the line in edit can
    // be removed, while Edit and Añadir go off.
    grManoObra->setCurrentIndex(grManoObra->model()->index(grManoObra->currentIndex().row(), 0));
    for (QPushButton* b : {buBorrarManoObra, buAceptarManoObra, buCancelarManoObra})
        b->setEnabled(true);
    buEdManoObra->setEnabled(false);
    buAnadirManoObra->setEnabled(false);
}

void PaginaManoObraOtros::buBorrarManoObraClick() {
    // Only a successful delete resets the buttons, with Edit and Borrar following whether lines
    // remain; TotalesCambiados is emitted either way.
    if (mEdicion.BorrarManoObra()) {
        const bool hay = !mEdicion.ManoObra().vacia();
        buBorrarManoObra->setEnabled(hay);
        buEdManoObra->setEnabled(hay);
        buAceptarManoObra->setEnabled(false);
        buCancelarManoObra->setEnabled(false);
        buAnadirManoObra->setEnabled(true);
        grManoObra->setEnabled(false);
    }
    Q_EMIT TotalesCambiados();
}

void PaginaManoObraOtros::buAceptarManoObraClick() {
    // A refused cell value stops here with the grid still enabled. If the editor refuses the line,
    // only the focus returns to the grid and the buttons keep their typing state.
    if (!grManoObra->ConfirmarEdicion()) return;
    const bool ok = mEdicion.AceptarManoObra();
    if (ok) {
        for (QPushButton* b : {buAceptarManoObra, buCancelarManoObra, buBorrarManoObra})
            b->setEnabled(false);
        buAnadirManoObra->setEnabled(true);
        buEdManoObra->setEnabled(!mEdicion.ManoObra().vacia());
    } else {
        grManoObra->setFocus();
    }
    grManoObra->setEnabled(false);
    Q_EMIT TotalesCambiados();
}

void PaginaManoObraOtros::buCancelarManoObraClick() {
    // The cell editor is dropped before the line is cancelled.
    grManoObra->DescartarEdicion();
    mEdicion.CancelarManoObra();
    for (QPushButton* b : {buCancelarManoObra, buAceptarManoObra, buBorrarManoObra})
        b->setEnabled(false);
    buEdManoObra->setEnabled(!mEdicion.ManoObra().vacia());
    buAnadirManoObra->setEnabled(true);
    grManoObra->setEnabled(false);
}

void PaginaManoObraOtros::EstadoBotonesOtros() {
    // While editing, Accept and Cancel are on and Añadir, Edit and Borrar are off. With three
    // lines and none in edit, it is the reverse. With an empty table and none in edit, only Añadir
    // is on.
    const bool editando = mEdicion.EditandoOtros();
    buOtrosAceptar->setEnabled(editando);
    buOtrosCancelar->setEnabled(editando);
    buEdOtros->setEnabled(!editando && !mEdicion.Otros().vacia());
    // Borrar copies the Edit state just set, following the rule given in Entrar.
    buBorrarOtros->setEnabled(buEdOtros->isEnabled());
    buOtrosAnadir->setEnabled(!editando);
}

void PaginaManoObraOtros::buOtrosAnadirClick() {
    grOtros->setFocus();
    mEdicion.AnadirOtros();
    buEdOtros->setEnabled(false);
    buOtrosAnadir->setEnabled(false);
    buBorrarOtros->setEnabled(false);
    buOtrosAceptar->setEnabled(true);
    buOtrosCancelar->setEnabled(true);
}

void PaginaManoObraOtros::buEdOtrosClick() {
    mEdicion.EditarOtros();
    grOtros->setFocus();
    // The edit starts at column 0 of the current row. Unlike the labour table, Borrar goes off
    // here too.
    grOtros->setCurrentIndex(grOtros->model()->index(grOtros->currentIndex().row(), 0));
    buOtrosAceptar->setEnabled(true);
    buOtrosCancelar->setEnabled(true);
    buEdOtros->setEnabled(false);
    buOtrosAnadir->setEnabled(false);
    buBorrarOtros->setEnabled(false);
}

void PaginaManoObraOtros::buBorrarOtrosClick() {
    // Accept and Cancel go off before the delete and stay off even when it fails; Edit and Borrar
    // are reset only on success.
    buOtrosAceptar->setEnabled(false);
    buOtrosCancelar->setEnabled(false);
    if (mEdicion.BorrarOtros()) {
        const bool hay = !mEdicion.Otros().vacia();
        buBorrarOtros->setEnabled(hay);
        buEdOtros->setEnabled(hay);
    }
    Q_EMIT TotalesCambiados();
}

void PaginaManoObraOtros::buOtrosAceptarClick() {
    // Either refusal leaves everything as it was: no button changes and TotalesCambiados is not
    // emitted.
    if (!grOtros->ConfirmarEdicion() || !mEdicion.AceptarOtros()) return;
    EstadoBotonesOtros();
    Q_EMIT TotalesCambiados();
}

void PaginaManoObraOtros::buOtrosCancelarClick() {
    grOtros->DescartarEdicion();
    mEdicion.CancelarOtros();
    EstadoBotonesOtros();
}

void PaginaManoObraOtros::buElementosClick() {
    TfmDatos explorador(mEdicion.Otros().conexion(), window());
    const std::string eleccion = explorador.ElegirAcabado();
    // With no finish chosen, nothing is added, the buttons are not refreshed and no signal is
    // emitted.
    if (eleccion == kNingunAcabado) return;
    mEdicion.AnadirAcabadoOtros(eleccion);
    EstadoBotonesOtros();
    Q_EMIT TotalesCambiados();
}

bool PaginaManoObraOtros::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        if (evento->type() == QEvent::KeyPress) {
            if (objeto == grOtros) {
                // The zero-delay call runs after the grid has handled the key, so
                // EstadoBotonesOtros sees the state the key left. Each key press on grOtros queues
                // one such call, and the event itself is passed on.
                QTimer::singleShot(0, this, [this] {
                    plataforma::ui::protegido([this] { EstadoBotonesOtros(); });
                });
            }
            // Escape on the labour grid acts as Cancelar and is consumed, even when no line is
            // being typed.
            if (objeto == grManoObra && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
                buCancelarManoObraClick();
                return true;
            }
        }
        return QWidget::eventFilter(objeto, evento);
    });
}

} // namespace presupuestos
