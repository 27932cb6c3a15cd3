/*
 * Moves and turns a schematic's elements in both the database and the drawing, and keeps the
 * cables tied to them attached. An element's position comes from its Elementos row (Situacion),
 * and its cable ends come from CabElems joined to the cables' own rows (Enlace). Recolocar sets
 * each linked cable end on the current page to the element's turned connection point, both in the
 * drawing and in the Cable row. MoverElemento moves to a point the user picks or to a fixed one,
 * GirarElemento rewrites the angle, and AjustarARejilla snaps a page's elements to the grid; each
 * works inside one Operacion, purges the drawing and then confirms. DesplazamientoCables caches a
 * whole schematic's rows and links, so that moving many elements by an offset shifts each cable
 * only once, and it records the shifted handles in idstemp.
 */
#include "vorn/modelo/Movimientos.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Cables.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/modelo/Operacion.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

using plataforma::cad::Dibujo;
using plataforma::cad::Posicion;
using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

constexpr char kCapaObjetos[] = "OBJECTS";

std::string Numero(std::int32_t v) {
    // Drawing fields take coordinates and angles as decimal text.
    return std::to_string(v);
}

// Where an element stands, as its row says.
struct Situacion {
    // The rowid of the first Elementos row for the ID, so that updates target exactly that row.
    std::int64_t rowid = 0;
    std::string clase;
    std::int32_t x = 0, y = 0, angulo = 0;
};

// One cable end tied to an element.
struct Enlace {
    std::int32_t idCable = 0;
    // Index of the element's connection point, passed to TTablaPuntosConexion::Punto together with
    // the element's class.
    int toma = 0;
    // 1 is the cable's head end; MoverExtremoDibujo and MoverExtremoFila treat any other value as
    // the tail.
    int punta = 1;
    std::string handle;          // the cable's, canonical; empty when it has no row
    std::int32_t pagina = 0;     // the cable's page
    std::int64_t rowidCable = 0; // its Cable row; 0 when it has none
};

