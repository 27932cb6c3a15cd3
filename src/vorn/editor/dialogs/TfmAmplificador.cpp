/*
 * Edits an amplifier set of class AM or A3 through three tabs (general, SCATV, IF) and keeps the
 * gain grids in step with the controls. Editar must run first: it stores the schema, handle and
 * row, fills the reference lists, sets slider ranges before slider values and then runs the dialog
 * modally. While it loads, mCargando is true so the slider and combo reactions skip their
 * recalculation. Every later change goes through Edicion, which reads the controls into an edit;
 * Ajustes overlays that edit on the row read at open, and the solver's gain functions turn the
 * result into the grids. Aceptar hands the same edit to GuardarAmplificador, so the grids show
 * what would be stored.
 */
#include "vorn/editor/dialogs/TfmAmplificador.h"

#include "vorn/editor/dialogs/ColumnaBotones.h"
#include "vorn/editor/dialogs/EliminacionElemento.h"
#include "vorn/editor/dialogs/TFmAjusteFino.h"
#include "vorn/editor/dialogs/TfmResElemento.h"

#include "platform/ui/ServiciosUI.h"
#include "vorn/model/Clases.h"
#include "vorn/model/ConsultasEntidad.h"
#include "vorn/model/EdicionAmplificador.h"
#include "vorn/model/Esquema.h"
#include "vorn/model/FilaAmplificador.h"
#include "vorn/model/FilaElemento.h"
#include "vorn/solver/Ganancia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;
using compartido::catalogo::Amplificador;

namespace {

constexpr char kNoRegistrado[] = "Ese elemento no está registrado";
constexpr char kErrorBd[] = "Error en la Base de Datos";

// Builds a read-only grid with hidden row numbers whose height fits the rows, e.g. one row gives
// 28 + 24 = 52 pixels.
QTableWidget* Rejilla(QWidget* padre, const char* nombre, const QStringList& titulos, int filas) {
    auto* t = new QTableWidget(filas, static_cast<int>(titulos.size()), padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setHorizontalHeaderLabels(titulos);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFixedHeight(28 + 24 * filas);
    return t;
}

// Creates the cell's item on first use, because a new QTableWidget holds no items and item()
// returns null for an empty cell.
void PonerCelda(QTableWidget* t, int fila, int col, const QString& texto) {
    auto* item = t->item(fila, col);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        t->setItem(fila, col, item);
    }
    item->setText(texto);
}

void Ceros(QTableWidget* t) {
    for (int f = 0; f < t->rowCount(); ++f)
        for (int c = 0; c < t->columnCount(); ++c) PonerCelda(t, f, c, QStringLiteral("0"));
}

// Column titles for bands desde to hasta inclusive, e.g. (0, 5) gives six SCATV titles and (6, 7)
// gives the two IF titles.
QStringList Titulos(int desde, int hasta) {
    QStringList r;
    for (int b = desde; b <= hasta; ++b)
        r << QString::fromUtf8(
            NombresBanda[static_cast<std::size_t>(b)].data(),
            static_cast<qsizetype>(NombresBanda[static_cast<std::size_t>(b)].size()));
    return r;
}

// Leaves the current selection unchanged when ref is not in the list, so a stored reference
// missing from the catalogue keeps whatever was chosen before.
void Seleccionar(QComboBox* lista, const std::string& ref) {
    const int i = lista->findText(QString::fromStdString(ref));
    if (i >= 0) lista->setCurrentIndex(i);
}

} // namespace

