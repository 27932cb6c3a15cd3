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

} // namespace plataforma::ui