std::optional<Situacion> LeerSituacion(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                                       std::int32_t id) {
    Consulta q(bd, "SELECT rowid, \"Clase\", \"PosX\", \"PosY\", \"Angulo\" FROM \"Elementos\" "
                   "WHERE trim(\"Esquema\") = ? AND \"ID\" = ? ORDER BY rowid LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(id));
    // An ID with no row yields nothing, and the callers then leave the cables alone.
    if (!q.siguiente()) return std::nullopt;
    return Situacion{q.valor(0).comoEntero(), q.valor(1).comoTexto(), Entero32(q.valor(2)),
                     Entero32(q.valor(3)), Entero32(q.valor(4))};
}

// The canonical text of a stored handle ("" when it is not one).
std::string HandleCanonico(const std::string& idocx) {
    const std::int32_t h = compartido::HexAEntero(idocx);
    // Non-positive numbers map to empty, so BuscarCable treats such a cable as absent; other
    // values are rewritten as hex text in the spelling that Localizar and PosicionesEntidad are
    // given.
    return h > 0 ? compartido::EnteroAHex(h) : std::string();
}

// The links of every element of the schematic, or of one element when id is given.
std::unordered_map<std::int32_t, std::vector<Enlace>> LeerEnlaces(plataforma::datos::Conexion& bd,
                                                                  const CodigoEsquema& codigo,
                                                                  std::optional<std::int32_t> id) {
    // Each link's cable handle, page and Cable rowid come from correlated subqueries that take the
    // first row by rowid; a missing row leaves that column NULL.
    std::string sql =
        "SELECT ce.\"IDElem\", ce.\"IDCable\", ce.\"Toma\", ce.\"PuntaCable\", "
        "(SELECT e.\"IDOCX\" FROM \"Elementos\" e WHERE trim(e.\"Esquema\") = ?1 AND e.\"ID\" = "
        "ce.\"IDCable\" ORDER BY e.rowid LIMIT 1), "
        "(SELECT e.\"Pagina\" FROM \"Elementos\" e WHERE trim(e.\"Esquema\") = ?1 AND e.\"ID\" = "
        "ce.\"IDCable\" ORDER BY e.rowid LIMIT 1), "
        "(SELECT c.rowid FROM \"Cable\" c WHERE trim(c.\"Esquema\") = ?1 AND c.\"ID\" = "
        "ce.\"IDCable\" ORDER BY c.rowid LIMIT 1) "
        "FROM \"CabElems\" ce WHERE trim(ce.\"Esquema\") = ?1";
    if (id) sql += " AND ce.\"IDElem\" = ?2";
    sql += " ORDER BY ce.rowid";
    if (!id) {
        // The whole schematic at once: one pass over each table instead of one per link.
        sql = "WITH e AS (SELECT \"ID\", min(rowid) AS r FROM \"Elementos\" WHERE "
              "trim(\"Esquema\") = ?1 GROUP BY \"ID\"), "
              "c AS (SELECT \"ID\", min(rowid) AS r FROM \"Cable\" WHERE trim(\"Esquema\") = ?1 "
              "GROUP BY \"ID\") "
              "SELECT ce.\"IDElem\", ce.\"IDCable\", ce.\"Toma\", ce.\"PuntaCable\", "
              "el.\"IDOCX\", el.\"Pagina\", c.r FROM \"CabElems\" ce "
              "LEFT JOIN e ON e.\"ID\" = ce.\"IDCable\" "
              "LEFT JOIN \"Elementos\" el ON el.rowid = e.r "
              "LEFT JOIN c ON c.\"ID\" = ce.\"IDCable\" "
              "WHERE trim(ce.\"Esquema\") = ?1 ORDER BY ce.rowid";
    }
    Consulta q(bd, sql);
    q.param(1, Valor(codigo.Texto()));
    // ?2 is bound only when the SQL mentions it.
    if (id) q.param(2, Valor(*id));
    std::unordered_map<std::int32_t, std::vector<Enlace>> r;
    while (q.siguiente()) {
        Enlace e;
        e.idCable = Entero32(q.valor(1));
        e.toma = Entero32(q.valor(2));
        e.punta = Entero32(q.valor(3));
        e.handle = HandleCanonico(q.valor(4).comoTexto());
        e.pagina = Entero32(q.valor(5));
        e.rowidCable = q.valor(6).comoEntero();
        // Links are grouped by element ID, and each list stays in CabElems rowid order.
        r[Entero32(q.valor(0))].push_back(std::move(e));
    }
    return r;
}

// The records of a cable entity: its circles and lines in drawing order.
struct RegistrosCable {
    std::vector<Posicion> circulos, lineas;
};

std::optional<RegistrosCable> BuscarCable(const Dibujo& d, const std::string& handle) {
    // An empty handle, any record that is neither a circle nor a line, or a line before the first
    // circle means the entity is not taken as a cable.
    if (handle.empty()) return std::nullopt;
    RegistrosCable r;
    for (Posicion p : d.PosicionesEntidad(handle)) {
        const Registro* reg = d.RegistroEn(p);
        if (reg == nullptr) continue;
        if (reg->tipo == TipoRegistro::Circulo)
            r.circulos.push_back(p);
        else if (reg->tipo == TipoRegistro::Linea)
            r.lineas.push_back(p);
        else
            return std::nullopt; // not a cable
    }
    // A cable begins with its head circle.
    if (r.circulos.empty() || (!r.lineas.empty() && r.lineas.front() < r.circulos.front()))
        return std::nullopt;
    return r;
}

void PonerPunto(Dibujo& d, Posicion p, const char* campoX, const char* campoY, std::int32_t x,
                std::int32_t y) {
    // The walk is positioned on the record first, so the two fields are written to that record.
    d.SetPosition(p);
    d.SetField(campoX, Numero(x));
    d.SetField(campoY, Numero(y));
}

// Moves end 1 (the head circle and the first line's start) or end 2 (the last line's end and the
// last circle) of the cable's drawing.
void MoverExtremoDibujo(Dibujo& d, const RegistrosCable& c, int punta, std::int32_t x,
                        std::int32_t y) {
    // End 1 touches the head circle and the start of the first line. End 2 touches the end of the
    // last line and, only when there are at least two circles, the last circle, so a single-circle
    // cable keeps its head circle in place.
    if (punta == 1) {
        PonerPunto(d, c.circulos.front(), "VX1", "VY1", x, y);
        if (!c.lineas.empty()) PonerPunto(d, c.lineas.front(), "VX1", "VY1", x, y);
    } else {
        if (!c.lineas.empty()) PonerPunto(d, c.lineas.back(), "VX2", "VY2", x, y);
        if (c.circulos.size() > 1) PonerPunto(d, c.circulos.back(), "VX1", "VY1", x, y);
    }
}

void MoverExtremoFila(plataforma::datos::Conexion& bd, std::int64_t rowid, int punta,
                      std::int32_t x, std::int32_t y) {
    // A link without a Cable row moves only the drawing.
    if (rowid == 0) return;
    Consulta q(bd, punta == 1
                       ? "UPDATE \"Cable\" SET \"Pos1X\" = ?, \"Pos1Y\" = ? WHERE rowid = ?"
                       : "UPDATE \"Cable\" SET \"Pos2X\" = ?, \"Pos2Y\" = ? WHERE rowid = ?");
    q.param(1, Valor(x)).param(2, Valor(y)).param(3, Valor(rowid)).ejecutar();
}

// The element's connection point toma as its row places and turns it.
void PuntoDeToma(const TTablaPuntosConexion& puntos, const Situacion& s, int toma, std::int32_t& x,
                 std::int32_t& y) {
    // The offset stored for the class and point is turned by the element's angle and added to its
    // position; GirarDesplazamiento updates x and y in place.
    const TPuntoConexion& p = puntos.Punto(ClaseDeCodigo(s.clase), toma);
    x = s.x;
    y = s.y;
    GirarDesplazamiento(x, y, s.angulo, p.DespX, p.DespY);
}

void Recolocar(TEsquema& esquema, plataforma::datos::Conexion& bd,
               const TTablaPuntosConexion& puntos, const Situacion& s,
               const std::vector<Enlace>& enlaces) {
    Dibujo& d = *esquema.Dibujo;
    for (const Enlace& e : enlaces) {
        // Cables on other pages have no records in the open drawing and are skipped, their rows
        // included.
        if (e.pagina != esquema.PaginaActual) continue;
        const auto registros = BuscarCable(d, e.handle);
        if (!registros) continue;
        std::int32_t x = 0;
        std::int32_t y = 0;
        PuntoDeToma(puntos, s, e.toma, x, y);
        MoverExtremoDibujo(d, *registros, e.punta, x, y);
        MoverExtremoFila(bd, e.rowidCable, e.punta, x, y);
    }
    d.SetDisplayMode(0);
}

// The outline of an element drawn again at its point and angle. The old one is only marked:
// the caller purges once its work is done.
void RedibujarContorno(Dibujo& d, const std::string& hex, TClaseElemento clase, int angulo,
                       std::int32_t x, std::int32_t y) {
    // The walk position is saved and restored around the deletions, so DibujarContorno starts from
    // the position the caller left.
    const Posicion antes = d.GetPosition();
    for (Posicion p : d.PosicionesEntidad(hex)) {
        const Registro* r = d.RegistroEn(p);
        // Only the entity's polygon and vertex records go; its insert and other records stay.
        if (r && (r->tipo == TipoRegistro::Poligono || r->tipo == TipoRegistro::Vertice)) {
            d.SetPosition(p);
            d.DeleteRecord();
        }
    }
    d.SetPosition(antes);
    d.SetLayer(kCapaObjetos);
    DibujarContorno(d, hex, angulo, x, y, clase);
}

std::string NombreBloque(const Dibujo& d, const Registro& insercion) {
    // An insert whose block index is out of range yields an empty name, which ClaseDeCodigo then
    // receives.
    if (insercion.bloque < 0 || static_cast<std::size_t>(insercion.bloque) >= d.Bloques().size())
        return {};
    return d.Bloques()[static_cast<std::size_t>(insercion.bloque)].nombre;
}

// Moves what the handle names to (nx, ny) without purging; the caller runs it in an operation.
// The element's row is found by key; its links come from enlaces when given, else are read.
bool Mover(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
           const TTablaPuntosConexion& puntos, const std::string& hex, Posicion posicion,
           std::int32_t nx, std::int32_t ny, const std::vector<Enlace>* enlaces,
           std::optional<Situacion> situacion) {
    Dibujo& d = *esquema.Dibujo;
    const Registro* r = d.RegistroEn(posicion);
    if (r == nullptr) return false;
    // Only inserts have rows, outlines and cable links; a text record just has its point moved.
    const bool insercion = r->tipo == TipoRegistro::Insercion;
    // The rounded rad value of the record is the angle used to redraw the outline.
    const int angulo = Redondear(r->rad);
    const TClaseElemento clase = ClaseDeCodigo(NombreBloque(d, *r));
    // id stays -1 when the caller supplies the situation, so links then come only from enlaces.
    std::int32_t id = -1;
    if (insercion) {
        // A free text has no row: it moves alone.
        if (!situacion) {
            // The row is found by handle on the current page; if the lookup fails, the insert
            // moves alone.
            id = IdDeEntidad(bd, codigo, compartido::HexAEntero(hex), esquema.PaginaActual);
            if (id > 0) situacion = LeerSituacion(bd, codigo, id);
        }
        if (situacion) {
            Consulta q(bd, "UPDATE \"Elementos\" SET \"PosX\" = ?, \"PosY\" = ? WHERE rowid = ?");
            q.param(1, Valor(nx)).param(2, Valor(ny)).param(3, Valor(situacion->rowid)).ejecutar();
            // The copy is updated so that Recolocar places the cable ends at the new point.
            situacion->x = nx;
            situacion->y = ny;
        }
    }
    // The record's own point moves whether or not a row was found.
    PonerPunto(d, posicion, "VX1", "VY1", nx, ny);
    if (insercion) {
        RedibujarContorno(d, hex, clase, angulo, nx, ny);
        if (situacion) {
            // Links passed in by the caller spare one query per element during grid snapping.
            if (enlaces != nullptr) {
                Recolocar(esquema, bd, puntos, *situacion, *enlaces);
            } else if (id > 0) {
                const auto leidos = LeerEnlaces(bd, codigo, id);
                const auto it = leidos.find(id);
                if (it != leidos.end()) Recolocar(esquema, bd, puntos, *situacion, it->second);
            }
        }
    }
    d.SetDisplayMode(0);
    return true;
}

// Seeks the entity and leaves the walk on it; the position of its first "E" record.
std::optional<Posicion> Localizar(Dibujo& d, const std::string& hex) {
    // Seeking "E" plus the handle both finds the entity and leaves the walk on it, and the callers
    // then read and write at that position.
    if (hex.empty() || !d.Seek("E" + hex)) return std::nullopt;
    return d.GetPosition();
}

// Colocando cleared however the move ends.
class MovimientoEnCurso {
public:
    // Colocando is set for the span of the move; MoverElemento checks it after the pick, so a move
    // whose flag was cleared during picking is not applied.
    explicit MovimientoEnCurso(TEsquema& e) : mEsquema(e) { mEsquema.Colocando = true; }
    ~MovimientoEnCurso() { mEsquema.Colocando = false; }
    MovimientoEnCurso(const MovimientoEnCurso&) = delete;
    MovimientoEnCurso& operator=(const MovimientoEnCurso&) = delete;

private:
    TEsquema& mEsquema;
};

} // namespace

