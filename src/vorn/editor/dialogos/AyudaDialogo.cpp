/*
 * AyudaConF1 installs a filter on the dialog that catches F1 presses reaching the dialog itself
 * and opens a help topic. The filter is parented to the dialog, so it is deleted together with it.
 */
#include "vorn/editor/dialogos/AyudaDialogo.h"

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/TextosDialogos.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vorn {

namespace {

// Sees the key presses that the dialog's controls leave to the dialog.
class FiltroAyuda : public QObject {
public:
    FiltroAyuda(QWidget& dialogo, int contexto) : QObject(&dialogo), mDialogo(dialogo) {
        mContexto = contexto;
    }

protected:
    // Only an F1 key press sent to the dialog object is consumed; every other event passes through
    // untouched.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != &mDialogo || evento->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F1)
            return false;
        int tema = mContexto;
        // The walk climbs from the focused widget and stops before the dialog itself. The dialog's
        // own topic therefore comes from mContexto, not from a property set on it.
        for (QWidget* w = mDialogo.focusWidget(); w != nullptr && w != &mDialogo;
             w = w->parentWidget()) {
            if (const QVariant v = w->property("contextoAyuda"); v.isValid()) {
                tema = v.toInt();
                break;
            }
        }
        plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), tema);
        return true;
    }

private:
    QWidget& mDialogo;
    int mContexto = 0;
};

} // namespace

void AyudaConF1(QWidget& dialogo, int contexto) {
    dialogo.installEventFilter(new FiltroAyuda(dialogo, contexto));
}

} // namespace vorn
