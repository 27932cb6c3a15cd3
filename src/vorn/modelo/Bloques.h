#pragma once
// The selection window of the current page and the block operations on what lies in it: copy
// into the block clipboard tables (Bloque, Bloque2, Bloque3), paste with new IDs, labels,
// drawing entities and links, and delete with every row that names what goes.
//
// The block is found as one snapshot of distinct entities (each handle once), layers that are
// off and the title block and grid layers left out, whatever the view shows. Rows are found by
// schematic, current page and handle, and written by ID, so a block pasted on top of its own
// source stays apart from it. Each paste and delete is one operation over the rows and the
// drawing: it lands whole or leaves both as they were.

#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include <array>
#include <cstdint>
#include <functional>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TEsquema;

// ---- Pure rules ---------------------------------------------------------------------------

// The corners of a window dragged from (xa, ya) to (xb, yb): each rounded to whole millimetres
// (halves to even), ordered as x minimum, y minimum, x maximum, y maximum.
std::array<double, 4> OrdenarVentana(double xa, double ya, double xb, double yb);

// The reference point of a copied block: round(x min) + round(x max - x min) div 2, and the
// same in y.
std::array<std::int32_t, 2> CentroBloque(const std::array<double, 4>& ventana);

// The grid snap of a paste point: the integer part is snapped (a remainder below half the step
// goes down, above it goes up); exactly half a step leaves the point as it is. In y the grid
// lines are 297 - k * Gridy. A step below 1 snaps nothing.
double AjustarPegadoX(double x, std::int32_t gridx) noexcept;
double AjustarPegadoY(double y, std::int32_t gridy) noexcept;

// ---- Selection ----------------------------------------------------------------------------

bool HayBloqueDe(const TEsquema& esquema) noexcept;
// The window polygon's handle as an integer; -1 without a window.
std::int32_t IdBloqueDe(const TEsquema& esquema);
// The block clipboard holds something to paste.
bool PuedePegar(plataforma::datos::Conexion& bd);

// Removes the window there is, then asks the user for the opposite corner of a new one from
// the rounded point (x, y). Accepted, the window is drawn and what lies in it highlighted;
// returns whether a window was made.
bool SeleccionarBloque(TEsquema& esquema, double x, double y);

// ---- Block clipboard ----------------------------------------------------------------------

// Told the number of steps, then each step done (for a progress bar); may be empty.
using ProgresoBloque = std::function<void(int maximo, int posicion)>;

// Copies the elements and cables of the window into the block clipboard, positions relative
// to the window's reference point (CentroBloque). A cable is left out when an element at one of
// its ends lies across the window's border. Without a window nothing happens. The selection
// stays.
void CopiarBloque(TEsquema& esquema, const ProgresoBloque& progreso = {});

inline constexpr char kTituloCabeceraPegada[] = "¡¡¡ Atención !!!";
inline constexpr char kCabeceraPegada[] =
    "No se puede pegar un bloque que contiene una cabecera, el esquema ya tiene una.";

enum class ResultadoPegado {
    Pegado,
    Anulado,          // the point input was cancelled: nothing changed
    CabeceraRepetida, // the block holds a headend and the schematic has one: nothing changed
};
// Asks the user for a point and pastes the clipboard there on the current page: new IDs after
// the schematic's highest, new labels, new symbols, outlines and cables, and the copied cable
// links between pasted elements and cables. The point is snapped when "Alinear a grid" is
// checked and rounded once, so every piece keeps its distance to the others.
ResultadoPegado PegarBloque(TEsquema& esquema, const ProgresoBloque& progreso = {});

inline constexpr char kTituloSinBloque[] = "Operación de Bloque incorrecta";
inline constexpr char kSinBloque[] = "Para borrar un bloque deberá seleccionarlo primero";

// Deletes what lies in the window (elements, cables, texts) with their rows, the cables across
// the border tied to a deleted element, and every CabElems, Conexiones and Resultado row naming
// any of them; then removes the window. Elements across the border stay, and so do cables that
// only pass through it. False, with nothing changed, when there is no window.
bool BorrarBloque(TEsquema& esquema, const ProgresoBloque& progreso = {});

// ---- Block moves --------------------------------------------------------------------------
//
// The block's symbols, texts and outlines move by the offset rounded once to whole millimetres,
// with their rows and the window itself, so the window's corners stay whole and in step with
// what it holds. A cable with both ends on moved elements is shifted whole, once; a cable to an
// element outside or across the border keeps its far end and has its tied end brought to the
// moved point. Each move is one operation over the rows and the drawing.

// The window's new centre (nx, ny) held so that the window stays on a sheet ancho x alto.
std::array<double, 2> LimitarCentro(double nx, double ny, const std::array<double, 4>& ventana,
                                    double ancho, double alto);

enum class ResultadoMovimientoBloque {
    Movido,
    Anulado,      // no window, or the point input was cancelled: nothing changed
    NoLocalizado, // the window's polygon is not in the drawing: nothing changed
};

// Asks for the block's new centre with a rubber band from its present one and moves it there.
// The title block is hidden meanwhile and shown again when "Motrar cajetín" is checked.
ResultadoMovimientoBloque MoverBloque(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                      const ProgresoBloque& progreso = {});
// Moves the block by (dx, dy) millimetres (the fine-adjustment pad).
ResultadoMovimientoBloque DesplazarBloque(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                          double dx, double dy);
// Moves the element with that handle by (dx, dy) millimetres, its row and its tied cable ends
// following. False, with nothing changed, when it has no row on the page.
bool DesplazarElemento(TEsquema& esquema, const TTablaPuntosConexion& puntos, std::int32_t handle,
                       double dx, double dy);

} // namespace vorn