std::int32_t IdDeEntidad(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                         std::int32_t handle, std::int32_t pagina) {
    // A non-positive handle gives -1 without a query. Otherwise the first row on that page in
    // (Esquema, ID) order whose IDOCX converts to the handle gives the ID, and -1 means no row
    // matched.
    if (handle <= 0) return -1;
    Consulta q(bd, "SELECT \"ID\", \"IDOCX\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND "
                   "\"Pagina\" = ? ORDER BY \"Esquema\", \"ID\"");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    while (q.siguiente())
        if (compartido::HexAEntero(q.valor(1).comoTexto()) == handle) return Entero32(q.valor(0));
    return -1;
}

void RecolocarCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                     const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                     std::int32_t idElemento) {
    // The position and the element's own links are read fresh from the database, so this must
    // follow the row's update; it does nothing when there is no row or no link.
    const auto s = LeerSituacion(bd, codigo, idElemento);
    if (!s) return;
    const auto enlaces = LeerEnlaces(bd, codigo, idElemento);
    const auto it = enlaces.find(idElemento);
    if (it != enlaces.end()) Recolocar(esquema, bd, puntos, *s, it->second);
}

void DesplazarCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                     const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                     std::int32_t idElemento, std::int32_t dx, std::int32_t dy) {
    // A temporary instance reads every row and link of the schematic for a single element; keeping
    // one instance avoids repeating those reads across elements.
    DesplazamientoCables(esquema, bd, codigo, puntos).Desplazar(idElemento, dx, dy);
}

