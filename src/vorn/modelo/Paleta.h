#pragma once
// The drawing palette: the colour numbers every drawing routine of the system uses, set on the
// drawing control when a schematic is created, opened, undone or re-imported.

#include <array>

namespace plataforma::cad {
class Dibujo;
}

namespace vorn {

// Palette indexes named by position; the routines take their colours through it.
inline constexpr std::array<int, 13> IndicesColor = {6, 1, 2, 3, 4, 5, 10, 12, 7, 8, 9, 13, 11};

// Roles of the positions of IndicesColor.
inline constexpr int kColorContornoRepartidor = 0; // outline of the splitters and the coupler
inline constexpr int kColorColocando = 1;          // symbols and texts being placed; other outlines
inline constexpr int kColorCable = 2;
inline constexpr int kColorEtiquetas = 3;  // attribute tags of the symbols
inline constexpr int kColorMoviendo = 4;   // element being moved
inline constexpr int kColorSeleccion = 5;  // entities inside a selection window
inline constexpr int kColorError = 7;      // level, saturation or cable fault
inline constexpr int kColorRestaurado = 8; // restored after an outline or a placement
inline constexpr int kColorMejorBandaV = 9;
inline constexpr int kColorPeorBandaV = 10;
inline constexpr int kColorMejorFI = 11;
inline constexpr int kColorPeorFI = 12;

// Palette entries set by PrepararColores, in the order they are set (index, red, green, blue).
// Entry 99 belongs to the grid; 0, 11, 13 and 256 keep the control's own colours.
struct EntradaPaleta {
    int indice, rojo, verde, azul;
};
inline constexpr std::array<EntradaPaleta, 11> kPaleta = {{
    {6, 255, 255, 255},
    {1, 0, 0, 0},
    {3, 0, 0, 128},
    {2, 0, 0, 0},
    {4, 0, 128, 128},
    {5, 128, 128, 128},
    {12, 0, 0, 255},
    {10, 192, 192, 192},
    {7, 0, 0, 0},
    {8, 255, 0, 0},
    {9, 0, 128, 0},
}};

// White background and the entries of kPaleta.
void PrepararColores(plataforma::cad::Dibujo& control);

} // namespace vorn
