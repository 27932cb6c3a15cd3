// Block moves: to a picked point, by a fine step, and a single element by a fine step.
#include "vorn/modelo/Bloques.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/BloquesComun.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/modelo/Movimientos.h"
#include "vorn/modelo/Operacion.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

using plataforma::cad::Dibujo;
using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using namespace bloques;

// ---- Moves --------------------------------------------------------------------------------

namespace {

// "%.5f" whatever the locale.
std::string CincoDecimales(double v) {
    // std::to_chars ignores the locale, so the decimal separator is always a dot; it writes no
    // terminating null, so the string runs from b up to r.ptr.
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 5);
    return std::string(b, r.ptr);
}

// The title block is hidden while a block moves, and shown again afterwards when the view menu
// says so.
class CajetinOculto {
public:
    // The layer goes off on construction and back on at destruction, but only when the options ask
    // for it, so every exit from MoverBloque or DesplazarBloque, a thrown exception included,
    // settles the title block's visibility.
    explicit CajetinOculto(TEsquema& e) : mE(e) { mE.Dibujo->LayerOff("CAJA"); }
    ~CajetinOculto() {
        if (mE.Opciones() != nullptr && mE.Opciones()->MostrarCajetin) mE.Dibujo->LayerOn("CAJA");
    }
    // Copying is deleted so one hidden title block is never shown twice by two destructors.
    CajetinOculto(const CajetinOculto&) = delete;
    CajetinOculto& operator=(const CajetinOculto&) = delete;

private:
    TEsquema& mE;
};

// Width then height of the sheet, which swap in landscape: {297, 210} landscape, {210, 297}
// upright.
std::array<double, 2> Hoja(const TEsquema& e) {
    return e.Apaisado ? std::array<double, 2>{297, 210} : std::array<double, 2>{210, 297};
}

// Where every record of the page's entities lies, by handle.
std::unordered_map<std::string, std::vector<plataforma::cad::Posicion>>
PosicionesPorHandle(const Dibujo& d) {
    std::unordered_map<std::string, std::vector<plataforma::cad::Posicion>> r;
    // Deleted records are skipped; one handle can gather several records, such as an insertion and
    // its outline's vertices.
    for (const Registro& reg : d.Registros())
        if (!reg.borrado) r[reg.id].push_back(reg.posicion);
    return r;
}

// Shifts the symbol or text h (and its outline's vertices) by (dx, dy), then the element's row
// and its cables: in block mode as idstemp says, else its tied ends alone.
void DesplazarEntidad(TEsquema& e, DesplazamientoCables& cables, const FilasEnPagina& filas,
                      const std::vector<plataforma::cad::Posicion>& posiciones, std::int32_t dx,
                      std::int32_t dy, bool enBloque) {
    Dibujo& d = *e.Dibujo;
    // Only when an insertion record is among the positions does the element's row and its cables
    // move; texts and bare vertices move alone.
    bool insercion = false;
    std::string handle;
    double x = 0, y = 0;
    for (plataforma::cad::Posicion p : posiciones) {
        const Registro* r = d.RegistroEn(p);
        if (r == nullptr || r->borrado) continue;
        const bool vertice = r->tipo == TipoRegistro::Vertice;
        const bool entidad = r->tipo == TipoRegistro::Insercion || r->tipo == TipoRegistro::Texto;
        if (!vertice && !entidad) continue;
        // Each record shifts from its own stored point; for an insertion, that new point is kept
        // to place the row.
        const double nx = r->vx1 + dx, ny = r->vy1 + dy;
        if (r->tipo == TipoRegistro::Insercion) {
            insercion = true;
            handle = r->id;
            x = nx;
            y = ny;
        }
        // The record is selected before its two coordinates are written.
        d.SetPosition(p);
        d.SetField("VX1", CincoDecimales(nx));
        d.SetField("VY1", CincoDecimales(ny));
    }
    if (!insercion) return;
    // Records carry the handle as hex text while rows are keyed by integer; only the first row
    // under that handle gives the id.
    const auto it = filas.porHandle.find(compartido::HexAEntero(handle));
    if (it == filas.porHandle.end()) return;
    const std::int32_t id = it->second.front().id;
    // The row takes the rounded point; when MoverFila fails the cables are left untouched.
    if (!cables.MoverFila(id, Redondear(x), Redondear(y))) return;
    // A block shifts its cables by the same offset, while a single element re-routes only its tied
    // ends.
    if (enBloque)
        cables.Desplazar(id, dx, dy);
    else
        cables.Recolocar(id);
}

