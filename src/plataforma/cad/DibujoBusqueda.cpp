// The record walk, the fields, and the searches of the drawing.
#include "plataforma/cad/Dibujo.h"

#include "plataforma/base/Error.h"
#include "plataforma/cad/Geometria.h"
#include "plataforma/cad/IndiceEspacial.h"
#include "plataforma/cad/Texto.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace plataforma::cad {

using geometria::kEpsilon;
using texto::Canonico;

namespace {
// The "no record" index returned by the index helpers below; it equals the largest std::size_t, so
// it can never be a valid index into mRegistros.
constexpr std::size_t npos = std::string::npos;
}

// ---- Walk ---------------------------------------------------------------------------------

std::size_t Dibujo::SiguienteVivo(std::size_t desde) const {
    // A linear scan forward that skips marked records. A start at or past the end, including npos
    // + 1 wrapping to 0 is not possible here because callers pass a real index plus one, returns
    // npos.
    for (std::size_t i = desde; i < mRegistros.size(); ++i)
        if (!mRegistros[i].borrado) return i;
    return npos;
}

// Resolves the stored position lazily, by binary search, because mRegistros is kept in ascending
// position order. An exact match is returned even when marked deleted. Otherwise the next live
// record at or after that spot is returned. For example, with positions 3, 5, 8 and mActual 4
// (purged), the search lands on 5 and returns it if live.
std::size_t Dibujo::Actual() const {
    auto it = std::lower_bound(mRegistros.begin(), mRegistros.end(), mActual,
                               [](const Registro& r, Posicion p) { return r.posicion < p; });
    const auto i = static_cast<std::size_t>(it - mRegistros.begin());
    if (it != mRegistros.end() && it->posicion == mActual)
        return i; // the current record, even when marked deleted
    return SiguienteVivo(i);
}

Registro* Dibujo::RegistroActual() {
    const std::size_t i = Actual();
    return i == npos ? nullptr : &mRegistros[i];
}

void Dibujo::First() {
    const std::size_t i = SiguienteVivo(0);
    // With no live record the position is set one past the last position given out, so Actual
    // finds nothing and Eof holds.
    mActual = i == npos ? mUltimaPosicion + 1 : mRegistros[i].posicion;
}

// Steps count only live records, starting from the resolved current record. Running off either
// end, backward too, leaves the walk past the end (Eof), not on the first record.
void Dibujo::Skip(int n) {
    std::size_t i = Actual();
    if (i == npos) return;
    if (n >= 0) {
        for (int k = 0; k < n && i != npos; ++k) i = SiguienteVivo(i + 1);
    } else {
        for (int k = 0; k < -n && i != npos; ++k) {
            std::size_t j = i;
            i = npos;
            while (j > 0) {
                --j;
                if (!mRegistros[j].borrado) {
                    i = j;
                    break;
                }
            }
        }
    }
    // Same past-the-end rule as First, so GetPosition and Eof agree after a walk that ran out.
    mActual = i == npos ? mUltimaPosicion + 1 : mRegistros[i].posicion;
}

bool Dibujo::Eof() const {
    return Actual() == npos;
}

// Returns the resolved position, not mActual as stored. After a purge this is the next live
// record's position, or one past the last when none is left.
Posicion Dibujo::GetPosition() const {
    const std::size_t i = Actual();
    return i == npos ? mUltimaPosicion + 1 : mRegistros[i].posicion;
}

// Stored as given and resolved only when read, so a purged or future position needs no check here.
void Dibujo::SetPosition(Posicion posicion) {
    mActual = posicion;
}

// The canonical key's first character is the section and the rest is the ID, so "E1A" looks for
// section 'E' and ID "1A". The ID lists are ascending, so the first match is the earliest. Keys
// shorter than two characters fail. On failure mActual is untouched.
bool Dibujo::Seek(const std::string& clave) {
    mEncontrado = false;
    const std::string c = Canonico(clave);
    if (c.size() < 2) return false;
    const char seccion = c[0];
    auto it = mPorId.find(c.substr(1));
    if (it == mPorId.end()) return false;
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i != npos && !mRegistros[i].borrado && SeccionDe(mRegistros[i].tipo) == seccion) {
            mActual = p;
            mEncontrado = true;
            return true;
        }
    }
    return false;
}

