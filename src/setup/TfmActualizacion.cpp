#include "setup/TfmActualizacion.h"

#include <QLabel>

namespace setup {

TfmActualizacion::TfmActualizacion(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("fmActualizacion"));
    setWindowTitle(QStringLiteral("Actualización de VORN 2.0"));
    setFixedSize(432, 101);
    auto* texto = new QLabel(QStringLiteral("ACTUALIZANDO"), this);
    texto->setObjectName(QStringLiteral("TextAnimator1"));
    QFont f = texto->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 8);
    texto->setFont(f);
    texto->move(57, 28);
    texto->adjustSize();
}

} // namespace setup
