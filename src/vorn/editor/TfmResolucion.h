#pragma once
// The results window "Resolución del esquema": the levels and the attenuations of the headend
// and of every outlet of the last solve, band by band, with the outlets out of the outlet
// window marked; printed from the active tab. Created at start-up before the main window and
// freed after it; shown by the solver and by "&Resultados", hidden by "&Cerrar" and by Esc.

#include "vorn/editor/InformesResultados.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/ResultadosEsquema.h"

#include <QWidget>

#include <string>

class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Whether a level cell of the levels grid is drawn in red: a number outside the outlet window
// of its band, in any row but the headend's (whose first cell begins with "Cab").
bool CeldaEnRojo(const QString& texto, int banda, const QString& primeraCelda,
                 const LimitesBanda& minimo, const LimitesBanda& maximo);

class TfmResolucion : public QWidget {
    Q_OBJECT
public:
    explicit TfmResolucion(QWidget* padre = nullptr);

    // Fills both grids for the schematic, gives the outlets out of the window the warning
    // colour and shows the window with the levels tab active. The progress bar, when given,
    // steps once per outlet.
    void Mostrar(plataforma::datos::Conexion& bd, const std::string& codigo,
                 const LimitesBanda& minimo, const LimitesBanda& maximo,
                 QProgressBar* progreso = nullptr);
    const std::string& Codigo() const { return mCodigo; }

    // The printed results of the active tab, as the window shows them.
    plataforma::informe::Informe InformeImpreso() const;
    // Prints the active tab's results on the process printer, without a dialog.
    void buImprimirClick();

protected:
    // The keys its controls leave come here: Esc hides it, as "&Cerrar" does.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void PrepararRejillas();

    QTabWidget* pgResolucion;
    QTableWidget* sgNiveles;
    QTableWidget* sgAtenuaciones;
    QPushButton* buImprimir;
    QPushButton* buCerrar;
    QStatusBar* sbResolucion;

    std::string mCodigo;
    ResultadosEsquema mResultados;
};

// The one results window of the process while the main window exists; nullptr otherwise.
TfmResolucion* fmResolucion();
void ponerFmResolucion(TfmResolucion* ventana);

} // namespace vorn
