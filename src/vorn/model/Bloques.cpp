/*
 * Copies, pastes and deletes a rectangular block of the current page, both in the drawing and in
 * the schematic's tables. SeleccionarBloque takes the window's second corner, draws the window as
 * a dashed polygon whose handle is kept in IdBloque, and highlights what it holds. CopiarBloque
 * and BorrarBloque do nothing unless HayBloque is set. The copy fills the clipboard tables: Bloque
 * holds the element rows with positions relative to the window's center, Bloque2 holds the cable
 * geometry, and Bloque3 holds the cable links. PegarBloque replays those tables at a picked point
 * with new IDs and labels, and rebuilds the links through CorrespEls and CorrespCabs.
 */
#include "vorn/model/Bloques.h"

#include "platform/cad/Dibujo.h"
#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "platform/datos/Transaccion.h"
#include "shared/Numeros.h"
#include "vorn/model/Clases.h"
#include "vorn/model/Colocacion.h"
#include "vorn/model/Esquema.h"
#include "vorn/model/Operacion.h"
#include "vorn/model/Paleta.h"
#include "vorn/model/Simbolos.h"

#include <cmath>
#include <map>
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
using plataforma::datos::Valor;

namespace {

// The layer of the selection window and of every pasted entity.
constexpr char kCapaObjetos[] = "OBJECTS";
// Y snapping is measured from this offset rather than from 0.
constexpr std::int32_t kAnclaY = 297;

// The sign-keeping remainder and truncating quotient of Pascal's div and mod are those of C++.
double AjustarPegado(double v, std::int32_t ancla, std::int32_t paso) noexcept {
    if (paso < 1) return v;
    const auto vi = static_cast<std::int32_t>(std::trunc(v));
    const std::int32_t a = ancla % paso;
    const std::int32_t q = (vi - a) / paso;
    const std::int32_t r = (vi - a) % paso;
    const std::int32_t h = paso / 2;
    if (r < h) return a + q * paso;
    if (r > h) return a + (q + 1) * paso;
    return v;
}

// A null value reads as empty text here and as 0 in Entero, so rows with missing columns still
// copy.
std::string Texto(const Valor& v) {
    return v.esNulo() ? std::string() : v.comoTexto();
}
std::int32_t Entero(const Valor& v) {
    return v.esNulo() ? 0 : static_cast<std::int32_t>(v.comoEntero());
}

// An entity of the block: its handle and what kind of record stands for it.
struct Entidad {
    std::string handle;
    // Lets BorrarBloque keep text entities when asked.
    TipoRegistro tipo = TipoRegistro::Linea;
};

// The entities of one search mode, as one snapshot, each handle once, without the window
// itself and without the title block and grid (which are tagged and on their own layers).
std::vector<Entidad> EntidadesBloque(TEsquema& esquema, int modo) {
    Dibujo& d = *esquema.Dibujo;
    std::vector<Entidad> r;
    std::unordered_set<std::string> vistos;
    plataforma::cad::Posicion desde = 0;
    // Each search resumes from the position of the previous match, which GetPosition reads back.
    while (d.FindInPolygon(modo, desde, esquema.IdBloque)) {
        desde = d.GetPosition();
        const Registro* reg = d.RegistroEn(desde);
        // Skips positions without a record and the window polygon itself.
        if (reg == nullptr || reg->id == esquema.IdBloque) continue;
        const auto& capas = d.Capas();
        // The layer index is checked against the layer list before its name is looked up.
        if (reg->capa >= 0 && reg->capa < static_cast<int>(capas.size())) {
            const std::string& capa = capas[static_cast<std::size_t>(reg->capa)].nombre;
            if (capa == "CAJA" || capa == "GRID") continue;
        }
        if (reg->descr.starts_with("LINE GRID") || reg->descr.starts_with("LINE CAJA") ||
            reg->descr.starts_with("TEXT CAJA"))
            continue;
        // The first occurrence of a handle keeps its place; repeats are dropped.
        if (vistos.insert(reg->id).second) r.push_back({reg->id, reg->tipo});
    }
    return r;
}

// The rows of the schematic on the current page, by the numeric value of their handle.
struct FilaPagina {
    std::int32_t id = 0;
    std::string clase;
    std::int32_t handle = 0;
};
// porHandle groups the rows by the numeric handle of their entity, since several rows may share
// one; handleDeId maps a row ID back to its handle.
struct FilasPagina {
    std::unordered_map<std::int32_t, std::vector<FilaPagina>> porHandle;
    std::unordered_map<std::int32_t, std::int32_t> handleDeId;
};
// Only rows of the current page with a non-empty IDOCX are read, since only they can be matched to
// drawn entities. Their hex handle is parsed to an integer.
FilasPagina LeerFilasPagina(TEsquema& esquema, const CodigoEsquema& codigo) {
    FilasPagina f;
    Consulta q(esquema.Tablas(), "SELECT \"ID\", \"Clase\", \"IDOCX\" FROM \"Elementos\" WHERE "
                                 "trim(\"Esquema\") = ? AND \"Pagina\" = ? ORDER BY \"ID\"");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(static_cast<int>(esquema.PaginaActual)));
    while (q.siguiente()) {
        const std::string idocx = Texto(q.valor(2));
        if (idocx.empty()) continue;
        FilaPagina fila{Entero(q.valor(0)), Texto(q.valor(1)), compartido::HexAEntero(idocx)};
        f.handleDeId[fila.id] = fila.handle;
        f.porHandle[fila.handle].push_back(std::move(fila));
    }
    return f;
}