// Moves what the window holds by (dx, dy) whole millimetres, and the window with it.
void MoverContenido(TEsquema& e, const TTablaPuntosConexion& puntos, std::int32_t dx,
                    std::int32_t dy, const ProgresoBloque& progreso) {
    auto& bd = e.Tablas();
    Dibujo& d = *e.Dibujo;
    const CodigoEsquema codigo(e.Codigo);
    // borde holds what crosses the window's border and dentro what lies inside it.
    const std::vector<Entidad> borde = EntidadesBloque(e, 2);
    const std::vector<Entidad> dentro = EntidadesBloque(e, 1);
    const FilasEnPagina filas = LeerFilasEnPagina(e, codigo);

    // The cables tied to what crosses the border have their tied end re-routed, never shifted.
    bd.ejecutar("DELETE FROM \"idstemp\"");
    // A border circle is marked as "BO" plus its handle, and a border polygon as "PO" plus its
    // handle; each cable tied to the polygon's rows is marked as "BO" plus the cable's handle, so
    // those cables are re-routed rather than shifted.
    DesplazamientoCables cables(e, bd, codigo, puntos);
    for (const Entidad& en : borde) {
        if (en.tipo == TipoRegistro::Circulo) {
            cables.Marcar("BO" + en.handle);
        } else if (en.tipo == TipoRegistro::Poligono) {
            cables.Marcar("PO" + en.handle);
            const auto it = filas.porHandle.find(compartido::HexAEntero(en.handle));
            if (it == filas.porHandle.end()) continue;
            for (const FilaEnPagina& f : it->second)
                for (const std::string& h : cables.HandlesCables(f.id))
                    if (!h.empty()) cables.Marcar("BO" + h);
        }
    }

    // Positions are gathered once, before anything moves, so that each entity's lookup needs no
    // scan of the drawing.
    const auto posiciones = PosicionesPorHandle(d);
    const int maximo = static_cast<int>(dentro.size());
    // Progress counts one step per inside entity, and is reset to zero once the move ends.
    Avanzar(progreso, maximo, 0);
    int paso = 0;
    // An entity with no records gets this empty list, and DesplazarEntidad then changes nothing.
    const std::vector<plataforma::cad::Posicion> ninguna;
    for (const Entidad& en : dentro) {
        Avanzar(progreso, maximo, ++paso);
        const auto it = posiciones.find(en.handle);
        DesplazarEntidad(e, cables, filas, it == posiciones.end() ? ninguna : it->second, dx, dy,
                         true);
    }

    // The window, by the same whole offset: its corners stay whole.
    const auto [ancho, alto] = Hoja(e);
    if (const auto it = posiciones.find(e.IdBloque); it != posiciones.end()) {
        for (plataforma::cad::Posicion p : it->second) {
            const Registro* r = d.RegistroEn(p);
            if (r == nullptr || r->tipo != TipoRegistro::Vertice) continue;
            // Each window vertex is rounded and kept on the sheet: on a landscape sheet, x = 290
            // with dx = 10 becomes 297.
            const double vx = std::clamp<double>(Redondear(r->vx1 + dx), 0, ancho);
            const double vy = std::clamp<double>(Redondear(r->vy1 + dy), 0, alto);
            d.SetPosition(p);
            d.SetField("VX1", CincoDecimales(vx));
            d.SetField("VY1", CincoDecimales(vy));
        }
    }
    auto& v = e.VentanaBloque;
    // The stored window corners shift by the same whole offset, so they stay in step with the
    // polygon.
    v = {v[0] + dx, v[1] + dy, v[2] + dx, v[3] + dy};
    // The polygon is transformed about the new window's midpoint and then updated in the drawing.
    d.TransformPolygon(e.IdBloque, 3, (v[0] + v[2]) / 2, (v[1] + v[3]) / 2);
    d.UpdatePolygon(e.IdBloque);
    Avanzar(progreso, maximo, 0);
}

// The window's reference point; false when its polygon is not in the drawing.
bool CentroVentana(TEsquema& e, double& x, double& y) {
    Dibujo& d = *e.Dibujo;
    // The reference point is the VX1/VY1 of the record that the seek lands on.
    if (!d.Seek("E" + e.IdBloque)) return false;
    x = compartido::TextoAReal(d.GetField("VX1"));
    y = compartido::TextoAReal(d.GetField("VY1"));
    return true;
}

