#pragma once
// F1 in a dialog opens the help topic of the focused control (its "contextoAyuda" property),
// else of the nearest parent that has one, else the dialog's own topic.

class QWidget;

namespace vorn {

void AyudaConF1(QWidget& dialogo, int contexto);

} // namespace vorn
