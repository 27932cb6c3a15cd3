#pragma once
// Driving a window with Qt's own modal message boxes up, as a person does: a reader that closes
// each box once it is shown, keys and clicks sent where the person sends them, and waiting for the
// queued work to run.

#include "comun/Teclear.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <tuple>

namespace pruebas_ui {

// Closes every message box as soon as it is up, as a user reading it would, and keeps its text;
// then, with a window manager, gives the activation back to the window as the manager does. A
// bare X server (and the offscreen platform) leaves no window active once the box has gone.
class Lector {
public:
    Lector(QWidget& ventana, bool gestorDeVentanas) {
        mReloj.setInterval(5);
        QObject::connect(&mReloj, &QTimer::timeout, [this, &ventana, gestorDeVentanas] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                mTextos << caja->text();
                caja->accept();
                if (gestorDeVentanas)
                    QTimer::singleShot(0, &ventana, [&ventana] { ventana.activateWindow(); });
            }
        });
        mReloj.start();
    }
    const QStringList& textos() const { return mTextos; }

private:
    QTimer mReloj;
    QStringList mTextos;
};

inline void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &soltada);
}

// A press and release at `donde`: the focus moves first, as the window system does it.
inline void Pulsar(QWidget* w, QPoint donde) {
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    pruebas::PulsarEn(w, donde);
}

// A click in the middle of a control.
inline void Clic(QWidget* w) {
    Pulsar(w, w->rect().center());
}

// Replaces the box's text by typing `texto` over it.
inline void Escribir(QLineEdit* caja, const char* texto) {
    caja->selectAll();
    for (const char* c = texto; *c != 0; ++c) Tecla(caja, 0, QString(QLatin1Char(*c)));
}

// Lets queued work and the message boxes run until `hecho` holds (or a while has passed).
inline void Esperar(const std::function<bool()>& hecho) {
    for (int i = 0; i < 200 && !hecho(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
}

// The rule of the test inputs: a whole number from 0 up; anything else is said in a message box.
inline bool NumeroAdmitido(const QString& texto) {
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (ok && n >= 0) return true;
    plataforma::ui::mostrarMensaje(QStringLiteral("Número no válido"), QStringLiteral("Aviso"),
                                   plataforma::ui::Icono::Aviso);
    return false;
}

// The test window of the refusal tests: an empty first tab page, a second one holding the input
// under test above another box, and "&Aceptar" below the tabs. Gives the tabs, the other box and
// the button.
inline std::tuple<QTabWidget*, QLineEdit*, QPushButton*> MontarDosPestanas(QDialog& ventana,
                                                                           QWidget* entrada) {
    auto* pestanas = new QTabWidget(&ventana);
    pestanas->addTab(new QWidget, QStringLiteral("Uno"));
    auto* pagina = new QWidget;
    auto* capaPagina = new QVBoxLayout(pagina);
    capaPagina->addWidget(entrada);
    auto* otra = new QLineEdit(pagina);
    capaPagina->addWidget(otra);
    pestanas->addTab(pagina, QStringLiteral("Dos"));
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &ventana);
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(pestanas);
    capa->addWidget(aceptar);
    return {pestanas, otra, aceptar};
}

// Shows a window and makes it the active one.
inline bool MostrarActiva(QWidget& ventana) {
    ventana.show();
    ventana.activateWindow();
    Esperar([&] { return ventana.isActiveWindow(); });
    return ventana.isActiveWindow();
}

} // namespace pruebas_ui
