#pragma once
// Driving a shown window as a person does: keys sent to the widget that holds the focus, a click
// that moves the focus before it acts, and the queued work that follows run.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QTabWidget>

namespace pruebas {

inline void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &soltada);
}

// Replaces the box's text by typing `texto` over it; an empty one deletes it.
inline void Escribir(QLineEdit* caja, const QString& texto) {
    caja->selectAll();
    if (texto.isEmpty()) Tecla(caja, Qt::Key_Backspace);
    for (const QChar c : texto) Tecla(caja, 0, QString(c));
}

// A click: the focus goes to the control, as the window system moves it, then it acts.
inline void Clic(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
}

// A press and release of the left button at `donde` in `w`, as the window system sends them.
inline void PulsarEn(QWidget* w, QPoint donde) {
    const QPointF p(donde);
    QMouseEvent pulsado(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &pulsado);
    QMouseEvent soltado(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &soltado);
}

inline void Procesar() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Shows a tab page as a click on its tab does: a watched tab widget confirms the window's inputs
// first, from the event loop.
inline void Pestana(QTabWidget& pestanas, int pagina) {
    pestanas.setCurrentIndex(pagina);
    Procesar();
}

// Makes a shown window the active one, so that focus moves inside it send their events.
inline void Activar(QWidget& ventana) {
    ventana.activateWindow();
    for (int i = 0; i < 50 && !ventana.isActiveWindow(); ++i) QApplication::processEvents();
}

} // namespace pruebas
