/*
 * Holds what the copy, paste and delete of a block share, the pure rules for windows and paste
 * points, and the window selection. SeleccionarBloque draws the window polygon and keeps its
 * handle in esquema.IdBloque. EntidadesBloque then searches the drawing against that polygon and
 * leaves the polygon itself out, so a window must be selected before entities are gathered.
 * LeerFilasEnPagina indexes the page's Elementos rows by the integer value of their drawing
 * handle. The block operations match those rows against gathered entities through that integer,
 * which is why both sides pass through HexAEntero.
 */
#include "vorn/modelo/Bloques.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/BloquesComun.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/modelo/Paleta.h"

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorn {

using plataforma::cad::Dibujo;
using plataforma::cad::Registro;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace bloques;

namespace {

// The paste point snaps by its truncated value; exactly half-way it stays as picked.
double AjustarPegado(double v, std::int32_t ancla, std::int32_t paso) noexcept {
    // The value is truncated toward zero before the grid lookup, so 12.9 is looked up as 12 and
    // -3.7 as -3. When LineaDeRejilla gives no line, the original value comes back with its
    // fraction intact.
    const auto linea = LineaDeRejilla(static_cast<std::int32_t>(std::trunc(v)), ancla, paso);
    return linea ? *linea : v;
}

} // namespace

namespace bloques {

std::vector<Entidad> EntidadesBloque(TEsquema& esquema, int modo) {
    Dibujo& d = *esquema.Dibujo;
    std::vector<Entidad> r;
    std::unordered_set<std::string> vistos;
    plataforma::cad::Posicion desde = 0;
    // Each search resumes from the position of the previous hit, and the loop ends when
    // FindInPolygon finds nothing further.
    while (d.FindInPolygon(modo, desde, esquema.IdBloque)) {
        desde = d.GetPosition();
        const Registro* reg = d.RegistroEn(desde);
        // desde has already moved past this hit, so skipping the record cannot make the search
        // repeat it.
        if (reg == nullptr || reg->id == esquema.IdBloque) continue;
        const auto& capas = d.Capas();
        // The layer index is range-checked before use, so a record with no valid layer is filtered
        // only by its description below.
        if (reg->capa >= 0 && reg->capa < static_cast<int>(capas.size())) {
            const std::string& capa = capas[static_cast<std::size_t>(reg->capa)].nombre;
            if (capa == "CAJA" || capa == "GRID") continue;
        }
        // Title block and grid entities are caught by their description prefix even when they do
        // not sit on the CAJA or GRID layers.
        if (reg->descr.starts_with("LINE GRID") || reg->descr.starts_with("LINE CAJA") ||
            reg->descr.starts_with("TEXT CAJA"))
            continue;
        // A handle found more than once is kept at its first position only, so the result follows
        // the order of first discovery.
        if (vistos.insert(reg->id).second) r.push_back({reg->id, reg->tipo});
    }
    return r;
}

// Several rows can share one handle and are grouped under it in ID order. handleDeId maps each ID
// back to its handle, and a later row with the same ID overwrites an earlier one.
FilasEnPagina LeerFilasEnPagina(TEsquema& esquema, const CodigoEsquema& codigo) {
    FilasEnPagina f;
    Consulta q(esquema.Tablas(), "SELECT \"ID\", \"Clase\", \"IDOCX\" FROM \"Elementos\" WHERE "
                                 "trim(\"Esquema\") = ? AND \"Pagina\" = ? ORDER BY \"ID\"");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(static_cast<int>(esquema.PaginaActual)));
    while (q.siguiente()) {
        const std::string idocx = q.valor(2).comoTexto();
        // A row with no IDOCX has no drawn entity to match, so it is left out of both maps.
        if (idocx.empty()) continue;
        FilaEnPagina fila{Entero32(q.valor(0)), q.valor(1).comoTexto(),
                          compartido::HexAEntero(idocx)};
        f.handleDeId[fila.id] = fila.handle;
        f.porHandle[fila.handle].push_back(std::move(fila));
    }
    return f;
}

} // namespace bloques

// ---- Pure rules ---------------------------------------------------------------------------

