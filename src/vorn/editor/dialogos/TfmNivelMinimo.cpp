/*
 * Builds the outlet-level window from per-band limits and levels: eight spin boxes in a labelled
 * grid, with "&Aceptar" and "&Cancelar" beside them. The buttons set the accepted flag and then
 * accept or reject the dialog. Escape is routed through "&Cancelar" so that it also clears the
 * flag. LeerNiveles copies the boxes and returns the flag. AplicarNiveles spreads the four rows
 * back over the eight bands.
 */
#include "vorn/editor/dialogos/TfmNivelMinimo.h"

#include "plataforma/ui/BotonesDialogo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// std::max keeps clamp's lower bound from exceeding its upper one when the limits are inverted.
// Example: the range 10..5 clamps any value to 10, the only value setRange then allows.
QSpinBox* Caja(const char* nombre, int minimo, int maximo, int valor, QWidget* padre) {
    auto* s = new QSpinBox(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(minimo, maximo);
    s->setValue(std::clamp(valor, minimo, std::max(minimo, maximo)));
    return s;
}

// The box's text as a whole number; the box's minimum when it is not one.
int Valor(const QSpinBox* s) {
    bool ok = false;
    const int v = s->cleanText().trimmed().toInt(&ok);
    return ok ? v : s->minimum();
}

} // namespace

TfmNivelMinimo::TfmNivelMinimo(const LimitesBanda& limitesMin, const LimitesBanda& limitesMax,
                               const LimitesBanda& nivelMin, const LimitesBanda& nivelMax,
                               QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("TfmNivelMinimo"));
    setWindowTitle(QStringLiteral("Niveles en las tomas"));
    setFixedSize(435, 257);

    // Each row takes its band from kBandaFila. Both limits are cut to -99..99 before becoming the
    // box range, and the current level is then clamped into that range. Example: limits of -120
    // and 150 give a box of -99..99, and a stored level of 110 opens as 99.
    auto fila = [&](int i, const char* min, const char* max, QSpinBox*& spMin, QSpinBox*& spMax) {
        const int b = kBandaFila[i];
        // Whole dB of at most two digits.
        const int bajo = std::clamp(limitesMin[b], -99, 99);
        const int alto = std::clamp(limitesMax[b], -99, 99);
        spMin = Caja(min, bajo, alto, nivelMin[b], this);
        spMax = Caja(max, bajo, alto, nivelMax[b], this);
    };
    fila(0, "spRetornoMin", "spRetornoMax", spRetornoMin, spRetornoMax);
    fila(1, "spI_VMin", "spI_VMax", spI_VMin, spI_VMax);
    fila(2, "spFMMin", "spFMMax", spFMMin, spFMMax);
    fila(3, "spFIMin", "spFIMax", spFIMin, spFIMax);

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("MÍNIMOS"), this), 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("MÁXIMOS"), this), 0, 2);
    const char* etiquetas[] = {"Canal de Retorno", "BANDAS    I ,III, IV, V ",
                               "BANDA      II (FM)       ", "BANDAS  FI               "};
    // This table is built after the four fila calls, so it holds the boxes just created.
    QSpinBox* cajas[4][2] = {
        {spRetornoMin, spRetornoMax}, {spI_VMin, spI_VMax}, {spFMMin, spFMMax}, {spFIMin, spFIMax}};
    for (int i = 0; i < 4; ++i) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), this), i + 1, 0);
        rejilla->addWidget(cajas[i][0], i + 1, 1);
        rejilla->addWidget(cajas[i][1], i + 1, 2);
    }

    buAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    buAceptar->setObjectName(QStringLiteral("buAceptar"));
    plataforma::ui::PonerBotonIntro(*this, buAceptar);
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    connect(buAceptar, &QPushButton::clicked, this, [this] {
        mAceptado = true;
        accept();
    });
    connect(BtCancelar, &QPushButton::clicked, this, [this] {
        mAceptado = false;
        reject();
    });

    auto* botones = new QVBoxLayout;
    botones->addWidget(buAceptar);
    botones->addWidget(BtCancelar);
    botones->addStretch();
    auto* todo = new QHBoxLayout(this);
    todo->addLayout(rejilla, 1);
    todo->addLayout(botones);
    buAceptar->setFocus();
}

// QDialog's own Escape would call reject without touching mAceptado. Clicking "&Cancelar" clears
// the flag as well.
void TfmNivelMinimo::keyPressEvent(QKeyEvent* evento) {
    // Esc answers "&Cancelar"; closing by the title bar does not touch the flag.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        BtCancelar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The boxes are read whatever the flag is, so callers must check the return value before using n.
bool TfmNivelMinimo::LeerNiveles(Niveles& n) const {
    n.RetornoMin = Valor(spRetornoMin);
    n.I_VMin = Valor(spI_VMin);
    n.FMMin = Valor(spFMMin);
    n.FIMin = Valor(spFIMin);
    n.RetornoMax = Valor(spRetornoMax);
    n.I_VMax = Valor(spI_VMax);
    n.FMMax = Valor(spFMMax);
    n.FIMax = Valor(spFIMax);
    return mAceptado;
}

// Both arrays are replaced whole. The I-V row fills bands 1, 3, 4 and 5, and the FI row fills
// bands 6 and 7. Example: I_VMin 60 sets nivelMin[1], [3], [4] and [5] to 60.
void AplicarNiveles(const TfmNivelMinimo::Niveles& n, LimitesBanda& nivelMin,
                    LimitesBanda& nivelMax) {
    nivelMin = {n.RetornoMin, n.I_VMin, n.FMMin, n.I_VMin, n.I_VMin, n.I_VMin, n.FIMin, n.FIMin};
    nivelMax = {n.RetornoMax, n.I_VMax, n.FMMax, n.I_VMax, n.I_VMax, n.I_VMax, n.FIMax, n.FIMax};
}

} // namespace vorn