// ---- Fields -------------------------------------------------------------------------------

std::array<double, 2> Dibujo::PosicionAtributo(const Registro& atributo) const {
    // Falls back to the record's own stored point when its insert is purged or its block index is
    // out of range. It falls back to the insert's point when the attribute index is out of range.
    // Otherwise the definition point is scaled by the insert's scales, turned by its RAD and added
    // to the insert's point. With rad 0, def (2, 1), scales 2 and 3 and insert at (10, 20), this
    // gives (14, 23).
    const std::size_t ii = IndiceDe(atributo.padre);
    if (ii == npos || atributo.bloque < 0 || atributo.bloque >= static_cast<int>(mBloques.size()))
        return {atributo.vx1, atributo.vy1};
    const Registro& ins = mRegistros[ii];
    const Bloque& b = mBloques[static_cast<std::size_t>(atributo.bloque)];
    if (atributo.atributo < 0 || atributo.atributo >= static_cast<int>(b.atributos.size()))
        return {ins.vx1, ins.vy1};
    const ElementoBloque& def = b.elementos[static_cast<std::size_t>(
        b.atributos[static_cast<std::size_t>(atributo.atributo)])];
    const auto g = geometria::Girar(def.x1 * ins.escalaX, def.y1 * ins.escalaY, ins.rad);
    return {ins.vx1 + g[0], ins.vy1 + g[1]};
}

// Field names are compared after Canonico. A record marked deleted but still current can be read,
// because Actual returns it.
std::string Dibujo::GetField(const std::string& nombre) const {
    const std::size_t i = Actual();
    if (i == npos) return {};
    const Registro& r = mRegistros[i];
    const std::string n = Canonico(nombre);
    if (n == "SECTION") return std::string(1, SeccionDe(r.tipo));
    if (n == "ID") return r.id;
    if (n == "DESCR") return r.descr;
    if (n == "TEXT") return r.texto;
    // An attribute reports where it shows on the sheet, derived from its insert, not its stored
    // coordinates.
    if (n == "VX1" || n == "VY1") {
        if (r.tipo == TipoRegistro::Atributo) {
            const auto p = PosicionAtributo(r);
            return texto::Numero(n == "VX1" ? p[0] : p[1]);
        }
        return texto::Numero(n == "VX1" ? r.vx1 : r.vy1);
    }
    if (n == "VX2") return texto::Numero(r.vx2);
    if (n == "VY2") return texto::Numero(r.vy2);
    if (n == "RAD") return texto::Numero(r.rad);
    return {};
}

// AntesDeCambiarRegistro runs before any member changes, so an open checkpoint copies the record
// as it was.
void Dibujo::SetField(const std::string& nombre, const std::string& valor) {
    const std::size_t i = Actual();
    if (i == npos) return;
    AntesDeCambiarRegistro(i);
    Registro& r = mRegistros[i];
    const std::string n = Canonico(nombre);
    bool general = false; // another ID moves the record to another entity
    if (n == "DESCR") {
        r.descr = valor;
    } else if (n == "TEXT") {
        r.texto = valor;
        // A text's box depends on its string, so the spatial index entry is refreshed.
        if (r.tipo == TipoRegistro::Texto) IndexarGeometria(i);
    } else if (n == "ID") {
        // An empty or unchanged ID returns before marking the drawing modified. Otherwise the
        // position moves between ID lists, keeping each list ascending.
        const std::string nuevo = Canonico(valor);
        if (nuevo.empty() || nuevo == r.id) return;
        auto it = mPorId.find(r.id);
        if (it != mPorId.end()) {
            std::erase(it->second, r.posicion);
            if (it->second.empty()) mPorId.erase(it);
        }
        auto& lista = mPorId[nuevo];
        lista.insert(std::lower_bound(lista.begin(), lista.end(), r.posicion), r.posicion);
        // The handle counter is raised to at least the new ID's value so NuevoHandle never gives
        // it out again. For example, counter 0x10 and ID "1F" make the counter 0x1F.
        const std::uint32_t v = texto::HexAValor(nuevo);
        if (v > mUltimoHandle) mUltimoHandle = v;
        r.id = nuevo;
        general = true;
        // The record may now be an attribute or vertex whose ID differs from the record it hangs
        // from.
        mDependientesAjenos = true;
    } else if (n == "VX1" || n == "VY1" || n == "VX2" || n == "VY2" || n == "RAD") {
        double v = 0;
        if (!texto::LeerNumero(valor, v))
            throw ErrorConversion("'" + valor + "' no es un valor numérico válido.", n);
        // The number is still parsed, so a malformed value throws, but attributes keep their
        // stored coordinates because their position comes from the insert.
        if (r.tipo == TipoRegistro::Atributo) return; // attributes follow their insert
        double* campo = n == "VX1"   ? &r.vx1
                        : n == "VY1" ? &r.vy1
                        : n == "VX2" ? &r.vx2
                        : n == "VY2" ? &r.vy2
                                     : &r.rad;
        *campo = v;
        if (!r.borrado) {
            // A vertex has no index entry of its own; its polygon's box changes, so the live
            // polygon is reindexed instead.
            if (r.tipo == TipoRegistro::Vertice) {
                const std::size_t ip = IndiceDe(r.padre);
                if (ip != npos && !mRegistros[ip].borrado) IndexarGeometria(ip);
            } else {
                IndexarGeometria(i);
            }
        }
    } else if (n == "SECTION") {
        return; // a record's section follows from what it is
    } else {
        throw ErrorConversion("El campo «" + nombre + "» no existe en el dibujo.", nombre);
    }
    // An ID change can move a record between entities and reaches the whole picture. Other fields
    // only bump the change count.
    if (general)
        Modificado();
    else
        ModificadoLocal();
}

