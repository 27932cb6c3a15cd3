#pragma once
// Placing element symbols, free texts and cables on the open page: the grid snap and rounding
// rules, the labels and IDs of new elements, the headless helpers the generator and the
// conversion of old files use (CrearElemento, CrearCable, DibujarTramoCable), and the
// interactive placings the editor's tools loop over (ColocarElemento, ColocarTexto).
//
// Coordinates are sheet millimetres, x to the right and y upwards; every stored position is a
// whole number of millimetres. Grid points in x are the multiples of Gridx; in y they are
// 297 - k * Gridy on portrait and landscape pages alike (stored positions rely on it).
//
// Every write that adds both a symbol and rows is one unit: when a row cannot be written the
// rows already written are rolled back and the symbol just drawn is removed, so no symbol is
// left without its row.

#include "vorn/modelo/Clases.h"
#include "vorn/modelo/CodigoEsquema.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma::cad {
class Dibujo;
}
namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TEsquema;

// ---- Pure rules -------------------------------------------------------------------------

// v rounded to the nearest whole millimetre, halves to even. AjustarX and AjustarY are the same
// rounding under the names the cable tools use.
std::int32_t Redondear(double v);
std::int32_t AjustarX(double v);
std::int32_t AjustarY(double v);

// The vertical grid runs through y = kAnclaRejillaY, the horizontal one through x = 0.
inline constexpr std::int32_t kAnclaRejillaY = 297;

// The grid line v snaps to on a grid of step paso through ancla (division truncating toward
// zero): a remainder below half the step goes down, above it goes up. Nothing when the
// remainder is exactly half the step or the step is below 1.
std::optional<std::int32_t> LineaDeRejilla(std::int32_t v, std::int32_t ancla,
                                           std::int32_t paso) noexcept;

// The grid snap of a rounded coordinate: LineaDeRejilla, or the value as it is when that gives
// nothing.
std::int32_t AjustarXAGrid(std::int32_t xi, std::int32_t gridx) noexcept;
std::int32_t AjustarYAGrid(std::int32_t yi, std::int32_t gridy) noexcept;

// The insertion values of an interactively placed symbol: the headend its label, AM and A2
// ref|label|?, every other kind ref|label; cut to 8 characters.
std::string ValoresColocacion(TClaseElemento clase, std::string_view ref,
                              std::string_view etiqueta);
// The insertion values of a symbol placed with given coordinates: the headend its label, the
// page connectors "Pág. " + ref|label, every other kind ref|label; cut to 19 characters.
std::string ValoresCreacion(TClaseElemento clase, std::string_view ref, std::string_view etiqueta);
// The first n characters (code points) of a UTF-8 text.
std::string PrimerosCaracteres(std::string_view texto, std::size_t n);

// The label number a Descr contributes to its family F: the digits after its first character
// ("0" when there are none), or nothing when Descr does not begin with F, is not all digits
// after it, or has more than 9 of them.
std::optional<std::int64_t> NumeroDeEtiqueta(std::string_view descr, char familia);

// ---- Rows ---------------------------------------------------------------------------------

// The largest Elementos.ID of the schematic (codes compared trimmed); 0 when it has none.
std::int32_t MaximoID(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);

// The next free label of the kind's family: the family letter followed by the largest number
// found in the schematic's labels of that letter plus one ("R1" when there is none).
std::string NombreNuevoElemento(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                                TClaseElemento clase);

// The row of an element placed by a tool: ID = MaximoID + 1, Ref "?" when none is given,
// Ref2 "?", Color -1, the other columns at their defaults. Returns the ID.
struct FilaElementoNuevo {
    std::int32_t pagina = 1;
    std::int32_t posX = 0, posY = 0;
    TClaseElemento clase = TClaseElemento::Ninguno;
    std::string etiqueta;
    std::string ref; // "?" when empty
    std::string handle;
    // The solver chooses the reference (on automatic pages, and the taps' on assisted ones).
    // False where a dialog opened at once decides it with its own check box.
    bool autoM = true;
};
std::int32_t InsertarElemento(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                              const FilaElementoNuevo& fila);

// ---- Headless placing (generator, conversion of old files) ----------------------------------

struct ElementoCreado {
    std::int32_t id = 0;
    std::string handle; // empty when nothing was placed (kind 0)
};

