#pragma once
// A validated box: a QLineEdit whose text is checked when the user leaves it and again on every
// path that stores or closes its window, so that what is stored is always a text the check
// accepted, and the last text typed is never lost to Qt's signals.
//
// Why not a slot on editingFinished: a modal box opened inside that signal, followed by
// setFocus(), leaves Qt sending no further editingFinished for the next edit; the corrected text
// is then shown and never stored. So this watcher
// - keeps the last accepted text and compares the box with it, rather than trusting a signal;
// - notices a leave by the box's focus-out event and by Return (editingFinished), and, when asked,
//   every change typed; a leave towards another application's window or the box's own context
//   menu is not a leave;
// - never runs the check inside those signals or events: it queues it, and the queued check runs
//   only while the box's window is still shown (a Cancel that closed it drops it) and the text
//   still differs from the accepted one; several triggers before it runs make one check;
// - after a refusal, puts the focus back in the box, showing the tab page that holds it.
//
// Contract for the check (Comprobacion): it is called with the box's text, only when that text
// differs from the last accepted one, never inside a Qt signal of the box, so a message box is
// safe in it. It returns true to accept; it may put the box's text in its normal form (an empty
// number becoming "0") and may apply the value at once (totals that follow it). On a refusal it
// tells the user why (ui::mostrarMensaje) and returns false; it does not move the focus. An
// exception it throws is shown in the standard error box and counts as a refusal. It depends on
// the text alone, or on state that does not change while the window is open.
//
// Contract for the window: create the box, then Vigilar it; load stored values with Poner (shown
// and taken as accepted, unchecked); call ConfirmarEntradas (or Confirmar) first on every path that
// stores or closes with storing ("&Aceptar", "Cerrar", printing, a navigator's confirm) and stop
// when it returns false; store Aceptado(), or the box's text, which then equal each other. A
// disabled box cannot be corrected by the user: Confirmar passes it and the window stores
// Aceptado(). Cancel needs nothing: a refusal pending when the window closes is dropped.

#include "plataforma/ui/EntradaValidada.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace plataforma::ui {

class CajaValidada : public EntradaValidada {
    Q_OBJECT
public:
    // True when the text is accepted; on a refusal, says why and returns false.
    using Comprobacion = std::function<bool(const QString& texto)>;
    enum class Cuando {
        AlSalir,          // on leaving the box (focus-out, Return)
        TambienAlEscribir // and on every change the user types
    };

    // Watches `caja` from now on; the watcher is a child of the box and dies with it. The box's
    // present text is taken as accepted.
    static CajaValidada& Vigilar(QLineEdit& caja, Comprobacion comprobar,
                                 Cuando cuando = Cuando::AlSalir);
    // The watcher of a box; nullptr when the box is not watched.
    static CajaValidada* De(const QLineEdit& caja);

    // Checks the box now when its text differs from the accepted one (a pending queued check is
    // dropped). True when the box holds an accepted text; false after a refusal, with the focus
    // back in the box. May show a message box: call it from a button, a menu or a close path,
    // never from inside the box's own signals.
    bool Confirmar() override;
    // Shows a text and takes it as accepted without checking it (a value read from storage).
    void Poner(const QString& texto);
    // Drops a queued check, for a close path that checks the box itself and has said why in its
    // own words; the text stays unaccepted and is checked again when the box is next left.
    void Descartar() { mProgramada = false; }
    // The last accepted text.
    const QString& Aceptado() const { return mAceptado; }
    QLineEdit& Caja() const { return mCaja; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    CajaValidada(QLineEdit& caja, Comprobacion comprobar);
    void Programar();
    void Comprobar();
    bool Ejecutar();

    QLineEdit& mCaja;
    Comprobacion mComprobar;
    QString mAceptado;
    bool mProgramada = false;  // a queued check is waiting
    bool mComprobando = false; // the check runs (its message box may take the focus)
};

} // namespace plataforma::ui