// For example, {3, 17} gives "3,17"; an empty list gives empty text.
std::string ListaEnteros(const std::vector<std::int32_t>& ids) {
    std::string s;
    for (std::int32_t id : ids) {
        if (!s.empty()) s += ',';
        s += std::to_string(id);
    }
    return s;
}

// The callback is optional; progress is reported only when one was given.
void Avanzar(const ProgresoBloque& progreso, int maximo, int posicion) {
    if (progreso) progreso(maximo, posicion);
}

} // namespace

// ---- Pure rules ---------------------------------------------------------------------------

std::array<double, 4> OrdenarVentana(double xa, double ya, double xb, double yb) {
    // Rounds each coordinate before ordering, so the result is {minX, minY, maxX, maxY} whichever
    // corners were picked.
    const double x0 = Redondear(xa), y0 = Redondear(ya), x1 = Redondear(xb), y1 = Redondear(yb);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Integer division truncates: a window from x 10 to x 25 has 10 + 15/2 = 17 as its center x.
std::array<std::int32_t, 2> CentroBloque(const std::array<double, 4>& v) {
    return {Redondear(v[0]) + Redondear(v[2] - v[0]) / 2,
            Redondear(v[1]) + Redondear(v[3] - v[1]) / 2};
}

// X snaps from 0 and Y from kAnclaY.
double AjustarPegadoX(double x, std::int32_t gridx) noexcept {
    return AjustarPegado(x, 0, gridx);
}

double AjustarPegadoY(double y, std::int32_t gridy) noexcept {
    return AjustarPegado(y, kAnclaY, gridy);
}

// ---- Selection ----------------------------------------------------------------------------

bool HayBloqueDe(const TEsquema& esquema) noexcept {
    return esquema.HayBloque;
}

// Without a block this returns -1; otherwise it returns the window handle parsed from hex.
std::int32_t IdBloqueDe(const TEsquema& esquema) {
    return esquema.HayBloque ? compartido::HexAEntero(esquema.IdBloque) : -1;
}

// True once the Bloque table holds at least one row, that is, once a copy wrote something.
bool PuedePegar(plataforma::datos::Conexion& bd) {
    return Consulta(bd, "SELECT EXISTS (SELECT 1 FROM \"Bloque\")").escalar().comoEntero() != 0;
}

bool SeleccionarBloque(TEsquema& esquema, double x, double y) {
    // The previous selection is cleared first, so a cancelled pick leaves no block selected.
    esquema.QuitarSeleccion();
    Dibujo& d = *esquema.Dibujo;
    const double x0 = Redondear(x), y0 = Redondear(y);
    double x1 = x0, y1 = y0;
    // Only the return value 13 accepts the corner. Any other value returns false and leaves the
    // selection cleared.
    if (d.GetPointFrom("", x1, y1, x0, y0, 2) != 13) return false;
    const auto v = OrdenarVentana(x0, y0, x1, y1);
    esquema.HayBloque = true;
    esquema.VentanaBloque = v;

    d.SetLayer(kCapaObjetos);
    d.SetColor(IndicesColor[kColorSeleccion]);
    d.SetLineType(plataforma::cad::kTipoLineaDiscontinua);
    d.BeginPolygon("", 7);
    // The handle is read right after BeginPolygon and cut to 10 characters. It names the window
    // for EntidadesBloque, which also leaves the window out of its results.
    esquema.IdBloque = d.GetHandle().substr(0, 10);
    d.AddVertex(v[0], v[1]);
    d.AddVertex(v[0], v[3]);
    d.AddVertex(v[2], v[3]);
    d.AddVertex(v[2], v[1]);
    d.TransformPolygon(esquema.IdBloque, 1, (v[0] + v[2]) / 2, (v[1] + v[3]) / 2);
    d.UpdatePolygon(esquema.IdBloque);
    // Once drawn, the window takes its layer's colour and the line type goes back to by-layer.
    d.SetEntityColor(esquema.IdBloque, plataforma::cad::kColorPorCapa);
    d.SetLineType(plataforma::cad::kTipoLineaPorCapa);
    // Highlights the entities inside the window in the selection colour, then restores the drawing
    // colour.
    for (const Entidad& e : EntidadesBloque(esquema, 1))
        d.Resaltar(e.handle, IndicesColor[kColorSeleccion]);
    d.SetColor(IndicesColor[kColorRestaurado]);
    d.Regen();
    return true;
}

// ---- Copy ---------------------------------------------------------------------------------

void CopiarBloque(TEsquema& esquema, const ProgresoBloque& progreso) {
    if (!esquema.HayBloque) return;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    // Every stored position and cable end is made relative to this integer center, so pasting at a
    // point only has to add that point.
    const auto [cx, cy] = CentroBloque(esquema.VentanaBloque);

    // The handles of the entities crossing the border, used to drop cables that leave the block.
    std::unordered_set<std::int32_t> borde;
    for (const Entidad& e : EntidadesBloque(esquema, 2))
        borde.insert(compartido::HexAEntero(e.handle));
    const std::vector<Entidad> dentro = EntidadesBloque(esquema, 1);
    const FilasPagina filas = LeerFilasPagina(esquema, codigo);

    // The drawn lines of every cable on the page, in drawing order.
    struct Linea {
        double x1, y1, x2, y2;
    };
    std::unordered_map<std::int32_t, std::vector<Linea>> lineas;
    // Groups the drawn lines of the page by handle in record order, skipping deleted records, so
    // each cable's segments can be copied.
    for (const Registro& r : esquema.Dibujo->Registros()) {
        if (r.borrado || r.tipo != TipoRegistro::Linea) continue;
        const std::int32_t h = compartido::HexAEntero(r.id);
        lineas[h].push_back({r.vx1, r.vy1, r.vx2, r.vy2});
    }

    Transaccion t(bd);
    // Each copy replaces the whole clipboard: the four tables are emptied first.
    for (const char* tabla : {"Bloque", "Bloque2", "Bloque3", "idstemp"})
        bd.ejecutar(std::string("DELETE FROM \"") + tabla + "\"");

    Consulta fila(bd, "SELECT \"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"PosX\", \"PosY\", "
                      "\"Angulo\", \"Longitud\", \"Ref2\", \"Aten\", \"AtenRet\", \"AtenFI\", "
                      "\"Ecual\", \"EcualFI\", \"Preac\" FROM \"Elementos\" WHERE "
                      "trim(\"Esquema\") = ? AND \"ID\" = ?");
    Consulta enlaces(bd, "SELECT \"IDElem\", \"Toma\", \"PuntaCable\" FROM \"CabElems\" WHERE "
                         "trim(\"Esquema\") = ? AND \"IDCable\" = ? ORDER BY rowid");
    Consulta extremos(bd, "SELECT \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" FROM \"Cable\" "
                          "WHERE trim(\"Esquema\") = ? AND \"ID\" = ? ORDER BY rowid LIMIT 1");
    Consulta bloque(bd, "INSERT INTO \"Bloque\" (\"ID\", \"Descr\", \"Clase\", \"AutoM\", "
                        "\"Ref\", \"PosX\", \"PosY\", \"Angulo\", \"Longitud\", \"Ref2\", "
                        "\"Aten\", \"AtenRet\", \"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\") "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Consulta bloque2(bd, "INSERT INTO \"Bloque2\" (\"ID\", \"Tipo\", \"Sec\", \"Pos1X\", "
                         "\"Pos1Y\", \"Pos2X\", \"Pos2Y\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    Consulta bloque3(bd, "INSERT INTO \"Bloque3\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                         "\"Toma\", \"PuntaCable\") VALUES (?, ?, ?, ?, ?)");

    const int maximo = static_cast<int>(dentro.size());
    Avanzar(progreso, maximo, 0);
    int paso = 0;
    for (const Entidad& e : dentro) {
        Avanzar(progreso, maximo, ++paso);
        // Entities with no schematic row are only drawing and are not copied.
        const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
        if (it == filas.porHandle.end()) continue;
        for (const FilaPagina& f : it->second) {
            fila.reiniciar();
            fila.param(1, Valor(codigo.Texto())).param(2, Valor(f.id));
            if (!fila.siguiente()) continue;
            // Class "CC" marks a cable. A cable has no position of its own; its place comes from
            // its geometry.
            const bool cable = f.clase == "CC";
            std::int32_t posX = 0, posY = 0;
            if (cable) {
                struct Enlace {
                    std::int32_t elem, toma, punta;
                };
                std::vector<Enlace> suyos;
                bool cruza = false;
                enlaces.reiniciar();
                enlaces.param(1, Valor(codigo.Texto())).param(2, Valor(f.id));
                while (enlaces.siguiente()) {
                    const Enlace en{Entero(enlaces.valor(0)), Entero(enlaces.valor(1)),
                                    Entero(enlaces.valor(2))};
                    const auto h = filas.handleDeId.find(en.elem);
                    // A cable linked to any element whose entity lies on the border is left out
                    // entirely: no link, geometry or Bloque row is written for it.
                    if (h != filas.handleDeId.end() && borde.contains(h->second)) cruza = true;
                    suyos.push_back(en);
                }
                if (cruza) continue;
                // Links keep their old IDs; PegarBloque maps them to new ones through the
                // correspondence tables.
                for (const Enlace& en : suyos) {
                    bloque3.reiniciar();
                    bloque3.param(1, Valor(codigo.Texto()))
                        .param(2, Valor(en.elem))
                        .param(3, Valor(f.id))
                        .param(4, Valor(en.toma))
                        .param(5, Valor(en.punta))
                        .ejecutar();
                }
                extremos.reiniciar();
                extremos.param(1, Valor(codigo.Texto())).param(2, Valor(f.id));
                // The cable's end points from its first Cable row become one type-F row with Sec
                // 0, relative to the center.
                if (extremos.siguiente()) {
                    bloque2.reiniciar();
                    bloque2.param(1, Valor(f.id))
                        .param(2, Valor("F"))
                        .param(3, Valor(0))
                        .param(4, Valor(Entero(extremos.valor(0)) - cx))
                        .param(5, Valor(Entero(extremos.valor(1)) - cy))
                        .param(6, Valor(Entero(extremos.valor(2)) - cx))
                        .param(7, Valor(Entero(extremos.valor(3)) - cy))
                        .ejecutar();
                }
                // Each drawn segment becomes a type-M row, with Sec counting from 1 in drawing
                // order and coordinates rounded.
                int sec = 0;
                if (const auto l = lineas.find(f.handle); l != lineas.end()) {
                    for (const Linea& s : l->second) {
                        bloque2.reiniciar();
                        bloque2.param(1, Valor(f.id))
                            .param(2, Valor("M"))
                            .param(3, Valor(++sec))
                            .param(4, Valor(Redondear(s.x1 - cx)))
                            .param(5, Valor(Redondear(s.y1 - cy)))
                            .param(6, Valor(Redondear(s.x2 - cx)))
                            .param(7, Valor(Redondear(s.y2 - cy)))
                            .ejecutar();
                    }
                }
            } else {
                // Non-cable elements store their position relative to the center; cables keep 0
                // and 0.
                posX = Entero(fila.valor(4)) - cx;
                posY = Entero(fila.valor(5)) - cy;
            }
            bloque.reiniciar();
            bloque.param(1, Valor(f.id));
            bloque.param(2, fila.valor(0)).param(3, fila.valor(1)).param(4, fila.valor(2));
            bloque.param(5, fila.valor(3)).param(6, Valor(posX)).param(7, Valor(posY));
            // Query columns 6 to 14 (Angulo to Preac) go to parameters 8 to 16, after ID, Descr,
            // Clase, AutoM, Ref, PosX and PosY.
            for (int c = 6; c <= 14; ++c) bloque.param(c + 2, fila.valor(c));
            bloque.ejecutar();
        }
    }
    t.confirmar();
    // A position of 0 after the maximum signals that the work is done.
    Avanzar(progreso, maximo, 0);
}

// ---- Paste --------------------------------------------------------------------------------

ResultadoPegado PegarBloque(TEsquema& esquema, bool& esquemaConectado,
                            const ProgresoBloque& progreso) {
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const PasosGrid grid = LeerPasosGrid(esquema);
    {
        // A CB element is not pasted into a schematic that already has one. This is checked before
        // the pick, so nothing is drawn.
        Consulta q(bd, "SELECT EXISTS (SELECT 1 FROM \"Elementos\" WHERE trim(\"Esquema\") = ? "
                       "AND \"Clase\" = 'CB') AND EXISTS (SELECT 1 FROM \"Bloque\" WHERE "
                       "\"Clase\" = 'CB')");
        q.param(1, Valor(codigo.Texto()));
        if (q.escalar().comoEntero() != 0) return ResultadoPegado::CabeceraRepetida;
    }
    Dibujo& d = *esquema.Dibujo;
    double x = 0, y = 0;
    if (d.GetPoint("", x, y) != 13) return ResultadoPegado::Anulado;
    // Snapping applies only when options exist and ask for grid alignment.
    if (esquema.Opciones() != nullptr && esquema.Opciones()->AlinearAGrid) {
        x = AjustarPegadoX(x, grid.x);
        y = AjustarPegadoY(y, grid.y);
    }
    // Rounded once, so that every element and cable end keeps its distance to the others.
    const std::int32_t px = Redondear(x), py = Redondear(y);

    // The cable geometry of the clipboard, by old ID in Sec order.
    struct Tramo {
        std::string tipo;
        std::int32_t x1, y1, x2, y2;
    };
    std::unordered_map<std::int32_t, std::vector<Tramo>> tramos;
    {
        // Ordered by ID and Sec, so each cable's F row (Sec 0) comes before its M segments in
        // drawing order.
        Consulta q(bd, "SELECT \"ID\", \"Tipo\", \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" FROM "
                       "\"Bloque2\" ORDER BY \"ID\", \"Sec\", rowid");
        while (q.siguiente())
            tramos[Entero(q.valor(0))].push_back({Texto(q.valor(1)), Entero(q.valor(2)),
                                                  Entero(q.valor(3)), Entero(q.valor(4)),
                                                  Entero(q.valor(5))});
    }

    Operacion operacion(bd, &d);
    esquemaConectado = false;
    // New IDs continue after the schematic's highest ID.
    std::int32_t siguienteId = MaximoID(bd, codigo);
    // The correspondence maps are emptied so that only this paste's pairs are joined below.
    for (const char* tabla : {"Bloque4", "CorrespEls", "CorrespCabs"})
        bd.ejecutar(std::string("DELETE FROM \"") + tabla + "\"");
    d.Purge();
    d.SetInputMode(3);
    d.SetLayer(kCapaObjetos);

    // Ordered by rowid, so elements are pasted in the order they were copied.
    Consulta filas(bd, "SELECT \"ID\", \"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"PosX\", "
                       "\"PosY\", \"Angulo\", \"Longitud\", \"Ref2\", \"Aten\", \"AtenRet\", "
                       "\"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\" FROM \"Bloque\" ORDER BY "
                       "rowid");
    Consulta elemento(bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"Pagina\", \"ID\", "
                          "\"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"PosX\", \"PosY\", "
                          "\"IDOCX\", \"Angulo\", \"Longitud\", \"Ref2\", \"Aten\", \"AtenRet\", "
                          "\"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\", \"Conectado\", "
                          "\"Color\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, 0, -1)");
    Consulta cable(bd, "INSERT INTO \"Cable\" (\"Esquema\", \"Pagina\", \"ID\", \"Pos1X\", "
                       "\"Pos1Y\", \"Pos2X\", \"Pos2Y\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    Consulta corresp(bd, "INSERT INTO \"CorrespEls\" (\"IdOld\", \"IdNew\") VALUES (?, ?)");
    Consulta correspCab(bd, "INSERT INTO \"CorrespCabs\" (\"IdOld\", \"IdNew\") VALUES (?, ?)");
    const int maximo =
        static_cast<int>(Consulta(bd, "SELECT COUNT(*) FROM \"Bloque\"").escalar().comoEntero());
    Avanzar(progreso, maximo, 0);
    // The next label of each family: the first one from the schematic's labels, then counting
    // on, as if each were computed after the previous row was written.
    std::map<char, std::int64_t> etiquetas;
    int paso = 0;
    while (filas.siguiente()) {
        Avanzar(progreso, maximo, ++paso);
        const std::int32_t idViejo = Entero(filas.valor(0));
        const std::string claseTexto = Texto(filas.valor(2));
        const TClaseElemento clase = ClaseDeCodigo(claseTexto);
        const bool esCable = claseTexto == "CC";
        // Cables get no position; every other element is placed at its offset plus the picked
        // point.
        const std::int32_t posX = esCable ? 0 : Entero(filas.valor(5)) + px;
        const std::int32_t posY = esCable ? 0 : Entero(filas.valor(6)) + py;
        const int angulo = Entero(filas.valor(7));
        std::string etiqueta;
        std::string handle;
        if (!esCable) {
            // Within a family, the first label comes from NombreNuevoElemento and each later one
            // adds 1. If the digits after the first character give 7, this element is labelled 7
            // and the next of its family 8. CB elements get no label.
            if (clase != TClaseElemento::CB) {
                const char familia = FamiliaClase(clase);
                auto it = etiquetas.find(familia);
                if (it == etiquetas.end()) {
                    const std::string primera = NombreNuevoElemento(bd, codigo, clase);
                    it = etiquetas.emplace(familia, std::stoll(primera.substr(1))).first;
                } else {
                    ++it->second;
                }
                etiqueta = std::string(1, familia) + std::to_string(it->second);
            }
            // The block's attribute text is "Cabecera" for CB and otherwise Ref, a bar and the
            // label, cut to 8 characters.
            const std::string valores =
                clase == TClaseElemento::CB
                    ? std::string("Cabecera")
                    : PrimerosCaracteres(Texto(filas.valor(4)) + "|" + etiqueta, 8);
            d.SetColor(IndicesColor[kColorColocando]);
            d.SetLineType(plataforma::cad::kTipoLineaPorCapa);
            d.InsertBlock("", claseTexto, posX, posY, 1, 1, angulo, valores);
            handle = d.GetHandle();
            DibujarContorno(d, handle, angulo, posX, posY, clase);
            d.SetColor(IndicesColor[kColorRestaurado]);
        } else {
            // A cable is drawn from its M segments, each call receiving the previous handle. The
            // last handle is kept, and a cable with no geometry is skipped.
            const auto it = tramos.find(idViejo);
            if (it == tramos.end()) continue;
            for (const Tramo& s : it->second)
                if (s.tipo == "M")
                    handle =
                        DibujarTramoCable(d, handle, s.x1 + px, s.y1 + py, s.x2 + px, s.y2 + py);
            if (handle.empty()) continue; // nothing drawn: no row without its entity
        }
        // An ID is used only for rows that were drawn, so IDs stay consecutive.
        const std::int32_t id = ++siguienteId;
        elemento.reiniciar();
        elemento.param(1, Valor(codigo.Texto()))
            .param(2, Valor(static_cast<int>(esquema.PaginaActual)))
            .param(3, Valor(id))
            .param(4, Valor(etiqueta))
            .param(5, Valor(claseTexto))
            .param(6, filas.valor(3))
            .param(7, filas.valor(4))
            .param(8, Valor(posX))
            .param(9, Valor(posY))
            .param(10, Valor(handle));
        // Query columns 7 to 15 (Angulo to Preac) go to parameters 11 to 19. Descr takes the new
        // label, and Conectado and Color are fixed in the SQL.
        for (int c = 7; c <= 15; ++c) elemento.param(c + 4, filas.valor(c));
        elemento.ejecutar();
        // Old and new IDs go to the map for their kind, which the join below uses to rebuild the
        // links.
        Consulta& correspondencia = esCable ? correspCab : corresp;
        correspondencia.reiniciar();
        correspondencia.param(1, Valor(idViejo)).param(2, Valor(id)).ejecutar();
        if (esCable) {
            // Only the first F row of the cable becomes its Cable row.
            for (const Tramo& s : tramos[idViejo]) {
                if (s.tipo != "F") continue;
                cable.reiniciar();
                cable.param(1, Valor(codigo.Texto()))
                    .param(2, Valor(static_cast<int>(esquema.PaginaActual)))
                    .param(3, Valor(id))
                    .param(4, Valor(s.x1 + px))
                    .param(5, Valor(s.y1 + py))
                    .param(6, Valor(s.x2 + px))
                    .param(7, Valor(s.y2 + py))
                    .ejecutar();
                break;
            }
        }
    }
    {
        // The inner joins keep only links whose element and cable were both pasted, now under
        // their new IDs; the result is then copied into CabElems in copy order.
        Consulta q(bd, "INSERT INTO \"Bloque4\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                       "\"PuntaCable\") SELECT ?, ce.\"IdNew\", cc.\"IdNew\", b.\"Toma\", "
                       "b.\"PuntaCable\" FROM \"Bloque3\" b JOIN \"CorrespEls\" ce ON "
                       "ce.\"IdOld\" = b.\"IDElem\" JOIN \"CorrespCabs\" cc ON cc.\"IdOld\" = "
                       "b.\"IDCable\" ORDER BY b.rowid");
        q.param(1, Valor(codigo.Texto())).ejecutar();
        bd.ejecutar("INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                    "\"PuntaCable\") SELECT \"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                    "\"PuntaCable\" FROM \"Bloque4\" ORDER BY rowid");
    }
    // Confirmed only after every element, cable and link has been written.
    operacion.Confirmar();
    esquema.Refrescar();
    Avanzar(progreso, maximo, 0);
    return ResultadoPegado::Pegado;
}

// ---- Delete -------------------------------------------------------------------------------

bool BorrarBloque(TEsquema& esquema, bool& esquemaConectado, bool conservarTextos,
                  const ProgresoBloque& progreso) {
    // Cleared even when no block is selected.
    esquemaConectado = false;
    if (!esquema.HayBloque) return false;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    Dibujo& d = *esquema.Dibujo;

    const std::vector<Entidad> dentro = EntidadesBloque(esquema, 1);
    const std::vector<Entidad> borde = EntidadesBloque(esquema, 2);
    const FilasPagina filas = LeerFilasPagina(esquema, codigo);

    std::vector<std::int32_t> ids;
    std::vector<std::string> entidades;
    for (const Entidad& e : dentro) {
        // With conservarTextos, texts inside the window stay in the drawing.
        if (conservarTextos && e.tipo == TipoRegistro::Texto) continue;
        // Every other entity inside is erased from the drawing, whether or not it has schematic
        // rows.
        entidades.push_back(e.handle);
        const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
        if (it == filas.porHandle.end()) continue;
        for (const FilaPagina& f : it->second) ids.push_back(f.id);
    }
    // A cable across the border goes when it is tied to an element that goes; one that only
    // passes through the window, or joins elements that stay, is kept.
    if (!ids.empty()) {
        std::unordered_set<std::int32_t> borrados(ids.begin(), ids.end());
        Consulta enlaces(bd, "SELECT \"IDElem\" FROM \"CabElems\" WHERE trim(\"Esquema\") = ? "
                             "AND \"IDCable\" = ?");
        for (const Entidad& e : borde) {
            const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
            if (it == filas.porHandle.end()) continue;
            for (const FilaPagina& f : it->second) {
                // Only cables on the border are considered; any link to an element being deleted
                // ties the cable to it.
                if (f.clase != "CC") continue;
                bool atado = false;
                enlaces.reiniciar();
                enlaces.param(1, Valor(codigo.Texto())).param(2, Valor(f.id));
                while (enlaces.siguiente())
                    if (borrados.contains(Entero(enlaces.valor(0)))) atado = true;
                if (atado) {
                    ids.push_back(f.id);
                    entidades.push_back(e.handle);
                }
            }
        }
    }

    // The progress maximum counts the entities to erase, including tied border cables.
    const int maximo = static_cast<int>(entidades.size());
    Avanzar(progreso, maximo, 0);
    Operacion operacion(bd, &d);
    if (!ids.empty()) {
        // IDs are integers read from the table: the list is built from numbers only.
        const std::string lista = "(" + ListaEnteros(ids) + ")";
        // Removes the rows of those IDs from five tables, including links and connections on
        // either side of a deleted ID.
        for (const std::string& sql : {
                 "DELETE FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
                 "DELETE FROM \"Cable\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
                 "DELETE FROM \"CabElems\" WHERE trim(\"Esquema\") = ? AND (\"IDElem\" IN " +
                     lista + " OR \"IDCable\" IN " + lista + ")",
                 "DELETE FROM \"Conexiones\" WHERE trim(\"Esquema\") = ? AND (\"ID\" IN " + lista +
                     " OR \"IDConectado\" IN " + lista + ")",
                 "DELETE FROM \"Resultado\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
             }) {
            Consulta q(bd, sql);
            q.param(1, Valor(codigo.Texto())).ejecutar();
        }
    }
    int paso = 0;
    for (const std::string& h : entidades) {
        d.DeleteEntity("E", h);
        Avanzar(progreso, maximo, ++paso);
    }
    // Purges the drawing after the deletions, then confirms the operation, clears the selection
    // and refreshes the view.
    d.Purge();
    operacion.Confirmar();
    esquema.QuitarSeleccion();
    esquema.Refrescar();
    Avanzar(progreso, maximo, 0);
    return true;
}

} // namespace vorn
