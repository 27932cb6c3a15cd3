/*
 * Builds the order-lines page: a grid over EdicionPedido's lines beside a column of seven buttons,
 * all wired through ConectarProtegido. Each handler asks EdicionPedido to change the lines and
 * then calls EstadoBotones. EstadoBotones derives every button's state from three facts: whether
 * the order has a number, whether a line is in edit, and whether there are lines. The grid's key
 * filter acts only while a line is in edit: Tab in the last column stores the line and opens a new
 * one, and Enter or Return stores it. Leaving the "Unidades necesarias" column is reported to the
 * editor.
 */
#include "presupuestos/formas/PaginaLineasPedido.h"

#include "plataforma/ui/EntradaValidada.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmDatos.h"
#include "presupuestos/nucleo/EdicionPedido.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace presupuestos {

namespace {

// Column positions in the list given in CrearRejilla: 4 is "Unidades necesarias" and 6 is
// "DtoCompra", the last of the seven.
constexpr int kColumnaNecesarias = 4;
constexpr int kUltimaColumna = 6;

} // namespace

PaginaLineasPedido::PaginaLineasPedido(EdicionPedido& edicion, QWidget* padre)
    : QWidget(padre), mEdicion(edicion) {
    auto* fila = new QHBoxLayout(this);
    fila->addWidget(CrearRejilla(), 1);
    fila->addLayout(CrearBotones());
    Conectar();
    // Nothing is being typed yet.
    buAceptar->setEnabled(false);
    buCancelar->setEnabled(false);
}

QWidget* PaginaLineasPedido::CrearRejilla() {
    dbgLineas = new RejillaTabla(
        mEdicion.Lineas(),
        {{{"Ref", QStringLiteral("Ref."), false}, 50, false, false},
         {{"Descripcion", QStringLiteral("Descripción"), true}, 173, false, false},
         {{"Canal1", QStringLiteral("Canal 1"), false}, 58, true, false},
         {{"Canal2", QStringLiteral("Canal 2"), false}, 52, true, false},
         {{"Unidades necesarias", QStringLiteral("Unidades necesarias"), false}, 101, false, false},
         {{"Unidades a pedir", QStringLiteral("Unidades a pedir"), false}, 90, false, false},
         {{"DtoCompra", QStringLiteral("Dto. Compra"), false}, 70, false, false}},
        this);
    dbgLineas->setObjectName("dbgLineas");
    dbgLineas->Modelo().ponerEdicionAutomatica(false);
    // The page sees the grid's key presses first; see eventFilter.
    dbgLineas->installEventFilter(this);
    return dbgLineas;
}

QLayout* PaginaLineasPedido::CrearBotones() {
    auto* botones = new QVBoxLayout();
    buAnadir = Boton(this, "buAnadir", "&Añadir", "Añade una línea a la tabla");
    buEditar = Boton(this, "buEditar", "E&ditar",
                     "Pone la tabla en modo de edición para poder modificar los datos de la "
                     "línea en que está posicionado el cursor");
    buEliminar =
        Boton(this, "buEliminar", "&Eliminar", "Elimina de la tabla la línea seleccionada");
    buAceptar = Boton(this, "buAceptar", "Acepta&r", "Graba los cambios realizados en la tabla");
    buCancelar = Boton(this, "buCancelar", "Ca&ncelar", nullptr);
    buAcabados = Boton(this, "buAcabados", "Aca&bados",
                       "Permite la selección de un acabado y su incorporación en la tabla");
    buCabeceras = Boton(this, "buCabeceras", "Ca&beceras",
                        "Permite insertar en el pedido una cabecera predefinida");
    for (QPushButton* b :
         {buAnadir, buEditar, buEliminar, buAceptar, buCancelar, buAcabados, buCabeceras})
        botones->addWidget(b);
    botones->addStretch();
    return botones;
}

void PaginaLineasPedido::Conectar() {
    // Fires only when the current column moves off column 4, not on a row change within it. Moving
    // from column 4 to column 5 calls SalirUnidadesNecesarias; moving from column 3 to column 5
    // does not.
    ConectarProtegido(dbgLineas->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                      [this](const QModelIndex& actual, const QModelIndex& anterior) {
                          if (anterior.isValid() && anterior.column() == kColumnaNecesarias &&
                              actual.column() != kColumnaNecesarias)
                              mEdicion.SalirUnidadesNecesarias();
                      });
    // A double-click on a line acts as "Aca&bados".
    ConectarProtegido(dbgLineas, &QAbstractItemView::doubleClicked, this,
                      [this] { buAcabadosClick(); });
    ConectarProtegido(buAnadir, &QPushButton::clicked, this, &PaginaLineasPedido::buAnadirClick);
    ConectarProtegido(buEditar, &QPushButton::clicked, this, &PaginaLineasPedido::buEditarClick);
    ConectarProtegido(buEliminar, &QPushButton::clicked, this,
                      &PaginaLineasPedido::buEliminarClick);
    ConectarProtegido(buAceptar, &QPushButton::clicked, this, &PaginaLineasPedido::buAceptarClick);
    ConectarProtegido(buCancelar, &QPushButton::clicked, this,
                      &PaginaLineasPedido::buCancelarClick);
    ConectarProtegido(buAcabados, &QPushButton::clicked, this,
                      &PaginaLineasPedido::buAcabadosClick);
    ConectarProtegido(buCabeceras, &QPushButton::clicked, this,
                      &PaginaLineasPedido::buCabecerasClick);
}

