/*
 * Edits a two-output amplifier set of class A2. Editar reads the page and row, lists the A2
 * catalogue modules in both reference combos, shows the stored references without letting them
 * change, and sizes the single attenuator slider from the SCATV module before loading its value.
 * Each attenuator move recomputes one grid row per output through GananciaAmplificador2, built
 * from the same settings Aceptar would store. Aceptar and Eliminar share the same row handling as
 * the one-output dialog.
 */
#include "vorn/editor/dialogs/TfmAmplificador2.h"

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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;
using compartido::catalogo::Amplificador;

namespace {

constexpr char kNoRegistrado[] = "Ese elemento no está registrado";
constexpr char kErrorBd[] = "Error en la Base de Datos";

// Two rows, one per output, with every cell pre-filled so MostrarGanancias can write through
// item() without creating items.
QTableWidget* Rejilla(QWidget* padre, const char* nombre, int desde, int hasta) {
    QStringList titulos;
    for (int b = desde; b <= hasta; ++b) {
        const auto n = NombresBanda[static_cast<std::size_t>(b)];
        titulos << QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
    }
    auto* t = new QTableWidget(2, static_cast<int>(titulos.size()), padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setHorizontalHeaderLabels(titulos);
    t->setVerticalHeaderLabels({QStringLiteral("Salida 1"), QStringLiteral("Salida 2")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < t->columnCount(); ++c)
            t->setItem(f, c, new QTableWidgetItem(QStringLiteral("0")));
    return t;
}

// Vertical slider from 0 to maximo, stepping by 1.
QSlider* Deslizador(const char* nombre, QWidget* padre, int maximo) {
    auto* s = new QSlider(Qt::Vertical, padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setTickPosition(QSlider::TicksBothSides);
    s->setSingleStep(1);
    s->setRange(0, maximo);
    return s;
}

} // namespace

TfmAmplificador2::TfmAmplificador2(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("fmAmplificador2"));
    setWindowTitle(QStringLiteral("Diálogo de Amplificador con dos salidas"));
    const auto boton = [this](const char* nombre, const char* texto, QWidget* p) {
        auto* b = new QPushButton(QString::fromUtf8(texto), p);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    Pestanas = new QTabWidget(this);
    Pestanas->setObjectName(QStringLiteral("Pestanas"));
    auto* general = new QWidget(Pestanas);
    EdClase = new QLineEdit(general);
    EdClase->setObjectName(QStringLiteral("EdClase"));
    EdClase->setReadOnly(true);
    EdDescr = new QLineEdit(general);
    EdDescr->setObjectName(QStringLiteral("EdDescr"));
    EdDescr->setMaxLength(10);
    chMATV = new QCheckBox(QStringLiteral("Amplificar señales SCATV"), general);
    chMATV->setObjectName(QStringLiteral("chMATV"));
    cbRef = new QComboBox(general);
    cbRef->setObjectName(QStringLiteral("cbRef"));
    chFI = new QCheckBox(QStringLiteral("Amplificar señales F.I."), general);
    chFI->setObjectName(QStringLiteral("chFI"));
    cbRefFI = new QComboBox(general);
    cbRefFI->setObjectName(QStringLiteral("cbRefFI"));
    BtResultados = boton("BtResultados", "&Ver Valores", general);
    BtAjuste = boton("BtAjuste", "Ajuste &Fino", general);
    // The element results wait for a solve; the fine adjustment needs the main window (its
    // connection points and connected flag).
    BtResultados->setEnabled(false);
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
    g->addWidget(BtResultados, 6, 0);
    g->addWidget(BtAjuste, 6, 1);
    g->setRowStretch(7, 1);
    Pestanas->addTab(general, QStringLiteral("General"));

    auto* scatv = new QWidget(Pestanas);
    // The maximum of 12 holds only until Editar sets it from the chosen module.
    tbAten = Deslizador("tbAten", scatv, 12);
    lbMaxAten = new QLabel(QStringLiteral("12"), scatv);
    lbMaxAten->setObjectName(QStringLiteral("lbMaxAten"));
    lbAten = new QLabel(QStringLiteral("0"), scatv);
    lbAten->setObjectName(QStringLiteral("lbAten"));
    sgSCATV = Rejilla(scatv, "sgSCATV", 1, 5);
    auto* cs = new QVBoxLayout(scatv);
    cs->addWidget(new QLabel(QStringLiteral("LÍNEA DIRECTA"), scatv));
    cs->addWidget(new QLabel(QStringLiteral("Atenuador"), scatv));
    cs->addWidget(lbMaxAten);
    cs->addWidget(tbAten, 1, Qt::AlignLeft);
    cs->addWidget(new QLabel(QStringLiteral("0"), scatv));
    cs->addWidget(lbAten);
    cs->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), scatv));
    cs->addWidget(sgSCATV);
    Pestanas->addTab(scatv, QStringLiteral("SCATV"));