// ---- Geometry of records ------------------------------------------------------------------

std::vector<std::array<double, 2>> Dibujo::VerticesPoligono(std::size_t indicePoligono) const {
    // Vertices are the polygon's ID records after it whose padre is the polygon's position. They
    // come in ascending position order, which is drawing order.
    std::vector<std::array<double, 2>> vertices;
    const Registro& pol = mRegistros[indicePoligono];
    auto it = mPorId.find(pol.id);
    if (it == mPorId.end()) return vertices;
    for (Posicion p : it->second) {
        if (p <= pol.posicion) continue;
        const std::size_t i = IndiceDe(p);
        if (i == npos) continue;
        const Registro& v = mRegistros[i];
        if (v.tipo == TipoRegistro::Vertice && v.padre == pol.posicion && !v.borrado)
            vertices.push_back({v.vx1, v.vy1});
    }
    return vertices;
}

// Boxes feed the spatial index. Types not listed, such as vertices and attributes, give an empty
// box.
Caja Dibujo::CajaRegistro(const Registro& r) const {
    Caja c;
    switch (r.tipo) {
    case TipoRegistro::Linea:
        c.Incluir(r.vx1, r.vy1);
        c.Incluir(r.vx2, r.vy2);
        break;
    case TipoRegistro::Circulo: {
        // The absolute radius keeps the box well formed for a negative RAD.
        const double rr = std::abs(r.rad);
        c.Incluir(r.vx1 - rr, r.vy1 - rr);
        c.Incluir(r.vx1 + rr, r.vy1 + rr);
        break;
    }
    case TipoRegistro::Texto:
        for (const auto& p :
             CajaTexto(r.vx1, r.vy1, r.justificacion, r.rad, r.factorAncho, r.giro, r.texto))
            c.Incluir(p[0], p[1]);
        break;
    // The block's local box corners are scaled, turned and moved. The box of those four corners
    // encloses the placed block.
    case TipoRegistro::Insercion: {
        Caja local;
        if (r.bloque >= 0 && r.bloque < static_cast<int>(mBloques.size()))
            local = mBloques[static_cast<std::size_t>(r.bloque)].caja;
        // A block with an empty box is indexed by its insertion point alone.
        if (local.vacia) {
            c.Incluir(r.vx1, r.vy1);
            break;
        }
        // The insertion point too, so a block search finds inserts by it.
        c.Incluir(r.vx1, r.vy1);
        const double xs[2] = {local.x0, local.x1};
        const double ys[2] = {local.y0, local.y1};
        for (double lx : xs)
            for (double ly : ys) {
                const auto g = geometria::Girar(lx * r.escalaX, ly * r.escalaY, r.rad);
                c.Incluir(r.vx1 + g[0], r.vy1 + g[1]);
            }
        break;
    }
    case TipoRegistro::Poligono: {
        // Only the record is passed in, so its index is looked up to collect its vertices.
        const std::size_t i = IndiceDe(r.posicion);
        if (i != npos)
            for (const auto& v : VerticesPoligono(i)) c.Incluir(v[0], v[1]);
        break;
    }
    default:
        break;
    }
    return c;
}

