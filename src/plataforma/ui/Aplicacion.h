#pragma once
// The application object of the three programs: it installs the Qt user-interface services
// (and lets scripted ones drive Qt dialogs in tests); errors that reach the event loop are
// caught here, once, and shown in the standard error box through those services.

#include <QApplication>

namespace plataforma::ui {

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    ~Aplicacion() override;
    bool notify(QObject* receptor, QEvent* evento) override;
};

// How a program's main window first shows: maximised over the screen's work area (where no
// window manager maximises, "maximised" alone means nothing) or centred on it.
enum class Presentacion { Maximizada, Centrada };

// Shows a program's main window and gives it the keys. A window manager would activate it; a
// bare X server does not, and a window never activated sends no focus events to its boxes nor
// gets the activation back from the boxes it opens.
void MostrarPrincipal(QWidget& ventana, Presentacion como);

} // namespace plataforma::ui
