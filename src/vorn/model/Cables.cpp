/*
 * Lets the user draw a cable between two element connection points on the current schematic page,
 * and records which element points the cable joins. IndicePuntosConexion reads the page's element
 * rows and places each rotated connection point in a sorted grid of 8-unit cells. It keeps those
 * rows until the database state or the point table changes. DibujarCable takes the clicks and
 * looks up both ends with one index. It then checks the pair with ComprobarConexion and the link
 * table, redraws the polyline onto the exact end point, and inserts one link row per end.
 */
#include "vorn/model/Cables.h"

#include "platform/base/Redondeo.h"
#include "platform/cad/Dibujo.h"
#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "shared/Numeros.h"
#include "vorn/model/ConsultasEntidad.h"
#include "vorn/model/Esquema.h"
#include "vorn/model/Paleta.h"
#include "vorn/model/Simbolos.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <numbers>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Classes whose point 2 is a second input rather than an output; EsSalida and EsEntrada both
// depend on this list.
bool DosEntradasPosibles(const std::string& clase) {
    return clase == "C4" || clase == "CM" || clase == "PA" || clase == "A3" || clase == "CO";
}

} // namespace

// Rotates the offset (dx, dy) by angulo degrees and adds the rounded result to (x, y). Example:
// angulo 90, dx 10, dy 0 gives cos about 0 and sin 1, so x gains 0 and y gains 10.
void GirarDesplazamiento(std::int32_t& x, std::int32_t& y, int angulo, std::int32_t dx,
                         std::int32_t dy) {
    const double a = angulo * std::numbers::pi / 180.0;
    x += plataforma::RedondearEntero(std::cos(a) * dx - std::sin(a) * dy);
    y += plataforma::RedondearEntero(std::sin(a) * dx + std::cos(a) * dy);
}

// Makes the segment horizontal or vertical by moving only the second point. Directions within 45
// degrees of straight up or down keep x1: from (0, 0) to (3, 10) theta is about 73, so x2 becomes
// 0. Exactly 45 degrees counts as horizontal and 135 as vertical. Coincident points are left
// alone, since they give no direction.
void ElegirCodo(double x1, double y1, double& x2, double& y2) {
    if (x1 == x2 && y1 == y2) return;
    double theta = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
    if (theta < 0) theta += 360.0;
    const bool vertical = (theta > 45 && theta <= 135) || (theta > 225 && theta <= 315);
    if (vertical) {
        x2 = x1;
    } else {
        y2 = y1;
    }
}

// Builds a fresh index on each call, so the page's rows are read every time; several lookups
// should share one IndicePuntosConexion, as DibujarCable does.
std::optional<PuntoHallado> PuntoConexionCercano(plataforma::datos::Conexion& bd,
                                                 const CodigoEsquema& codigo,
                                                 const TTablaPuntosConexion& puntos, std::int32_t x,
                                                 std::int32_t y, std::int32_t pagina) {
    return IndicePuntosConexion(bd).Cercano(codigo, puntos, x, y, pagina);
}

namespace {

// A point within kAlcance of a click lies in the click's cell or a neighbour.
constexpr std::int32_t kAlcance = 2;
// Grid cell side. With kAlcance 2 the search square is 5 units wide, so it spans at most two cells
// per axis.
constexpr std::int32_t kCelda = 8;

// Packs a cell pair into one key: cx fills the high 32 bits and cy, taken as unsigned, fills the
// low 32, so distinct pairs never share a key.
std::int64_t Celda(std::int32_t cx, std::int32_t cy) {
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
}
// Floor division by kCelda, so negative coordinates fall in the cell below them: 7 gives 0, -1
// gives -1, -8 gives -1 and -9 gives -2. Plain division would put -1 in cell 0.
std::int32_t Casilla(std::int32_t v) {
    return v >= 0 ? v / kCelda : -((-v + kCelda - 1) / kCelda);
}

} // namespace

IndicePuntosConexion::IndicePuntosConexion(plataforma::datos::Conexion& bd) : mBd(bd) {}
IndicePuntosConexion::~IndicePuntosConexion() = default;

