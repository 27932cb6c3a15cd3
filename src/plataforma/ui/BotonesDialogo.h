#pragma once
// Which button Enter presses in a dialog.
//
// The Qt pitfall: every QPushButton of a QDialog is "autoDefault". When the dialog names no
// default button, showing it makes the first autoDefault button after the focused box, in the
// tab order, the default one; and a button that once had the focus stays the default after the
// focus goes back to a box. So Enter typed in a box pressed a browse ("...") or helper button:
// a file dialog opened, on top of the box's own refusal.
//
// The rule: a dialog names its accept button ("&Aceptar", or the "Cerrar" that stores), or none.
// Enter in any of its boxes presses that button, or nothing; no other push button is ever a
// default one. A push button that holds the focus still answers Enter itself, as it answers
// Space. The rule is applied at once and again every time the dialog is shown, so buttons made
// later (pages built when the dialog runs) follow it too.
//
// Enter presses the accept button by a click, so the accept path runs as from the mouse: it
// confirms the dialog's checked boxes first (ConfirmarCajas) and stops on a refusal.

class QDialog;
class QPushButton;

namespace plataforma::ui {

// `aceptar`: a push button of `dialogo`, or nullptr when Enter in a box presses nothing.
void PonerBotonIntro(QDialog& dialogo, QPushButton* aceptar);

} // namespace plataforma::ui