TfmAmplificador::TfmAmplificador(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("fmAmplificador"));
    setWindowTitle(QStringLiteral("Diálogo de Amplificador"));

    // Local factories that set the object name, which later code and NuevoDeslizador's label
    // lookup depend on.
    const auto boton = [this](const char* nombre, const char* texto, QWidget* padreBoton) {
        auto* b = new QPushButton(QString::fromUtf8(texto), padreBoton);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    const auto check = [](const char* nombre, const char* texto, QWidget* p) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), p);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    const auto combo = [](const char* nombre, QWidget* p) {
        auto* c = new QComboBox(p);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };

    Pestanas = new QTabWidget(this);
    Pestanas->setObjectName(QStringLiteral("Pestanas"));

    // General.
    auto* general = new QWidget(Pestanas);
    EdClase = new QLineEdit(general);
    EdClase->setObjectName(QStringLiteral("EdClase"));
    EdClase->setReadOnly(true);
    EdDescr = new QLineEdit(general);
    EdDescr->setObjectName(QStringLiteral("EdDescr"));
    EdDescr->setMaxLength(10);
    chMATV = check("chMATV", "Amplificar señales SCATV", general);
    cbRef = combo("cbRef", general);
    chFI = check("chFI", "Amplificar señales F.I.", general);
    cbRefFI = combo("cbRefFI", general);
    chModGanancia = check("chModGanancia", "Módulo de ganancia", general);
    BtResultados = boton("BtResultados", "&Ver Valores", general);
    BtAjuste = boton("BtAjuste", "Ajuste &Fino", general);
    // The element results wait for a solve; the fine adjustment needs the main window (its
    // connection points and connected flag).
    BtResultados->setEnabled(false);
    // Opens the results viewer for this element's ID; the button is enabled in Editar only when
    // results exist.
    connect(BtResultados, &QPushButton::clicked, this, [this] {
        TfmResElemento resultados(mEsquema->Tablas(), this);
        resultados.Mostrar(mEsquema->Codigo, mId);
    });
    BtAjuste->setEnabled(TFmAjusteFino::Disponible(padre));
    connect(BtAjuste, &QPushButton::clicked, this, [this] {
        if (mEsquema != nullptr) TFmAjusteFino::AbrirElemento(this, *mEsquema, mHandle);
    });
    auto* g = new QGridLayout(general);
    g->addWidget(new QLabel(QStringLiteral("Clase"), general), 0, 0);
    g->addWidget(EdClase, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Descr.:"), general), 1, 0);
    g->addWidget(EdDescr, 1, 1);
    g->addWidget(chMATV, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Ref.:"), general), 3, 0);
    g->addWidget(cbRef, 3, 1);
    g->addWidget(chFI, 4, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Ref.:"), general), 5, 0);
    g->addWidget(cbRefFI, 5, 1);
    g->addWidget(chModGanancia, 6, 0, 1, 2);
    g->addWidget(BtResultados, 7, 0);
    g->addWidget(BtAjuste, 7, 1);
    g->setRowStretch(8, 1);
    Pestanas->addTab(general, QStringLiteral("General"));

    // SCATV: the main page and the insertable modules.
    auto* scatv = new QWidget(Pestanas);
    Notebook = new QStackedWidget(scatv);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    auto* principal = new QWidget(Notebook);
    QWidget* colAten = nullptr;
    QWidget* colEcual = nullptr;
    QWidget* colPreac = nullptr;
    QWidget* colAtenRet = nullptr;
    // Each call returns the slider and hands back its labelled column through the out-parameter,
    // so the column can be laid into a group box.
    tbAten = NuevoDeslizador("Aten", principal, &colAten);
    tbEcual = NuevoDeslizador("Ecual", principal, &colEcual);
    tbPreac = NuevoDeslizador("Preac", principal, &colPreac);
    tbAtenRet = NuevoDeslizador("AtenRet", principal, &colAtenRet);
    auto* directa = new QGroupBox(QStringLiteral("LÍNEA DIRECTA"), principal);
    auto* filaDirecta = new QHBoxLayout(directa);
    filaDirecta->addWidget(colAten);
    filaDirecta->addWidget(colEcual);
    filaDirecta->addWidget(colPreac);
    auto* retorno = new QGroupBox(QStringLiteral("LÍNEA RETORNO"), principal);
    (new QHBoxLayout(retorno))->addWidget(colAtenRet);
    sgSCATV = Rejilla(principal, "sgSCATV", Titulos(0, 5), 1);
    auto* colPrincipal = new QVBoxLayout(principal);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(directa);
    grupos->addWidget(retorno);
    colPrincipal->addLayout(grupos);
    colPrincipal->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), principal));
    colPrincipal->addWidget(sgSCATV);
    Notebook->addWidget(principal);

    auto* segunda = new QWidget(Notebook);
    chAten = check("chAten", "Atenuador", segunda);
    cbAten = combo("cbAten", segunda);
    // Editable, so currentTextChanged also fires while the user types a reference.
    cbAten->setEditable(true);
    lbAtenIns = new QLabel(QStringLiteral("0"), segunda);
    lbAtenIns->setObjectName(QStringLiteral("lbAtenIns"));
    chEcual = check("chEcual", "Ecualizador", segunda);
    cbEcual = combo("cbEcual", segunda);
    cbEcual->setEditable(true);
    lbEcualIns = new QLabel(QStringLiteral("0"), segunda);
    lbEcualIns->setObjectName(QStringLiteral("lbEcualIns"));
    for (const char* r : AtenuadoresInsertables) cbAten->addItem(QString::fromLatin1(r));
    for (const char* r : EcualizadoresInsertables) cbEcual->addItem(QString::fromLatin1(r));
    // No insertable is chosen until its check box is ticked.
    cbAten->setCurrentIndex(-1);
    cbEcual->setCurrentIndex(-1);
    sgEcual = Rejilla(segunda, "sgEcual", Titulos(0, 5), 1);
    auto* gs = new QGridLayout(segunda);
    gs->addWidget(chAten, 0, 0);
    gs->addWidget(cbAten, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("Atenuación por bandas :"), segunda), 0, 2);
    gs->addWidget(lbAtenIns, 0, 3);
    gs->addWidget(new QLabel(QStringLiteral("dB"), segunda), 0, 4);
    gs->addWidget(chEcual, 1, 0);
    gs->addWidget(cbEcual, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Ecualización :"), segunda), 1, 2);
    gs->addWidget(lbEcualIns, 1, 3);
    gs->addWidget(new QLabel(QStringLiteral("dB"), segunda), 1, 4);
    gs->addWidget(new QLabel(QStringLiteral("Efecto del ecualizador por bandas :"), segunda), 2, 0,
                  1, 5);
    gs->addWidget(sgEcual, 3, 0, 1, 5);
    Notebook->addWidget(segunda);
    buPagina = boton("buPagina", "&Elementos insertables", scatv);
    auto* colScatv = new QVBoxLayout(scatv);
    colScatv->addWidget(Notebook);
    colScatv->addWidget(buPagina, 0, Qt::AlignRight);
    Pestanas->addTab(scatv, QStringLiteral("SCATV"));

    // IF.
    auto* fi = new QWidget(Pestanas);
    QWidget* colAtenFI = nullptr;
    QWidget* colEcualFI = nullptr;
    tbAtenFI = NuevoDeslizador("AtenFI", fi, &colAtenFI);
    tbEcualFI = NuevoDeslizador("EcualFI", fi, &colEcualFI);
    sgFI = Rejilla(fi, "sgFI", Titulos(6, 7), 1);
    auto* colFi = new QVBoxLayout(fi);
    auto* filaFi = new QHBoxLayout;
    filaFi->addWidget(colAtenFI);
    filaFi->addWidget(colEcualFI);
    filaFi->addStretch();
    colFi->addLayout(filaFi);
    colFi->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), fi));
    colFi->addWidget(sgFI);
    Pestanas->addTab(fi, QStringLiteral("   FI"));

    const ColumnaBotones columna = MontarColumnaBotones(*this, Pestanas, 300, mAccion);
    buAceptar = columna.aceptar;
    buCancelar = columna.cancelar;
    buAyuda = columna.ayuda;
    buMover = columna.mover;
    buRotar = columna.rotar;
    buEliminar = columna.eliminar;
    connect(buAceptar, &QPushButton::clicked, this, &TfmAmplificador::Aceptar);
    connect(buEliminar, &QPushButton::clicked, this, &TfmAmplificador::Eliminar);
    connect(chMATV, &QCheckBox::clicked, this, &TfmAmplificador::CambioMATV);
    connect(chFI, &QCheckBox::clicked, this, &TfmAmplificador::CambioFI);
    connect(cbRef, &QComboBox::activated, this, &TfmAmplificador::CambioRef);
    connect(cbRefFI, &QComboBox::activated, this, &TfmAmplificador::CambioRefFI);
    connect(chModGanancia, &QCheckBox::clicked, this, [this] {
        AplicarReglas();
        MostrarGanancias();
    });
    // Slider moves recompute the gain grids only outside loading; the value label under each
    // slider is updated by its own connection in NuevoDeslizador.
    for (QSlider* s : {tbAten, tbEcual, tbPreac, tbAtenRet})
        connect(s, &QSlider::valueChanged, this, [this] {
            if (!mCargando) MostrarGanancias();
        });
    for (QSlider* s : {tbAtenFI, tbEcualFI})
        connect(s, &QSlider::valueChanged, this, [this] {
            if (!mCargando) MostrarGananciaFI();
        });
    // Toggles between the main SCATV page and the insertables page; on entering the second page
    // the combos and the equaliser grid are brought in line with the check boxes.
    connect(buPagina, &QPushButton::clicked, this, [this] {
        const bool aSegunda = Notebook->currentIndex() == 0;
        Notebook->setCurrentIndex(aSegunda ? 1 : 0);
        buPagina->setText(aSegunda ? QStringLiteral("&Anterior")
                                   : QStringLiteral("&Elementos insertables"));
        if (aSegunda) {
            cbAten->setEnabled(chAten->isChecked());
            cbEcual->setEnabled(chEcual->isChecked());
            EfectoEcualizador(chEcual->isChecked() ? cbEcual->currentIndex() : -1);
        }
        MostrarGanancias();
    });
    connect(chAten, &QCheckBox::clicked, this, [this] {
        cbAten->setEnabled(chAten->isChecked());
        // Ticking with nothing chosen selects the first attenuator, and unticking clears the
        // choice, so a ticked box always has a reference for Edicion to store.
        if (chAten->isChecked() && cbAten->currentIndex() < 0) cbAten->setCurrentIndex(0);
        if (!chAten->isChecked()) cbAten->setCurrentIndex(-1);
        // The label shows the attenuation of the chosen insertable, or 0 when the box is unticked.
        lbAtenIns->setText(QString::number(
            chAten->isChecked() ? AtenuadorInsertable(cbAten->currentText().toStdString()) : 0));
        MostrarGanancias();
    });
    connect(chEcual, &QCheckBox::clicked, this, [this] {
        cbEcual->setEnabled(chEcual->isChecked());
        if (chEcual->isChecked() && cbEcual->currentIndex() < 0) cbEcual->setCurrentIndex(0);
        if (!chEcual->isChecked()) cbEcual->setCurrentIndex(-1);
        // Index -1 when unticked makes EfectoEcualizador zero the grid.
        EfectoEcualizador(chEcual->isChecked() ? cbEcual->currentIndex() : -1);
        MostrarGanancias();
    });
    // Skipped while loading, as Editar sets the label itself from the row.
    connect(cbAten, &QComboBox::currentTextChanged, this, [this] {
        if (mCargando) return;
        lbAtenIns->setText(
            QString::number(AtenuadorInsertable(cbAten->currentText().toStdString())));
        MostrarGanancias();
    });
    // An index of -1 clears the equaliser grid through EfectoEcualizador's range check.
    connect(cbEcual, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (mCargando) return;
        EfectoEcualizador(i);
        MostrarGanancias();
    });
    // Fills every cell with "0" so the grids have items before any gain is shown.
    Ceros(sgSCATV);
    Ceros(sgEcual);
    Ceros(sgFI);
}