struct DesplazamientoCables::Datos {
    // The three statements are prepared once and reset before each use. INSERT OR IGNORE leaves
    // idstemp unchanged when the handle is already there.
    Datos(TEsquema& e, plataforma::datos::Conexion& c, const CodigoEsquema& cod,
          const TTablaPuntosConexion& p)
        : esquema(e), bd(c), codigo(cod), puntos(p),
          fila(c, "UPDATE \"Elementos\" SET \"PosX\" = ?, \"PosY\" = ? WHERE rowid = ?"),
          anotar(c, "INSERT OR IGNORE INTO \"idstemp\" (\"IDOCX\") VALUES (?)"),
          trasladar(c, "UPDATE \"Cable\" SET \"Pos1X\" = \"Pos1X\" + ?1, \"Pos1Y\" = "
                       "\"Pos1Y\" + ?2, \"Pos2X\" = \"Pos2X\" + ?1, \"Pos2Y\" = \"Pos2Y\" + ?2 "
                       "WHERE rowid = ?3") {}

    TEsquema& esquema;
    plataforma::datos::Conexion& bd;
    CodigoEsquema codigo;
    const TTablaPuntosConexion& puntos;
    // Per element ID: where its first row (by rowid) places it, and all its rows.
    std::unordered_map<std::int32_t, Situacion> situaciones;
    // filas keeps every rowid of an ID so that MoverFila updates duplicate rows too, while
    // situaciones keeps only the first row's position.
    std::unordered_map<std::int32_t, std::vector<std::int64_t>> filas;
    // Links of every element of the schematic, read once in the constructor.
    std::unordered_map<std::int32_t, std::vector<Enlace>> enlaces;
    std::unordered_set<std::string> marcas; // idstemp, trimmed
    Consulta fila, anotar, trasladar;
};

