/*
 * Builds the fixed-size "OK" box: the style's apply icon at 48 by 48 pixels beside kTexto in bold
 * 13-pixel Times New Roman, over a centred OK button that accepts the dialog. It keeps no state
 * besides that button.
 */
#include "vorn/editor/dialogos/TFmConexOK.h"

#include "plataforma/ui/BotonesDialogo.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn {

TFmConexOK::TFmConexOK(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("TFmConexOK"));
    setWindowTitle(QStringLiteral("OK"));
    setFixedSize(468, 119);

    auto* imagen = new QLabel(this);
    // The icon comes from the current style, so it follows the platform's look.
    imagen->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    auto* texto = new QLabel(QString::fromUtf8(kTexto), this);
    texto->setObjectName(QStringLiteral("LbTexto"));
    QFont letra(QStringLiteral("Times New Roman"));
    letra.setBold(true);
    letra.setPixelSize(13);
    texto->setFont(letra);
    BtOK = new QPushButton(QStringLiteral("OK"), this);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    plataforma::ui::PonerBotonIntro(*this, BtOK);
    connect(BtOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(imagen);
    arriba->addWidget(texto, 1);
    auto* abajo = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred.
    abajo->addStretch();
    abajo->addWidget(BtOK);
    abajo->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(abajo);
}

} // namespace vorn
