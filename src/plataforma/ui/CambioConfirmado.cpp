/*
 * Holds back a change of tab page or of a view's current item until the window's inputs are
 * confirmed. Each watcher is a child object of the watched widget, found again by object name
 * through De, and it reaches the widget only through the read and write functions its constructor
 * receives. AlCambiar undoes Qt's change and remembers the target. Intentar then confirms the
 * inputs and asks permission, and on success PonerValor writes the target and reports it.
 */
#include "plataforma/ui/CambioConfirmado.h"

#include "plataforma/ui/EntradaValidada.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTabWidget>

namespace plataforma::ui {

// mActual is read through mLeer here, which works because mLeer is declared, and so initialised,
// before mActual.
CambioConfirmado::CambioConfirmado(QObject& vigilado, const QWidget& ventana, Leer leer,
                                   Escribir escribir, Permiso permitir, Aviso cambiado)
    : QObject(&vigilado), mVentana(ventana), mLeer(std::move(leer)), mEscribir(std::move(escribir)),
      mPermitir(std::move(permitir)), mCambiado(std::move(cambiado)), mActual(mLeer()) {
    setObjectName(QStringLiteral("CambioConfirmado"));
}

CambioConfirmado& CambioConfirmado::Vigilar(QTabWidget& pestanas, std::function<bool(int)> permitir,
                                            std::function<void(int)> cambiada) {
    auto* vigia = new CambioConfirmado(
        pestanas, pestanas, [&pestanas] { return QVariant(pestanas.currentIndex()); },
        [&pestanas](const QVariant& v) { pestanas.setCurrentIndex(v.toInt()); },
        [permitir = std::move(permitir)](const QVariant& v) {
            // With no permitir function, every page is allowed.
            return !permitir || permitir(v.toInt());
        },
        [cambiada = std::move(cambiada)](const QVariant& v) {
            if (cambiada) cambiada(v.toInt());
        });
    connect(&pestanas, &QTabWidget::currentChanged, vigia, &CambioConfirmado::AlCambiar);
    return *vigia;
}

CambioConfirmado& CambioConfirmado::Vigilar(QAbstractItemView& vista,
                                            std::function<void(const QModelIndex&)> cambiado) {
    // A persistent index keeps the waiting target valid if rows move while Intentar sits in the
    // queue.
    auto indice = [](const QVariant& v) { return QModelIndex(v.value<QPersistentModelIndex>()); };
    auto* vigia = new CambioConfirmado(
        vista, vista,
        [&vista] { return QVariant::fromValue(QPersistentModelIndex(vista.currentIndex())); },
        [&vista, indice](const QVariant& v) { vista.setCurrentIndex(indice(v)); },
        [](const QVariant&) { return true; },
        [cambiado = std::move(cambiado), indice](const QVariant& v) {
            if (cambiado) cambiado(indice(v));
        });
    connect(vista.selectionModel(), &QItemSelectionModel::currentChanged, vigia,
            &CambioConfirmado::AlCambiar);
    return *vigia;
}

CambioConfirmado* CambioConfirmado::De(const QObject& vigilado) {
    return vigilado.findChild<CambioConfirmado*>(QStringLiteral("CambioConfirmado"),
                                                 Qt::FindDirectChildrenOnly);
}

void CambioConfirmado::AlCambiar() {
    if (mInterno) return;
    const QVariant destino = mLeer();
    if (destino == mActual) return;
    mDestino = destino;
    // mInterno makes the currentChanged signal raised by this undo return at once instead of being
    // taken for a new change.
    mInterno = true;
    mEscribir(mActual);
    mInterno = false;
    // No person moves a hidden window's page: code's own move is checked at once.
    if (!mVentana.isVisible()) {
        Intentar();
        return;
    }
    // Several changes before the queued call make one check, aimed at the latest target, since
    // mDestino is overwritten each time.
    if (mProgramado) return;
    mProgramado = true;
    QMetaObject::invokeMethod(this, &CambioConfirmado::Intentar, Qt::QueuedConnection);
}

void CambioConfirmado::Intentar() {
    mProgramado = false;
    // Clearing mDestino lets PonerValor or a later call find nothing pending.
    const QVariant destino = std::exchange(mDestino, QVariant());
    if (!destino.isValid()) return;
    bool permitido = false;
    // Permission is asked only after the inputs are confirmed; a throw leaves permitido false, a
    // refusal.
    protegido([&] { permitido = ConfirmarEntradas(*mVentana.window()) && mPermitir(destino); });
    if (permitido) PonerValor(destino);
}

void CambioConfirmado::PonerValor(const QVariant& valor) {
    mInterno = true;
    mEscribir(valor);
    mInterno = false;
    // The value is read back because the widget may not take the one asked, and cambiado runs only
    // on a real change.
    const QVariant antes = std::exchange(mActual, mLeer());
    if (mActual != antes) protegido([this] { mCambiado(mActual); });
}

} // namespace plataforma::ui
