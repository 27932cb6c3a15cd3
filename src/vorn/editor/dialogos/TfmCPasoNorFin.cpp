/*
 * Builds and runs the riser question: a picture, the riser label, the question and two buttons.
 * Each button records its tag through Responder, which also ends the modal run with that tag as
 * the result. Preguntar runs the dialog through the UI services and reads the tag afterwards.
 * While no tag has been set, Escape and the title-bar close are refused with a reminder to press a
 * button, so the run can end only through the two buttons.
 */
#include "vorn/editor/dialogos/TfmCPasoNorFin.h"

#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/IconosPrincipal.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace ui = plataforma::ui;

TfmCPasoNorFin::TfmCPasoNorFin(int bajante, QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("TfmCPasoNorFin"));
    setWindowTitle(QStringLiteral("Tipos de caja de paso"));
    // A title bar without the usual minimize, maximize and close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(377, 109);

    auto* pregunta = new QLabel(
        QStringLiteral("¿Quiere utilizar tomas/cajas de paso  normales o de baja pérdida?"), this);
    // The same bold 13-pixel font is reused for the riser label below.
    QFont letra = pregunta->font();
    letra.setBold(true);
    letra.setPixelSize(13);
    pregunta->setFont(letra);
    pregunta->setAlignment(Qt::AlignCenter);
    pregunta->setWordWrap(true);
    // The riser as the wizard's grids name it.
    auto* lbBajante = new QLabel(QStringLiteral("Bajante %1").arg(bajante), this);
    lbBajante->setObjectName(QStringLiteral("LbBajante"));
    lbBajante->setFont(letra);
    lbBajante->setAlignment(Qt::AlignCenter);
    btNormales = new QPushButton(QStringLiteral("Normales"), this);
    btNormales->setObjectName(QStringLiteral("btNormales"));
    btBajaP = new QPushButton(QStringLiteral("Baja pérdida"), this);
    btBajaP->setObjectName(QStringLiteral("btBajaP"));
    plataforma::ui::PonerBotonIntro(*this, btNormales);
    // Tag 1 is what Preguntar turns into true; tag 2 gives false. Both are also readable
    // afterwards through Tag().
    connect(btNormales, &QPushButton::clicked, this, [this] { Responder(1); });
    connect(btBajaP, &QPushButton::clicked, this, [this] { Responder(2); });

    // A pass-through box and a low-loss one, in a row of outlets.
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Imagen"));
    imagen->setPixmap(ImagenSimbolos({{TClaseElemento::C, 0, 0, 90},
                                      {TClaseElemento::B, 16, 0, 90},
                                      {TClaseElemento::CF, 32, 0, 90}},
                                     {{-10, 0, -3, 0}, {3, 0, 13, 0}, {19, 0, 29, 0}}, 96, 48));

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btNormales);
    botones->addWidget(btBajaP);
    botones->addStretch();
    auto* texto = new QVBoxLayout;
    texto->addWidget(lbBajante);
    texto->addWidget(pregunta);
    texto->addLayout(botones);
    auto* todo = new QHBoxLayout(this);
    todo->addWidget(imagen);
    todo->addLayout(texto, 1);
}

// Returns true only when the run ended with tag 1.
bool TfmCPasoNorFin::Preguntar() {
    ui::servicios().ejecutar(*this);
    return mTag == 1;
}

void TfmCPasoNorFin::Responder(int tag) {
    // The tag is set before done() is called. Once mTag is non-zero, reject and closeEvent stop
    // refusing.
    mTag = tag;
    done(tag);
}

// The box opens beside the question it answers, not over its first words.
void TfmCPasoNorFin::AvisarPulsar() {
    ui::Mensaje m;
    m.texto = QStringLiteral("Pulse un botón para salir");
    m.titulo = ui::tituloAplicacion();
    m.icono = ui::Icono::Ninguno;
    m.junto = this;
    ui::servicios().mensaje(m);
}

// Escape reaches reject. While the question is unanswered, it only shows the reminder and the
// dialog stays open.
void TfmCPasoNorFin::reject() {
    if (mTag == 0) {
        AvisarPulsar();
        return;
    }
    QDialog::reject();
}

// A title-bar close is ignored the same way while mTag is still 0.
void TfmCPasoNorFin::closeEvent(QCloseEvent* evento) {
    if (mTag == 0) {
        evento->ignore();
        AvisarPulsar();
        return;
    }
    QDialog::closeEvent(evento);
}

} // namespace vorn
