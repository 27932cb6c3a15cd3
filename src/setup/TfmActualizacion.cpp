/*
 * Builds the update window with its label and animation timer, and runs Actualizar once after the
 * window first shows. The timer redraws the label with one letter highlighted in turn. showEvent
 * schedules FormShow only the first time. FormShow keeps the result, stops the animation, closes
 * the window and emits terminada.
 */
#include "setup/TfmActualizacion.h"

#include <QLabel>
#include <QTimer>

namespace setup {

namespace {
const QString kTexto = QStringLiteral("ACTUALIZANDO");
}

TfmActualizacion::TfmActualizacion(EntornoActualizacion entorno, QWidget* padre)
    : QWidget(padre, Qt::FramelessWindowHint | Qt::Tool), mEntorno(std::move(entorno)),
      mTexto(new QLabel(kTexto, this)), mAnimacion(new QTimer(this)) {
    setObjectName(QStringLiteral("fmActualizacion"));
    setWindowTitle(QStringLiteral("Actualización de VORN 2.0"));
    setFixedSize(432, 101);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    mTexto->setObjectName(QStringLiteral("TextAnimator1"));
    mTexto->setTextFormat(Qt::RichText);
    QFont f = mTexto->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 8);
    mTexto->setFont(f);
    mTexto->move(57, 28);
    mTexto->setText(kTexto);
    mTexto->adjustSize();
    // A highlight runs along the letters while the window waits to start.
    connect(mAnimacion, &QTimer::timeout, this, &TfmActualizacion::Animar);
    mAnimacion->start(120);
}

void TfmActualizacion::Animar() {
    // mPaso only grows, and taking it modulo the 12 letters wraps the highlight. For example, step
    // 13 highlights index 1, the "C".
    const int i = mPaso++ % kTexto.size();
    mTexto->setText(kTexto.left(i).toHtmlEscaped() + "<span style=\"color:#c00000\">" +
                    kTexto.mid(i, 1) + "</span>" + kTexto.mid(i + 1));
}

void TfmActualizacion::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // A later show, such as a restore after minimising, does not start the update again.
    if (mMostrada) return;
    mMostrada = true;
    // The window is painted first; the work runs from the event loop.
    QTimer::singleShot(50, this, &TfmActualizacion::FormShow);
}

void TfmActualizacion::FormShow() {
    mResultado = Actualizar(mEntorno);
    // The animation stops only once the update has returned, whatever its outcome.
    mAnimacion->stop();
    close();
    Q_EMIT terminada();
}

} // namespace setup