TfmAmplificador::~TfmAmplificador() = default;

// Builds a column of title, maximum label, vertical slider, "0" label and value label, all
// parented to one widget. Object names follow nombre: "Aten" gives slider "tbAten", maximum label
// "lbMaxAten" and value label "lbAten", which PonerMaximo relies on.
QSlider* TfmAmplificador::NuevoDeslizador(const char* nombre, QWidget* padre, QWidget** columna) {
    auto* col = new QWidget(padre);
    auto* v = new QVBoxLayout(col);
    auto* maximo = new QLabel(QStringLiteral("20"), col);
    maximo->setObjectName(QStringLiteral("lbMax") + QString::fromLatin1(nombre));
    auto* s = new QSlider(Qt::Vertical, col);
    s->setObjectName(QStringLiteral("tb") + QString::fromLatin1(nombre));
    s->setTickPosition(QSlider::TicksBothSides);
    s->setSingleStep(1);
    s->setRange(0, 20);
    auto* cero = new QLabel(QStringLiteral("0"), col);
    auto* ajuste = new QLabel(QStringLiteral("0"), col);
    ajuste->setObjectName(QStringLiteral("lb") + QString::fromLatin1(nombre));
    const char* titulos[] = {"Atenuador", "Ecualizador", "Preacentuador"};
    const std::string n(nombre);
    // Names starting with "Ecual" (Ecual, EcualFI) get the equaliser title, "Preac" the
    // pre-emphasis title, and every other name the attenuator title.
    const char* titulo = n.rfind("Ecual", 0) == 0 ? titulos[1]
                         : n == "Preac"           ? titulos[2]
                                                  : titulos[0];
    v->addWidget(new QLabel(QString::fromUtf8(titulo), col));
    v->addWidget(maximo);
    v->addWidget(s, 1, Qt::AlignHCenter);
    v->addWidget(cero);
    v->addWidget(ajuste);
    // The value label follows the slider even while mCargando is set, since this connection does
    // not check it.
    connect(s, &QSlider::valueChanged, ajuste,
            [ajuste](int valor) { ajuste->setText(QString::number(valor)); });
    *columna = col;
    return s;
}

