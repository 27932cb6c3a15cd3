/*
 * Edits the sales discounts through an EdicionDescuentos, which owns the Acabados and Familias
 * tables and does the storing. Choosing a node in the family tree filters the finishes' grid,
 * whose Dto.Venta column is typed into. The same choice positions Familias so that edFamilia shows
 * and stores that family's discount. The navigator buttons commit or drop the grid's edit before
 * they act. A tree change waits for the typed discounts to be confirmed. Closing checks the typed
 * entries and then calls mEdicion.Cerrar once, guarded by mCerrada.
 */
#include "presupuestos/formas/TfmDescuentos.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/CambioConfirmado.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/AvisosVentana.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/RejillaTabla.h"
#include "presupuestos/formas/VistaFamilias.h"
#include "presupuestos/nucleo/ArbolFamilias.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::datos::Valor;
using plataforma::ui::CajaValidada;

TfmDescuentos::TfmDescuentos(plataforma::datos::Conexion& conexion, QWidget* padre)
    : QDialog(padre), mEdicion(conexion, InterlocutorVentana()) {
    setObjectName("fmDescuentos");
    setWindowTitle(QStringLiteral("Descuentos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(608, 360);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    auto* arriba = new QHBoxLayout();
    tvFamilias = new QTreeWidget(this);
    tvFamilias->setObjectName("tvFamilias");
    tvFamilias->setHeaderHidden(true);
    tvFamilias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arriba->addWidget(tvFamilias, 1);

    auto* derecha = new QVBoxLayout();
    auto* navegador = new QHBoxLayout();
    // The navigator's order matters: each connection below picks its button by position in
    // mNavegador. Index 0 is first, 3 is last, 4 is edit, 5 is accept and 6 is cancel.
    const struct {
        const char* nombre;
        const char* hint;
        QStyle::StandardPixmap icono;
    } botones[] = {{"nvPrimero", "Primero", QStyle::SP_MediaSkipBackward},
                   {"nvAnterior", "Anterior", QStyle::SP_MediaSeekBackward},
                   {"nvSiguiente", "Siguiente", QStyle::SP_MediaSeekForward},
                   {"nvUltimo", "Último", QStyle::SP_MediaSkipForward},
                   {"nvEditar", "Editar", QStyle::SP_FileDialogDetailedView},
                   {"nvAceptar", "Aceptar", QStyle::SP_DialogApplyButton},
                   {"nvCancelar", "Cancelar", QStyle::SP_DialogCancelButton}};
    for (const auto& b : botones) {
        auto* boton = new QToolButton(this);
        boton->setObjectName(b.nombre);
        boton->setIcon(style()->standardIcon(b.icono));
        PonerHint(boton, QString::fromUtf8(b.hint));
        navegador->addWidget(boton);
        mNavegador.push_back(boton);
    }
    navegador->addStretch();
    derecha->addLayout(navegador);
    dbgAcabados = new RejillaTabla(
        mEdicion.Acabados(),
        {{{"Ref", QStringLiteral("Ref"), true}, 42, false, false},
         {{"Denominacion", QStringLiteral("Descripción"), true}, 133, false, false},
         {{"Tarifa", QStringLiteral("Tarifa"), true}, 57, false, true},
         {{"Dto.Venta", QStringLiteral("Dto.Venta"), false}, 52, false, false}},
        this);
    dbgAcabados->setObjectName("dbgAcabados");
    // Unlike the catalogue browser, this grid opens an editor on typing, on double-click and on
    // the edit key; only Dto.Venta is set apart in its column flags.
    dbgAcabados->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
    derecha->addWidget(dbgAcabados, 1);
    arriba->addLayout(derecha, 2);
    raiz->addLayout(arriba, 1);

    auto* abajo = new QHBoxLayout();
    abajo->addWidget(new QLabel(QStringLiteral("Descuento"), this));
    abajo->addWidget(new QLabel(QStringLiteral("Familia"), this));
    // Thirteen spaces until a family is chosen, when the family's name replaces them.
    lbFamilia = new QLabel(QString(13, QLatin1Char(' ')), this);
    lbFamilia->setObjectName("lbFamilia");
    abajo->addWidget(lbFamilia, 1);
    edFamilia = new QLineEdit(this);
    edFamilia->setObjectName("edFamilia");
    edFamilia->setFixedWidth(48);
    // The filter sees the box's focus-in, which puts the family row into editing before anything
    // is typed.
    edFamilia->installEventFilter(this);
    // When the box is left, its text goes to ComprobarDescuentoFamilia, which stores it or puts
    // the stored value back.
    CajaValidada::Vigilar(*edFamilia,
                          [this](const QString& t) { return ComprobarDescuentoFamilia(t); });
    abajo->addWidget(edFamilia);
    abajo->addWidget(new QLabel(QStringLiteral("%"), this));
    buCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    buCerrar->setObjectName("buCerrar");
    // Enter in the finishes' grid stores the row: it never closes the window.
    plataforma::ui::PonerBotonIntro(*this, nullptr);
    PonerHint(buCerrar, QStringLiteral("Cerrar"));
    abajo->addWidget(buCerrar);
    raiz->addLayout(abajo);

    mBarra = new QStatusBar(this);
    mBarra->setSizeGripEnabled(false);
    raiz->addWidget(mBarra);

    ConectarProtegido(buCerrar, &QPushButton::clicked, this, &TfmDescuentos::buCerrarClick);
    // Each button first stores the discount being typed (Cancel drops it); what a button's
    // action throws is shown.
    const auto boton = [this](std::size_t k, bool confirmar, std::function<void()> accion) {
        // For buttons 0 to 5, a refused grid edit stops the action, so the cursor never leaves a
        // row holding an unconfirmed discount.
        connect(mNavegador[k], &QToolButton::clicked, this, [this, confirmar, accion] {
            if (!confirmar)
                dbgAcabados->DescartarEdicion();
            else if (!dbgAcabados->ConfirmarEdicion())
                return;
            plataforma::ui::protegido(accion);
        });
    };
    boton(0, true, [this] { mEdicion.Acabados().primero(); });
    boton(1, true, [this] { mEdicion.Acabados().anterior(); });
    boton(2, true, [this] { mEdicion.Acabados().siguiente(); });
    boton(3, true, [this] { mEdicion.Acabados().ultimo(); });
    boton(4, true, [this] { mEdicion.EditarAcabado(); });
    boton(5, true, [this] { mEdicion.AceptarAcabado(); });
    boton(6, false, [this] { mEdicion.CancelarAcabado(); });
    AyudaConF1(this, 4002);

    // The tree is filled and its current item cleared before the watcher is installed, so those
    // steps never ask for confirmation.
    FormCreate();
    // Another family is shown only once the discounts typed are confirmed.
    plataforma::ui::CambioConfirmado::Vigilar(*tvFamilias,
                                              [this](const QModelIndex&) { tvFamiliasChange(); });
}

// The grid holds the edition's tables, which are members and are destroyed before the base class
// frees the children; deleting it here comes first.
TfmDescuentos::~TfmDescuentos() {
    if (mHint) mHint->Restaurar();
    // The grid watches the tables, which go before the dialog's children do.
    delete dbgAcabados;
}

void TfmDescuentos::FormCreate() {
    mHint = std::make_unique<HintVentana>(mBarra);
    LlenarArbolFamilias(tvFamilias, mEdicion.Familias());
    tvFamilias->setCurrentItem(nullptr);
    // The navigator stays hidden until a family with finishes is shown.
    for (QToolButton* b : mNavegador) b->setVisible(false);
    MostrarDescuentoFamilia();
}

void TfmDescuentos::MostrarDescuentoFamilia() {
    // The text is set through the box's watcher rather than straight on the box.
    CajaValidada::De(*edFamilia)->Poner(QString::fromStdString(mEdicion.TextoDescuentoFamilia()));
}

void TfmDescuentos::MostrarNavegador() {
    // Hidden when the filtered family has no finishes, so no button can act on an empty table.
    const bool hay = !mEdicion.Acabados().vacia();
    for (QToolButton* b : mNavegador) b->setVisible(hay);
}

// No item, no change. The finishes are filtered before MostrarNavegador checks for emptiness. The
// family row is found by key before its discount is shown.
void TfmDescuentos::tvFamiliasChange() {
    QTreeWidgetItem* item = tvFamilias->currentItem();
    if (!item) return;
    mEdicion.Familias().primero();
    const QString texto = item->text(0);
    const std::int32_t codigo = CodigoDeNodo(texto.toStdString());
    FiltrarFamilia(mEdicion.Acabados(), codigo);
    // The first four characters of the node text are dropped: "12  Perfiles" leaves "Perfiles".
    lbFamilia->setText(texto.mid(4));
    mEdicion.Familias().buscarClave({Valor(codigo)});
    MostrarDescuentoFamilia();
    MostrarNavegador();
}

void TfmDescuentos::edFamiliaEnter() {
    mEdicion.EditarFamilia();
}

bool TfmDescuentos::ComprobarDescuentoFamilia(const QString& texto) {
    // On refusal the stored discount goes back into the box and false is returned to the watcher.
    if (mEdicion.GrabarDescuentoFamilia(texto.toStdString())) return true;
    MostrarDescuentoFamilia(); // the stored one back
    return false;
}

bool TfmDescuentos::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key or focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        // Focus-in is seen but not consumed, so the box still gets its focus after EditarFamilia
        // runs.
        if (objeto == edFamilia && evento->type() == QEvent::FocusIn) edFamiliaEnter();
        return QDialog::eventFilter(objeto, evento);
    });
}

void TfmDescuentos::buCerrarClick() {
    // Closing goes through reject and then done, with its checks.
    reject();
}

void TfmDescuentos::done(int resultado) {
    // The family discount typed is checked and stored first; a refused one, or what cannot be
    // stored, keeps the dialog open.
    if (!mCerrada && !plataforma::ui::ConfirmarEntradas(*this)) return;
    if (!plataforma::ui::protegido([this] { FormClose(); })) return;
    QDialog::done(resultado);
}

void TfmDescuentos::FormClose() {
    if (mCerrada) return;
    // Each error reported while the edits are stored is shown in a message. If the call throws,
    // mCerrada stays false and done keeps the dialog open.
    mEdicion.Cerrar([](const plataforma::Error& e) { plataforma::ui::mostrarError(e); });
    // Only now: a discount that could not be stored keeps the dialog open, and closing again
    // tries again.
    mCerrada = true;
    mHint->Restaurar();
}

} // namespace presupuestos
