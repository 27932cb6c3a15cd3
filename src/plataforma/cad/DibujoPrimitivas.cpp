// What a view needs to paint the drawing: background, palette, and the resolved primitives.
#include "plataforma/cad/Dibujo.h"

#include "plataforma/cad/Geometria.h"
#include "plataforma/cad/Texto.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace plataforma::cad {

namespace {

// Sentinel for the "not found" result of IndiceDe below; it is the largest std::size_t.
constexpr std::size_t npos = std::string::npos;
// Largest accepted background width or height in pixels; NewBackground and LoadBackground both
// refuse anything bigger.
constexpr int kMaxLadoFondo = 20000;

// Palette entries the program does not set: black for 0 and 7, a visible colour for the rest.
ColorRGB PaletaPorDefecto(int indice) {
    // Indices 10 and 12 give the same colours as 1 and 5; any index outside 0..13, negatives
    // included, falls to mid grey.
    switch (indice) {
    case 0:
        return {0, 0, 0};
    case 1:
        return {255, 0, 0};
    case 2:
        return {255, 255, 0};
    case 3:
        return {0, 255, 0};
    case 4:
        return {0, 255, 255};
    case 5:
        return {0, 0, 255};
    case 6:
        return {255, 0, 255};
    case 7:
        return {0, 0, 0};
    case 8:
        return {128, 128, 128};
    case 9:
        return {192, 192, 192};
    case 10:
        return {255, 0, 0};
    case 11:
        return {0, 170, 170}; // cyan-like
    case 12:
        return {0, 0, 255};
    case 13:
        return {200, 0, 200}; // magenta-like
    default:
        return {128, 128, 128};
    }
}

// Clamps before narrowing, so 300 becomes 255 and -5 becomes 0 instead of wrapping around.
std::uint8_t Canal(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

} // namespace

std::array<double, 2> AnclaTexto(const std::string& justificacion) {
    // fx: 0 left .. 1 right of the box; fy: 0 bottom .. 1 top. L, R, T and B fix their axis;
    // each C or M then centres the first axis still free, horizontal first.
    double fx = -1, fy = -1;
    // C and M are only counted while scanning, so their place in the string does not matter: "MC"
    // centres both axes, while "TC" centres only x because T has already fixed y.
    int centros = 0;
    for (char c : texto::Mayusculas(justificacion)) {
        switch (c) {
        case 'L':
            fx = 0;
            break;
        case 'R':
            fx = 1;
            break;
        case 'T':
            fy = 1;
            break;
        case 'B':
            fy = 0;
            break;
        case 'C':
        case 'M':
            ++centros;
            break;
        default:
            break;
        }
    }
    for (int k = 0; k < centros; ++k) {
        if (fx < 0)
            fx = 0.5;
        else if (fy < 0)
            fy = 0.5;
    }
    // An axis never set defaults to 0, so an empty or unrecognised string anchors at the
    // bottom-left, and "R" alone gives (1, 0).
    return {fx < 0 ? 0.0 : fx, fy < 0 ? 0.0 : fy};
}

// Returns the four corners of an estimated text box in drawing coordinates: the box is built with
// the anchor at the origin, turned by giro through geometria::Girar and moved to (x, y); the
// corners run lower-left, lower-right, upper-right, upper-left of the unturned box.
std::array<std::array<double, 2>, 4> CajaTexto(double x, double y, const std::string& justificacion,
                                               double alto, double factorAncho, double giro,
                                               std::string_view cadena) {
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    std::size_t caracteres = 0;
    // A byte counts unless it has the form 10xxxxxx, so a two-byte character such as é counts
    // once.
    for (unsigned char c : cadena)
        if ((c & 0xC0) != 0x80) ++caracteres;
    const double h = std::abs(alto);
    // The width is estimated, not measured: each character is taken as 0.7 of the height, scaled
    // by factorAncho, and a zero or negative factor counts as 1; for example, 4 characters at
    // height 2.5 give w = 7.
    const double w =
        static_cast<double>(caracteres) * h * 0.7 * (factorAncho > 0 ? factorAncho : 1.0);
    const auto a = AnclaTexto(justificacion);
    // Shifting by the anchor fractions puts the anchor at the origin: with w = 7 and h = 2.5, a
    // centred-middle anchor gives x0 = -3.5 and y0 = -1.25.
    const double x0 = -a[0] * w, y0 = -a[1] * h;
    const double esquinas[4][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    std::array<std::array<double, 2>, 4> caja{};
    for (int k = 0; k < 4; ++k) {
        const auto g = geometria::Girar(esquinas[k][0], esquinas[k][1], giro);
        caja[static_cast<std::size_t>(k)] = {x + g[0], y + g[1]};
    }
    return caja;
}

// ---- Background and colours ---------------------------------------------------------------

void Dibujo::NewBackground(int ancho, int alto) {
    CambioGeneral();
    // Sizes outside 1..kMaxLadoFondo leave a null image, which RectanguloFondo then reports as an
    // empty box.
    if (ancho <= 0 || alto <= 0 || ancho > kMaxLadoFondo || alto > kMaxLadoFondo) {
        mFondo = QImage();
    } else {
        mFondo = QImage(ancho, alto, QImage::Format_RGB32);
        mFondo.fill(Qt::white);
    }
    // Observers are told in both branches, including when the background was cleared.
    Notificar(ObservadorDibujo::Aviso::FondoCambiado);
}

bool Dibujo::LoadBackground(const std::string& fichero) {
    CambioGeneral();
    QImage imagen;
    // On a failed load or an oversized image, a blank default page is made if there was no image
    // yet, otherwise the current image is whitened; false is returned either way.
    if (!imagen.load(QString::fromStdString(fichero)) || imagen.width() > kMaxLadoFondo ||
        imagen.height() > kMaxLadoFondo) {
        if (mFondo.isNull())
            NewBackground(1050, 1485);
        else
            mFondo.fill(Qt::white);
        Notificar(ObservadorDibujo::Aviso::FondoCambiado);
        return false;
    }
    // Conversion stores every background in the same pixel format that NewBackground creates.
    mFondo = imagen.convertToFormat(QImage::Format_RGB32);
    Notificar(ObservadorDibujo::Aviso::FondoCambiado);
    return true;
}

// Maps pixel coordinates to drawing coordinates one axis at a time from two reference points, x =
// a·px + b and y = c·py + d; for example, (0,0)→(10,20) and (100,200)→(110,120) give a = 1, b =
// 10, c = 0.5, d = 20.
void Dibujo::CalibrateBackground(double px1, double py1, double px2, double py2, double sx1,
                                 double sy1, double sx2, double sy2) {
    // Equal pixel coordinates on an axis would divide by zero, so the calibration is left
    // unchanged.
    if (px2 == px1 || py2 == py1) return;
    const double a = (sx2 - sx1) / (px2 - px1);
    const double c = (sy2 - sy1) / (py2 - py1);
    // Rejects NaN or infinite slopes, such as those from NaN inputs or from a pixel difference
    // small enough to overflow the division.
    if (!std::isfinite(a) || !std::isfinite(c)) return;
    // Stored as {a, b, c, d}: the slope and offset for x, then for y.
    mCalibracion = {a, sx1 - a * px1, c, sy1 - c * py1};
    CambioGeneral();
    Notificar(ObservadorDibujo::Aviso::FondoCambiado);
}

Caja Dibujo::RectanguloFondo() const {
    Caja c;
    if (mFondo.isNull()) return c;
    // The extremes are pixels 0 and width-1 or height-1; with the example calibration above, a
    // 101×201 image spans x 10..110 and y 20..120.
    const double w = mFondo.width() - 1, h = mFondo.height() - 1;
    c.Incluir(mCalibracion[0] * 0 + mCalibracion[1], mCalibracion[2] * 0 + mCalibracion[3]);
    c.Incluir(mCalibracion[0] * w + mCalibracion[1], mCalibracion[2] * h + mCalibracion[3]);
    return c;
}

void Dibujo::SetBackColor(int rojo, int verde, int azul) {
    // Each component is clamped, so (300, -1, 128) is stored as (255, 0, 128).
    mColorFondo = {Canal(rojo), Canal(verde), Canal(azul)};
    CambioGeneral();
    Notificar(ObservadorDibujo::Aviso::FondoCambiado);
}

void Dibujo::SetPaletteColor(int indice, int rojo, int verde, int azul) {
    // Any index is stored as given, and from then on it overrides PaletaPorDefecto in ColorPaleta.
    mPaleta[indice] = {Canal(rojo), Canal(verde), Canal(azul)};
    // Only CambioGeneral is called here; unlike SetBackColor, no FondoCambiado notice is sent.
    CambioGeneral();
}

ColorRGB Dibujo::ColorPaleta(int indice) const {
    auto it = mPaleta.find(indice);
    // Entries set by SetPaletteColor win, and every other index falls back to the defaults, so the
    // lookup always yields a colour.
    return it != mPaleta.end() ? it->second : PaletaPorDefecto(indice);
}

// ---- Primitives ---------------------------------------------------------------------------

std::vector<Primitiva> Dibujo::Primitivas() const {
    std::vector<Primitiva> salida;
    // One slot per record is only an estimate: polygons with too few vertices add nothing, and an
    // insert adds one primitive per block element.
    salida.reserve(mRegistros.size());
    // Each primitive is copied, because the walk reuses a single Primitiva for every item.
    RecorrerPrimitivas([&salida](const Primitiva& p) { salida.push_back(p); });
    return salida;
}

void Dibujo::RecorrerPrimitivas(const std::function<void(const Primitiva&)>& visitar) const {
    // Null marks and a null index list mean every record is considered.
    Recorrer(nullptr, nullptr, visitar);
}

void Dibujo::RecorrerPrimitivasDe(const std::vector<Posicion>& propietarios,
                                  const std::function<void(const Primitiva&)>& visitar) const {
    if (propietarios.empty()) return;
    // The marks are indexed by position and span 0..mUltimaPosicion; owners at 0, at negative
    // positions or beyond the last position are ignored.
    std::vector<char> marcados(static_cast<std::size_t>(mUltimaPosicion) + 1, 0);
    for (Posicion p : propietarios)
        if (p > 0 && p <= mUltimaPosicion) marcados[static_cast<std::size_t>(p)] = 1;
    if (mDependientesAjenos) {
        // Some attribute or vertex is filed under another entity: every record is looked at.
        Recorrer(&marcados, nullptr, visitar);
        return;
    }
    // An owner's attributes or vertices are filed under its own ID, after it.
    std::vector<std::size_t> indices;
    for (Posicion p : propietarios) {
        // Each owner's own record is collected, and for inserts and polygons so are the records
        // filed under the same ID whose padre is that owner.
        const std::size_t i = IndiceDe(p);
        if (i == npos) continue;
        indices.push_back(i);
        const Registro& r = mRegistros[i];
        if (r.tipo != TipoRegistro::Insercion && r.tipo != TipoRegistro::Poligono) continue;
        auto it = mPorId.find(r.id);
        if (it == mPorId.end()) continue;
        for (Posicion q : it->second) {
            // Only positions after the owner are looked at, following the filing order noted
            // above.
            if (q <= p) continue;
            const std::size_t j = IndiceDe(q);
            if (j != npos && mRegistros[j].padre == p) indices.push_back(j);
        }
    }
    // Sorting restores record order, so primitives come out as they would in a full walk, and
    // unique removes an index reached twice, such as an owner listed twice.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    Recorrer(&marcados, &indices, visitar);
}

// One walk over the records: resolves colours, line types, highlights and block geometry, and
// hands each primitive to the visitor. One primitive is filled afresh for each item: its strings
// and points keep their storage from item to item, so the walk allocates next to nothing.
class Dibujo::Recorrido {
public:
    // Holds references to the drawing and the visitor, so it must not outlive the Recorrer call
    // that creates it.
    Recorrido(const Dibujo& d, const std::vector<char>* marcados,
              const std::function<void(const Primitiva&)>& visitar)
        : mD(d), mMarcados(marcados), mVisitar(visitar) {}

    // Vertices of every polygon, in drawing order within each polygon: one flat list sorted by
    // polygon (stable, so each polygon keeps its vertex order), looked up by binary search.
    void AnotarVertices(const std::vector<std::size_t>* indices) {
        // With an index list, only those records are scanned for vertices; the marks still filter
        // vertices by owner inside AnotarVertice.
        if (indices) {
            for (std::size_t i : *indices) AnotarVertice(mD.mRegistros[i]);
        } else {
            for (const Registro& r : mD.mRegistros) AnotarVertice(r);
        }
        // Vertices usually follow their polygon, so the list is most often sorted already.
        auto menorPadre = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(mVertices.begin(), mVertices.end(), menorPadre))
            std::stable_sort(mVertices.begin(), mVertices.end(), menorPadre);
    }

    void Emitir(const Registro& r) {
        // Deleted records and records on hidden layers are skipped first; with marks, an attribute
        // that has a parent is chosen through its insert, and anything else through its own
        // position.
        if (r.borrado || !mD.CapaVisible(r.capa)) return;
        if (mMarcados &&
            !Elegido(r.tipo == TipoRegistro::Atributo && r.padre != 0 ? r.padre : r.posicion))
            return;
        switch (r.tipo) {
        case TipoRegistro::Linea:
            Empezar(r, Primitiva::Clase::Linea);
            mP.puntos.push_back({r.vx1, r.vy1});
            mP.puntos.push_back({r.vx2, r.vy2});
            break;
        case TipoRegistro::Circulo:
            Empezar(r, Primitiva::Clase::Circulo);
            mP.puntos.push_back({r.vx1, r.vy1});
            mP.radio = std::abs(r.rad);
            break;
        case TipoRegistro::Texto:
            Empezar(r, Primitiva::Clase::Texto);
            PonerTexto(r);
            break;
        case TipoRegistro::Poligono:
            if (!EmpezarPoligono(r)) return;
            break;
        case TipoRegistro::Atributo:
            EmitirAtributo(r);
            return;
        case TipoRegistro::Insercion:
            EmitirInsercion(r);
            return;
        default:
            return; // vertices go with their polygon; block names are not drawn
        }
        // kColorPorCapa takes the place of a block colour for free entities, so "by block" falls
        // through to the layer; the line type likewise falls back to 1.
        mP.color = ResolverColor(r.color, r.capa, kColorPorCapa);
        mP.discontinua = ResolverLinea(r.tipoLinea, r.capa, 1);
        // The highlight comes last so that it overrides the resolved colour.
        AplicarResaltado(Resaltado(r.id));
        mVisitar(mP);
    }

private:
    bool Elegido(Posicion p) const {
        // Without marks every position is chosen; with marks, position 0, negative positions and
        // positions past the vector are not.
        return !mMarcados || (p > 0 && static_cast<std::size_t>(p) < mMarcados->size() &&
                              (*mMarcados)[static_cast<std::size_t>(p)] != 0);
    }

    void AnotarVertice(const Registro& r) {
        // Only live vertices with a chosen owner are kept; whether the owning polygon is deleted
        // is checked later, when the polygon itself is emitted.
        if (r.tipo == TipoRegistro::Vertice && !r.borrado && r.padre != 0 && Elegido(r.padre))
            mVertices.push_back({r.padre, {r.vx1, r.vy1}});
    }

    const Capa* CapaDe(int capa) const {
        // An index out of range gives null, which callers treat as colour 7 and line type 1.
        return capa >= 0 && capa < static_cast<int>(mD.mCapas.size())
                   ? &mD.mCapas[static_cast<std::size_t>(capa)]
                   : nullptr;
    }

    // Colour index to RGB: 0 takes the block's colour (black outside a block), 256 the layer's.
    ColorRGB ResolverColor(int color, int capa, int colorBloque) const {
        if (color == kColorPorBloque) color = colorBloque;
        if (color == kColorPorCapa) {
            const Capa* c = CapaDe(capa);
            color = c ? c->color : 7;
        }
        // "By block" can still remain here when the block colour was itself by block (an insert
        // coloured that way) or when the layer's colour is by block; both cases draw black.
        if (color == kColorPorBloque) return ColorRGB{0, 0, 0};
        return mD.ColorPaleta(color);
    }

    bool ResolverLinea(int tipo, int capa, int tipoBloque) const {
        if (tipo == kTipoLineaPorBloque) tipo = tipoBloque;
        if (tipo == kTipoLineaPorCapa) {
            const Capa* c = CapaDe(capa);
            tipo = c ? c->tipoLinea : 1;
        }
        // Only this one line type is dashed; every other resolved value draws solid.
        return tipo == kTipoLineaDiscontinua;
    }

    // The highlight colour of an entity, if it has one.
    const int* Resaltado(const std::string& id) const {
        // With no highlights set, the lookup is skipped altogether.
        if (mD.mResaltado.empty()) return nullptr;
        auto it = mD.mResaltado.find(id);
        return it != mD.mResaltado.end() ? &it->second : nullptr;
    }

    void AplicarResaltado(const int* color) {
        if (color) {
            mP.color = mD.ColorPaleta(*color);
            mP.resaltada = true;
        }
    }

    const std::string& FuenteDe(int estilo) const {
        // A function-local static, so the returned reference stays valid after the call.
        static const std::string kFuentePorDefecto("Arial");
        return estilo >= 0 && estilo < static_cast<int>(mD.mEstilos.size())
                   ? mD.mEstilos[static_cast<std::size_t>(estilo)].fuente
                   : kFuentePorDefecto;
    }

    void Empezar(const Registro& r, Primitiva::Clase clase) {
        // Every field is reset because mP is reused; otherwise text fields or a radius left from
        // the previous item would carry over into the next one.
        mP.clase = clase;
        mP.puntos.clear();
        mP.radio = 0;
        mP.alto = 0;
        mP.giro = 0;
        mP.factorAncho = 1.0;
        mP.justificacion.clear();
        mP.texto.clear();
        mP.fuente.clear();
        mP.resaltada = false;
        mP.id = r.id;
        mP.posicion = r.posicion;
        // The owner starts as the record itself; EmitirAtributo then points it at the insert.
        mP.propietario = r.posicion;
    }

    // A free text's or an attribute's anchor and text fields.
    void PonerTexto(const Registro& r) {
        // An attribute takes its anchor from PosicionAtributo, while free text uses its own point.
        mP.puntos.push_back(r.tipo == TipoRegistro::Atributo ? mD.PosicionAtributo(r)
                                                             : std::array<double, 2>{r.vx1, r.vy1});
        mP.alto = std::abs(r.rad);
        mP.giro = r.giro;
        mP.factorAncho = r.factorAncho;
        mP.justificacion = r.justificacion;
        mP.texto = r.texto;
        mP.fuente = FuenteDe(r.estilo);
    }

    // False for a polygon with fewer than two vertices, which is not drawn.
    bool EmpezarPoligono(const Registro& r) {
        // The binary search relies on AnotarVertices having sorted mVertices by owner; the run of
        // equal owners that follows holds this polygon's vertices in their original order.
        auto desde = std::lower_bound(mVertices.begin(), mVertices.end(), r.posicion,
                                      [](const auto& v, Posicion q) { return v.first < q; });
        auto hasta = desde;
        while (hasta != mVertices.end() && hasta->first == r.posicion) ++hasta;
        if (hasta - desde < 2) return false;
        Empezar(r, Primitiva::Clase::Poligono);
        for (auto it = desde; it != hasta; ++it) mP.puntos.push_back(it->second);
        return true;
    }

    void EmitirAtributo(const Registro& r) {
        const Registro* ins = mD.RegistroEn(r.padre);
        // An attribute shares its insert's visibility: a missing, deleted or layer-hidden insert,
        // or empty text, emits nothing.
        if (!ins || ins->borrado || !mD.CapaVisible(ins->capa) || r.texto.empty()) return;
        Empezar(r, Primitiva::Clase::Texto);
        mP.propietario = r.padre;
        // A fixed insert colour wins; otherwise the attribute's colour is resolved on the insert's
        // layer, with the insert's colour standing in as the block colour.
        mP.color = ResolverColor(ins->colorFijado ? ins->color : r.color, ins->capa, ins->color);
        mP.discontinua = ResolverLinea(r.tipoLinea, r.capa, 1);
        PonerTexto(r);
        AplicarResaltado(Resaltado(r.id));
        mVisitar(mP);
    }

    // Each line, circle and text of the insert's block, placed, scaled and turned.
    void EmitirInsercion(const Registro& r) {
        // A block index out of range draws nothing.
        if (r.bloque < 0 || r.bloque >= static_cast<int>(mD.mBloques.size())) return;
        const Bloque& b = mD.mBloques[static_cast<std::size_t>(r.bloque)];
        // Element points are scaled per axis, turned by the insert's angle r.rad and moved to the
        // insertion point (vx1, vy1).
        auto transformar = [&r](double x, double y) -> std::array<double, 2> {
            const auto g = geometria::Girar(x * r.escalaX, y * r.escalaY, r.rad);
            return {r.vx1 + g[0], r.vy1 + g[1]};
        };
        // Radii and text heights use the geometric mean of the two scales, so scales 2 and 8 give
        // 4, and a mirrored negative scale still gives a positive factor.
        const double escala = std::sqrt(std::abs(r.escalaX * r.escalaY));
        // Looked up once, since every element of the insert shares its ID.
        const int* colorResaltado = Resaltado(r.id);
        for (const ElementoBloque& e : b.elementos) {
            switch (e.tipo) {
            case TipoRegistro::Linea:
                Empezar(r, Primitiva::Clase::Linea);
                mP.puntos.push_back(transformar(e.x1, e.y1));
                mP.puntos.push_back(transformar(e.x2, e.y2));
                break;
            case TipoRegistro::Circulo:
                Empezar(r, Primitiva::Clase::Circulo);
                mP.puntos.push_back(transformar(e.x1, e.y1));
                mP.radio = std::abs(e.radio) * escala;
                break;
            case TipoRegistro::Texto:
                Empezar(r, Primitiva::Clase::Texto);
                mP.puntos.push_back(transformar(e.x1, e.y1));
                mP.alto = std::abs(e.radio) * escala;
                // The element's own angle is added to the insert's turn.
                mP.giro = e.giro + r.rad;
                mP.factorAncho = e.factorAncho;
                mP.justificacion = e.justificacion;
                mP.texto = e.texto;
                // The font comes from the insert's style, not from the element.
                mP.fuente = FuenteDe(r.estilo);
                break;
            default:
                continue; // attributes are records of their own
            }
            // An insert coloured through SetEntityColor shows its whole symbol in that colour.
            mP.color = r.colorFijado ? ResolverColor(r.color, r.capa, kColorPorCapa)
                                     : ResolverColor(e.color, r.capa, r.color);
            // An element whose line type is by block takes the insert's line type.
            mP.discontinua = ResolverLinea(e.tipoLinea, r.capa, r.tipoLinea);
            AplicarResaltado(colorResaltado);
            mVisitar(mP);
        }
    }

    const Dibujo& mD;
    const std::vector<char>* mMarcados; // null: every record
    const std::function<void(const Primitiva&)>& mVisitar;
    // Pairs of (owner position, vertex point), filled once per walk before anything is emitted.
    std::vector<std::pair<Posicion, std::array<double, 2>>> mVertices;
    // The visitor gets a reference to this object, which is overwritten by the next item, so
    // anything kept must be copied, as Primitivas does.
    Primitiva mP;
};

void Dibujo::Recorrer(const std::vector<char>* marcados, const std::vector<std::size_t>* indices,
                      const std::function<void(const Primitiva&)>& visitar) const {
    Recorrido recorrido(*this, marcados, visitar);
    // Vertices must be gathered before any record is emitted, because EmpezarPoligono searches the
    // gathered list.
    recorrido.AnotarVertices(indices);
    if (indices) {
        for (std::size_t i : *indices) recorrido.Emitir(mRegistros[i]);
    } else {
        for (const Registro& r : mRegistros) recorrido.Emitir(r);
    }
}

} // namespace plataforma::cad
