// The quote editor's "M.Obra/Otros" page: labour lines and other lines, with their buttons.
#include "presupuestos/formas/TfmPresup.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/TextoQt.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/InformesPresupuestos.h"
#include "presupuestos/formas/Navegador.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmSelClientes.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/EdicionPedido.h"
#include "presupuestos/nucleo/EdicionPresupuesto.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/Fechas.h"
#include "presupuestos/nucleo/TextosPedidos.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::TextoQt;
using plataforma::datos::Tabla;
using plataforma::datos::Valor;

// Builds the page that holds two grids, labour and other lines, each with its own Editar, Añadir,
// Borrar, Aceptar and Cancelar buttons, and holds the handlers that keep those buttons in step
// with the edit state that mEdicion keeps. A click runs a handler, the handler calls the matching
// mEdicion method, and the handler then enables or disables buttons from the result, often by
// asking whether the table is now empty. Handlers that can change a stored line end in
// MostrarTotales. Before mEdicion accepts or cancels, the grids confirm or discard the cell being
// typed. The labour grid is enabled only while a line is being added or edited. The Otros grid
// stays enabled, and EstadoBotonesOtros rebuilds its buttons from EditandoOtros.
QWidget* TfmPresup::CrearManoObraOtros() {
    auto* p = new QWidget(pgPresupuestos);
    auto* raiz = new QVBoxLayout(p);

    auto* grupoMO = new QGroupBox(QStringLiteral("Mano de Obra"), p);
    auto* mo = new QHBoxLayout(grupoMO);
    auto* izquierdaMO = new QVBoxLayout();
    grManoObra = new RejillaTabla(
        mEdicion->ManoObra(),
        {{{"Descripcion", QStringLiteral("Descripción"), false}, 293, false, false},
         {{"Horas", QStringLiteral("Horas"), false}, 60, false, false, true},
         {{"PtasHora", QStringLiteral("Ptas./Hora"), false}, 70, false, true},
         {{"Total", QStringLiteral("Total"), false}, 80, false, true}},
        grupoMO);
    grManoObra->setObjectName("grManoObra");
    // With automatic editing off, the grid does not start editing a line by itself. Lines are
    // added or edited through the Añadir and Editar handlers below, which call mEdicion.
    grManoObra->Modelo().ponerEdicionAutomatica(false);
    // The grid starts disabled. Only the Añadir and Editar handlers enable it. Aceptar and
    // Cancelar always disable it again, and Borrar disables it when the deletion succeeds.
    grManoObra->setEnabled(false);
    // The form's event filter sees the grid's events before the grid handles them.
    grManoObra->installEventFilter(this);
    // This fires on any change of the current column. For example, tabbing from Ptas./Hora (column
    // 2) to Total (column 3) calls EntrarTotalManoObra, and moving from Horas to Ptas./Hora calls
    // nothing.
    ConectarProtegido(grManoObra->selectionModel(), &QItemSelectionModel::currentColumnChanged,
                      this, [this](const QModelIndex& actual) {
                          if (actual.column() == 3) mEdicion->EntrarTotalManoObra();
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
    auto* botonesMO = new QVBoxLayout();
    // Each button takes its parent, object name, caption and hint. The '&' in the caption marks
    // the keyboard mnemonic letter.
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
    // The order of this list is the buttons' top-to-bottom order in the column.
    for (QPushButton* b :
         {buEdManoObra, buAnadirManoObra, buBorrarManoObra, buAceptarManoObra, buCancelarManoObra})
        botonesMO->addWidget(b);
    botonesMO->addStretch();
    mo->addLayout(botonesMO);
    raiz->addWidget(grupoMO, 1);

    auto* grupoOt = new QGroupBox(QStringLiteral("Otros"), p);
    auto* ot = new QHBoxLayout(grupoOt);
    auto* izquierdaOt = new QVBoxLayout();
    grOtros =
        new RejillaTabla(mEdicion->Otros(),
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
    grOtros->Modelo().ponerEdicionAutomatica(false);
    // Unlike the labour grid, grOtros is never disabled on this page, so its buttons alone show
    // whether a line is being edited.
    grOtros->installEventFilter(this);
    // The call happens only when the current cell leaves the Ref. column (0). For example, 0 to 1
    // calls SalirReferenciaOtros and 1 to 2 does not. On the first selection, anterior is invalid,
    // so nothing is called.
    ConectarProtegido(grOtros->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                      [this](const QModelIndex& actual, const QModelIndex& anterior) {
                          if (anterior.isValid() && anterior.column() == 0 && actual.column() != 0)
                              mEdicion->SalirReferenciaOtros();
                      });
    izquierdaOt->addWidget(grOtros, 1);
    auto* subOt = new QHBoxLayout();
    subOt->addWidget(new QLabel(QStringLiteral("Selección de Acabados :"), grupoOt));
    // This shares buElementosClick with the section pages. That handler looks at the current page
    // to send the chosen finish to the Otros lines.
    auto* elementos = new QPushButton(QStringLiteral("?"), grupoOt);
    elementos->setObjectName("buElementosOtros");
    elementos->setFixedWidth(28);
    elementos->setAutoDefault(false);
    PonerHint(elementos, TextoQt(textos::kHintElementos));
    ConectarProtegido(elementos, &QPushButton::clicked, this, &TfmPresup::buElementosClick);
    subOt->addWidget(elementos);
    subOt->addStretch();
    subOt->addWidget(new QLabel(QStringLiteral("Subtotal :"), grupoOt));
    edSubtotalOtros = CajaSoloLectura(grupoOt, "edSubtotalOtros");
    edSubtotalOtros->setAlignment(Qt::AlignRight);
    subOt->addWidget(edSubtotalOtros);
    izquierdaOt->addLayout(subOt);
    ot->addLayout(izquierdaOt, 1);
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
    ot->addLayout(botonesOt);
    raiz->addWidget(grupoOt, 1);

    // The clicks are connected only after both groups exist, because each handler touches buttons
    // of its own group.
    ConectarProtegido(buAnadirManoObra, &QPushButton::clicked, this,
                      &TfmPresup::buAnadirManoObraClick);
    ConectarProtegido(buEdManoObra, &QPushButton::clicked, this, &TfmPresup::buEdManoObraClick);
    ConectarProtegido(buBorrarManoObra, &QPushButton::clicked, this,
                      &TfmPresup::buBorrarManoObraClick);
    ConectarProtegido(buAceptarManoObra, &QPushButton::clicked, this,
                      &TfmPresup::buAceptarManoObraClick);
    ConectarProtegido(buCancelarManoObra, &QPushButton::clicked, this,
                      &TfmPresup::buCancelarManoObraClick);
    ConectarProtegido(buOtrosAnadir, &QPushButton::clicked, this, &TfmPresup::buOtrosAnadirClick);
    ConectarProtegido(buEdOtros, &QPushButton::clicked, this, &TfmPresup::buEdOtrosClick);
    ConectarProtegido(buBorrarOtros, &QPushButton::clicked, this, &TfmPresup::buBorrarOtrosClick);
    ConectarProtegido(buOtrosAceptar, &QPushButton::clicked, this, &TfmPresup::buOtrosAceptarClick);
    ConectarProtegido(buOtrosCancelar, &QPushButton::clicked, this,
                      &TfmPresup::buOtrosCancelarClick);
    return p;
}

// If mEdicion can enter the labour lines, Editar is on and Aceptar and Cancelar are off, while
// Añadir and Borrar keep their current state. If it cannot, every labour button except Añadir is
// switched off.
void TfmPresup::EntrarManoObraOtros() {
    if (mEdicion->EntrarManoObra()) {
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
    const bool otros = mEdicion->EntrarOtros();
    // Editar and Borrar for Otros both follow whatever EntrarOtros returns. Añadir, Aceptar and
    // Cancelar for Otros are left as they are.
    buEdOtros->setEnabled(otros);
    buBorrarOtros->setEnabled(otros);
}

// Borrar, Añadir and Editar go off, so the new line can only end through Aceptar or Cancelar. The
// grid is enabled before AnadirManoObra so that it can take focus for typing.
void TfmPresup::buAnadirManoObraClick() {
    grManoObra->setEnabled(true);
    for (QPushButton* b : {buBorrarManoObra, buAnadirManoObra, buEdManoObra}) b->setEnabled(false);
    mEdicion->AnadirManoObra();
    buAceptarManoObra->setEnabled(true);
    buCancelarManoObra->setEnabled(true);
    grManoObra->setFocus();
}

void TfmPresup::buEdManoObraClick() {
    grManoObra->setEnabled(true);
    mEdicion->EditarManoObra();
    grManoObra->setFocus();
    // The current cell moves to column 0 of the current row, so typing starts at Descripción. If
    // no row is current, row() is -1 and the index is invalid.
    grManoObra->setCurrentIndex(grManoObra->model()->index(grManoObra->currentIndex().row(), 0));
    // While a line is being edited, Borrar stays available next to Aceptar and Cancelar.
    for (QPushButton* b : {buBorrarManoObra, buAceptarManoObra, buCancelarManoObra})
        b->setEnabled(true);
    buEdManoObra->setEnabled(false);
    buAnadirManoObra->setEnabled(false);
}

void TfmPresup::buBorrarManoObraClick() {
    // The buttons are reset only when the deletion succeeds. Editar and Borrar then follow whether
    // any lines remain, so deleting the last line leaves only Añadir on. Totals refresh either
    // way.
    if (mEdicion->BorrarManoObra()) {
        const bool hay = !mEdicion->ManoObra().vacia();
        buBorrarManoObra->setEnabled(hay);
        buEdManoObra->setEnabled(hay);
        buAceptarManoObra->setEnabled(false);
        buCancelarManoObra->setEnabled(false);
        buAnadirManoObra->setEnabled(true);
        grManoObra->setEnabled(false);
    }
    MostrarTotales();
}

void TfmPresup::buAceptarManoObraClick() {
    // The cell being typed is committed first. If the grid refuses it, nothing changes, and the
    // grid and buttons stay as they are so the value can be corrected.
    if (!grManoObra->ConfirmarEdicion()) return;
    // When AceptarManoObra fails, Aceptar, Cancelar and Borrar stay on so the line can still be
    // corrected or cancelled. The grid is still disabled below in both cases.
    const bool ok = mEdicion->AceptarManoObra();
    if (ok) {
        for (QPushButton* b : {buAceptarManoObra, buCancelarManoObra, buBorrarManoObra})
            b->setEnabled(false);
        buAnadirManoObra->setEnabled(true);
        // Editar is on only if a line remains to be selected.
        buEdManoObra->setEnabled(!mEdicion->ManoObra().vacia());
    } else {
        grManoObra->setFocus();
    }
    grManoObra->setEnabled(false);
    MostrarTotales();
}

void TfmPresup::buCancelarManoObraClick() {
    // The grid drops its uncommitted cell text before mEdicion cancels the line, so that text is
    // not written back afterwards.
    grManoObra->DescartarEdicion();
    mEdicion->CancelarManoObra();
    for (QPushButton* b : {buCancelarManoObra, buAceptarManoObra, buBorrarManoObra})
        b->setEnabled(false);
    buEdManoObra->setEnabled(!mEdicion->ManoObra().vacia());
    buAnadirManoObra->setEnabled(true);
    grManoObra->setEnabled(false);
}

// All five Otros buttons are derived from two facts: whether a line is being edited and whether
// the table is empty. For example, not editing with two lines turns on Editar, Borrar and Añadir.
// Editing turns on only Aceptar and Cancelar.
void TfmPresup::EstadoBotonesOtros() {
    const bool editando = mEdicion->EditandoOtros();
    buOtrosAceptar->setEnabled(editando);
    buOtrosCancelar->setEnabled(editando);
    buEdOtros->setEnabled(!editando && !mEdicion->Otros().vacia());
    // Borrar copies Editar's state, the same pairing that EntrarManoObraOtros uses.
    buBorrarOtros->setEnabled(buEdOtros->isEnabled());
    buOtrosAnadir->setEnabled(!editando);
}

// The buttons are set explicitly here rather than through EstadoBotonesOtros, so they show edit
// mode whatever EditandoOtros would report.
void TfmPresup::buOtrosAnadirClick() {
    grOtros->setFocus();
    mEdicion->AnadirOtros();
    buEdOtros->setEnabled(false);
    buOtrosAnadir->setEnabled(false);
    buBorrarOtros->setEnabled(false);
    buOtrosAceptar->setEnabled(true);
    buOtrosCancelar->setEnabled(true);
}

void TfmPresup::buEdOtrosClick() {
    mEdicion->EditarOtros();
    grOtros->setFocus();
    // As for labour, editing starts in column 0 of the current row. That column is the Ref.
    // column, and leaving it triggers SalirReferenciaOtros.
    grOtros->setCurrentIndex(grOtros->model()->index(grOtros->currentIndex().row(), 0));
    buOtrosAceptar->setEnabled(true);
    buOtrosCancelar->setEnabled(true);
    buEdOtros->setEnabled(false);
    buOtrosAnadir->setEnabled(false);
    buBorrarOtros->setEnabled(false);
}

void TfmPresup::buBorrarOtrosClick() {
    // Aceptar and Cancelar go off even if BorrarOtros fails. Editar and Borrar are updated only on
    // success, following whether any lines remain.
    buOtrosAceptar->setEnabled(false);
    buOtrosCancelar->setEnabled(false);
    if (mEdicion->BorrarOtros()) {
        const bool hay = !mEdicion->Otros().vacia();
        buBorrarOtros->setEnabled(hay);
        buEdOtros->setEnabled(hay);
    }
    MostrarTotales();
}

void TfmPresup::buOtrosAceptarClick() {
    // Because of the short-circuit, AceptarOtros is not called when the grid refuses the cell. On
    // either failure, the buttons and totals are left untouched, so the line stays in edit.
    if (!grOtros->ConfirmarEdicion() || !mEdicion->AceptarOtros()) return;
    EstadoBotonesOtros();
    MostrarTotales();
}

void TfmPresup::buOtrosCancelarClick() {
    grOtros->DescartarEdicion();
    mEdicion->CancelarOtros();
    // Only the buttons are rebuilt. Totals are not refreshed, since cancelling stores nothing.
    EstadoBotonesOtros();
}

} // namespace presupuestos
