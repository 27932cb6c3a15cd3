#include "plataforma/ui/CajaValidada.h"

#include "plataforma/ui/ServiciosUI.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace plataforma::ui {

CajaValidada::CajaValidada(QLineEdit& caja, Comprobacion comprobar)
    : EntradaValidada(&caja), mCaja(caja), mComprobar(std::move(comprobar)),
      mAceptado(caja.text()) {
    setObjectName(QStringLiteral("CajaValidada"));
}

CajaValidada& CajaValidada::Vigilar(QLineEdit& caja, Comprobacion comprobar, Cuando cuando) {
    auto* vigia = new CajaValidada(caja, std::move(comprobar));
    caja.installEventFilter(vigia);
    // An editable combo box holds the focus for its line edit and hands it the focus events
    // directly, past any filter: the leave is seen on the combo box.
    if (QWidget* proxy = caja.focusProxy()) proxy->installEventFilter(vigia);
    // Qt also signals editingFinished when the box loses the focus, even to another window (a
    // message box): that leave is the focus-out's to judge, so the signal counts only for Return.
    connect(&caja, &QLineEdit::editingFinished, vigia, [vigia] {
        if (vigia->mCaja.hasFocus()) vigia->Programar();
    });
    if (cuando == Cuando::TambienAlEscribir)
        connect(&caja, &QLineEdit::textEdited, vigia, &CajaValidada::Programar);
    return *vigia;
}

CajaValidada* CajaValidada::De(const QLineEdit& caja) {
    return caja.findChild<CajaValidada*>(QStringLiteral("CajaValidada"),
                                         Qt::FindDirectChildrenOnly);
}

bool CajaValidada::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && !mComprobando) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) Programar();
    }
    return QObject::eventFilter(objeto, evento);
}

void CajaValidada::Programar() {
    if (mProgramada || mComprobando) return;
    mProgramada = true;
    QMetaObject::invokeMethod(this, &CajaValidada::Comprobar, Qt::QueuedConnection);
}

void CajaValidada::Comprobar() {
    if (!mProgramada) return; // Confirmar or Poner came first
    mProgramada = false;
    if (!mCaja.window()->isVisible() || !mCaja.isEnabled() || mCaja.text() == mAceptado) return;
    if (!Ejecutar()) Enfocar(mCaja);
}

bool CajaValidada::Confirmar() {
    mProgramada = false;
    if (mComprobando) return false;
    if (!mCaja.isEnabled() || mCaja.text() == mAceptado) return true;
    if (Ejecutar()) return true;
    Enfocar(mCaja);
    return false;
}

bool CajaValidada::Ejecutar() {
    mComprobando = true;
    bool aceptado = false;
    protegido([&] { aceptado = mComprobar(mCaja.text()); });
    mComprobando = false;
    if (aceptado) mAceptado = mCaja.text();
    return aceptado;
}

void CajaValidada::Poner(const QString& texto) {
    mProgramada = false;
    mCaja.setText(texto);
    mAceptado = mCaja.text();
}

} // namespace plataforma::ui
