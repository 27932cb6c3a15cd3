#pragma once
// A message box of the scripted services as a window system shows it. The scripted services
// answer at once and take no focus; a real box takes the activation from the window and runs its
// own event loop while it is up, where whatever the window queued runs. So while a message is
// "up" this takes the activation to a window of its own and runs the event loop; once the message
// is answered, the window that was active gets the activation back (as a window manager gives it)
// or stays inactive (a bare X server), as asked.
//
// The program shows its messages from inside Qt's event loop (a box's queued check): a control
// the reader does not find fails the test there, and the message is answered all the same.

#include "comun/Hijo.h"
#include "plataforma/ui/ServiciosUIGuion.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace pruebas {

class ModalEmulado {
public:
    // `leer` runs first, as the message comes up (a test may answer it there).
    ModalEmulado(plataforma::ui::ServiciosUIGuion& ui, bool reactivar,
                 std::function<void(const plataforma::ui::Mensaje&)> leer = {}) {
        ui.alMostrarMensaje([reactivar, leer](const plataforma::ui::Mensaje& m) {
            if (leer) DesdeQt([&] { leer(m); }, {});
            Mostrar(reactivar);
        });
    }

private:
    static void Mostrar(bool reactivar) {
        const QPointer<QWidget> activa = QApplication::activeWindow();
        QWidget caja;
        caja.setWindowTitle(QStringLiteral("caja"));
        caja.resize(120, 60);
        caja.show();
        caja.activateWindow();
        for (int i = 0; i < 50 && !caja.isActiveWindow(); ++i) QApplication::processEvents();
        // The box's own loop: what the window queued runs now, with the box up.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        caja.hide();
        QApplication::processEvents();
        if (reactivar && activa) {
            activa->activateWindow();
            for (int i = 0; i < 50 && !activa->isActiveWindow(); ++i) QApplication::processEvents();
        }
    }
};

} // namespace pruebas
