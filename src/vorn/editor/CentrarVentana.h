#pragma once
// Where a window of its own opens: centred over another window, or over its screen when there
// is none, and kept inside that screen's free area.

class QWidget;

namespace vorn {

void CentrarVentana(QWidget& ventana, const QWidget* sobre);

} // namespace vorn
