/*
 * Builds and drives the amplifier dialog for classes "AM" and "A3" on top of DialogoAmplificador,
 * which supplies the tabs, the module lists cbRef and cbRefFI, the check boxes chMATV and chFI and
 * the shared helpers. The constructor adds the SCATV tab, a two-page stack of the main sliders and
 * the insertable modules, then the IF tab, and Conectar wires the reactions last. Cargar sets
 * every control from a FilaAmplificador with mCargando raised so that slider signals do not
 * recompute gains, then applies the rules and computes the gains once. Each reaction follows the
 * same order: change selections and slider ranges, call AplicarReglas to enable controls, then
 * refresh the gain grids through the solver. Edicion reads the controls back for storing.
 */
#include "vorn/editor/dialogos/TfmAmplificador.h"

#include "vorn/modelo/Clases.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/EdicionAmplificador.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/solver/Ganancia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vorn {

using compartido::catalogo::Amplificador;

namespace {

QCheckBox* Casilla(const char* nombre, const char* texto, QWidget* padre) {
    auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// An editable list of insertable module references in step order, nothing selected.
template <std::size_t N>
QComboBox* ListaInsertables(const char* nombre, const std::array<const char*, N>& refs,
                            QWidget* padre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setEditable(true);
    for (const char* r : refs) c->addItem(QString::fromLatin1(r));
    // Index -1 leaves the editable text empty until the matching check box picks an entry.
    c->setCurrentIndex(-1);
    return c;
}

QLabel* Etiqueta(const char* nombre, QWidget* padre) {
    auto* l = new QLabel(QStringLiteral("0"), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

} // namespace

TfmAmplificador::TfmAmplificador(QWidget* padre)
    : DialogoAmplificador(padre, "fmAmplificador", "Diálogo de Amplificador", 300) {
    AnchoClase({TClaseElemento::AM, TClaseElemento::A3});
    chModGanancia = Casilla("chModGanancia", "Módulo de ganancia", this);
    // Row 6 of the base dialog's general grid, spanning two columns.
    mGeneral->addWidget(chModGanancia, 6, 0, 1, 2);
    // Conectar must run after both build steps, since it connects widgets they create.
    ConstruirSCATV();
    ConstruirFI();
    Conectar();
}

TfmAmplificador::~TfmAmplificador() = default;

// Tab "SCATV": the notebook of the main sliders and the insertable modules, and its toggle.
void TfmAmplificador::ConstruirSCATV() {
    auto* scatv = new QWidget(Pestanas);
    // Page 0 holds the main sliders and page 1 the insertables; CambioPagina, CambioRef and Cargar
    // switch by these indices.
    Notebook = new QStackedWidget(scatv);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    auto* principal = new QWidget(Notebook);
    const Deslizador aten = NuevoDeslizador(principal, "Aten", "Atenuador", 20);
    const Deslizador ecual = NuevoDeslizador(principal, "Ecual", "Ecualizador", 20);
    const Deslizador preac = NuevoDeslizador(principal, "Preac", "Preacentuador", 20);
    const Deslizador atenRet = NuevoDeslizador(principal, "AtenRet", "Atenuador", 20);
    // Only the sliders are kept; their labelled columns are placed in the group boxes below.
    tbAten = aten.slider;
    tbEcual = ecual.slider;
    tbPreac = preac.slider;
    tbAtenRet = atenRet.slider;
    auto* directa = new QGroupBox(QStringLiteral("LÍNEA DIRECTA"), principal);
    auto* filaDirecta = new QHBoxLayout(directa);
    for (QWidget* c : {aten.columna, ecual.columna, preac.columna}) filaDirecta->addWidget(c);
    auto* retorno = new QGroupBox(QStringLiteral("LÍNEA RETORNO"), principal);
    (new QHBoxLayout(retorno))->addWidget(atenRet.columna);
    // MostrarGanancias fills its columns 0 to 5 from bands 0 to 5 of the solver's vector.
    sgSCATV = NuevaRejilla(principal, "sgSCATV", 0, 5);
    auto* colPrincipal = new QVBoxLayout(principal);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(directa);
    grupos->addWidget(retorno);
    colPrincipal->addLayout(grupos);
    colPrincipal->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), principal));
    colPrincipal->addWidget(sgSCATV);
    Notebook->addWidget(principal);
    Notebook->addWidget(ConstruirInsertables(Notebook));
    // AplicarReglas shows this button only when the SCATV module is the insertables model.
    buPagina = new QPushButton(QStringLiteral("&Elementos insertables"), scatv);
    buPagina->setObjectName(QStringLiteral("buPagina"));
    auto* colScatv = new QVBoxLayout(scatv);
    colScatv->addWidget(Notebook);
    colScatv->addWidget(buPagina, 0, Qt::AlignRight);
    Pestanas->addTab(scatv, QStringLiteral("SCATV"));
}

