#pragma once
// The results window: created at start-up before the main window and freed after it, shown
// by the solver and by "&Resultados". Its grids and printing are added with the solver.

#include <QWidget>

namespace vorn {

class TfmResolucion : public QWidget {
    Q_OBJECT
public:
    explicit TfmResolucion(QWidget* padre = nullptr);
};

// The one results window of the process while the main window exists; nullptr otherwise.
TfmResolucion* fmResolucion();
void ponerFmResolucion(TfmResolucion* ventana);

} // namespace vorn
