/*
 * The base of the amplifier dialogs. The constructor builds the "General" tab and the button
 * column. Editar reads the page and the element row, calls the derived Cargar, runs the dialog
 * through TFmAjusteFino::EjecutarDialogo, and returns the action recorded by Move or Turn.
 * "&Aceptar" stores the derived Edicion through GuardarAmplificador and closes only when a row was
 * found. Modulo caches catalogue reads in mModulos, which each Editar clears. The static helpers
 * build the sliders and gain grids, and they rely on the object names they give those widgets.
 */
#include "vorn/editor/dialogos/DialogoAmplificador.h"

#include "vorn/editor/dialogos/AyudaDialogo.h"
#include "vorn/editor/dialogos/ColumnaBotones.h"
#include "vorn/editor/dialogos/EliminacionElemento.h"
#include "vorn/editor/dialogos/TFmAjusteFino.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/editor/dialogos/TfmResElemento.h"

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/EdicionAmplificador.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"
#include "vorn/solver/Ganancia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace ui = plataforma::ui;
using compartido::catalogo::Amplificador;

DialogoAmplificador::DialogoAmplificador(QWidget* padre, const char* nombre, const char* titulo,
                                         int ayuda)
    : QDialog(padre) {
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(QString::fromUtf8(titulo));
    Pestanas = new QTabWidget(this);
    Pestanas->setObjectName(QStringLiteral("Pestanas"));
    ConstruirGeneral();
    // "General" is added before this call, so it is tab 0. mAccion is passed by reference, so Move
    // and Turn write straight into the member.
    const ColumnaBotones columna = MontarColumnaBotones(*this, Pestanas, ayuda, mAccion);
    buCancelar = columna.cancelar;
    buMover = columna.mover;
    buRotar = columna.rotar;
    buEliminar = columna.eliminar;
    // Accept goes to Aceptar rather than to accept, so the dialog closes only after the store
    // succeeds.
    connect(columna.aceptar, &QPushButton::clicked, this, &DialogoAmplificador::Aceptar);
    connect(buEliminar, &QPushButton::clicked, this, &DialogoAmplificador::Eliminar);
    AyudaConF1(*this, ayuda);
}

DialogoAmplificador::~DialogoAmplificador() = default;

void DialogoAmplificador::ConstruirGeneral() {
    auto* general = new QWidget(Pestanas);
    // Sets the object name and returns the same typed pointer, so each control can be created and
    // named in one line.
    const auto nombrar = [](auto* w, const char* nombre) {
        w->setObjectName(QString::fromLatin1(nombre));
        return w;
    };
    EdClase = nombrar(new QLineEdit(general), "EdClase");
    EdClase->setReadOnly(true);
    EdDescr = nombrar(new QLineEdit(general), "EdDescr");
    EdDescr->setMaxLength(10);
    chMATV = nombrar(new QCheckBox(QStringLiteral("Amplificar señales SCATV"), general), "chMATV");
    cbRef = nombrar(new QComboBox(general), "cbRef");
    chFI = nombrar(new QCheckBox(QStringLiteral("Amplificar señales F.I."), general), "chFI");
    cbRefFI = nombrar(new QComboBox(general), "cbRefFI");
    BtResultados =
        nombrar(new QPushButton(QStringLiteral("&Ver Valores"), general), "BtResultados");
    BtAjuste = nombrar(new QPushButton(QStringLiteral("Ajuste &Fino"), general), "BtAjuste");
    // The element results wait for a solve; the fine adjustment needs the main window (its
    // connection points and connected flag).
    BtResultados->setEnabled(false);
    connect(BtResultados, &QPushButton::clicked, this, [this] {
        TfmResElemento resultados(mEsquema->Tablas(), this);
        resultados.Mostrar(mEsquema->Codigo, mFila.ID);
    });
    // Checked once, against the parent given at construction.
    BtAjuste->setEnabled(TFmAjusteFino::Disponible(parentWidget()));
    connect(BtAjuste, &QPushButton::clicked, this, [this] {
        // Ends the dialog with the fine-adjustment code instead of Accepted or Rejected. It does
        // nothing before Editar has set a schematic.
        if (mEsquema != nullptr) done(TFmAjusteFino::kAjusteFino);
    });
    mGeneral = new QGridLayout(general);
    mGeneral->addWidget(new QLabel(QStringLiteral("Clase"), general), 0, 0);
    mGeneral->addWidget(EdClase, 0, 1);
    mGeneral->addWidget(new QLabel(QStringLiteral("Descr.:"), general), 1, 0);
    mGeneral->addWidget(EdDescr, 1, 1);
    mGeneral->addWidget(chMATV, 2, 0, 1, 2);
    mGeneral->addWidget(new QLabel(QStringLiteral("Ref.:"), general), 3, 0);
    mGeneral->addWidget(cbRef, 3, 1);
    mGeneral->addWidget(chFI, 4, 0, 1, 2);
    mGeneral->addWidget(new QLabel(QStringLiteral("Ref.:"), general), 5, 0);
    mGeneral->addWidget(cbRefFI, 5, 1);
    mGeneral->addWidget(BtResultados, 7, 0);
    mGeneral->addWidget(BtAjuste, 7, 1);
    // Row 6 is left empty here, and the stretch on row 8 keeps the rows above it packed at the
    // top.
    mGeneral->setRowStretch(8, 1);
    Pestanas->addTab(general, QStringLiteral("General"));
}