// Page "Segunda": the insertable attenuator and equaliser.
QWidget* TfmAmplificador::ConstruirInsertables(QWidget* padre) {
    auto* segunda = new QWidget(padre);
    chAten = Casilla("chAten", "Atenuador", segunda);
    // cbEcual's index doubles as the equaliser step passed to EfectoEcualizador.
    cbAten = ListaInsertables("cbAten", AtenuadoresInsertables, segunda);
    lbAtenIns = Etiqueta("lbAtenIns", segunda);
    chEcual = Casilla("chEcual", "Ecualizador", segunda);
    cbEcual = ListaInsertables("cbEcual", EcualizadoresInsertables, segunda);
    lbEcualIns = Etiqueta("lbEcualIns", segunda);
    sgEcual = NuevaRejilla(segunda, "sgEcual", 0, 5);
    auto* g = new QGridLayout(segunda);
    g->addWidget(chAten, 0, 0);
    g->addWidget(cbAten, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Atenuación por bandas :"), segunda), 0, 2);
    g->addWidget(lbAtenIns, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("dB"), segunda), 0, 4);
    g->addWidget(chEcual, 1, 0);
    g->addWidget(cbEcual, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Ecualización :"), segunda), 1, 2);
    g->addWidget(lbEcualIns, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("dB"), segunda), 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Efecto del ecualizador por bandas :"), segunda), 2, 0,
                 1, 5);
    g->addWidget(sgEcual, 3, 0, 1, 5);
    return segunda;
}

// Tab "   FI": the IF attenuator and equaliser.
void TfmAmplificador::ConstruirFI() {
    auto* fi = new QWidget(Pestanas);
    const Deslizador aten = NuevoDeslizador(fi, "AtenFI", "Atenuador", 20);
    const Deslizador ecual = NuevoDeslizador(fi, "EcualFI", "Ecualizador", 20);
    tbAtenFI = aten.slider;
    tbEcualFI = ecual.slider;
    // MostrarGananciaFI writes its columns 0 and 1 from bands 6 and 7.
    sgFI = NuevaRejilla(fi, "sgFI", 6, 7);
    auto* col = new QVBoxLayout(fi);
    auto* fila = new QHBoxLayout;
    fila->addWidget(aten.columna);
    fila->addWidget(ecual.columna);
    fila->addStretch();
    col->addLayout(fila);
    col->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), fi));
    col->addWidget(sgFI);
    Pestanas->addTab(fi, QStringLiteral("   FI"));
}

