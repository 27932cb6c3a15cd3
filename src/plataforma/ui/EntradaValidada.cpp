/*
 * Confirms every validated input of a window, and gives the focus to a control hidden behind tab
 * or stacked pages.
 */
#include "plataforma/ui/EntradaValidada.h"

#include "plataforma/ui/CambioConfirmado.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace plataforma::ui {

bool ConfirmarEntradas(const QWidget& ventana) {
    for (EntradaValidada* entrada : ventana.findChildren<EntradaValidada*>())
        if (!entrada->Confirmar()) return false;
    return true;
}

void Enfocar(QWidget& control) {
    QWidget* hijo = &control;
    // Walks up from the control with hijo as w's child on the path. Each stacked widget is made to
    // show that child; when the stack is a tab widget's, the tab widget switches instead, through
    // its CambioConfirmado when it has one.
    for (QWidget* w = control.parentWidget(); w != nullptr; hijo = w, w = w->parentWidget()) {
        auto* pila = qobject_cast<QStackedWidget*>(w);
        if (pila == nullptr) continue;
        if (auto* pestanas = qobject_cast<QTabWidget*>(pila->parentWidget())) {
            if (pestanas->currentWidget() == hijo) continue;
            // A watched tab widget takes the page as code's own move, with nothing to confirm.
            if (auto* cambio = CambioConfirmado::De(*pestanas))
                cambio->Poner(pestanas->indexOf(hijo));
            else
                pestanas->setCurrentWidget(hijo);
        } else
            pila->setCurrentWidget(hijo);
    }
    control.setFocus(Qt::OtherFocusReason);
}

} // namespace plataforma::ui