DesplazamientoCables::DesplazamientoCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                                           const CodigoEsquema& codigo,
                                           const TTablaPuntosConexion& puntos)
    : mDatos(std::make_unique<Datos>(esquema, bd, codigo, puntos)) {
    Datos& d = *mDatos;
    Consulta q(bd, "SELECT rowid, \"ID\", \"Clase\", \"PosX\", \"PosY\", \"Angulo\" FROM "
                   "\"Elementos\" WHERE trim(\"Esquema\") = ? ORDER BY rowid");
    q.param(1, Valor(codigo.Texto()));
    while (q.siguiente()) {
        const std::int64_t rowid = q.valor(0).comoEntero();
        const std::int32_t id = Entero32(q.valor(1));
        d.filas[id].push_back(rowid);
        // try_emplace keeps the position of the first row seen, which in rowid order is the lowest
        // rowid.
        d.situaciones.try_emplace(id, Situacion{rowid, q.valor(2).comoTexto(), Entero32(q.valor(3)),
                                                Entero32(q.valor(4)), Entero32(q.valor(5))});
    }
    d.enlaces = LeerEnlaces(bd, codigo, std::nullopt);
    // Handles already in idstemp are loaded trimmed, so cables shifted before this instance
    // existed are not shifted again.
    Consulta m(bd, "SELECT trim(\"IDOCX\") FROM \"idstemp\"");
    while (m.siguiente()) d.marcas.insert(m.valor(0).comoTexto());
}

DesplazamientoCables::~DesplazamientoCables() = default;

void DesplazamientoCables::Marcar(const std::string& marca) {
    Datos& d = *mDatos;
    // A mark already known returns without touching the table, so each mark is inserted at most
    // once per instance.
    if (!d.marcas.insert(marca).second) return;
    d.anotar.reiniciar();
    d.anotar.param(1, Valor(marca)).ejecutar();
}