// Inserts the kind's symbol at the rounded point (no grid snap) on the current page, turned by
// angulo degrees, with its outline, and appends its Elementos row (ID id, or the next free one
// when id is 0; AutoM true). Marks the connections changed (TEsquema::ConexionesCambiadas).
// Kind 0 does nothing.
ElementoCreado CrearElemento(TEsquema& esquema, plataforma::datos::Conexion& bd,
                             const CodigoEsquema& codigo, std::int32_t id, TClaseElemento clase,
                             std::string_view ref, std::string_view etiqueta, int angulo, double x,
                             double y);

// Appends a cable's Elementos row (class "CC", ID id or the next free one) and its Cable row
// with the two end points, on the current page; the drawing is made by DibujarTramoCable.
// Marks the connections changed. Returns the ID.
std::int32_t CrearCable(TEsquema& esquema, plataforma::datos::Conexion& bd,
                        const CodigoEsquema& codigo, std::int32_t id, std::string_view ref,
                        double longitud, const std::string& handle, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The same two rows for a cable drawn by DibujarCable, which has already marked the
// connections changed when it linked the ends: the rows alone leave the mark as it is.
std::int32_t InsertarCable(TEsquema& esquema, plataforma::datos::Conexion& bd,
                           const CodigoEsquema& codigo, std::int32_t id, std::string_view ref,
                           double longitud, const std::string& handle, std::int32_t x1,
                           std::int32_t y1, std::int32_t x2, std::int32_t y2);

// One cable segment on layer "OBJECTS", colour by layer: a new cable entity (its head circle at
// (x1, y1)) when handle is empty, then the line and the end circle tied to it. Returns the
// cable's handle.
std::string DibujarTramoCable(plataforma::cad::Dibujo& control, const std::string& handle,
                              double x1, double y1, double x2, double y2);

// ---- Interactive placing --------------------------------------------------------------------

struct PuntoColocado {
    std::string handle; // the new insert's; empty when the input was ended or cancelled
    std::int32_t x = 0, y = 0;
    // The label of the element already at the accepted point, where nothing was placed.
    std::optional<std::string> ocupadoPor;
};

// The label of an element (cables aside) of the schematic whose row puts it on that page at
// exactly that point; nothing when there is none.
std::optional<std::string> ElementoEnPunto(plataforma::datos::Conexion& bd,
                                           const CodigoEsquema& codigo, std::int32_t pagina,
                                           std::int32_t x, std::int32_t y);

// Asks the control for one point (rounded, and snapped when "Alinear a grid" is checked) and,
// when it is accepted while Colocando is still set, inserts the kind's symbol there at angle 0
// with its outline. A point where an element of the page already stands is refused: nothing is
// placed and ocupadoPor names that element (the accept key repeats the last point, which would
// stack a second symbol exactly on the first, out of sight). The row is the caller's
// (InsertarElemento). Marks the connections changed when a symbol is inserted. Kind 0 places
// nothing. antesDeDibujar runs once the point is accepted, before the drawing changes (where a
// caller opens its operation: nothing is held while the user picks the point).
PuntoColocado ColocarElemento(TEsquema& esquema, TClaseElemento clase, std::string_view ref,
                              std::string_view etiqueta,
                              const std::function<void()>& antesDeDibujar = {});

// One free text label at a picked point, centred ("CM"); a height below 1 becomes 2. A free
// text has no row. Returns the new text's handle, empty when nothing was placed.
// antesDeDibujar as for ColocarElemento.
std::string ColocarTexto(TEsquema& esquema, double alto, const std::string& texto,
                         const std::function<void()>& antesDeDibujar = {});

// Whether the schematic's page is an exterior page for its elements (as LeerDatosPagina reads
// it: a SCATV page with its Exterior flag); false without its row.
bool PaginaExterior(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                    std::int32_t pagina);

// The texts of the schematic's header row a label may copy; empty when the row is absent.
// Dates as stored ("AAAA-MM-DD").
struct TextosEsquema {
    std::string FechaCreacion, FechaModificacion, Descr, Autor, Revisor;
};
TextosEsquema LeerTextosEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);

// The grid steps the placings snap to, from the configuration record.
struct PasosGrid {
    std::int32_t x = 0, y = 0;
};
PasosGrid LeerPasosGrid(TEsquema& esquema);

} // namespace vorn