int TfmAmplificador::Ajuste(const QSlider* s) {
    return s->value();
}
// Negative maxima are clamped to 0. The maximum label is found by the slider's name minus its "tb"
// prefix, e.g. "tbAtenFI" looks for "lbMaxAtenFI" in the slider's column widget.
void TfmAmplificador::PonerMaximo(QSlider* s, int maximo) {
    s->setRange(0, std::max(0, maximo));
    if (auto* l =
            s->parentWidget()->findChild<QLabel*>(QStringLiteral("lbMax") + s->objectName().mid(2)))
        l->setText(QString::number(std::max(0, maximo)));
}
void TfmAmplificador::PonerAjuste(QSlider* s, int ajuste) {
    // QSlider clamps the value to the current range, so the range must be set before the stored
    // value.
    s->setValue(ajuste);
}

bool TfmAmplificador::EsInsertable() const {
    return cbRef->currentText() == QLatin1String(RefAmpInsertables);
}
bool TfmAmplificador::EsCombinado(const QComboBox* lista) const {
    return lista->currentText() == QLatin1String(RefAmpCombinado);
}

// No module when nothing is selected or the text is empty; otherwise the catalogue entry for the
// shown reference.
std::optional<Amplificador> TfmAmplificador::Modulo(const QComboBox* lista) const {
    if (lista->currentIndex() < 0 || lista->currentText().isEmpty()) return std::nullopt;
    return LeerModulo(mEsquema->Tablas(), lista->currentText().toStdString());
}