char DialogoAmplificador::EditarNuevo(std::int32_t handle, TEsquema& esquema) {
    // With Cancel disabled, the reject override ignores Esc and the title-bar close.
    for (QPushButton* b : {buCancelar, buMover, buRotar, buEliminar}) b->setEnabled(false);
    return Editar(handle, esquema);
}

char DialogoAmplificador::Editar(std::int32_t handle, TEsquema& esquema) {
    // Reset on every opening, so an earlier Move or Turn, or a cached catalogue row, does not
    // carry over into this edit.
    mAccion = ' ';
    mEsquema = &esquema;
    mHandle = handle;
    mModulos.clear();
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const DatosPagina pagina = LeerDatosPagina(bd, codigo, esquema.PaginaActual);
    mPaginaFI = pagina.Tipo == "F" || pagina.Tipo == "I";
    mExterior = pagina.Exterior;
    if (!mPaginaFI) {
        chFI->setEnabled(false);
        cbRefFI->setEnabled(false);
        // On pages whose Tipo is neither "F" nor "I", the IF controls and tab 2 are turned off.
        Pestanas->setTabVisible(2, false);
    }
    const auto fila = LeerFilaAmplificador(bd, codigo, esquema.PaginaActual, handle);
    // When the row is missing, an error is shown and ' ' is returned without showing the dialog.
    if (!fila) {
        ui::mostrarMensaje(QString::fromUtf8(kNoRegistrado), QString::fromUtf8(kErrorBd),
                           ui::Icono::Error);
        return ' ';
    }
    mFila = *fila;
    BtResultados->setEnabled(HayResultados(bd, codigo, fila->ID));
    EdDescr->setText(QString::fromStdString(fila->Descr));
    // Called only after mFila, the page flags and the description have been set, as Cargar
    // expects.
    Cargar(*fila);
    Pestanas->setCurrentIndex(0);
    // Runs the dialog; mAccion is set by the buttons while it is open.
    TFmAjusteFino::EjecutarDialogo(*this, esquema, handle);
    return mAccion;
}

void DialogoAmplificador::AnchoClase(std::initializer_list<TClaseElemento> clases) {
    int ancho = 0;
    for (TClaseElemento c : clases)
        ancho = std::max(ancho, EdClase->fontMetrics().horizontalAdvance(
                                    QString::fromStdString(NombreClase(c))));
    // The frame and the box's own margins.
    EdClase->setMinimumWidth(ancho + 12);
}

