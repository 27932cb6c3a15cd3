#pragma once
// Reaching a window's widgets the way a test should: by object name, never through members.
//
// A control that is not there stops the test. The failure, naming the control, the type asked
// for and the window, is recorded at the line that asked; then ControlAusente unwinds the test's
// body, and GoogleTest ends the test there without a second report (the type is one of its
// AssertionException). The caller never goes on to use a null pointer.
//
// Qt must never see that exception: a lookup inside a callback of the event loop (a timer, a
// queued call, the reader of a message box that the event loop shows) runs inside DesdeQt,
// which stops the exception there and closes what the test waits on.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <source_location>
#include <string>

namespace pruebas {

// A control a test asked for is not in the window; the failure has been recorded already.
class ControlAusente : public testing::AssertionException {
public:
    using testing::AssertionException::AssertionException;
};

namespace hijo_detalle {

inline std::string Texto(const QString& s) {
    return s.toUtf8().toStdString();
}

// A window as a failure names it: "objectName (Clase)", or the class alone.
inline std::string Nombre(const QObject& o) {
    const std::string clase = o.metaObject()->className();
    return o.objectName().isEmpty() ? clase : Texto(o.objectName()) + " (" + clase + ")";
}

[[noreturn]] inline void Falta(const std::string& texto, const std::source_location& lugar) {
    [&] { GTEST_FAIL_AT(lugar.file_name(), static_cast<int>(lugar.line())) << texto; }();
    throw ControlAusente(testing::TestPartResult(testing::TestPartResult::kFatalFailure,
                                                 lugar.file_name(), static_cast<int>(lugar.line()),
                                                 texto.c_str()));
}

// The object at `nombre` ("padre/hijo" names one inside another) that is a T; when there is
// none, `falta` says why. An empty name finds nothing: Qt would match every unnamed control.
template <class T>
T* Buscar(const QObject& ventana, const QString& nombre, std::string& falta) {
    const QObject* dentro = &ventana;
    const QStringList partes = nombre.split(QLatin1Char('/'));
    if (partes.contains(QString())) {
        falta = "a name is empty";
        return nullptr;
    }
    for (int i = 0; i + 1 < partes.size(); ++i) {
        dentro = dentro->findChild<QObject*>(partes[i]);
        if (dentro == nullptr) {
            falta = "no \"" + Texto(partes[i]) + "\" on the way";
            return nullptr;
        }
    }
    T* h = dentro->findChild<T*>(partes.back());
    if (h != nullptr) return h;
    const QObject* otro = dentro->findChild<QObject*>(partes.back());
    falta = otro ? std::string("it is a ") + otro->metaObject()->className() : "not there";
    return nullptr;
}

} // namespace hijo_detalle

// A widget of a window by its object name; "padre/hijo" names one inside another. A control
// that is not there, or is not a T, fails the test and stops it. A window seen as const still
// gives its widgets, as findChild does.
template <class T>
T* Hijo(const QObject& ventana, const QString& nombre,
        std::source_location lugar = std::source_location::current()) {
    std::string falta;
    T* h = hijo_detalle::Buscar<T>(ventana, nombre, falta);
    if (h == nullptr)
        hijo_detalle::Falta("control \"" + hijo_detalle::Texto(nombre) + "\" (" +
                                T::staticMetaObject.className() + ") of " +
                                hijo_detalle::Nombre(ventana) + ": " + falta,
                            lugar);
    return h;
}

template <class T>
T* Hijo(const QObject& ventana, const char* nombre,
        std::source_location lugar = std::source_location::current()) {
    return Hijo<T>(ventana, QString::fromUtf8(nombre), lugar);
}

// The one T of a window, for a control Qt gives no name (a spin box's line edit, a dialog's
// button box): none, or more than one, fails the test and stops it.
template <class T>
T* Hijo(const QObject& ventana, std::source_location lugar = std::source_location::current()) {
    const QList<T*> todos = ventana.findChildren<T*>();
    if (todos.size() != 1)
        hijo_detalle::Falta(std::string("the only ") + T::staticMetaObject.className() + " of " +
                                hijo_detalle::Nombre(ventana) + ": there are " +
                                std::to_string(todos.size()),
                            lugar);
    return todos.front();
}

// For a test whose question is whether a control is there: the control, or nullptr, and no
// failure either way.
template <class T>
T* HijoSiHay(const QObject& ventana, const QString& nombre) {
    std::string falta;
    return hijo_detalle::Buscar<T>(ventana, nombre, falta);
}

template <class T>
T* HijoSiHay(const QObject& ventana, const char* nombre) {
    return HijoSiHay<T>(ventana, QString::fromUtf8(nombre));
}

// Ends the modal window that is up now, as its Cancel would.
inline void CerrarModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* d = qobject_cast<QDialog*>(modal))
        d->reject();
    else if (modal != nullptr)
        modal->close();
}

// Runs `hacer` inside a callback of Qt's event loop, where no exception may cross. A control
// that was not there has failed the test already: its exception stops here, `alFallar` ends
// what the test waits on (by default the modal window up now) so that the test comes to its
// end, and the result is false.
template <class F>
bool DesdeQt(F&& hacer, const std::function<void()>& alFallar = CerrarModal) {
    try {
        hacer();
        return true;
    } catch (const ControlAusente&) {
        if (alFallar) alFallar();
        return false;
    }
}

} // namespace pruebas