IndicePuntosConexion::Estado IndicePuntosConexion::EstadoActual(const CodigoEsquema& codigo,
                                                                std::int32_t pagina) {
    // The cached rows stay valid only while all of these match: code, page, the table version and
    // epoch reported by the connection, and SQLite's data_version, which changes when another
    // connection commits.
    Estado e{codigo.Texto(), pagina, mBd.versionTabla("Elementos"), mBd.epoca(), 0};
    if (!mVersionDatos) mVersionDatos = std::make_unique<Consulta>(mBd, "PRAGMA data_version");
    e.versionDatos = mVersionDatos->escalar().comoEntero();
    return e;
}

// Compares the caller's point table with the copy taken by the last Leer on type and both offsets;
// any difference forces a re-read, because the stored positions were computed from it.
bool IndicePuntosConexion::MismaTabla(const TTablaPuntosConexion& puntos) const {
    for (int k = 0; k < kNumClases; ++k)
        for (int n = kPuntoMinimo; n <= kPuntoMaximo; ++n) {
            const auto clase = static_cast<TClaseElemento>(k);
            const TPuntoConexion& a = puntos.Punto(clase, n);
            const TPuntoConexion& b = mTabla.Punto(clase, n);
            if (a.Tipo != b.Tipo || a.DespX != b.DespX || a.DespY != b.DespY) return false;
        }
    return true;
}

void IndicePuntosConexion::Leer(const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                                std::int32_t pagina) {
    // The three arrays are rebuilt together: mCeldas entries index into mPuntos, and mPuntos
    // entries index into mClases.
    mPuntos.clear();
    mCeldas.clear();
    mClases.clear();
    for (int k = 0; k < kNumClases; ++k)
        for (int n = kPuntoMinimo; n <= kPuntoMaximo; ++n) {
            const auto clase = static_cast<TClaseElemento>(k);
            mTabla.Poner(clase, n, puntos.Punto(clase, n));
        }
    // Codes compare trimmed. Three key-index ranges, merged in key order: the exact code, the
    // codes stored with blanks after it (they sort just after it, before code + "!"), and those
    // with blanks before it (they sort before "!"); the last two are empty as a rule. Only the
    // schematic's rows are read, never the whole table.
    const std::string filas = "SELECT \"ID\", \"PosX\", \"PosY\", \"Clase\", \"Angulo\", "
                              "\"Esquema\" FROM \"Elementos\" WHERE \"Pagina\" = ?2 AND "
                              "coalesce(\"Clase\", '') <> 'CC' AND ";
    // ORDER BY covers the whole UNION ALL, so rows arrive by stored code, then ID, which fixes the
    // index order Cercano uses to pick a winner. The strict > keeps the second range from
    // repeating exact matches. The ?1 >= '!' test keeps the third range from repeating them when
    // the code itself sorts below '!'. Rows of class CC are skipped; a null class is kept.
    Consulta q(mBd, filas + "\"Esquema\" = ?1 UNION ALL " + filas +
                        "\"Esquema\" > ?1 AND \"Esquema\" < ?1 || '!' AND trim(\"Esquema\") = ?1 "
                        "UNION ALL " +
                        filas +
                        "\"Esquema\" < '!' AND ?1 >= '!' AND trim(\"Esquema\") = ?1 "
                        "ORDER BY 6, 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    while (q.siguiente()) {
        const auto entero = [&](int i) {
            // Null columns read as 0, so a row with no angle is placed unrotated.
            return q.valor(i).esNulo() ? 0 : static_cast<std::int32_t>(q.valor(i).comoEntero());
        };
        const std::string clase = q.valor(3).esNulo() ? std::string() : q.valor(3).comoTexto();
        // A page holds few kinds: a walk finds each one's text.
        const auto c = std::find(mClases.begin(), mClases.end(), clase);
        // Taken before the push, so for a new class it equals the old size, which is the index the
        // new entry receives.
        const auto indiceClase = static_cast<std::size_t>(c - mClases.begin());
        if (c == mClases.end()) mClases.push_back(clase);
        const TClaseElemento k = ClaseDeCodigo(clase);
        const std::int32_t id = entero(0), x = entero(1), y = entero(2), angulo = entero(4);
        for (int n = kPuntoMinimo; n <= kPuntoMaximo; ++n) {
            const TPuntoConexion& p = puntos.Punto(k, n);
            // A negative type marks a point number the class does not have.
            if (p.Tipo < 0) continue;
            std::int32_t px = x;
            std::int32_t py = y;
            GirarDesplazamiento(px, py, angulo, p.DespX, p.DespY);
            // Each cell entry records the index its point is about to get in mPuntos.
            mCeldas.push_back(
                {Celda(Casilla(px), Casilla(py)), static_cast<std::uint32_t>(mPuntos.size())});
            mPuntos.push_back({px, py, id, n, indiceClase});
        }
    }
    // Cercano's lower_bound with point 0 and its early break assume entries ordered by cell, then
    // by point index.
    std::sort(mCeldas.begin(), mCeldas.end());
}

