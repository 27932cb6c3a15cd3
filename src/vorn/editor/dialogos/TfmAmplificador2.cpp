/*
 * Builds and drives the dialog for the two-output amplifier set of class "A2", on top of
 * DialogoAmplificador. Both module lists are filled with the same "A2" modules and then locked,
 * MATV and FI are forced on, and only the attenuator slider can be changed. Each gain grid has one
 * row per output, labelled by kSalidas. MostrarGanancias runs the solver once per output and fills
 * the SCATV and IF grids; the slider calls it on every change.
 */
#include "vorn/editor/dialogos/TfmAmplificador2.h"

#include "vorn/modelo/Clases.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/EdicionAmplificador.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/solver/Ganancia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Row 0 is output 1 and row 1 is output 2 in both grids.
const QStringList kSalidas = {QStringLiteral("Salida 1"), QStringLiteral("Salida 2")};

} // namespace

TfmAmplificador2::TfmAmplificador2(QWidget* padre)
    : DialogoAmplificador(padre, "fmAmplificador2", "Diálogo de Amplificador con dos salidas",
                          310) {
    AnchoClase({TClaseElemento::A2});
    EdClase->setText(QString::fromStdString(NombreClase(TClaseElemento::A2)));
    auto* scatv = new QWidget(Pestanas);
    const Deslizador aten = NuevoDeslizador(scatv, "Aten", "Atenuador", 12);
    tbAten = aten.slider;
    // Columns 0 to 4 are filled from bands 1 to 5.
    sgSCATV = NuevaRejilla(scatv, "sgSCATV", 1, 5, kSalidas);
    auto* directa = new QGroupBox(QStringLiteral("LÍNEA DIRECTA"), scatv);
    (new QHBoxLayout(directa))->addWidget(aten.columna);
    auto* cs = new QVBoxLayout(scatv);
    cs->addWidget(directa, 0, Qt::AlignLeft);
    cs->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), scatv));
    cs->addWidget(sgSCATV);
    Pestanas->addTab(scatv, QStringLiteral("SCATV"));

    // The set has no IF settings: its IF attenuator stays at 0.
    auto* fi = new QWidget(Pestanas);
    const Deslizador atenFI = NuevoDeslizador(fi, "AtenFI", "Atenuador", 20);
    tbAtenFI = atenFI.slider;
    // Disabled, and Edicion never reads it.
    tbAtenFI->setEnabled(false);
    sgFI = NuevaRejilla(fi, "sgFI", 6, 7, kSalidas);
    auto* cf = new QVBoxLayout(fi);
    cf->addWidget(atenFI.columna, 0, Qt::AlignLeft);
    cf->addWidget(new QLabel(QStringLiteral("Ganancia por Bandas :"), fi));
    cf->addWidget(sgFI);
    Pestanas->addTab(fi, QStringLiteral("   FI"));

    // This also fires on setValue in Cargar; MostrarGanancias returns while mEsquema is null.
    connect(tbAten, &QSlider::valueChanged, this, &TfmAmplificador2::MostrarGanancias);
}

void TfmAmplificador2::Cargar(const FilaAmplificador& fila) {
    EdClase->setText(QString::fromStdString(NombreClase(TClaseElemento::A2)));
    QStringList refs;
    for (const auto& m : ModulosDeClase(mEsquema->Tablas(), "A2"))
        refs << QString::fromStdString(m.Ref);
    refs.sort();
    cbRef->addItems(refs);
    cbRef->setCurrentIndex(refs.isEmpty() ? -1 : 0);
    // An exterior set keeps the first module.
    if (!mExterior) Seleccionar(cbRef, LeerAtributo(*mEsquema, mHandle, "REF"));
    if (mPaginaFI) {
        cbRefFI->addItems(refs);
        cbRefFI->setCurrentIndex(refs.isEmpty() ? -1 : 0);
        Seleccionar(cbRefFI, LeerAtributo(*mEsquema, mHandle, "REF2"));
        // The IF module is always part of the set, so FI is checked and locked.
        chFI->setChecked(true);
        chFI->setEnabled(false);
    }
    const compartido::catalogo::Amplificador* modulo = Modulo(Referencia(cbRef));
    // The maximum comes from the selected module and is set before the value, which QSlider clamps
    // to it.
    PonerMaximo(tbAten, modulo ? modulo->aten : 0);
    tbAten->setValue(fila.Aten);
    chMATV->setChecked(true);
    chMATV->setEnabled(false);
    cbRef->setEnabled(false);
    cbRefFI->setEnabled(false);
    MostrarGanancias();
}

// Both modules are stored as shown; the set has no settings but its attenuator.
EdicionAmplificador TfmAmplificador2::Edicion() const {
    EdicionAmplificador e;
    e.Descr = EdDescr->text().toStdString();
    e.PaginaFI = mPaginaFI;
    e.SCATV = true;
    e.FI = true;
    e.Ref = Referencia(cbRef);
    // "?" is stored as the second module when there is no IF page.
    e.Ref2 = mPaginaFI ? Referencia(cbRefFI) : "?";
    e.Aten = tbAten->value();
    return e;
}

void TfmAmplificador2::MostrarGanancias() {
    if (mEsquema == nullptr) return;
    const AjustesAmplificador a = Ajustes();
    for (int salida = 0; salida < 2; ++salida) {
        // Output 0 is passed as 2 and output 1 as 3.
        const VectorBandas g = GananciaAmplificador2(a, Modulo(a.Ref), Modulo(a.Ref2), salida + 2);
        for (int b = 1; b <= 5; ++b)
            PonerCelda(sgSCATV, salida, b - 1, QString::number(g[b], 'f', 2));
        // Bands 6 and 7 go to IF columns 0 and 1, truncated toward zero.
        for (int b = 6; b <= 7; ++b)
            PonerCelda(sgFI, salida, b - 6, QString::number(static_cast<long long>(g[b])));
    }
}

} // namespace vorn
