/*
 * Shows the head-end levels just computed in a small fixed-size window kept above other windows: a
 * caption over a read-only text box. Mostrar rewrites the box with one labelled line per carried
 * band, and TextoNivelCalculado turns each level into text.
 */
#include "vorn/editor/TfmNivelesCalculados.h"

#include "vorn/editor/CentrarVentana.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>

namespace vorn {

TfmNivelesCalculados::TfmNivelesCalculados(QWidget* padre)
    : QWidget(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmNivelesCalculados"));
    setWindowTitle(QStringLiteral("Valores calculados para la cabecera"));
    mEtiqueta = new QLabel(QStringLiteral("Los niveles en cabecera calculados son:"), this);
    mEtiqueta->setObjectName(QStringLiteral("Etiqueta"));
    niveles = new QPlainTextEdit(this);
    niveles->setObjectName(QStringLiteral("niveles"));
    niveles->setFrameShape(QFrame::NoFrame);
    niveles->setReadOnly(true);
    // Eight lines of levels; the window is as wide as its caption line needs.
    niveles->setFixedHeight(127);
    niveles->setMinimumWidth(197);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->setSpacing(4);
    capa->addWidget(mEtiqueta);
    capa->addWidget(niveles);
    // The window takes the layout's size and cannot be resized.
    capa->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmNivelesCalculados::showEvent(QShowEvent* evento) {
    // Only shows the program asks for centre the window on its parent; those the window system
    // sends leave it where it is.
    if (!evento->spontaneous()) CentrarVentana(*this, parentWidget());
    QWidget::showEvent(evento);
}

void TfmNivelesCalculados::Mostrar(const VectorBandas& v, const BandasPortadas& bandas) {
    static constexpr std::array<const char*, kNumBandas> kEtiquetas{
        "C. Retorno: ", "Banda I: ", "FM: ",      "Banda III: ",
        "Banda IV: ",   "Banda V: ", "FI(950): ", "FI(2150): "};
    // Cleared first, so each call replaces the previous list; bands not carried get no line.
    niveles->clear();
    for (TBanda b = 0; b < kNumBandas; ++b)
        if (bandas.Porta(b))
            niveles->appendPlainText(QString::fromUtf8(kEtiquetas[b]) + TextoNivelCalculado(v[b]));
}

QString TextoNivelCalculado(double valor) {
    // Three decimals with trailing zeros dropped: 12.500 gives 12.5, 3.000 gives 3, and -0.0004
    // gives -0.000, trimmed to -0 and then shown as 0.
    QString t = QString::number(valor, 'f', 3);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

} // namespace vorn