void PaginaLineasPedido::QuitarRejilla() {
    // dbgLineas is nulled as the grid is deleted; no handler here checks it for null, so none may
    // run afterwards.
    delete std::exchange(dbgLineas, nullptr);
}

void PaginaLineasPedido::EstadoBotones() {
    // Lines count only when the order has a number. With a number, two lines and none in edit,
    // every button but Accept and Cancel is enabled. While a line is in edit, only Acabados,
    // Cabeceras, Accept and Cancel are enabled.
    const bool numero = mEdicion.Numero().has_value();
    const bool editando = mEdicion.EditandoLinea();
    const bool lineas = numero && mEdicion.TieneLineas();
    buAnadir->setEnabled(numero && !editando);
    buAcabados->setEnabled(numero);
    buCabeceras->setEnabled(numero);
    buEditar->setEnabled(lineas && !editando);
    buEliminar->setEnabled(lineas && !editando);
    buAceptar->setEnabled(editando);
    buCancelar->setEnabled(editando);
}

void PaginaLineasPedido::buAnadirClick() {
    mEdicion.AnadirLinea();
    EstadoBotones();
    // The grid takes the focus so the new line can be typed at once.
    dbgLineas->setFocus();
}

void PaginaLineasPedido::buEditarClick() {
    mEdicion.EditarLinea();
    EstadoBotones();
    dbgLineas->setFocus();
}

void PaginaLineasPedido::buEliminarClick() {
    mEdicion.EliminarLinea();
    EstadoBotones();
}

void PaginaLineasPedido::buAceptarClick() {
    // Every validated entry in the window is checked first; if one refuses, the line is not
    // accepted and LineaAceptada is not emitted.
    if (!plataforma::ui::ConfirmarEntradas(*window())) return;
    mEdicion.AceptarLinea();
    EstadoBotones();
    Q_EMIT LineaAceptada();
}

void PaginaLineasPedido::buCancelarClick() {
    // The cell editor is dropped before EdicionPedido cancels the line, so no pending cell value
    // reaches it afterwards.
    dbgLineas->DescartarEdicion();
    mEdicion.CancelarLinea();
    EstadoBotones();
}

void PaginaLineasPedido::buAcabadosClick() {
    // The button is disabled without a number, but a double-click on the grid also reaches this
    // handler, hence the check.
    if (!mEdicion.Numero()) return;
    std::string eleccion;
    {
        TfmDatos explorador(mEdicion.Lineas().conexion(), window());
        eleccion = explorador.ElegirAcabado();
    }
    mEdicion.AnadirAcabado(eleccion);
    EstadoBotones();
}

void PaginaLineasPedido::buCabecerasClick() {
    if (!mEdicion.Numero()) return;
    // Starts at -1, and only a positive code inserts a header; otherwise nothing is inserted,
    // though the buttons are still refreshed.
    int codigo = -1;
    {
        TfmSelCabeceras lista(mEdicion.Lineas().conexion(), window());
        lista.PrepararEleccion();
        codigo = lista.ElegirCabecera();
    }
    if (codigo > 0) mEdicion.InsertarCabecera(codigo);
    EstadoBotones();
}

void PaginaLineasPedido::TabEnUltimaColumna() {
    // A new line starts only when both the cell value and the line are stored. The current cell
    // then moves to column 0 of the editor's current row, so typing continues at "Ref.".
    if (dbgLineas->ConfirmarEdicion() && mEdicion.GrabarLinea()) {
        mEdicion.AnadirLinea();
        dbgLineas->setCurrentIndex(dbgLineas->model()->index(dbgLineas->Modelo().filaActual(), 0));
    }
    EstadoBotones();
}

bool PaginaLineasPedido::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        // Keys on the grid are handled only while a line is in edit; every other event goes to
        // QWidget's default filter.
        if (objeto != dbgLineas || evento->type() != QEvent::KeyPress || !mEdicion.EditandoLinea())
            return QWidget::eventFilter(objeto, evento);
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Tab in any other column moves between cells as usual.
        if (tecla == Qt::Key_Tab && dbgLineas->currentIndex().column() == kUltimaColumna) {
            TabEnUltimaColumna();
            return true;
        }
        // Enter stores the line without starting another, and the key is consumed even when the
        // cell value is refused.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (dbgLineas->ConfirmarEdicion()) mEdicion.GrabarLinea();
            EstadoBotones();
            return true;
        }
        return QWidget::eventFilter(objeto, evento);
    });
}

} // namespace presupuestos
