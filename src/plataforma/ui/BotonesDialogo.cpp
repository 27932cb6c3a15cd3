#include "plataforma/ui/BotonesDialogo.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace plataforma::ui {

namespace {

// Watches the dialog: puts the buttons right when it is shown, and lets a focused button that
// is not the accept one answer Enter itself (Qt would hand Enter to the default button).
class BotonIntro : public QObject {
public:
    BotonIntro(QDialog& dialogo, QPushButton* aceptar)
        : QObject(&dialogo), mDialogo(dialogo), mAceptar(aceptar) {
        setObjectName(QStringLiteral("BotonIntro"));
        dialogo.installEventFilter(this);
    }

    void Poner(QPushButton* aceptar) {
        mAceptar = aceptar;
        Aplicar();
    }

    void Aplicar() {
        for (QPushButton* b : mDialogo.findChildren<QPushButton*>()) {
            // A dialog inside this one keeps its own buttons.
            if (b == mAceptar || b->window() != &mDialogo) continue;
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        if (mAceptar) mAceptar->setDefault(true);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != &mDialogo) return false;
        if (evento->type() == QEvent::Show) Aplicar();
        if (evento->type() == QEvent::KeyPress && EsIntro(*static_cast<QKeyEvent*>(evento))) {
            auto* enfocado = qobject_cast<QPushButton*>(mDialogo.focusWidget());
            if (enfocado && enfocado != mAceptar && enfocado->window() == &mDialogo &&
                enfocado->isVisible() && enfocado->isEnabled()) {
                enfocado->click();
                return true;
            }
        }
        return false;
    }

private:
    // The keys QDialog takes for its default button.
    static bool EsIntro(const QKeyEvent& tecla) {
        return (tecla.key() == Qt::Key_Return && tecla.modifiers() == Qt::NoModifier) ||
               (tecla.key() == Qt::Key_Enter &&
                (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    }

    QDialog& mDialogo;
    QPointer<QPushButton> mAceptar;
};

} // namespace

void PonerBotonIntro(QDialog& dialogo, QPushButton* aceptar) {
    QObject* previo =
        dialogo.findChild<QObject*>(QStringLiteral("BotonIntro"), Qt::FindDirectChildrenOnly);
    if (auto* vigia = dynamic_cast<BotonIntro*>(previo)) {
        vigia->Poner(aceptar);
        return;
    }
    (new BotonIntro(dialogo, aceptar))->Aplicar();
}

} // namespace plataforma::ui