// Used for references read from the edit, which may hold the "?" placeholder written by Edicion;
// HayModulo filters those out before the catalogue is read.
std::optional<Amplificador> TfmAmplificador::Modulo(const std::string& ref) const {
    return HayModulo(ref) ? LeerModulo(mEsquema->Tablas(), ref) : std::nullopt;
}

// Reads the controls into an edit. An unselected reference becomes "?", IF is stored only on an IF
// page, and the gain-module flag is left untouched for A3 sets. Insertables are stored only when
// SCATV is on and the insertables model is chosen.
EdicionAmplificador TfmAmplificador::Edicion() const {
    EdicionAmplificador e;
    e.Descr = EdDescr->text().toStdString();
    e.PaginaFI = mPaginaFI;
    e.SCATV = chMATV->isChecked();
    e.FI = mPaginaFI && chFI->isChecked();
    e.Ref = cbRef->currentIndex() >= 0 ? cbRef->currentText().toStdString() : "?";
    e.Ref2 = cbRefFI->currentIndex() >= 0 ? cbRefFI->currentText().toStdString() : "?";
    e.Aten = Ajuste(tbAten);
    e.AtenRet = Ajuste(tbAtenRet);
    e.Ecual = Ajuste(tbEcual);
    e.Preac = Ajuste(tbPreac);
    e.AtenFI = Ajuste(tbAtenFI);
    e.EcualFI = Ajuste(tbEcualFI);
    if (!mA3) e.ModGan = chModGanancia->isChecked();
    if (e.SCATV && EsInsertable()) {
        if (chAten->isChecked()) e.AtenInsert = cbAten->currentText().toStdString();
        if (chEcual->isChecked()) e.EcualInsert = cbEcual->currentText().toStdString();
    }
    return e;
}

AjustesAmplificador TfmAmplificador::Ajustes() const {
    // Overlays the current edit on the row read at open, so fields the dialog does not edit keep
    // their stored values.
    return AjustesDe(AplicarEdicion(mFila, Edicion()));
}

// Both grids show what the level solver computes from the row as "&Aceptar" would store it.
void TfmAmplificador::MostrarGanancias() {
    // The gain is computed from the settings as they would be stored, not from the controls
    // directly.
    const AjustesAmplificador a = Ajustes();
    const auto modulo = Modulo(a.Ref);
    const auto moduloFI = Modulo(a.Ref2);
    // A3 sets pass only the IF module to their gain function; AM sets pass both modules.
    const VectorBandas g =
        mA3 ? GananciaAmplificador3(a, moduloFI ? &*moduloFI : nullptr)
            : GananciaAmplificador(a, modulo ? &*modulo : nullptr, moduloFI ? &*moduloFI : nullptr);
    // Bands 0 to 5 go into the six SCATV columns with two decimals.
    for (int b = 0; b <= 5; ++b) PonerCelda(sgSCATV, 0, b, QString::number(g[b], 'f', 2));
}

void TfmAmplificador::MostrarGananciaFI() {
    const AjustesAmplificador a = Ajustes();
    const auto moduloFI = Modulo(a.Ref2);
    // The IF cells take bands 6 and 7, truncated to whole numbers by the integer cast.
    const VectorBandas g = GananciaAmplificador3(a, moduloFI ? &*moduloFI : nullptr);
    PonerCelda(sgFI, 0, 0, QString::number(static_cast<long long>(g[6])));
    PonerCelda(sgFI, 0, 1, QString::number(static_cast<long long>(g[7])));
}