    auto* fi = new QWidget(Pestanas);
    tbAtenFI = Deslizador("tbAtenFI", fi, 20);
    // Disabled from the start; the IF attenuator is not part of the settings stored by Edicion.
    tbAtenFI->setEnabled(false);
    sgFI = Rejilla(fi, "sgFI", 6, 7);
    auto* cf = new QVBoxLayout(fi);
    cf->addWidget(new QLabel(QStringLiteral("Atenuador"), fi));
    cf->addWidget(tbAtenFI, 1, Qt::AlignLeft);
    cf->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), fi));
    cf->addWidget(sgFI);
    Pestanas->addTab(fi, QStringLiteral("   FI"));

    const ColumnaBotones columna = MontarColumnaBotones(*this, Pestanas, 310, mAccion);
    buAceptar = columna.aceptar;
    buCancelar = columna.cancelar;
    buAyuda = columna.ayuda;
    buMover = columna.mover;
    buRotar = columna.rotar;
    buEliminar = columna.eliminar;
    connect(buAceptar, &QPushButton::clicked, this, &TfmAmplificador2::Aceptar);
    connect(buEliminar, &QPushButton::clicked, this, &TfmAmplificador2::Eliminar);
    // Keeps the value label in step and recomputes both outputs on every move, including the one
    // made by Editar.
    connect(tbAten, &QSlider::valueChanged, this, [this](int v) {
        lbAten->setText(QString::number(v));
        MostrarGanancias();
    });
}

// No module when no reference is selected; otherwise the catalogue entry for the shown text.
std::optional<Amplificador> TfmAmplificador2::Modulo(const QComboBox* lista) const {
    if (lista->currentIndex() < 0) return std::nullopt;
    return LeerModulo(mEsquema->Tablas(), lista->currentText().toStdString());
}

// Both modules are stored as shown; the set has no settings but its attenuator.
EdicionAmplificador TfmAmplificador2::Edicion() const {
    EdicionAmplificador e;
    e.Descr = EdDescr->text().toStdString();
    e.PaginaFI = mPaginaFI;
    e.SCATV = true;
    e.FI = true;
    // "?" stands for no reference; IF is stored only on IF pages.
    e.Ref = cbRef->currentIndex() >= 0 ? cbRef->currentText().toStdString() : "?";
    e.Ref2 = mPaginaFI && cbRefFI->currentIndex() >= 0 ? cbRefFI->currentText().toStdString() : "?";
    e.Aten = tbAten->value();
    return e;
}

AjustesAmplificador TfmAmplificador2::Ajustes() const {
    return AjustesDe(AplicarEdicion(mFila, Edicion()));
}

void TfmAmplificador2::MostrarGanancias() {
    // Slider signals can fire before Editar has set the schema.
    if (mEsquema == nullptr) return;
    const AjustesAmplificador a = Ajustes();
    const auto modulo = HayModulo(a.Ref) ? LeerModulo(mEsquema->Tablas(), a.Ref) : std::nullopt;
    const auto moduloFI = HayModulo(a.Ref2) ? LeerModulo(mEsquema->Tablas(), a.Ref2) : std::nullopt;
    // Outputs 0 and 1 are passed to the gain function as 2 and 3. SCATV bands 1 to 5 fill columns
    // 0 to 4 with two decimals; IF bands 6 and 7 fill columns 0 and 1 truncated to whole numbers.
    for (int salida = 0; salida < 2; ++salida) {
        const VectorBandas g = GananciaAmplificador2(a, modulo ? &*modulo : nullptr,
                                                     moduloFI ? &*moduloFI : nullptr, salida + 2);
        for (int b = 1; b <= 5; ++b)
            sgSCATV->item(salida, b - 1)->setText(QString::number(g[b], 'f', 2));
        for (int b = 6; b <= 7; ++b)
            sgFI->item(salida, b - 6)->setText(QString::number(static_cast<long long>(g[b])));
    }
}

