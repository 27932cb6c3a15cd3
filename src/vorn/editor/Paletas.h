#pragma once
// The two element palettes at the sides of the drawing: PnHerramientas (pointer, text, cables,
// page links, terminator) on the left and PnElementos (the element kinds) on the right. Their
// buttons run commands through the command bar like any button; the palettes keep them in one
// exclusive group with the pointer SbPuntero (except SbAntena, SbConmutador4 and SbCableR, which
// do not stay down), release a tool's button when its command returns, and press the pointer as
// the command state says. When they show (a schematic is open) is left to the window.

#include <vector>

class QButtonGroup;
class QToolButton;
class QWidget;

namespace vorn {

class BarraComandos;
struct DefinicionBoton;
struct EstadoComandos;

class Paletas {
public:
    // Builds the group and both palettes, hidden, as children of ventana.
    Paletas(QWidget* ventana, BarraComandos& comandos);

    QWidget* PnHerramientas() const { return mPnHerramientas; }
    QWidget* PnElementos() const { return mPnElementos; }
    void Mostrar();
    void Ocultar();
    // SbPuntero pressed or not, and whether the group lets it come up, as the state says.
    void AplicarEstado(const EstadoComandos& e);

private:
    QWidget* NuevaPaleta(QWidget* ventana, const char* nombre,
                         const std::vector<DefinicionBoton>& botones);
    void SoltarHerramienta(QToolButton* boton);

    BarraComandos& mComandos;
    QButtonGroup* mGrupo = nullptr;
    QWidget* mPnHerramientas = nullptr;
    QWidget* mPnElementos = nullptr;
};

} // namespace vorn
