#include "vorn/editor/dialogos/TfmCPasoNorFin.h"

#include "plataforma/ui/ServiciosUI.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

TfmCPasoNorFin::TfmCPasoNorFin(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("TfmCPasoNorFin"));
    setWindowTitle(QStringLiteral("Tipos de caja de paso"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(377, 109);

    auto* pregunta = new QLabel(
        QStringLiteral("¿Quiere utilizar tomas/cajas de paso  normales o de baja pérdida?"), this);
    QFont letra = pregunta->font();
    letra.setBold(true);
    letra.setPixelSize(13);
    pregunta->setFont(letra);
    pregunta->setAlignment(Qt::AlignCenter);
    pregunta->setWordWrap(true);
    btNormales = new QPushButton(QStringLiteral("Normales"), this);
    btNormales->setObjectName(QStringLiteral("btNormales"));
    btBajaP = new QPushButton(QStringLiteral("Baja pérdida"), this);
    btBajaP->setObjectName(QStringLiteral("btBajaP"));
    btNormales->setDefault(true);
    connect(btNormales, &QPushButton::clicked, this, [this] { Responder(1); });
    connect(btBajaP, &QPushButton::clicked, this, [this] { Responder(2); });

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btNormales);
    botones->addWidget(btBajaP);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(pregunta);
    todo->addLayout(botones);
}

bool TfmCPasoNorFin::Preguntar() {
    ui::servicios().ejecutar(*this);
    return mTag == 1;
}

void TfmCPasoNorFin::Responder(int tag) {
    mTag = tag;
    done(tag);
}

void TfmCPasoNorFin::reject() {
    if (mTag == 0) {
        ui::mostrarMensaje(QStringLiteral("Pulse un botón para salir"), ui::tituloAplicacion(),
                           ui::Icono::Ninguno);
        return;
    }
    QDialog::reject();
}

void TfmCPasoNorFin::closeEvent(QCloseEvent* evento) {
    if (mTag == 0) {
        evento->ignore();
        ui::mostrarMensaje(QStringLiteral("Pulse un botón para salir"), ui::tituloAplicacion(),
                           ui::Icono::Ninguno);
        return;
    }
    QDialog::closeEvent(evento);
}

} // namespace vorn