// Only live "E" records stay indexed. Calling this after a record is marked deleted removes it
// from the index.
void Dibujo::IndexarGeometria(std::size_t indice) {
    if (indice == npos) return;
    const Registro& r = mRegistros[indice];
    if (SeccionDe(r.tipo) != 'E' || r.borrado) {
        mEspacial->Quitar(r.posicion);
        return;
    }
    mEspacial->Insertar(r.posicion, CajaRegistro(r));
}

void Dibujo::DesindexarGeometria(std::size_t indice) {
    if (indice != npos) mEspacial->Quitar(mRegistros[indice].posicion);
}

void Dibujo::ReconstruirIndices() {
    mPorId.clear();
    mEspacial->Vaciar();
    // Lists are filled in drawing order, so each ID list is ascending, as Seek, VerticesPoligono
    // and the searches expect.
    for (const Registro& r : mRegistros) mPorId[r.id].push_back(r.posicion);
    for (std::size_t i = 0; i < mRegistros.size(); ++i) IndexarGeometria(i);
}

bool Dibujo::Toca(const Registro& r, double x, double y, double tolerancia) const {
    // kEpsilon is added so that an aperture of 0 still hits a point lying on the geometry despite
    // rounding. A circle counts as hit anywhere inside its disc, not only near its rim.
    const double margen = tolerancia + kEpsilon;
    switch (r.tipo) {
    case TipoRegistro::Linea:
        return geometria::DistanciaSegmento(x, y, r.vx1, r.vy1, r.vx2, r.vy2) <= margen;
    case TipoRegistro::Circulo:
        return std::hypot(x - r.vx1, y - r.vy1) <= std::abs(r.rad) + margen;
    case TipoRegistro::Texto: {
        const auto caja =
            CajaTexto(r.vx1, r.vy1, r.justificacion, r.rad, r.factorAncho, r.giro, r.texto);
        return geometria::DentroOCerca({caja.begin(), caja.end()}, x, y, tolerancia);
    }
    case TipoRegistro::Insercion: {
        Caja local;
        if (r.bloque >= 0 && r.bloque < static_cast<int>(mBloques.size()))
            local = mBloques[static_cast<std::size_t>(r.bloque)].caja;
        if (local.vacia) return std::hypot(x - r.vx1, y - r.vy1) <= margen;
        // The point is taken into block coordinates by undoing the turn and the scales. The margin
        // is scaled per axis: with escalaX 2 and a margin of 1 mm, the x allowance is 0.5 block
        // units.
        const auto g = geometria::Girar(x - r.vx1, y - r.vy1, -r.rad);
        const double lx = g[0] / r.escalaX;
        const double ly = g[1] / r.escalaY;
        const double mx = margen / std::abs(r.escalaX);
        const double my = margen / std::abs(r.escalaY);
        const double x0 = std::min(local.x0, local.x1), x1 = std::max(local.x0, local.x1);
        const double y0 = std::min(local.y0, local.y1), y1 = std::max(local.y0, local.y1);
        return lx >= x0 - mx && lx <= x1 + mx && ly >= y0 - my && ly <= y1 + my;
    }
    case TipoRegistro::Poligono: {
        const std::size_t i = IndiceDe(r.posicion);
        return i != npos && geometria::DentroOCerca(VerticesPoligono(i), x, y, tolerancia);
    }
    default:
        return false;
    }
}

void Dibujo::SetAperture(int pixeles) {
    // A negative aperture is stored as 0, which means an exact hit.
    mApertura = std::max(0, pixeles);
}

