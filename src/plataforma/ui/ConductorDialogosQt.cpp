/*
 * Drives a scripted test's dialogs through real widgets. ejecutar shows the dialog and records it
 * in mConducidos while the test's handler runs, then returns the handler's code or the dialog's
 * own result. A VigiaModales, created with the driver, filters every event of the application and
 * notices any other modal window being shown. Unless the script tolerates foreign modals, that
 * aborts the process; otherwise the window is noted and then rejected or closed on the next turn
 * of the event loop.
 */
#include "plataforma/ui/ConductorDialogosQt.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace plataforma::ui {

// Watches every window shown while scripted services are installed.
class VigiaModales : public QObject {
public:
    explicit VigiaModales(ConductorDialogosQt& conductor) : mConductor(conductor) {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->installEventFilter(this);
        }
    }
    ~VigiaModales() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Show || !objeto->isWidgetType()) {
            return false;
        }
        auto* w = static_cast<QWidget*>(objeto);
        // Only modal top-level windows count, and a dialog that ejecutar is showing right now is
        // expected, so it passes.
        if (!w->isWindow() || !w->isModal() ||
            mConductor.mConducidos.contains(qobject_cast<QDialog*>(w))) {
            return false;
        }
        const QString que =
            QStringLiteral("%1 \"%2\"")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
        if (!mConductor.mGuion.anotarModalAjeno(que)) {
            qFatal("Modal abierto sin pasar por los servicios de interfaz: %s", qPrintable(que));
        }
        QPointer<QWidget> ventana(w);
        // The close is queued with a zero-delay timer instead of being done inside the Show event.
        // The QPointer skips a window already destroyed by then.
        QTimer::singleShot(0, [ventana] {
            if (auto* d = qobject_cast<QDialog*>(ventana.data())) {
                d->reject();
            } else if (ventana) {
                ventana->close();
            }
        });
        return false;
    }

private:
    ConductorDialogosQt& mConductor;
};

ConductorDialogosQt::ConductorDialogosQt(ServiciosUIGuion& guion)
    : mGuion(guion), mVigia(std::make_unique<VigiaModales>(*this)) {}

ConductorDialogosQt::~ConductorDialogosQt() = default;

int ConductorDialogosQt::ejecutar(QDialog& dialogo) {
    const QString nombre = dialogo.objectName();
    const QString clase = QString::fromLatin1(dialogo.metaObject()->className());
    ServiciosUIGuion::Manejador manejador =
        mGuion.tomarManejador(nombre, clase, dialogo.windowTitle());
    // It starts as Rejected, so a handler that returns kResultadoDelDialogo without accepting
    // yields Rejected.
    dialogo.setResult(QDialog::Rejected);
    mConducidos.append(&dialogo);
    // The guard pops the list even when the handler throws, such as ModalInesperado, so
    // mConducidos never keeps a dialog that is no longer being driven.
    struct Fin {
        QList<const QDialog*>& lista;
        ~Fin() { lista.removeLast(); }
    } fin{mConducidos};
    dialogo.show();
    int r = manejador(dialogo);
    if (r == ServiciosUIGuion::kResultadoDelDialogo) {
        r = dialogo.result();
    }
    dialogo.hide();
    return r;
}

void conducirDialogosConQt() {
    ponerFabricaConductor(
        [](ServiciosUIGuion& guion) { return std::make_unique<ConductorDialogosQt>(guion); });
}

} // namespace plataforma::ui
