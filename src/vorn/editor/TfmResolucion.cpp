#include "vorn/editor/TfmResolucion.h"

namespace vorn {

namespace {
TfmResolucion* gResolucion = nullptr;
}

TfmResolucion::TfmResolucion(QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmResolucion"));
    setWindowTitle(QStringLiteral("Resolución del esquema"));
    resize(623, 321);
}

TfmResolucion* fmResolucion() {
    return gResolucion;
}
void ponerFmResolucion(TfmResolucion* ventana) {
    gResolucion = ventana;
}

} // namespace vorn