std::optional<PuntoHallado> IndicePuntosConexion::Cercano(const CodigoEsquema& codigo,
                                                          const TTablaPuntosConexion& puntos,
                                                          std::int32_t x, std::int32_t y,
                                                          std::int32_t pagina) {
    const Estado estado = EstadoActual(codigo, pagina);
    // Clearing the state before reading means that if Leer throws, the next call reads again
    // rather than trusting partly rebuilt arrays.
    if (mEstado != estado || !MismaTabla(puntos)) {
        mEstado.reset();
        Leer(codigo, puntos, pagina);
        mEstado = estado;
    }
    // The first point in search order among the cells the reach touches.
    std::optional<std::uint32_t> mejor;
    // The result is not the closest point. Among all points within kAlcance on both axes, the one
    // with the lowest index wins: first by stored code, then element ID, then point number.
    // Example: x 7 scans cells Casilla(5) = 0 and Casilla(9) = 1.
    for (std::int32_t cx = Casilla(x - kAlcance); cx <= Casilla(x + kAlcance); ++cx)
        for (std::int32_t cy = Casilla(y - kAlcance); cy <= Casilla(y + kAlcance); ++cy) {
            const std::int64_t celda = Celda(cx, cy);
            for (auto it = std::lower_bound(mCeldas.begin(), mCeldas.end(), EnCelda{celda, 0});
                 it != mCeldas.end() && it->celda == celda; ++it) {
                const std::uint32_t i = it->punto;
                // Entries within a cell rise by index, so once past the best so far, nothing later
                // in this cell can win.
                if (mejor && i > *mejor) break;
                const Punto& p = mPuntos[i];
                if (std::abs(p.x - x) <= kAlcance && std::abs(p.y - y) <= kAlcance) {
                    mejor = i;
                    break;
                }
            }
        }
    if (!mejor) return std::nullopt;
    const Punto& p = mPuntos[*mejor];
    return PuntoHallado{p.punto, mClases[p.clase], p.id, p.x, p.y};
}

// Point numbers above 2 are always outputs; point 2 is an output unless the class takes two
// inputs; point 1 never is.
bool EsSalida(int punto, const std::string& clase) {
    return punto > 2 || (punto == 2 && !DosEntradasPosibles(clase));
}

// Point 1 is an input except on CB and PI, whose point 1 ComprobarConexion handles separately;
// point 2 is an input only for two-input classes.
bool EsEntrada(int punto, const std::string& clase) {
    return (punto == 1 && clase != "CB" && clase != "PI") ||
           (punto == 2 && DosEntradasPosibles(clase));
}

// Checks run in a fixed order and the first match wins. Example: CB point 2 against another
// class's point 3 gives CabeceraConSalida, although both are outputs and would otherwise give
// DosSalidas. Two PI point 1 ends are also refused. The only input pair set apart is CO point 2
// with a TE input, which is TE point 1.
ReglaConexion ComprobarConexion(int p1, const std::string& c1, int p2, const std::string& c2) {
    const bool cabecera1 = c1 == "CB" && (p1 == 1 || p1 == 2);
    const bool cabecera2 = c2 == "CB" && (p2 == 1 || p2 == 2);
    if ((cabecera1 && EsSalida(p2, c2)) || (cabecera2 && EsSalida(p1, c1)))
        return ReglaConexion::CabeceraConSalida;
    const bool entradaPagina1 = c1 == "PI" && p1 == 1;
    const bool entradaPagina2 = c2 == "PI" && p2 == 1;
    if ((entradaPagina1 && (EsSalida(p2, c2) || entradaPagina2)) ||
        (entradaPagina2 && EsSalida(p1, c1)))
        return ReglaConexion::EntradaPaginaConSalida;
    if (EsSalida(p1, c1) && EsSalida(p2, c2)) return ReglaConexion::DosSalidas;
    if (EsEntrada(p1, c1) && EsEntrada(p2, c2)) {
        if ((c1 == "CO" && p1 == 2 && c2 == "TE") || (c2 == "CO" && p2 == 2 && c1 == "TE"))
            return ReglaConexion::CombinadorATerminador;
        return ReglaConexion::DosEntradas;
    }
    return ReglaConexion::Valida;
}