std::vector<std::string> DesplazamientoCables::HandlesCables(std::int32_t idElemento) const {
    std::vector<std::string> r;
    if (const auto it = mDatos->enlaces.find(idElemento); it != mDatos->enlaces.end())
        for (const Enlace& e : it->second) r.push_back(e.handle);
    return r;
}

bool DesplazamientoCables::MoverFila(std::int32_t idElemento, std::int32_t x, std::int32_t y) {
    Datos& d = *mDatos;
    const auto it = d.filas.find(idElemento);
    // An ID with no rows returns false and changes nothing.
    if (it == d.filas.end()) return false;
    for (std::int64_t rowid : it->second) {
        d.fila.reiniciar();
        d.fila.param(1, Valor(x)).param(2, Valor(y)).param(3, Valor(rowid)).ejecutar();
    }
    // at cannot miss here, because the constructor fills filas and situaciones together for each
    // row.
    Situacion& s = d.situaciones.at(idElemento);
    s.x = x;
    s.y = y;
    return true;
}

void DesplazamientoCables::Recolocar(std::int32_t idElemento) {
    Datos& d = *mDatos;
    const auto s = d.situaciones.find(idElemento);
    const auto e = d.enlaces.find(idElemento);
    // This uses the cached position, so it places the ends at the new point only after MoverFila.
    if (s != d.situaciones.end() && e != d.enlaces.end())
        vorn::Recolocar(d.esquema, d.bd, d.puntos, s->second, e->second);
}

void DesplazamientoCables::Desplazar(std::int32_t idElemento, std::int32_t dx, std::int32_t dy) {
    Datos& datos = *mDatos;
    const auto s = datos.situaciones.find(idElemento);
    const auto it = datos.enlaces.find(idElemento);
    if (s == datos.situaciones.end() || it == datos.enlaces.end()) return;
    Dibujo& d = *datos.esquema.Dibujo;
    for (const Enlace& e : it->second) {
        if (e.pagina != datos.esquema.PaginaActual) continue;
        const auto registros = BuscarCable(d, e.handle);
        if (!registros) continue;
        // A cable marked "BO" plus its handle has only this end reattached to the element's
        // connection point, instead of the whole cable being shifted.
        if (datos.marcas.contains("BO" + e.handle)) {
            vorn::Recolocar(datos.esquema, datos.bd, datos.puntos, s->second, {e});
            continue;
        }
        if (datos.marcas.contains(e.handle)) continue; // shifted whole already
        // Marking before shifting makes a cable tied to two moved elements shift only once. For
        // example, moving one element by (10, 0) shifts both ends of the cable by 10, and the
        // element at the other end then skips it.
        Marcar(e.handle);
        for (Posicion p : registros->circulos) {
            const Registro* r = d.RegistroEn(p);
            // Circles carry one point; each is shifted from its current value by the offset.
            PonerPunto(d, p, "VX1", "VY1", Redondear(r->vx1) + dx, Redondear(r->vy1) + dy);
        }
        for (Posicion p : registros->lineas) {
            const Registro* r = d.RegistroEn(p);
            // Both ends of a line are computed from the record before either is written.
            const std::int32_t x2 = Redondear(r->vx2) + dx;
            const std::int32_t y2 = Redondear(r->vy2) + dy;
            PonerPunto(d, p, "VX1", "VY1", Redondear(r->vx1) + dx, Redondear(r->vy1) + dy);
            PonerPunto(d, p, "VX2", "VY2", x2, y2);
        }
        if (e.rowidCable != 0) {
            // The Cable row's two ends are shifted by the same offset in SQL, added to the stored
            // values.
            datos.trasladar.reiniciar();
            datos.trasladar.param(1, Valor(dx))
                .param(2, Valor(dy))
                .param(3, Valor(e.rowidCable))
                .ejecutar();
        }
    }
    d.SetDisplayMode(0);
}

namespace {

// Takes the move highlight off; a selection window's highlight is put back.
void QuitarColorMovimiento(TEsquema& esquema) {
    esquema.Dibujo->ClearHighlight();
    if (esquema.HayBloque) esquema.Refrescar();
}

} // namespace