std::array<double, 4> OrdenarVentana(double xa, double ya, double xb, double yb) {
    // Each corner is rounded before ordering. For example, a drag from (10.4, 20.6) to (5.2, 3.3)
    // rounds to 10, 21, 5, 3 and returns {5, 3, 10, 21}.
    const double x0 = Redondear(xa), y0 = Redondear(ya), x1 = Redondear(xb), y1 = Redondear(yb);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

std::array<std::int32_t, 2> CentroBloque(const std::array<double, 4>& v) {
    // The half size uses integer division, so an odd span loses its half. The window {5, 3, 10,
    // 21} gives 5 + 5/2 = 7 and 3 + 18/2 = 12, that is (7, 12).
    return {Redondear(v[0]) + Redondear(v[2] - v[0]) / 2,
            Redondear(v[1]) + Redondear(v[3] - v[1]) / 2};
}

double AjustarPegadoX(double x, std::int32_t gridx) noexcept {
    // X grid lines are anchored at 0, while Y lines count from kAnclaRejillaY.
    return AjustarPegado(x, 0, gridx);
}

double AjustarPegadoY(double y, std::int32_t gridy) noexcept {
    return AjustarPegado(y, kAnclaRejillaY, gridy);
}

// ---- Selection ----------------------------------------------------------------------------

bool HayBloqueDe(const TEsquema& esquema) noexcept {
    return esquema.HayBloque;
}

std::int32_t IdBloqueDe(const TEsquema& esquema) {
    // The stored polygon handle is hex text and is read back as an integer. With no window the
    // result is -1.
    return esquema.HayBloque ? compartido::HexAEntero(esquema.IdBloque) : -1;
}

bool PuedePegar(plataforma::datos::Conexion& bd) {
    // EXISTS yields 1 or 0, so any row in Bloque allows a paste.
    return Consulta(bd, "SELECT EXISTS (SELECT 1 FROM \"Bloque\")").escalar().comoEntero() != 0;
}

bool SeleccionarBloque(TEsquema& esquema, double x, double y) {
    // The old window is removed before asking for input, so a cancelled input leaves no window at
    // all.
    esquema.QuitarSeleccion();
    Dibujo& d = *esquema.Dibujo;
    const double x0 = Redondear(x), y0 = Redondear(y);
    double x1 = x0, y1 = y0;
    // GetPointFrom reports the key that ended the input. Only 13 (Enter) accepts the rubber-band
    // corner.
    if (d.GetPointFrom("", x1, y1, x0, y0, 2) != 13) return false;
    const auto v = OrdenarVentana(x0, y0, x1, y1);
    // The window is recorded before it is drawn, because IdBloque must be set before
    // EntidadesBloque can exclude the polygon.
    esquema.HayBloque = true;
    esquema.VentanaBloque = v;

    d.SetLayer(kCapaObjetos);
    d.SetColor(IndicesColor[kColorSeleccion]);
    d.SetLineType(plataforma::cad::kTipoLineaDiscontinua);
    d.BeginPolygon("", 7);
    // The handle is read right after BeginPolygon and cut to its first ten characters. This is the
    // value that EntidadesBloque skips and IdBloqueDe decodes.
    esquema.IdBloque = d.GetHandle().substr(0, 10);
    d.AddVertex(v[0], v[1]);
    d.AddVertex(v[0], v[3]);
    d.AddVertex(v[2], v[3]);
    d.AddVertex(v[2], v[1]);
    d.AddVertex(v[0], v[1]); // a polygon is drawn open: the first corner closes it
    d.TransformPolygon(esquema.IdBloque, 1, (v[0] + v[2]) / 2, (v[1] + v[3]) / 2);
    d.UpdatePolygon(esquema.IdBloque);
    // After the polygon exists, its colour and the current line type go back to by-layer, so later
    // drawing is not dashed.
    d.SetEntityColor(esquema.IdBloque, plataforma::cad::kColorPorCapa);
    d.SetLineType(plataforma::cad::kTipoLineaPorCapa);
    // Only entities wholly inside the window (mode 1) are highlighted, not those crossing its
    // border.
    for (const Entidad& e : EntidadesBloque(esquema, 1))
        d.Resaltar(e.handle, IndicesColor[kColorSeleccion]);
    // The current colour is restored so the highlight colour does not carry into later drawing.
    d.SetColor(IndicesColor[kColorRestaurado]);
    d.Regen();
    return true;
}

} // namespace vorn
