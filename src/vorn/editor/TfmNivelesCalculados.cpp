#include "vorn/editor/TfmNivelesCalculados.h"

namespace vorn {

TfmNivelesCalculados::TfmNivelesCalculados(QWidget* padre)
    : QWidget(padre, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmNivelesCalculados"));
    setWindowTitle(QStringLiteral("Valores calculados para la cabecera"));
    resize(213, 163);
}

} // namespace vorn