void TfmAmplificador::Conectar() {
    // clicked and activated are emitted only by user action, so the setChecked and setCurrentIndex
    // calls in Cargar do not run these reactions.
    connect(chMATV, &QCheckBox::clicked, this, &TfmAmplificador::CambioMATV);
    connect(chFI, &QCheckBox::clicked, this, &TfmAmplificador::CambioFI);
    connect(cbRef, &QComboBox::activated, this, &TfmAmplificador::CambioRef);
    connect(cbRefFI, &QComboBox::activated, this, &TfmAmplificador::CambioRefFI);
    connect(chModGanancia, &QCheckBox::clicked, this, [this] {
        AplicarReglas();
        MostrarGanancias();
    });
    // valueChanged is also emitted by setValue and by range clamping, hence the mCargando guard.
    for (QSlider* s : {tbAten, tbEcual, tbPreac, tbAtenRet})
        connect(s, &QSlider::valueChanged, this, [this] {
            if (!mCargando) MostrarGanancias();
        });
    for (QSlider* s : {tbAtenFI, tbEcualFI})
        connect(s, &QSlider::valueChanged, this, [this] {
            if (!mCargando) MostrarGananciaFI();
        });
    connect(buPagina, &QPushButton::clicked, this, &TfmAmplificador::CambioPagina);
    connect(chAten, &QCheckBox::clicked, this, [this] {
        // Checking keeps the current entry or takes the first (max(0, -1) is 0); unchecking clears
        // to -1.
        cbAten->setCurrentIndex(chAten->isChecked() ? std::max(0, cbAten->currentIndex()) : -1);
        CambioAtenInsertable();
    });
    connect(chEcual, &QCheckBox::clicked, this, [this] {
        cbEcual->setCurrentIndex(chEcual->isChecked() ? std::max(0, cbEcual->currentIndex()) : -1);
        CambioEcualInsertable();
    });
    // cbAten is editable, so typed text also triggers the reaction; cbEcual reacts to its index,
    // which is the step.
    connect(cbAten, &QComboBox::currentTextChanged, this, [this] {
        if (!mCargando) CambioAtenInsertable();
    });
    connect(cbEcual, &QComboBox::currentIndexChanged, this, [this] {
        if (!mCargando) CambioEcualInsertable();
    });
}

bool TfmAmplificador::EsInsertable() const {
    return cbRef->currentText() == QLatin1String(RefAmpInsertables);
}
bool TfmAmplificador::EsCombinado(const QComboBox* lista) {
    return lista->currentText() == QLatin1String(RefAmpCombinado);
}

void TfmAmplificador::Cargar(const FilaAmplificador& fila) {
    // Raised until the rules are applied; the gains are computed once at the end.
    mCargando = true;
    mA3 = fila.Clase == "A3";
    EdClase->setText(
        QString::fromStdString(NombreClase(mA3 ? TClaseElemento::A3 : TClaseElemento::AM)));
    // The lists are filled from the entity's REF and REF2 attributes.
    LlenarReferencias(LeerAtributo(*mEsquema, mHandle, "REF"),
                      LeerAtributo(*mEsquema, mHandle, "REF2"));
    if (mA3) {
        // An A3 set always has both modules, with MATV locked and the gain-module box hidden.
        chMATV->setChecked(true);
        chFI->setChecked(true);
        chMATV->setEnabled(false);
        chModGanancia->hide();
    } else {
        chMATV->setChecked(HayModulo(fila.Ref));
        // IF is only checked when the IF page exists.
        chFI->setChecked(mPaginaFI && HayModulo(fila.Ref2));
        chModGanancia->setChecked(fila.ModGan);
    }
    // A combined module on the SCATV side forces the IF side to the same module.
    if (mPaginaFI && chMATV->isChecked() && EsCombinado(cbRef)) {
        chFI->setChecked(true);
        Seleccionar(cbRefFI, RefAmpCombinado);
    }
    // Ranges come from the selected modules, so the lists must be filled first; QSlider clamps
    // each value to its range.
    CargarAjustes(fila);
    if (fila.Ref == RefAmpInsertables) CargarInsertables(fila);
    if (!chMATV->isChecked()) cbRef->setCurrentIndex(-1);
    if (!chFI->isChecked()) cbRefFI->setCurrentIndex(-1);
    Notebook->setCurrentIndex(0);
    // In this case LlenarReferencias offered only the insertables model, so index 0 selects it.
    if (mExterior && !mA3) {
        cbRef->setCurrentIndex(0);
        chMATV->setChecked(true);
    }
    AplicarReglas();
    mCargando = false;
    MostrarGanancias();
    MostrarGananciaFI();
}