// Which controls can be used, from the check boxes, the modules chosen and the page.
void TfmAmplificador::AplicarReglas() {
    const bool scatv = chMATV->isChecked();
    const bool fi = chFI->isChecked();
    const auto m = Modulo(cbRef);
    // On an exterior page an AM set lists only the insertables model, so its reference cannot be
    // changed.
    cbRef->setEnabled(scatv && !(mExterior && !mA3));
    chModGanancia->setEnabled(scatv);
    for (QSlider* s : {tbAten, tbEcual, tbAtenRet}) s->setEnabled(scatv);
    // Pre-emphasis is locked when the gain module is ticked and the chosen module cancels
    // pre-emphasis.
    tbPreac->setEnabled(scatv && !(chModGanancia->isChecked() && m && m->anulaPreac));
    buPagina->setVisible(scatv && EsInsertable());
    // IF cannot be toggled by hand for A3, off an IF page, or while the combined module drives
    // both SCATV and IF.
    chFI->setEnabled(mPaginaFI && !mA3 && !(scatv && EsCombinado(cbRef)));
    cbRefFI->setEnabled(mPaginaFI && fi && !EsCombinado(cbRefFI));
    tbAtenFI->setEnabled(fi);
    // The IF equaliser is usable only when its module gives it a range above 0.
    tbEcualFI->setEnabled(fi && tbEcualFI->maximum() > 0);
}

