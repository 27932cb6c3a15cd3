#pragma once
// The application object of the three programs: errors that reach the event loop are caught
// here, once, and shown in the standard error box through the user-interface services.

#include <QApplication>

namespace plataforma::ui {

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    ~Aplicacion() override;
    bool notify(QObject* receptor, QEvent* evento) override;
};

} // namespace plataforma::ui
