#pragma once
// What a window checks before it stores, closes, prints or moves on: every input with a rule, a
// validated box (CajaValidada) or a grid's open cell (CeldasValidadas), under one contract.
//
// - The rule runs only when the person leaves the input or a path that stores asks for it, never
//   inside a Qt signal, event or commit of the input itself: a leave only queues the check.
// - A refusal is said once, by the rule in its own words; the typed text stays where it was typed
//   (the box, the open cell editor) and the focus goes back there, with the tab page that holds it
//   brought to the front.
// - A window confirms all its inputs at once, in the order of its widgets, with ConfirmarEntradas,
//   first on every path that closes storing, accepts, prints, changes tab or changes the record
//   shown; a false answer stops that path, and the window stays open where it was.

#include <QObject>

class QWidget;

namespace plataforma::ui {

class EntradaValidada : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Checks the pending input now (a queued check is dropped). True when nothing is pending or
    // it was accepted; false after a refusal, with the focus back on the input. May show a
    // message box: call it from a button, a menu or a close path.
    virtual bool Confirmar() = 0;
};

// Confirmar on every input inside `ventana`, depth first in the order of its widgets; stops at the
// first refusal and returns false.
bool ConfirmarEntradas(const QWidget& ventana);

// Gives the focus to `control`, first bringing to the front the tab or stacked pages that hold it.
void Enfocar(QWidget& control);

} // namespace plataforma::ui
