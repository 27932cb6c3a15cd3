#pragma once
// Reaching a window's widgets the way a test should: by object name, never through members.

#include <QObject>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace pruebas {

// A widget of a window by its object name; "padre/hijo" names one inside another. A name that
// is not there fails the test. A window seen as const still gives its widgets, as findChild does.
template <class T>
T* Hijo(const QObject& ventana, const QString& nombre) {
    const QObject* dentro = &ventana;
    const QStringList partes = nombre.split(QLatin1Char('/'));
    for (int i = 0; dentro && i + 1 < partes.size(); ++i)
        dentro = dentro->findChild<QObject*>(partes[i]);
    T* h = dentro ? dentro->findChild<T*>(partes.back()) : nullptr;
    EXPECT_NE(h, nullptr) << nombre.toStdString();
    return h;
}

template <class T>
T* Hijo(const QObject& ventana, const char* nombre) {
    return Hijo<T>(ventana, QString::fromUtf8(nombre));
}

} // namespace pruebas