ResultadoMovimientoBloque MoverA(TEsquema& e, const TTablaPuntosConexion& puntos, double bx,
                                 double by, double nx, double ny, const ProgresoBloque& progreso) {
    const auto [ancho, alto] = Hoja(e);
    // The target centre is first kept on the sheet; dx and dy are then whole millimetres from the
    // current centre to that clamped one.
    const auto c = LimitarCentro(nx, ny, e.VentanaBloque, ancho, alto);
    const std::int32_t dx = Redondear(c[0] - bx), dy = Redondear(c[1] - by);
    // Confirmar runs only once MoverContenido has finished; if it throws, the in-memory window is
    // restored and the exception is rethrown.
    Operacion operacion(e.Tablas(), e.Dibujo);
    const auto ventana = e.VentanaBloque;
    try {
        MoverContenido(e, puntos, dx, dy, progreso);
        operacion.Confirmar();
    } catch (...) {
        e.VentanaBloque = ventana;
        throw;
    }
    // Connections are flagged and the view redrawn only after a confirmed move.
    e.ConexionesCambiadas();
    e.Refrescar();
    return ResultadoMovimientoBloque::Movido;
}

} // namespace

std::array<double, 2> LimitarCentro(double nx, double ny, const std::array<double, 4>& v,
                                    double ancho, double alto) {
    // The window's half sizes. With hw = 20, ancho = 297 and nx = 290, the first check gives nx =
    // 277; a window wider than the sheet ends at nx = hw because the left check runs last.
    const double hw = (v[2] - v[0]) / 2, hh = (v[3] - v[1]) / 2;
    if (nx + hw > ancho) nx = ancho - hw;
    if (nx - hw < 0) nx = hw;
    if (ny + hh > alto) ny = alto - hh;
    if (ny - hh < 0) ny = hh;
    return {nx, ny};
}

ResultadoMovimientoBloque MoverBloque(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                      const ProgresoBloque& progreso) {
    // Without a block nothing is hidden or moved.
    if (!esquema.HayBloque) return ResultadoMovimientoBloque::Anulado;
    // The title block is hidden before the pick, so it stays off while the user chooses the point.
    CajetinOculto cajetin(esquema);
    double bx = 0, by = 0;
    if (!CentroVentana(esquema, bx, by)) return ResultadoMovimientoBloque::NoLocalizado;
    double nx = bx, ny = by;
    // The pick starts at the window's centre; any key other than 13 cancels without writing.
    if (esquema.Dibujo->GetPointFrom("", nx, ny, bx, by, 1) != 13)
        return ResultadoMovimientoBloque::Anulado;
    return MoverA(esquema, puntos, bx, by, nx, ny, progreso);
}

ResultadoMovimientoBloque DesplazarBloque(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                          double dx, double dy) {
    if (!esquema.HayBloque) return ResultadoMovimientoBloque::Anulado;
    CajetinOculto cajetin(esquema);
    double bx = 0, by = 0;
    if (!CentroVentana(esquema, bx, by)) return ResultadoMovimientoBloque::NoLocalizado;
    // A fine step moves the same way as a pick, but with an empty progress callback.
    return MoverA(esquema, puntos, bx, by, bx + dx, by + dy, {});
}

bool DesplazarElemento(TEsquema& esquema, const TTablaPuntosConexion& puntos, std::int32_t handle,
                       double dx, double dy) {
    const CodigoEsquema codigo(esquema.Codigo);
    const FilasEnPagina filas = LeerFilasEnPagina(esquema, codigo);
    // The element must be a row on the current page and have records in the drawing; otherwise
    // false is returned before anything is written.
    if (!filas.porHandle.contains(handle)) return false;
    const std::string h = compartido::EnteroAHex(handle);
    const auto posiciones = PosicionesPorHandle(*esquema.Dibujo);
    const auto it = posiciones.find(h);
    if (it == posiciones.end()) return false;
    Operacion operacion(esquema.Tablas(), esquema.Dibujo);
    DesplazamientoCables cables(esquema, esquema.Tablas(), codigo, puntos);
    // The step is rounded to whole millimetres, and with block mode off only the element's tied
    // cable ends are re-routed.
    DesplazarEntidad(esquema, cables, filas, it->second, Redondear(dx), Redondear(dy), false);
    operacion.Confirmar();
    // As with a block move, connections are flagged and the view refreshed only after Confirmar.
    esquema.ConexionesCambiadas();
    esquema.Refrescar();
    return true;
}

} // namespace vorn