// Merges the stored row with the current controls, without writing anything.
AjustesAmplificador DialogoAmplificador::Ajustes() const {
    return AplicarEdicion(mFila, Edicion());
}

void DialogoAmplificador::Aceptar() {
    ui::protegido([&] {
        // Only SinFila is treated as a failure; every other result accepts and closes.
        if (GuardarAmplificador(*mEsquema, mHandle, Edicion()) == ResultadoEdicion::SinFila) {
            ui::mostrarMensaje(QString::fromUtf8(kErrorBd), QString::fromUtf8(kNoRegistrado),
                               ui::Icono::Error);
            return;
        }
        accept();
    });
}

void DialogoAmplificador::reject() {
    // Keyed to Cancel's state, so only dialogs opened by EditarNuevo refuse to close this way.
    if (!buCancelar->isEnabled()) return;
    QDialog::reject();
}

void DialogoAmplificador::Eliminar() {
    const ResultadoEliminacion r = EliminarElemento(*mEsquema, mHandle);
    // When no row is found, the dialog stays open and the flag is left unchanged. Any other result
    // marks the element as deleted, but only Eliminado closes the dialog, through QDialog::reject,
    // which bypasses the Cancel check.
    if (r == ResultadoEliminacion::SinFila) return;
    mEliminado = true;
    if (r == ResultadoEliminacion::Eliminado) QDialog::reject();
}

// Returns nullptr without a read when HayModulo rejects the reference. A missing catalogue row is
// cached as nullopt, so a failed lookup is not repeated either. The pointer refers to a map node,
// so it stays valid until the next Editar clears the map.
const Amplificador* DialogoAmplificador::Modulo(const std::string& ref) const {
    if (!HayModulo(ref)) return nullptr;
    auto leido = mModulos.find(ref);
    if (leido == mModulos.end())
        leido = mModulos.emplace(ref, LeerModulo(mEsquema->Tablas(), ref)).first;
    return leido->second ? &*leido->second : nullptr;
}

std::string DialogoAmplificador::Referencia(const QComboBox* lista) {
    // currentIndex is -1 when nothing is selected, which gives "?".
    return lista->currentIndex() >= 0 ? lista->currentText().toStdString() : "?";
}

void DialogoAmplificador::Seleccionar(QComboBox* lista, const std::string& ref) {
    // An unknown reference leaves the current selection as it is.
    const int i = lista->findText(QString::fromStdString(ref));
    if (i >= 0) lista->setCurrentIndex(i);
}

namespace {

// Qt draws the handle of a range with no room (maximum 0) at the top, where the maximum
// stands; this one draws it at 0, by the bottom label. The range itself stays 0 to 0.
class DeslizadorAjuste : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void initStyleOption(QStyleOptionSlider* opcion) const override {
        QSlider::initStyleOption(opcion);
        // For example, a range of 0 to 0 reaches the style as 0 to 1 with value 0, so the handle
        // sits at the bottom.
        if (opcion->maximum == opcion->minimum) ++opcion->maximum;
    }
};

} // namespace