// A newly placed set may only be accepted or asked for help, so the other buttons are disabled
// before the shared editing path.
char TfmAmplificador2::EditarNuevo(std::int32_t handle, TEsquema& esquema) {
    buCancelar->setEnabled(false);
    buMover->setEnabled(false);
    buRotar->setEnabled(false);
    buEliminar->setEnabled(false);
    return Editar(handle, esquema);
}

char TfmAmplificador2::Editar(std::int32_t handle, TEsquema& esquema) {
    mAccion = ' ';
    mEsquema = &esquema;
    mHandle = handle;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const DatosPagina pagina = LeerDatosPagina(bd, codigo, esquema.PaginaActual);
    // Page types "F" and "I" carry IF signals; elsewhere the IF tab, check box and reference stay
    // unavailable.
    mPaginaFI = pagina.Tipo == "F" || pagina.Tipo == "I";
    if (!mPaginaFI) {
        chFI->setEnabled(false);
        cbRefFI->setEnabled(false);
        Pestanas->setTabVisible(2, false);
    }
    const auto fila = LeerFilaAmplificador(bd, codigo, esquema.PaginaActual, handle);
    // Without a row the dialog is never shown and ' ' is returned.
    if (!fila) {
        ui::mostrarMensaje(QString::fromUtf8(kNoRegistrado), QString::fromUtf8(kErrorBd),
                           ui::Icono::Error);
        return ' ';
    }
    mFila = *fila;
    mId = fila->ID;
    BtResultados->setEnabled(HayResultados(bd, codigo, mId));
    EdClase->setText(QString::fromStdString(NombreClase(TClaseElemento::A2)));
    EdDescr->setText(QString::fromStdString(fila->Descr));
    QStringList refs;
    // Both combos list the same sorted A2 modules; the first is chosen, then the stored reference
    // when it is listed.
    for (const auto& m : ModulosDeClase(bd, "A2")) refs << QString::fromStdString(m.Ref);
    refs.sort();
    cbRef->addItems(refs);
    cbRef->setCurrentIndex(refs.isEmpty() ? -1 : 0);
    const QString ref = QString::fromStdString(LeerAtributo(esquema, handle, "REF"));
    if (cbRef->findText(ref) >= 0) cbRef->setCurrentIndex(cbRef->findText(ref));
    if (mPaginaFI) {
        cbRefFI->addItems(refs);
        cbRefFI->setCurrentIndex(refs.isEmpty() ? -1 : 0);
        const QString ref2 = QString::fromStdString(LeerAtributo(esquema, handle, "REF2"));
        if (cbRefFI->findText(ref2) >= 0) cbRefFI->setCurrentIndex(cbRefFI->findText(ref2));
        chFI->setChecked(true);
        chFI->setEnabled(false);
    }
    // On exterior pages the first module is used whatever reference was stored.
    if (pagina.Exterior) cbRef->setCurrentIndex(refs.isEmpty() ? -1 : 0);
    const auto modulo = Modulo(cbRef);
    // With no module the attenuator range collapses to 0.
    const int maximo = modulo ? modulo->aten : 0;
    tbAten->setRange(0, maximo);
    lbMaxAten->setText(QString::number(maximo));
    // The range is set first because QSlider clamps values, so a stored 15 survives only if the
    // module allows it.
    tbAten->setValue(fila->Aten);
    chMATV->setChecked(true);
    chMATV->setEnabled(false);
    // The references are shown but cannot be changed here.
    cbRef->setEnabled(false);
    cbRefFI->setEnabled(false);
    Pestanas->setCurrentIndex(0);
    MostrarGanancias();
    ui::servicios().ejecutar(*this);
    return mAccion;
}

void TfmAmplificador2::Aceptar() {
    ui::protegido([&] {
        // On a missing row the error is shown and the dialog stays open; otherwise it closes as
        // accepted.
        if (GuardarAmplificador(*mEsquema, mHandle, Edicion()) == ResultadoEdicion::SinFila) {
            ui::mostrarMensaje(QString::fromUtf8(kErrorBd), QString::fromUtf8(kNoRegistrado),
                               ui::Icono::Error);
            return;
        }
        accept();
    });
}

void TfmAmplificador2::Eliminar() {
    // A missing row does nothing. Any other result marks the element as deleted, but only a
    // completed deletion closes the dialog.
    const ResultadoEliminacion r = EliminarElemento(*mEsquema, mHandle);
    if (r == ResultadoEliminacion::SinFila) return;
    mEliminado = true;
    if (r == ResultadoEliminacion::Eliminado) reject();
}

} // namespace vorn