// Valida and CombinadorATerminador fall to the default and get an empty text; DibujarCable asks
// only for the four refusals.
const char* MensajeConexion(ReglaConexion regla) {
    switch (regla) {
    case ReglaConexion::CabeceraConSalida:
        return "La cabecera no se puede unir con la toma de salida de un elemento.";
    case ReglaConexion::EntradaPaginaConSalida:
        return "No se pude unir un elemento de entrada en página con una toma de salida.";
    case ReglaConexion::DosSalidas:
        return "No se pueden unir dos tomas de salida.";
    case ReglaConexion::DosEntradas:
        return "No se pueden unir dos tomas de entrada.";
    default:
        return "";
    }
}

namespace {

// True when that element point already has a link row in this schematic; stored codes are compared
// trimmed.
bool TomaOcupada(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, std::int32_t id,
                 int toma) {
    Consulta q(bd, "SELECT 1 FROM \"CabElems\" WHERE trim(\"Esquema\") = ? AND \"IDElem\" = ? "
                   "AND \"Toma\" = ? LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(id)).param(3, Valor(toma));
    return q.siguiente();
}

// Adds one link row; DibujarCable passes punta 1 for the cable's start and 2 for its end.
void Enlazar(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, std::int32_t elemento,
             std::int32_t cable, int toma, int punta) {
    Consulta q(bd, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                   "\"PuntaCable\") VALUES (?, ?, ?, ?, ?)");
    q.param(1, Valor(codigo.Texto()))
        .param(2, Valor(elemento))
        .param(3, Valor(cable))
        .param(4, Valor(toma))
        .param(5, Valor(punta))
        .ejecutar();
}

} // namespace

CableDibujado DibujarCable(TEsquema& esquema, plataforma::datos::Conexion& bd,
                           const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                           std::int32_t idCable, bool ortogonal, bool& esquemaConectado) {
    auto& control = *esquema.Dibujo;
    CableDibujado r;
    control.SetInputMode(3);
    // Colocando marks a placement in progress; if it is cleared while input is awaited, the loop
    // abandons the cable.
    esquema.Colocando = true;
    control.SetLayer("OBJECTS");
    control.SetColor(IndicesColor[kColorCable]);
    control.SetLineType(256);
    // Every abandoned path comes here: it ends the placement, erases whatever was drawn under
    // r.handle, and returns an empty result carrying only the message, if one is given.
    const auto terminar = [&](const char* mensaje) {
        esquema.Colocando = false;
        if (!r.handle.empty()) BorrarEntidad(esquema, compartido::HexAEntero(r.handle));
        r = CableDibujado{};
        if (mensaje != nullptr) r.mensaje = mensaje;
        return r;
    };

    double px = 0;
    double py = 0;
    int tecla = control.GetPoint("", px, py);
    // Only key 13 accepts the first point; any other result cancels with no message.
    if (tecla != 13) return terminar(nullptr);
    const std::int32_t xPicado = plataforma::RedondearEntero(px);
    const std::int32_t yPicado = plataforma::RedondearEntero(py);
    // Both ends are looked up on the page as it stands: the rows are read once.
    IndicePuntosConexion indice(bd);
    const auto inicio = indice.Cercano(codigo, puntos, xPicado, yPicado, esquema.PaginaActual);
    if (!inicio) return terminar("Debe pulsar sobre una conexion de un elemento");

    std::vector<TTramo> tramos;
    // The cable starts on the found connection point, not on the raw click.
    double ux = inicio->x;
    double uy = inicio->y;
    while (true) {
        double nx = ux;
        double ny = uy;
        tecla = control.GetPointFrom("", nx, ny, ux, uy, 1);
        // Only accepted points are squared off; then each is rounded to whole units.
        if (ortogonal && tecla == 13) ElegirCodo(ux, uy, nx, ny);
        nx = plataforma::RedondearEntero(nx);
        ny = plataforma::RedondearEntero(ny);
        // Key 27 finishes the cable at the last accepted point.
        if (tecla == 27 && esquema.Colocando) break;
        // Any other end of the input leaves the end element unknown: no cable.
        if (tecla != 13 || !esquema.Colocando) return terminar(nullptr);
        // The first segment creates the entity and takes its handle; later circles and lines join
        // that same entity.
        if (tramos.empty()) {
            control.AddCircle("", ux, uy, 0.1);
            r.handle = control.GetHandle();
        } else {
            control.AddCircle(r.handle, ux, uy, 0.1);
        }
        TTramo t;
        t.Init(ux, uy, nx, ny);
        tramos.push_back(t);
        control.AddLine(r.handle, ux, uy, nx, ny);
        control.SetEntityColor(r.handle, 256);
        ux = nx;
        uy = ny;
    }
    if (tramos.empty()) return terminar(nullptr);

    // The end is looked up with the same index as the start, at the last accepted point.
    const auto fin = indice.Cercano(codigo, puntos, plataforma::RedondearEntero(ux),
                                    plataforma::RedondearEntero(uy), esquema.PaginaActual);
    if (!fin) return terminar("Debe pulsar sobre una conexion de otro elemento");
    const ReglaConexion regla =
        ComprobarConexion(inicio->punto, inicio->clase, fin->punto, fin->clase);
    // This pair is kept as drawn: the last segment is not moved onto the found point, no link rows
    // are written, and the start coordinates are the raw click.
    if (regla == ReglaConexion::CombinadorATerminador) {
        // Accepted as drawn, with no links.
        esquema.Colocando = false;
        control.AddCircle(r.handle, ux, uy, 0.1);
        control.SetEntityColor(r.handle, 256);
        r.x1 = xPicado;
        r.y1 = yPicado;
        r.x2 = plataforma::RedondearEntero(ux);
        r.y2 = plataforma::RedondearEntero(uy);
        return r;
    }
    if (regla != ReglaConexion::Valida) return terminar(MensajeConexion(regla));
    // Both ends are checked for an existing cable before anything is written.
    if (TomaOcupada(bd, codigo, inicio->id, inicio->punto) ||
        TomaOcupada(bd, codigo, fin->id, fin->punto))
        return terminar("No se pueden conectar dos cables a una misma toma.");

    esquemaConectado = false;
    // Moves the last segment's end onto the exact connection point found, keeping its start.
    tramos.back().Init(tramos.back().X1(), tramos.back().Y1(), fin->x, fin->y);
    esquema.Colocando = false;
    // Drawn again from the list, under the same handle, ending on the exact point.
    control.DeleteEntity("E", r.handle);
    control.Purge();
    control.AddCircle(r.handle, tramos.front().X1(), tramos.front().Y1(), 0.1);
    for (const TTramo& t : tramos) {
        control.AddLine(r.handle, t.X1(), t.Y1(), t.X2(), t.Y2());
        control.AddCircle(r.handle, t.X2(), t.Y2(), 0.1);
    }
    control.SetEntityColor(r.handle, 256);
    control.Regen();
    // Returned ends are the first segment's start and the moved last end, rounded.
    r.x1 = plataforma::RedondearEntero(tramos.front().X1());
    r.y1 = plataforma::RedondearEntero(tramos.front().Y1());
    r.x2 = plataforma::RedondearEntero(tramos.back().X2());
    r.y2 = plataforma::RedondearEntero(tramos.back().Y2());
    // If either insert throws, the drawn entity is erased and the exception passes on to the
    // caller.
    try {
        Enlazar(bd, codigo, inicio->id, idCable, inicio->punto, 1);
        Enlazar(bd, codigo, fin->id, idCable, fin->punto, 2);
    } catch (...) {
        BorrarEntidad(esquema, compartido::HexAEntero(r.handle));
        throw;
    }
    return r;
}

} // namespace vorn