ResultadoMovimiento MoverElemento(TEsquema& esquema, plataforma::datos::Conexion& bd,
                                  const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                                  std::int32_t handle, bool fijo, double x, double y) {
    Dibujo& d = *esquema.Dibujo;
    // A non-positive handle gives an empty hex, which Localizar reports as not found.
    const std::string hex = handle > 0 ? compartido::EnteroAHex(handle) : std::string();
    const auto posicion = Localizar(d, hex);
    if (!posicion) return ResultadoMovimiento::NoLocalizado;
    const Registro* r = d.RegistroEn(*posicion);
    // Only inserts and texts move; any other record returns SinCambio.
    if (r->tipo != TipoRegistro::Insercion && r->tipo != TipoRegistro::Texto)
        return ResultadoMovimiento::SinCambio;
    const std::int32_t ox = Redondear(r->vx1);
    const std::int32_t oy = Redondear(r->vy1);

    MovimientoEnCurso enCurso(esquema);
    bool aceptado = fijo;
    if (!fijo) {
        // The move colour is a highlight: the element's own colours (symbol, outline, tags)
        // are not touched, and they show again once the point is chosen or the move ends.
        d.Resaltar(hex, IndicesColor[kColorMoviendo]);
        d.SetPosition(*posicion);
        x = ox;
        y = oy;
        int tecla = 27;
        try {
            tecla = d.GetPointFrom("", x, y, ox, oy, 1);
        } catch (...) {
            // The highlight comes off before the exception goes on, so an aborted pick leaves no
            // move colour behind.
            QuitarColorMovimiento(esquema);
            throw;
        }
        QuitarColorMovimiento(esquema);
        d.SetPosition(*posicion);
        // The point counts only when the pick returns 13 and Colocando is still set; a fixed move
        // is accepted outright.
        aceptado = tecla == 13 && esquema.Colocando;
    }
    const std::int32_t nx = Redondear(x);
    const std::int32_t ny = Redondear(y);
    ResultadoMovimiento resultado = ResultadoMovimiento::SinCambio;
    // A point that rounds to the old one changes nothing and returns SinCambio. For example,
    // picking (100.4, 50.2) from (100, 50) rounds back to (100, 50).
    if (aceptado && (nx != ox || ny != oy)) {
        Operacion operacion(bd, &d);
        // Mover only marks the old outline records; Purge removes them before the operation is
        // confirmed.
        Mover(esquema, bd, codigo, puntos, hex, *posicion, nx, ny, nullptr, std::nullopt);
        d.Purge();
        operacion.Confirmar();
        esquema.ConexionesCambiadas();
        resultado = ResultadoMovimiento::Movido;
    }
    // Only interactive moves regenerate the drawing here, and they do so whether or not the point
    // was accepted.
    if (!fijo) d.Regen();
    return resultado;
}

ResultadoMovimiento GirarElemento(TEsquema& esquema, plataforma::datos::Conexion& bd,
                                  const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                                  std::int32_t handle, int angulo) {
    // An angle of -1 returns SinCambio before anything is read.
    if (angulo == -1) return ResultadoMovimiento::SinCambio;
    Dibujo& d = *esquema.Dibujo;
    const std::string hex = handle > 0 ? compartido::EnteroAHex(handle) : std::string();
    const auto posicion = Localizar(d, hex);
    if (!posicion) return ResultadoMovimiento::NoLocalizado;
    const Registro* r = d.RegistroEn(*posicion);
    // Only inserts turn; texts and other records return SinCambio.
    if (r->tipo != TipoRegistro::Insercion) return ResultadoMovimiento::SinCambio;
    const std::int32_t x = Redondear(r->vx1);
    const std::int32_t y = Redondear(r->vy1);
    const TClaseElemento clase = ClaseDeCodigo(NombreBloque(d, *r));

    Operacion operacion(bd, &d);
    // The angle goes to every row of the ID, not to a single rowid. A handle with no row on this
    // page still has its drawing turned, but its cables are not reattached.
    const std::int32_t id = IdDeEntidad(bd, codigo, handle, esquema.PaginaActual);
    if (id > 0) {
        Consulta q(bd, "UPDATE \"Elementos\" SET \"Angulo\" = ? WHERE trim(\"Esquema\") = ? AND "
                       "\"ID\" = ?");
        q.param(1, Valor(angulo)).param(2, Valor(codigo.Texto())).param(3, Valor(id)).ejecutar();
    }
    d.SetPosition(*posicion);
    // The insert's RAD field takes the angle exactly as given.
    d.SetField("RAD", Numero(angulo));
    RedibujarContorno(d, hex, clase, angulo, x, y);
    // This must follow the UPDATE, because RecolocarCables reads the angle back from the row.
    if (id > 0) RecolocarCables(esquema, bd, codigo, puntos, id);
    d.Purge();
    operacion.Confirmar();
    esquema.ConexionesCambiadas();
    esquema.Refrescar();
    return ResultadoMovimiento::Movido;
}