// The lists of modules offered, with the symbol's modules selected when offered.
void TfmAmplificador::LlenarReferencias(const std::string& ref, const std::string& ref2) {
    auto& bd = mEsquema->Tablas();
    cbRef->clear();
    cbRefFI->clear();
    QStringList scatv;
    QStringList fi;
    // An exterior AM set is offered only the insertables model.
    if (mExterior && !mA3) {
        scatv << QString::fromLatin1(RefAmpInsertables);
    } else {
        const std::string clase = mA3 ? "A3" : "AM";
        for (const auto& m : ModulosDeClase(bd, clase)) {
            // An AM module with Fi set goes only to the IF list; for A3, modules with Fi set go to
            // both lists.
            if (mPaginaFI && m.Fi) fi << QString::fromStdString(m.Ref);
            if (m.Ref != RefAmpInsertables && (mA3 || !m.Fi))
                scatv << QString::fromStdString(m.Ref);
        }
        // The combined module is offered for AM whenever the database has it, even if its class
        // does not list it.
        if (!mA3 && ExisteReferencia(bd, RefAmpCombinado) &&
            !scatv.contains(QString::fromLatin1(RefAmpCombinado)))
            scatv << QString::fromLatin1(RefAmpCombinado);
    }
    scatv.sort();
    fi.sort();
    cbRef->addItems(scatv);
    cbRefFI->addItems(fi);
    // The first entry is the default before the symbol's reference is tried.
    cbRef->setCurrentIndex(scatv.isEmpty() ? -1 : 0);
    Seleccionar(cbRef, ref);
    cbRefFI->setCurrentIndex(fi.isEmpty() ? -1 : 0);
    Seleccionar(cbRefFI, ref2);
}

// Slider ranges from the selected modules, then the row's settings.
void TfmAmplificador::CargarAjustes(const FilaAmplificador& fila) {
    // Ranges are set before values so the values are clamped to the new maxima.
    RangosSCATV();
    if (mPaginaFI) RangosFI();
    tbAtenRet->setValue(fila.AtenRet);
    tbAten->setValue(fila.Aten);
    tbEcual->setValue(fila.Ecual);
    tbPreac->setValue(fila.Preac);
    tbAtenFI->setValue(fila.AtenFI);
    tbEcualFI->setValue(fila.EcualFI);
}

void TfmAmplificador::CargarInsertables(const FilaAmplificador& fila) {
    // A non-empty stored reference means the insertable is fitted.
    chAten->setChecked(!fila.AtenInsert.empty());
    chEcual->setChecked(!fila.EcualInsert.empty());
    // findText gives -1 for a reference not in the list, leaving nothing selected.
    cbAten->setCurrentIndex(cbAten->findText(QString::fromStdString(fila.AtenInsert)));
    cbEcual->setCurrentIndex(cbEcual->findText(QString::fromStdString(fila.EcualInsert)));
    if (chAten->isChecked())
        lbAtenIns->setText(QString::number(AtenuadorInsertable(fila.AtenInsert)));
    // The list index is the equaliser step.
    if (chEcual->isChecked()) EfectoEcualizador(cbEcual->currentIndex());
}

