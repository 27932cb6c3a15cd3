#pragma once
// Moving and turning one element of the open page with the cables tied to it, and snapping a
// whole page back to the grid.
//
// A cable is one drawing entity whose records follow its points in order: the head circle at
// end 1, then per segment a line and the circle at its end, so end 2 is the last circle and the
// last line's end. Re-routing a cable end moves exactly the records of that end (the head circle
// and the first line's start, or the last line's end and the last circle) and the matching end
// of its Cable row: the cable's other points stay, and the segment tied to the element stretches.
//
// Rows are found by key: an element's row by (schematic, page, drawing handle), a cable's ends by
// (schematic, cable ID, end number). The helpers below that take no Operacion of their own write
// in the caller's; MoverElemento, GirarElemento and AjustarARejilla are user-level operations and
// land whole or not at all (rows and drawing).

#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TEsquema;

// The message and caption when an element's symbol is not in the drawing.
inline constexpr char kNoLocalizado[] = "No se puede localizar el elemento";
inline constexpr char kTituloNoLocalizado[] = "Error en la Base de Datos";

// ID of the schematic's Elementos row on that page whose IDOCX (hexadecimal) is the handle; the
// lowest ID when several are; -1 when none.
std::int32_t IdDeEntidad(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                         std::int32_t handle, std::int32_t pagina);

// Brings the tied end of every cable of the element (by its CabElems rows) to the element's
// connection point as its row now places and turns it. Cables not in the open drawing are left.
void RecolocarCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                     const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                     std::int32_t idElemento);

// The block-move variant, decided per cable by table idstemp: "BO" + the cable's handle
// re-routes the tied end as RecolocarCables; the plain handle means the cable was shifted whole
// already and it is left; otherwise the handle is added and the whole cable (drawing and both
// Cable row ends) is shifted by (dx, dy).
void DesplazarCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                     const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                     std::int32_t idElemento, std::int32_t dx, std::int32_t dy);

// The rows a move of many elements works on, read once: the schematic's element rows, its cable
// links and the idstemp marks. Each call then costs only the element's own rows and cables, so a
// block move grows with the block, not with its square. Writes go by rowid, in the caller's
// operation; nothing else may change those tables while it lives.
class DesplazamientoCables {
public:
    DesplazamientoCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                         const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos);
    ~DesplazamientoCables();
    DesplazamientoCables(const DesplazamientoCables&) = delete;
    DesplazamientoCables& operator=(const DesplazamientoCables&) = delete;

    // Adds the mark to idstemp (once).
    void Marcar(const std::string& marca);
    // The handles of the cables tied to the element, one per link (empty for a link whose cable
    // has no row).
    std::vector<std::string> HandlesCables(std::int32_t idElemento) const;
    // Puts every row of the element at (x, y). False when it has none.
    bool MoverFila(std::int32_t idElemento, std::int32_t x, std::int32_t y);
    // As RecolocarCables and DesplazarCables, on the rows as read and written here.
    void Recolocar(std::int32_t idElemento);
    void Desplazar(std::int32_t idElemento, std::int32_t dx, std::int32_t dy);

private:
    struct Datos;
    std::unique_ptr<Datos> mDatos;
};

enum class ResultadoMovimiento {
    Movido,
    SinCambio,    // a cable, a cancelled input, or the point it already had
    NoLocalizado, // the handle is not in the drawing: show kNoLocalizado
};

// Moves the entity with that handle. Interactive (fijo false): the entity is coloured as moving
// and the new point is picked with a rubber band from its insertion point; the move is applied
// when the input is accepted while Colocando is still set. Fixed: to (x, y). The point is rounded
// to whole millimetres (no grid snap). An element's row, symbol, outline and tied cable ends
// follow; a free text moves alone (it has no row); a cable does not move. Marks the
// connections changed (TEsquema::ConexionesCambiadas) when something moves.
ResultadoMovimiento MoverElemento(TEsquema& esquema, plataforma::datos::Conexion& bd,
                                  const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                                  std::int32_t handle, bool fijo, double x, double y);

// Turns the element's symbol to angulo whole degrees (0 to 360), counter-clockwise about its
// insertion point, with its row's Angulo, its outline and its tied cable ends. -1 does nothing.
// Marks the connections changed when it turns.
ResultadoMovimiento GirarElemento(TEsquema& esquema, plataforma::datos::Conexion& bd,
                                  const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                                  std::int32_t handle, int angulo);

// Moves every element of the current page (not the cables, not the free texts) to its nearest
// grid point, their cables following, as one operation. progreso(hecho, total) is called as the
// rows are walked. Returns how many elements moved.
int AjustarARejilla(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                    const TTablaPuntosConexion& puntos,
                    const std::function<void(int hecho, int total)>& progreso = {});

} // namespace vorn