int AjustarARejilla(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                    const TTablaPuntosConexion& puntos,
                    const std::function<void(int, int)>& progreso) {
    const PasosGrid grid = LeerPasosGrid(esquema);
    Dibujo& d = *esquema.Dibujo;

    // The rows of the whole table are walked, as the progress bar counts them; the page's
    // elements are moved.
    const int total =
        static_cast<int>(Consulta(bd, "SELECT count(*) FROM \"Elementos\"").escalar().comoEntero());
    // The page's rows except class CC, in (Esquema, ID) order, with their handles in canonical
    // spelling.
    struct Fila {
        Situacion situacion;
        std::int32_t id = 0;
        std::string hex;
    };
    std::vector<Fila> filas;
    {
        Consulta q(bd, "SELECT rowid, \"Clase\", \"PosX\", \"PosY\", \"Angulo\", \"ID\", "
                       "\"IDOCX\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND \"Pagina\" = "
                       "? AND coalesce(\"Clase\", '') <> 'CC' ORDER BY \"Esquema\", \"ID\"");
        q.param(1, Valor(codigo.Texto())).param(2, Valor(static_cast<int>(esquema.PaginaActual)));
        while (q.siguiente()) {
            Fila f;
            f.situacion = {q.valor(0).comoEntero(), q.valor(1).comoTexto(), Entero32(q.valor(2)),
                           Entero32(q.valor(3)), Entero32(q.valor(4))};
            f.id = Entero32(q.valor(5));
            f.hex = HandleCanonico(q.valor(6).comoTexto());
            filas.push_back(std::move(f));
        }
    }
    const auto enlaces = LeerEnlaces(bd, codigo, std::nullopt);
    // An element without links gets this empty list, so Mover never queries links per element.
    const std::vector<Enlace> ninguno;

    int movidos = 0;
    Operacion operacion(bd, &d);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        // Snapping starts from the row's position, not the drawing's.
        const std::int32_t nx = AjustarXAGrid(f.situacion.x, grid.x);
        const std::int32_t ny = AjustarYAGrid(f.situacion.y, grid.y);
        const auto posicion = Localizar(d, f.hex);
        // Rows already on the grid are skipped but still counted for progress.
        if (nx != f.situacion.x || ny != f.situacion.y) {
            // A row whose symbol is not in the drawing has nothing to move.
            if (posicion && d.RegistroEn(*posicion)->tipo == TipoRegistro::Insercion) {
                const auto it = enlaces.find(f.id);
                Mover(esquema, bd, codigo, puntos, f.hex, *posicion, nx, ny,
                      it != enlaces.end() ? &it->second : &ninguno, f.situacion);
                ++movidos;
            }
        }
        // Progress counts page rows against the whole table, with a total of at least 1. For
        // example, 40 page rows in a 500-row table end the loop at (40, 500), and the final call
        // then reports (500, 500).
        if (progreso) progreso(static_cast<int>(i + 1), std::max(total, 1));
    }
    // One purge and one confirm cover every element moved.
    d.Purge();
    operacion.Confirmar();
    // Connections are flagged as changed only when something moved, while the refresh always
    // happens.
    if (movidos > 0) esquema.ConexionesCambiadas();
    if (progreso) progreso(std::max(total, 1), std::max(total, 1));
    esquema.Refrescar();
    return movidos;
}

} // namespace vorn