// Names the widgets "lbMax", "tb" and "lb" followed by the given name. PonerMaximo finds the
// maximum label through the two-character "tb" prefix, so the two functions must agree on these
// names.
DialogoAmplificador::Deslizador DialogoAmplificador::NuevoDeslizador(QWidget* padre,
                                                                     const char* nombre,
                                                                     const char* titulo,
                                                                     int maximo) {
    const QString n = QString::fromLatin1(nombre);
    auto* col = new QWidget(padre);
    auto* v = new QVBoxLayout(col);
    auto* lbMaximo = new QLabel(QString::number(maximo), col);
    lbMaximo->setObjectName(QStringLiteral("lbMax") + n);
    auto* s = new DeslizadorAjuste(Qt::Vertical, col);
    s->setObjectName(QStringLiteral("tb") + n);
    s->setTickPosition(QSlider::TicksBothSides);
    s->setSingleStep(1);
    s->setRange(0, maximo);
    auto* ajuste = new QLabel(QStringLiteral("0"), col);
    ajuste->setObjectName(QStringLiteral("lb") + n);
    v->addWidget(new QLabel(QString::fromUtf8(titulo), col));
    v->addWidget(lbMaximo);
    v->addWidget(s, 1, Qt::AlignHCenter);
    v->addWidget(new QLabel(QStringLiteral("0"), col));
    v->addWidget(ajuste);
    connect(s, &QSlider::valueChanged, ajuste,
            [ajuste](int valor) { ajuste->setText(QString::number(valor)); });
    return {col, s};
}

void DialogoAmplificador::PonerMaximo(QSlider* s, int maximo) {
    // A negative maximum is clamped to 0. The label is looked up in the slider's column, so
    // "tbGanancia" leads to "lbMaxGanancia".
    s->setRange(0, std::max(0, maximo));
    if (auto* l =
            s->parentWidget()->findChild<QLabel*>(QStringLiteral("lbMax") + s->objectName().mid(2)))
        l->setText(QString::number(std::max(0, maximo)));
}

// Columns are the bands desde to hasta inclusive; for example, 2 to 5 gives four columns titled
// from NombresBanda.
QTableWidget* DialogoAmplificador::NuevaRejilla(QWidget* padre, const char* nombre, int desde,
                                                int hasta, const QStringList& filas) {
    QStringList titulos;
    for (int b = desde; b <= hasta; ++b) {
        const auto n = NombresBanda[static_cast<std::size_t>(b)];
        titulos << QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
    }
    // An empty filas list gives one row with its header hidden.
    const int numFilas = filas.isEmpty() ? 1 : static_cast<int>(filas.size());
    auto* t = new QTableWidget(numFilas, static_cast<int>(titulos.size()), padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setHorizontalHeaderLabels(titulos);
    if (filas.isEmpty()) {
        t->verticalHeader()->hide();
    } else {
        t->setVerticalHeaderLabels(filas);
    }
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column and row in view, no scrollbar: each column as wide as its title and the
    // widest gain it can show.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->resizeColumnsToContents();
    // Each column is at least as wide as "-888.88" plus a 12-pixel margin, even if its title is
    // narrower.
    const int valor = t->fontMetrics().horizontalAdvance(QStringLiteral("-888.88")) + 12;
    int ancho = 2 * t->frameWidth() +
                (t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->sizeHint().width());
    for (int c = 0; c < t->columnCount(); ++c) {
        t->setColumnWidth(c, std::max(t->columnWidth(c), valor));
        ancho += t->columnWidth(c);
    }
    // The fixed height is the frame, the header and every row, so no vertical scrolling is ever
    // needed.
    int alto = 2 * t->frameWidth() + t->horizontalHeader()->sizeHint().height();
    for (int f = 0; f < numFilas; ++f) alto += t->rowHeight(f);
    t->setMinimumWidth(ancho);
    t->setFixedHeight(alto);
    // Every cell starts as "0", so each one has an item before PonerCelda is called.
    Ceros(t);
    return t;
}

// Creates the item on first use, then only replaces its text.
void DialogoAmplificador::PonerCelda(QTableWidget* t, int fila, int col, const QString& texto) {
    auto* item = t->item(fila, col);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        t->setItem(fila, col, item);
    }
    item->setText(texto);
}

void DialogoAmplificador::Ceros(QTableWidget* t) {
    for (int f = 0; f < t->rowCount(); ++f)
        for (int c = 0; c < t->columnCount(); ++c) PonerCelda(t, f, c, QStringLiteral("0"));
}

} // namespace vorn