void TfmAmplificador::AplicarReglas() {
    const bool scatv = chMATV->isChecked();
    const bool fi = chFI->isChecked();
    // Null when no SCATV module is selected.
    const Amplificador* m = Modulo(Referencia(cbRef));
    // For an exterior AM the single module cannot be changed.
    cbRef->setEnabled(scatv && !(mExterior && !mA3));
    chModGanancia->setEnabled(scatv);
    for (QSlider* s : {tbAten, tbEcual, tbAtenRet}) s->setEnabled(scatv);
    // Pre-emphasis is locked when the gain module is checked and the module's anulaPreac is set.
    tbPreac->setEnabled(scatv && !(chModGanancia->isChecked() && m && m->anulaPreac));
    buPagina->setVisible(scatv && EsInsertable());
    // The combined module amplifies both signals: chosen as the terrestrial one, it is the IF
    // module too. Otherwise the IF list follows its check box.
    const bool combinado = scatv && EsCombinado(cbRef);
    chFI->setEnabled(mPaginaFI && !mA3 && !combinado);
    cbRefFI->setEnabled(mPaginaFI && fi && !combinado);
    tbAtenFI->setEnabled(fi);
    // RangosFI sets the maximum to 0 when the IF module has no equaliser, which keeps this slider
    // off.
    tbEcualFI->setEnabled(fi && tbEcualFI->maximum() > 0);
    cbAten->setEnabled(chAten->isChecked());
    cbEcual->setEnabled(chEcual->isChecked());
}

EdicionAmplificador TfmAmplificador::Edicion() const {
    EdicionAmplificador e;
    e.Descr = EdDescr->text().toStdString();
    e.PaginaFI = mPaginaFI;
    e.SCATV = chMATV->isChecked();
    // FI counts only when the IF page exists.
    e.FI = mPaginaFI && chFI->isChecked();
    e.Ref = Referencia(cbRef);
    e.Ref2 = Referencia(cbRefFI);
    e.Aten = tbAten->value();
    e.AtenRet = tbAtenRet->value();
    e.Ecual = tbEcual->value();
    e.Preac = tbPreac->value();
    e.AtenFI = tbAtenFI->value();
    e.EcualFI = tbEcualFI->value();
    // For A3 ModGan keeps its default.
    if (!mA3) e.ModGan = chModGanancia->isChecked();
    // Insertable references are stored only with SCATV on and the insertables model chosen.
    if (e.SCATV && EsInsertable()) {
        if (chAten->isChecked()) e.AtenInsert = cbAten->currentText().toStdString();
        if (chEcual->isChecked()) e.EcualInsert = cbEcual->currentText().toStdString();
    }
    return e;
}

void TfmAmplificador::RangosFI() {
    const Amplificador* m = Modulo(Referencia(cbRefFI));
    // With no module the maximum 0 pins the slider at 0.
    PonerMaximo(tbAtenFI, m ? m->aten : 0);
    // The combined module in the IF list takes its IF equaliser range, ecualFi.
    PonerMaximo(tbEcualFI, m ? (EsCombinado(cbRefFI) ? m->ecualFi : m->ecual) : 0);
}

void TfmAmplificador::RangosSCATV() {
    const Amplificador* m = Modulo(Referencia(cbRef));
    PonerMaximo(tbAtenRet, m ? m->gRet : 0);
    PonerMaximo(tbAten, m ? m->aten : 0);
    PonerMaximo(tbEcual, m ? m->ecual : 0);
    PonerMaximo(tbPreac, m ? m->preac : 0);
}

// Both grids show what the level solver computes from the row as "&Aceptar" would store it.
void TfmAmplificador::MostrarGanancias() {
    const AjustesAmplificador a = Ajustes();
    const Amplificador* fi = Modulo(a.Ref2);
    const VectorBandas g =
        mA3 ? GananciaAmplificador3(a, fi) : GananciaAmplificador(a, Modulo(a.Ref), fi);
    for (int b = 0; b <= 5; ++b) PonerCelda(sgSCATV, 0, b, QString::number(g[b], 'f', 2));
}