double Dibujo::ToleranciaMm() const {
    if (mApertura <= 0) return 0.0;
    // The fifth view value f gives the zoom percentage: f 1 gives 200%, so 10 pixels per mm, and
    // an aperture of 5 becomes 0.5 mm. f -1 gives 50%, so 2.5 pixels per mm, and the same aperture
    // becomes 2 mm.
    const double f = GetView()[4];
    const double zoom = f >= 0 ? (f + 1.0) * 100.0 : 100.0 / (1.0 - f);
    const double pixelesPorMm = 5.0 * zoom / 100.0;
    return pixelesPorMm > 0 ? mApertura / pixelesPorMm : 0.0;
}

// ---- Searches -----------------------------------------------------------------------------

bool Dibujo::FindAt(double x, double y, Posicion desde) {
    mEncontrado = false;
    // A non-finite point finds nothing and leaves the position unchanged.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const double t = ToleranciaMm();
    const double m = t + kEpsilon;
    // Candidates come in no promised order, so the smallest matching position after desde is kept.
    // Anything at or above the best so far is skipped before the costlier hit test.
    Posicion mejor = std::numeric_limits<Posicion>::max();
    mEspacial->Candidatos(x - m, y - m, x + m, y + m, [&](Posicion p) {
        if (p <= desde || p >= mejor) return;
        const std::size_t i = IndiceDe(p);
        if (i == npos) return;
        const Registro& r = mRegistros[i];
        if (r.borrado || !CapaVisible(r.capa) || !Toca(r, x, y, t)) return;
        mejor = p;
    });
    if (mejor == std::numeric_limits<Posicion>::max()) return false;
    mActual = mejor;
    mEncontrado = true;
    return true;
}

void Dibujo::PonerPoligonoBusqueda(const std::string& h) {
    // Stored canonical and resolved only when a snapshot is built.
    mPoligonoBusqueda = Canonico(h);
}

// The defining points are the line ends and the anchors of circles, texts and inserts. Vertices
// count only when their polygon is live and on a visible layer. Polygons themselves and attributes
// add no points.
void Dibujo::PuntosGrupo(const std::string& id, std::vector<std::array<double, 2>>& puntos) const {
    puntos.clear();
    auto it = mPorId.find(id);
    if (it == mPorId.end()) return;
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i == npos) continue;
        const Registro& r = mRegistros[i];
        if (r.borrado || !CapaVisible(r.capa)) continue;
        switch (r.tipo) {
        case TipoRegistro::Linea:
            puntos.push_back({r.vx1, r.vy1});
            puntos.push_back({r.vx2, r.vy2});
            break;
        case TipoRegistro::Vertice: {
            const std::size_t ip = IndiceDe(r.padre);
            if (ip != npos && !mRegistros[ip].borrado && CapaVisible(mRegistros[ip].capa))
                puntos.push_back({r.vx1, r.vy1});
            break;
        }
        case TipoRegistro::Circulo:
        case TipoRegistro::Texto:
        case TipoRegistro::Insercion:
            puntos.push_back({r.vx1, r.vy1});
            break;
        default:
            break;
        }
    }
}

