#pragma once
// Editing from the drawing, outside the tools: a click with the move button on an element,
// cable or text picks it up and moves it, on the selection window the whole block; a click with
// another button opens the property dialog of what is under the cursor, whose answer can lead
// on to a move or a turn, and on the selection window the fine-adjustment pad; a click on empty
// space draws a selection window or removes the one there is. Also the block commands Cut,
// Copy, Paste and Delete.

#include <QObject>
#include <cstdint>
#include <functional>

namespace vorn {

class TEsquema;
class TFmPrincipal;

class EdicionDibujo : public QObject {
    Q_OBJECT
public:
    // The drawing's button code that moves (the left button); every other code opens a dialog.
    static constexpr int kBotonMover = 1;
    static constexpr char kPosicioneElemento[] =
        "Posicione el Elemento. Pulse el botón derecho del ratón para anular";
    static constexpr char kPosicioneBloque[] =
        "Posicione el BLoque. Pulse el botón derecho del ratón para anular";

    explicit EdicionDibujo(TFmPrincipal& ventana);

    // The drawing's click, in sheet millimetres; only while no tool waits for a point.
    void OCXDbCADGrClick(int boton, double x, double y);
    // Which of the entities at the point is meant: its position from 1, 0 for none. The
    // selection window is taken without asking.
    int ElegirEntidad(double x, double y);

    void SbCortarClick();
    void SbCopiarClick();
    void SbPegarClick();
    void imBorrarClick();

    // The property dialog of an entity of kind tipo ('A', 'R', 'M', 'C', 'E', 'T'), given its
    // handle; returns the action character (' ', 'M' or 'R').
    std::function<char(char tipo, std::int32_t handle)> EditarEntidad;
    // The fine-adjustment pad on the selected block.
    std::function<void()> AjusteFinoBloque;
    // Moves and turns; unset while they are not available, and then nothing is offered.
    std::function<void(std::int32_t handle)> MoverElemento;
    std::function<void()> MoverBloque;
    std::function<void(std::int32_t handle, int angulo)> GirarElemento;

    // The main window's progress bar.
    void Progreso(int maximo, int posicion);

private:
    void Accion(char accion, std::int32_t handle);
    void VolverAZoomNormal(TEsquema& e);

    TFmPrincipal& mVentana;
};

// Creates the editing as a child of the window, connects it to the drawing's clicks and
// registers the block commands.
EdicionDibujo& InstalarEdicionDibujo(TFmPrincipal& ventana);

} // namespace vorn