// Steps 0 to 6 are valid; anything else, including -1 for no equaliser, zeros the grid. The last
// band always shows 0, the others two decimals with a decimal comma, and the label reads 3 dB per
// step, e.g. step 2 gives 3 × 3 = 9.
void TfmAmplificador::EfectoEcualizador(int paso) {
    if (paso < 0 || paso > 6) {
        Ceros(sgEcual);
        return;
    }
    for (int b = 0; b <= 5; ++b) {
        const double e = vorn::EfectoEcualizador(paso, b);
        PonerCelda(sgEcual, 0, b,
                   b == 5 ? QStringLiteral("0")
                          : QString::number(e, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    lbEcualIns->setText(QString::number(3 * (paso + 1)));
}

// The four SCATV slider maxima come from the chosen module; with none selected they drop to 0.
void TfmAmplificador::RangosSCATV() {
    const auto m = Modulo(cbRef);
    PonerMaximo(tbAtenRet, m ? m->gRet : 0);
    PonerMaximo(tbAten, m ? m->aten : 0);
    PonerMaximo(tbEcual, m ? m->ecual : 0);
    PonerMaximo(tbPreac, m ? m->preac : 0);
}

// Fills both reference lists from the catalogue. An exterior AM set gets only the insertables
// entry. Otherwise SCATV lists modules of the set's class (AM omits IF modules and the insertables
// entry), plus the combined module once if the database has it; IF lists the class's IF modules on
// IF pages only. After sorting, the first entry is chosen, then the stored reference if it is
// listed.
void TfmAmplificador::LlenarReferencias(const std::string& ref, const std::string& ref2) {
    auto& bd = mEsquema->Tablas();
    cbRef->clear();
    cbRefFI->clear();
    QStringList scatv;
    QStringList fi;
    if (mExterior && !mA3) {
        scatv << QString::fromLatin1(RefAmpInsertables);
    } else {
        const std::string clase = mA3 ? "A3" : "AM";
        for (const auto& m : ModulosDeClase(bd, clase)) {
            if (m.Ref == RefAmpInsertables) continue;
            if (mA3 || !m.Fi) scatv << QString::fromStdString(m.Ref);
        }
        if (!mA3 && ExisteReferencia(bd, RefAmpCombinado) &&
            !scatv.contains(QString::fromLatin1(RefAmpCombinado)))
            scatv << QString::fromLatin1(RefAmpCombinado);
        if (mPaginaFI)
            for (const auto& m : ModulosDeClase(bd, clase))
                if (m.Fi) fi << QString::fromStdString(m.Ref);
    }
    scatv.sort();
    fi.sort();
    cbRef->addItems(scatv);
    cbRefFI->addItems(fi);
    cbRef->setCurrentIndex(scatv.isEmpty() ? -1 : 0);
    Seleccionar(cbRef, ref);
    cbRefFI->setCurrentIndex(fi.isEmpty() ? -1 : 0);
    Seleccionar(cbRefFI, ref2);
    cbRefFI->setEnabled(mPaginaFI);
}

// A newly placed set may only be accepted or asked for help, so the other buttons are disabled
// before the shared editing path.
char TfmAmplificador::EditarNuevo(std::int32_t handle, TEsquema& esquema) {
    buCancelar->setEnabled(false);
    buMover->setEnabled(false);
    buRotar->setEnabled(false);
    buEliminar->setEnabled(false);
    return Editar(handle, esquema);
}

char TfmAmplificador::Editar(std::int32_t handle, TEsquema& esquema) {
    // Reset so that closing without a button choice returns ' '.
    mAccion = ' ';
    mEsquema = &esquema;
    mHandle = handle;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const DatosPagina pagina = LeerDatosPagina(bd, codigo, esquema.PaginaActual);
    // Page types "F" and "I" carry IF signals; elsewhere the IF tab is hidden and IF cannot be
    // ticked.
    mPaginaFI = pagina.Tipo == "F" || pagina.Tipo == "I";
    mExterior = pagina.Exterior;
    if (!mPaginaFI) {
        chFI->setEnabled(false);
        Pestanas->setTabVisible(2, false);
    }
    const auto fila = LeerFilaAmplificador(bd, codigo, esquema.PaginaActual, handle);
    // Without a row the dialog is never shown and ' ' is returned.
    if (!fila) {
        ui::mostrarMensaje(QString::fromUtf8(kNoRegistrado), QString::fromUtf8(kErrorBd),
                           ui::Icono::Error);
        return ' ';
    }
    // Blocks slider and combo reactions until every control is set, so no grid is computed from a
    // half-loaded state.
    mCargando = true;
    mFila = *fila;
    mId = fila->ID;
    // Results can be viewed only when the database holds them for this element.
    BtResultados->setEnabled(HayResultados(bd, codigo, mId));
    mA3 = fila->Clase == "A3";
    // The stored references are read from the symbol's "REF" and "REF2" attributes, not from the
    // row.
    LlenarReferencias(LeerAtributo(esquema, handle, "REF"), LeerAtributo(esquema, handle, "REF2"));
    EdClase->setText(
        QString::fromStdString(NombreClase(mA3 ? TClaseElemento::A3 : TClaseElemento::AM)));
    EdDescr->setText(QString::fromStdString(fila->Descr));
    // A3 sets always amplify both SCATV and IF and have no gain module.
    if (mA3) {
        chMATV->setChecked(true);
        chFI->setChecked(true);
        chMATV->setEnabled(false);
        chFI->setEnabled(false);
        chModGanancia->hide();
    } else {
        chMATV->setChecked(HayModulo(fila->Ref));
        chModGanancia->setChecked(fila->ModGan);
    }
    // Ranges before values: PonerAjuste clamps to the current range, so a stored value of 15 would
    // become 0 against the empty range left by no module.
    RangosSCATV();
    if (mPaginaFI) {
        // A combined module in SCATV implies the same module in IF.
        if (EsCombinado(cbRef) && chMATV->isChecked()) {
            Seleccionar(cbRefFI, RefAmpCombinado);
        }
        const auto mfi = Modulo(cbRefFI);
        PonerMaximo(tbEcualFI, mfi ? (EsCombinado(cbRefFI) ? mfi->ecualFi : mfi->ecual) : 0);
        PonerMaximo(tbAtenFI, mfi ? mfi->aten : 0);
        if (!mA3) chFI->setChecked(HayModulo(fila->Ref2));
    }
    const bool scatv = chMATV->isChecked();
    PonerAjuste(tbAtenRet, fila->AtenRet);
    PonerAjuste(tbAten, fila->Aten);
    PonerAjuste(tbEcual, fila->Ecual);
    PonerAjuste(tbPreac, fila->Preac);
    // Insertables are restored only for the insertables model; an empty stored name leaves the box
    // unticked and findText gives -1, so nothing is selected.
    if (fila->Ref == RefAmpInsertables) {
        chAten->setChecked(!fila->AtenInsert.empty());
        chEcual->setChecked(!fila->EcualInsert.empty());
        cbAten->setCurrentIndex(cbAten->findText(QString::fromStdString(fila->AtenInsert)));
        cbEcual->setCurrentIndex(cbEcual->findText(QString::fromStdString(fila->EcualInsert)));
        if (chAten->isChecked())
            lbAtenIns->setText(QString::number(AtenuadorInsertable(fila->AtenInsert)));
        if (chEcual->isChecked()) EfectoEcualizador(cbEcual->currentIndex());
    }
    PonerAjuste(tbAtenFI, fila->AtenFI);
    PonerAjuste(tbEcualFI, fila->EcualFI);
    // Unticked sections show no reference, matching the "?" that Edicion writes for them.
    if (!scatv) cbRef->setCurrentIndex(-1);
    if (!chFI->isChecked()) cbRefFI->setCurrentIndex(-1);
    Notebook->setCurrentIndex(0);
    // Exterior AM sets always use the single insertables entry with SCATV on.
    if (mExterior && !mA3) {
        cbRef->setCurrentIndex(0);
        chMATV->setChecked(true);
    }
    AplicarReglas();
    // Grids are computed once, after loading ends; the modal run then returns the action chosen
    // through the button column.
    mCargando = false;
    MostrarGanancias();
    MostrarGananciaFI();
    ui::servicios().ejecutar(*this);
    return mAccion;
}

// Ticking SCATV picks the first module and its ranges; unticking clears the reference and returns
// to the main SCATV page.
void TfmAmplificador::CambioMATV() {
    if (chMATV->isChecked()) {
        cbRef->setCurrentIndex(cbRef->count() > 0 ? 0 : -1);
        RangosSCATV();
    } else {
        cbRef->setCurrentIndex(-1);
        Notebook->setCurrentIndex(0);
    }
    AplicarReglas();
    MostrarGanancias();
}

// Ticking IF picks the first IF module and resets its sliders through CambioRefFI; unticking
// clears it. The SCATV grid is refreshed too, since AM gain also takes the IF module.
void TfmAmplificador::CambioFI() {
    if (chFI->isChecked()) {
        cbRefFI->setCurrentIndex(cbRefFI->count() > 0 ? 0 : -1);
        CambioRefFI();
    } else {
        cbRefFI->setCurrentIndex(-1);
        MostrarGananciaFI();
    }
    AplicarReglas();
    MostrarGanancias();
}

void TfmAmplificador::CambioRef() {
    // Guarded while the four SCATV sliders are reset to 0, so a single recompute runs at the end
    // rather than one per slider.
    mCargando = true;
    if (mPaginaFI && !mA3) {
        // The combined module ticks IF and selects itself there; any other module unticks IF and
        // clears its reference.
        if (EsCombinado(cbRef)) {
            chFI->setChecked(true);
            Seleccionar(cbRefFI, RefAmpCombinado);
            CambioRefFI();
        } else {
            chFI->setChecked(false);
            cbRefFI->setCurrentIndex(-1);
            MostrarGananciaFI();
        }
    }
    RangosSCATV();
    for (QSlider* s : {tbAten, tbEcual, tbPreac, tbAtenRet}) PonerAjuste(s, 0);
    AplicarReglas();
    Notebook->setCurrentIndex(0);
    buPagina->setText(QStringLiteral("&Elementos insertables"));
    mCargando = false;
    MostrarGanancias();
}

void TfmAmplificador::CambioRefFI() {
    // Saves and restores the flag instead of clearing it, because CambioRef calls this while its
    // own guard must stay on.
    const bool cargando = mCargando;
    mCargando = true;
    const auto m = Modulo(cbRefFI);
    PonerMaximo(tbAtenFI, m ? m->aten : 0);
    // The combined module uses its dedicated IF equaliser range; other IF modules use their
    // ordinary one.
    PonerMaximo(tbEcualFI, m ? (EsCombinado(cbRefFI) ? m->ecualFi : m->ecual) : 0);
    PonerAjuste(tbAtenFI, 0);
    PonerAjuste(tbEcualFI, 0);
    AplicarReglas();
    mCargando = cargando;
    MostrarGananciaFI();
}

void TfmAmplificador::Aceptar() {
    // On a missing row the error is shown and the dialog stays open; otherwise it closes as
    // accepted.
    ui::protegido([&] {
        if (GuardarAmplificador(*mEsquema, mHandle, Edicion()) == ResultadoEdicion::SinFila) {
            ui::mostrarMensaje(QString::fromUtf8(kErrorBd), QString::fromUtf8(kNoRegistrado),
                               ui::Icono::Error);
            return;
        }
        accept();
    });
}

void TfmAmplificador::Eliminar() {
    // A missing row does nothing. Any other result marks the element as deleted, but only a
    // completed deletion closes the dialog.
    const ResultadoEliminacion r = EliminarElemento(*mEsquema, mHandle);
    if (r == ResultadoEliminacion::SinFila) return;
    mEliminado = true;
    if (r == ResultadoEliminacion::Eliminado) reject();
}

} // namespace vorn