void Dibujo::CrearSnapshot(int modo, const std::string& poligono) {
    mSnapshot.clear();
    mModoSnapshot = modo;
    // A mode other than 1 or 2 leaves the snapshot empty, so FindInPolygon finds nothing.
    if (modo != 1 && modo != 2) return;
    // The search polygon: the live POLYGON record of that handle, with its vertices.
    std::vector<std::array<double, 2>> ventana;
    auto ip = mPorId.find(Canonico(poligono));
    if (ip == mPorId.end()) return;
    for (Posicion p : ip->second) {
        const std::size_t i = IndiceDe(p);
        if (i != npos && !mRegistros[i].borrado && mRegistros[i].tipo == TipoRegistro::Poligono) {
            ventana = VerticesPoligono(i);
            break;
        }
    }
    // A window with fewer than three vertices, or none found, yields an empty snapshot.
    if (ventana.size() < 3) return;

    // Only groups with a record whose box meets the window's box can have a point inside it.
    Caja cajaVentana;
    for (const auto& v : ventana) cajaVentana.Incluir(v[0], v[1]);
    const double m = kEpsilon;
    // The pointers and string_view keys refer to the records' own ID strings. They stay valid
    // because nothing changes mRegistros while the snapshot is built.
    std::vector<const std::string*> candidatos;
    std::unordered_set<std::string_view> vistos;
    mEspacial->Candidatos(cajaVentana.x0 - m, cajaVentana.y0 - m, cajaVentana.x1 + m,
                          cajaVentana.y1 + m, [&](Posicion p) {
                              const std::size_t i = IndiceDe(p);
                              if (i != npos && !mRegistros[i].borrado &&
                                  vistos.insert(mRegistros[i].id).second)
                                  candidatos.push_back(&mRegistros[i].id);
                          });

    std::vector<std::array<double, 2>> puntos;
    for (const std::string* candidato : candidatos) {
        const std::string id = *candidato;
        auto grupo = mPorId.find(id);
        if (grupo == mPorId.end()) continue;
        const std::vector<Posicion>& posiciones = grupo->second;
        // Representative: the group's first live "E" record; in mode 2 its POLYGON if any.
        Posicion primero = 0, poligonoGrupo = 0;
        for (Posicion p : posiciones) {
            const std::size_t i = IndiceDe(p);
            if (i == npos) continue;
            const Registro& r = mRegistros[i];
            if (r.borrado || SeccionDe(r.tipo) != 'E' || !CapaVisible(r.capa)) continue;
            if (primero == 0) primero = p;
            if (r.tipo == TipoRegistro::Poligono && poligonoGrupo == 0) poligonoGrupo = p;
        }
        // Groups with no live "E" record on a visible layer are skipped.
        if (primero == 0) continue;
        PuntosGrupo(id, puntos);
        if (puntos.empty()) continue;
        std::size_t dentro = 0;
        for (const auto& q : puntos)
            if (geometria::DentroOCerca(ventana, q[0], q[1], 0.0)) ++dentro;
        // With three points of which two are inside, a group is found in mode 2 only. With all
        // three inside, it is found in mode 1 only.
        if (modo == 1 && dentro == puntos.size())
            mSnapshot.push_back({primero, id});
        else if (modo == 2 && dentro > 0 && dentro < puntos.size())
            mSnapshot.push_back({poligonoGrupo != 0 ? poligonoGrupo : primero, id});
    }
    // Sorting by representative lets FindInPolygon binary-search for the first entry after desde.
    std::sort(mSnapshot.begin(), mSnapshot.end(), [](const Hallazgo& a, const Hallazgo& b) {
        return a.representante < b.representante;
    });
}

bool Dibujo::FindInPolygon(int modo, Posicion desde) {
    return FindInPolygon(modo, desde, mPoligonoBusqueda);
}

bool Dibujo::FindInPolygon(int modo, Posicion desde, const std::string& poligono) {
    mEncontrado = false;
    // The snapshot is rebuilt only on a fresh start or a change of mode. Later calls reuse it even
    // when another polygon name is passed.
    if (desde <= 0 || modo != mModoSnapshot) {
        CrearSnapshot(modo, poligono);
        mSiguienteSnapshot = 0;
    }
    // After position desde, and never an entity this snapshot has already given.
    auto it = std::upper_bound(mSnapshot.begin(), mSnapshot.end(), desde,
                               [](Posicion p, const Hallazgo& h) { return p < h.representante; });
    // mSiguienteSnapshot acts as a floor, so a desde that goes back cannot return an entity this
    // snapshot already gave.
    it = std::max(it, mSnapshot.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(mSiguienteSnapshot, mSnapshot.size())));
    for (; it != mSnapshot.end(); ++it) {
        mSiguienteSnapshot = static_cast<std::size_t>(it - mSnapshot.begin()) + 1;
        const std::size_t i = IndiceDe(it->representante);
        // A representative that is still live is used as found. Otherwise the first live "E"
        // record of the group stands in.
        if (i != npos && !mRegistros[i].borrado) {
            mActual = it->representante;
            mEncontrado = true;
            return true;
        }
        // The representative went since the snapshot: any live "E" record of the group.
        auto g = mPorId.find(it->id);
        if (g == mPorId.end()) continue;
        for (Posicion p : g->second) {
            const std::size_t j = IndiceDe(p);
            if (j != npos && !mRegistros[j].borrado && SeccionDe(mRegistros[j].tipo) == 'E') {
                mActual = p;
                mEncontrado = true;
                return true;
            }
        }
    }
    // Once exhausted, later calls with the same mode keep failing until desde is 0 again.
    mSiguienteSnapshot = mSnapshot.size();
    return false;
}

} // namespace plataforma::cad