void TfmAmplificador::MostrarGananciaFI() {
    const AjustesAmplificador a = Ajustes();
    const Amplificador* fi = Modulo(a.Ref2);
    const VectorBandas g =
        mA3 ? GananciaAmplificador3(a, fi) : GananciaAmplificador(a, nullptr, fi);
    // The cast truncates toward zero: 12.7 shows 12 and -3.5 shows -3.
    PonerCelda(sgFI, 0, 0, QString::number(static_cast<long long>(g[6])));
    PonerCelda(sgFI, 0, 1, QString::number(static_cast<long long>(g[7])));
}

void TfmAmplificador::EfectoEcualizador(int paso) {
    // Step -1, used for an unchecked equaliser, and any step outside 0..6 zero the grid.
    if (paso < 0 || paso > 6) {
        Ceros(sgEcual);
        return;
    }
    for (int b = 0; b <= 5; ++b) {
        const double e = vorn::EfectoEcualizador(paso, b);
        // Column 5 always shows 0; the others show two decimals with a comma: 1.25 becomes "1,25".
        PonerCelda(sgEcual, 0, b,
                   b == 5 ? QStringLiteral("0")
                          : QString::number(e, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    // Step 0 reads 3 dB and step 6 reads 21 dB.
    lbEcualIns->setText(QString::number(3 * (paso + 1)));
}

void TfmAmplificador::CambioMATV() {
    if (chMATV->isChecked()) {
        // The first module is taken and the ranges are reset, clamping the slider values to them.
        cbRef->setCurrentIndex(cbRef->count() > 0 ? 0 : -1);
        RangosSCATV();
    } else {
        cbRef->setCurrentIndex(-1);
        // With MATV off the insertables page is left.
        Notebook->setCurrentIndex(0);
    }
    AplicarReglas();
    MostrarGanancias();
}

void TfmAmplificador::CambioFI() {
    if (chFI->isChecked()) {
        // CambioRefFI resets the IF ranges and sliders for the new module.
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
    // Raised so the slider resets below each skip recomputation; one MostrarGanancias runs at the
    // end.
    mCargando = true;
    if (mPaginaFI && !mA3) {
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
    // The sliders restart at 0 under the new module's ranges.
    for (QSlider* s : {tbAten, tbEcual, tbPreac, tbAtenRet}) s->setValue(0);
    AplicarReglas();
    Notebook->setCurrentIndex(0);
    buPagina->setText(QStringLiteral("&Elementos insertables"));
    mCargando = false;
    MostrarGanancias();
}

void TfmAmplificador::CambioRefFI() {
    // Saved and restored rather than cleared, because CambioRef calls this while already raised
    // and must stay guarded.
    const bool cargando = mCargando;
    mCargando = true;
    RangosFI();
    tbAtenFI->setValue(0);
    tbEcualFI->setValue(0);
    AplicarReglas();
    mCargando = cargando;
    MostrarGananciaFI();
}

void TfmAmplificador::CambioPagina() {
    // True when the main page is showing.
    const bool aSegunda = Notebook->currentIndex() == 0;
    Notebook->setCurrentIndex(aSegunda ? 1 : 0);
    buPagina->setText(aSegunda ? QStringLiteral("&Anterior")
                               : QStringLiteral("&Elementos insertables"));
    // Entering the insertables page refreshes the equaliser grid; -1 zeroes it.
    if (aSegunda) EfectoEcualizador(chEcual->isChecked() ? cbEcual->currentIndex() : -1);
    AplicarReglas();
    MostrarGanancias();
}

void TfmAmplificador::CambioAtenInsertable() {
    // The label shows the attenuation for the typed or chosen reference, or 0 when unchecked.
    lbAtenIns->setText(QString::number(
        chAten->isChecked() ? AtenuadorInsertable(cbAten->currentText().toStdString()) : 0));
    AplicarReglas();
    MostrarGanancias();
}

void TfmAmplificador::CambioEcualInsertable() {
    EfectoEcualizador(chEcual->isChecked() ? cbEcual->currentIndex() : -1);
    AplicarReglas();
    MostrarGanancias();
}

} // namespace vorn
