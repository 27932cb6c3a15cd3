#pragma once
// The main window's lines of text: the red message line with the progress bar, between the tool
// bar and the drawing, and the six panels of the status bar (0 the page or installation type,
// 1 the page number, 2 the zoom, 3 and 4 the cursor's X and Y, 5 the hint). It owns those
// controls and shows what it is given; which text goes where and when (a page change, a hint,
// start-up and close) is left to the window and the commands.

#include <QString>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace vorn {

class BarraEstado {
public:
    static constexpr int kPaneles = 6;

    // The message line and the progress bar, children of padre, in the row returned.
    QHBoxLayout* CrearLineaMensaje(QWidget* padre);
    // The six panels, on the window's status bar.
    void CrearPaneles(QStatusBar* barra);

    QString Panel(int i) const;
    void PonerPanel(int i, const QString& texto);
    // Panel 0: the page's or the installation's type ("SMATV"), or nothing.
    void MostrarTipo(const QString& tipo);
    // Panel 1: "Pág. 2 de 3"; while the generator draws, "Generando Pg. 2".
    void MostrarPagina(int actual, int total);
    void MostrarPaginaGenerada(int pagina);
    // Panel 2: the zoom in percent, rounded ("####0 %").
    void MostrarZoom(double zoom);
    // Panels 3 and 4: the cursor's drawing coordinates, at least four digits each.
    void MostrarCoordenadas(double x, double y);
    // Panel 5: the application's current hint.
    void MostrarPista(const QString& pista);

    void PonerMensaje(const QString& texto);
    QString Mensaje() const;
    QProgressBar* Progreso() const { return mProgreso; }

private:
    QLabel* mLbMensaje = nullptr;
    QProgressBar* mProgreso = nullptr;
    QLabel* mPaneles[kPaneles] = {};
};

} // namespace vorn
