#include "plataforma/cadvista/EscenaCad.h"

#include "plataforma/base/Redondeo.h"
#include "plataforma/cadvista/RasterLineas.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace plataforma::cadvista {

namespace {

QRectF Caja(const QLineF& l) {
    return QRectF(l.p1(), l.p2()).normalized();
}

QRectF CajaCirculo(const CirculoEscena& c) {
    return QRectF(c.centro.x() - c.radio, c.centro.y() - c.radio, 2 * c.radio, 2 * c.radio);
}

// Uniform scale of a map (the view never stretches one axis more than the other).
double EscalaDe(const QTransform& t) {
    return std::sqrt(std::abs(t.determinant()));
}

// A font at one pixel size and width, with what laying out a text needs.
struct FuenteRaster {
    QFont fuente;
    QRawFont cruda;
    double mayusculas = 0; // height of the capitals, pixels
};

// Glyphs of many texts of one font and colour, painted in one call.
struct Tanda {
    int fuente = -1;
    QRgb color = 0;
    std::uint64_t sello = 0; // the painting that last used it
    QList<quint32> glifos;
    QList<QPointF> posiciones;
};

// Takes out of items (and their keys) those whose owner is marked, telling quitado the box
// of each. The last item takes the place of one that goes: within one pen the order of the
// items changes no pixel. True when something went.
template <class T, class FCaja, class FQuitado>
bool QuitarMarcados(std::vector<T>& items, std::vector<std::uint64_t>& claves,
                    const std::vector<char>& marcados, FCaja caja, FQuitado quitado) {
    bool alguno = false;
    for (std::size_t i = 0; i < items.size();) {
        const std::int32_t p = PosicionDeClave(claves[i]);
        if (p < 0 || std::size_t(p) >= marcados.size() || !marcados[std::size_t(p)]) {
            ++i;
            continue;
        }
        quitado(p, caja(items[i]));
        alguno = true;
        if (i + 1 != items.size()) {
            items[i] = std::move(items.back());
            claves[i] = claves.back();
        }
        items.pop_back();
        claves.pop_back();
    }
    return alguno;
}

// Whether two boxes overlap, as QRectF::intersects tells it for boxes that are not empty.
inline bool Cruzan(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

// True when the items a and b share come in the same order in both.
template <class T>
bool MismoOrdenComun(const std::vector<T>& a, const std::vector<T>& b) {
    auto comunes = [](const std::vector<T>& de, const std::vector<T>& en) {
        std::vector<T> r;
        for (const T& x : de)
            if (std::find(en.begin(), en.end(), x) != en.end()) r.push_back(x);
        return r;
    };
    return comunes(a, b) == comunes(b, a);
}

std::uint64_t Pluma(const GrupoTrazos& g) {
    return (std::uint64_t(g.color) << 1) | (g.discontinuo ? 1u : 0u);
}

} // namespace

// Fonts by family, pixel size and width, and the batches of glyphs, kept from paint to paint.
struct EscenaCad::Cache {
    int generacion = 0; // grows when the default family changes: texts lay out again
    std::map<std::tuple<QString, int, int>, int> indices;
    std::vector<std::unique_ptr<FuenteRaster>> fuentes;
    QHash<QString, double> proporcion;
    std::unordered_map<std::uint64_t, int> indicesTandas; // font << 32 | colour
    std::vector<Tanda> tandas;
    std::vector<int> orden; // batches in the order of their first text, this painting
    std::uint64_t sello = 0;
    QList<QPointF> avances; // scratch

    // How the last image painted layered its pens and batches: the pixels outside a zone
    // repainted later keep that layering, so a zone may only be repainted alone while the
    // pens and batches it shares with the rest of the image keep their order.
    bool hayUltima = false;
    QTransform ultimaT;
    QSize ultimoTamano;
    std::vector<std::uint64_t> ultimosGrupos;
    std::vector<int> ultimasTandas;

    // The back colour with the background raster over it, as last painted for one map and
    // image size: later paints copy it instead of drawing the raster again.
    QImage fondoPintado;
    QTransform fondoT;
    qint64 fondoClave = 0;
    QRgb fondoColor = 0;

    int Fuente(const QString& familia, int pixeles, int estiramiento) {
        const auto clave = std::make_tuple(familia, pixeles, estiramiento);
        auto it = indices.find(clave);
        if (it != indices.end()) return it->second;
        auto f = std::make_unique<FuenteRaster>();
        f->fuente = QFont(familia);
        f->fuente.setStyleHint(QFont::SansSerif);
        f->fuente.setPixelSize(pixeles);
        if (estiramiento != 100) f->fuente.setStretch(estiramiento);
        f->cruda = QRawFont::fromFont(f->fuente);
        f->mayusculas = f->cruda.isValid() ? f->cruda.capHeight() : 0;
        if (!(f->mayusculas > 0)) f->mayusculas = QFontMetricsF(f->fuente).capHeight();
        fuentes.push_back(std::move(f));
        const int indice = int(fuentes.size()) - 1;
        indices.emplace(clave, indice);
        return indice;
    }

    // Height of the capitals as a share of the pixel size of a family.
    double ProporcionMayusculas(const QString& familia) {
        auto it = proporcion.find(familia);
        if (it == proporcion.end()) {
            double p = fuentes[std::size_t(Fuente(familia, 100, 100))]->mayusculas / 100.0;
            if (!(p > 0.3 && p < 1.0)) p = 0.72;
            it = proporcion.insert(familia, p);
        }
        return *it;
    }

    int TandaDe(int fuente, QRgb color) {
        const std::uint64_t clave = (std::uint64_t(std::uint32_t(fuente)) << 32) | color;
        auto it = indicesTandas.find(clave);
        if (it != indicesTandas.end()) return it->second;
        Tanda& t = tandas.emplace_back();
        t.fuente = fuente;
        t.color = color;
        const int indice = int(tandas.size()) - 1;
        indicesTandas.emplace(clave, indice);
        return indice;
    }
};

QRectF AlcanceTexto(const TextoEscena& t) {
    // No glyph is wider than about one and a half capital heights, and a turned text stays
    // within its length of its anchor.
    const double alcance =
        t.alto * (1.5 * double(t.texto.size()) + 2) * std::max(1.0, std::abs(t.ancho));
    return QRectF(t.punto.x() - alcance, t.punto.y() - alcance, 2 * alcance, 2 * alcance);
}

EscenaCad::EscenaCad() : mCache(std::make_unique<Cache>()) {}
EscenaCad::~EscenaCad() = default;
EscenaCad::EscenaCad(EscenaCad&&) noexcept = default;
EscenaCad& EscenaCad::operator=(EscenaCad&&) noexcept = default;

void EscenaCad::Limpiar() {
    for (auto& g : mGrupos) {
        g.lineas.clear();
        g.circulos.clear();
        g.poligonos.clear();
        g.clavesLineas.clear();
        g.clavesCirculos.clear();
        g.clavesPoligonos.clear();
        g.primera = UINT64_MAX;
        mGruposLibres.push_back(std::move(g));
    }
    mGrupos.clear();
    mTextos.clear();
    mTextosQuitados = 0;
    mEnCambio = false;
}

GrupoTrazos& EscenaCad::Grupo(QRgb color, bool discontinuo, std::uint64_t clave) {
    for (std::size_t i = 0; i < mGrupos.size(); ++i) {
        GrupoTrazos& g = mGrupos[i];
        if (g.color == color && g.discontinuo == discontinuo) {
            g.primera = std::min(g.primera, clave);
            return g;
        }
    }
    // A new pen goes last; TerminarCambio puts it in its place when it comes in a change.
    GrupoTrazos& g = mGrupos.emplace_back();
    if (!mGruposLibres.empty()) {
        g = std::move(mGruposLibres.back());
        mGruposLibres.pop_back();
    }
    g.color = color;
    g.discontinuo = discontinuo;
    g.primera = clave;
    return g;
}

void EscenaCad::AnotarZona(std::int32_t propietario, const QRectF& caja) {
    if (!mEnCambio) return;
    auto it = std::lower_bound(mPropietarios.begin(), mPropietarios.end(), propietario);
    if (it == mPropietarios.end() || *it != propietario) return;
    QRectF& zona = mZonas[std::size_t(it - mPropietarios.begin())];
    // United by hand: a box without width or height (a dot, a straight line) still counts.
    if (zona.width() < 0) {
        zona = caja;
        return;
    }
    const double x0 = std::min(zona.left(), caja.left()), y0 = std::min(zona.top(), caja.top());
    const double x1 = std::max(zona.right(), caja.right()),
                 y1 = std::max(zona.bottom(), caja.bottom());
    zona = QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

void EscenaCad::AnadirLinea(QRgb color, bool discontinuo, const QLineF& linea,
                            std::uint64_t clave) {
    GrupoTrazos& g = Grupo(color, discontinuo, clave);
    g.lineas.push_back(linea);
    g.clavesLineas.push_back(clave);
    if (mEnCambio) AnotarZona(PosicionDeClave(clave), Caja(linea));
}

void EscenaCad::AnadirCirculo(QRgb color, bool discontinuo, const CirculoEscena& circulo,
                              std::uint64_t clave) {
    GrupoTrazos& g = Grupo(color, discontinuo, clave);
    g.circulos.push_back(circulo);
    g.clavesCirculos.push_back(clave);
    if (mEnCambio) AnotarZona(PosicionDeClave(clave), CajaCirculo(circulo));
}

void EscenaCad::AnadirPoligono(QRgb color, bool discontinuo, QPolygonF poligono,
                               std::uint64_t clave) {
    GrupoTrazos& g = Grupo(color, discontinuo, clave);
    if (mEnCambio) AnotarZona(PosicionDeClave(clave), poligono.boundingRect());
    g.poligonos.push_back(std::move(poligono));
    g.clavesPoligonos.push_back(clave);
}

void EscenaCad::AnadirTexto(TextoEscena texto) {
    texto.alcance = AlcanceTexto(texto);
    if (mEnCambio) {
        AnotarZona(texto.propietario, texto.alcance);
        mTextosNuevos.push_back(std::move(texto));
        return;
    }
    mTextos.push_back(std::move(texto));
}

void EscenaCad::EmpezarCambio(const std::vector<std::int32_t>& propietarios) {
    mEnCambio = true;
    mPropietarios = propietarios;
    mZonas.assign(propietarios.size(), QRectF(0, 0, -1, -1));
    mTextosNuevos.clear();
    mGruposTocados.assign(mGrupos.size(), 0);
    if (propietarios.empty()) return;

    std::vector<char> marcados(std::size_t(std::max(0, propietarios.back())) + 1, 0);
    for (std::int32_t p : propietarios)
        if (p >= 0) marcados[std::size_t(p)] = 1;
    auto quitado = [this](std::int32_t p, const QRectF& caja) { AnotarZona(p, caja); };
    for (std::size_t i = 0; i < mGrupos.size(); ++i) {
        GrupoTrazos& g = mGrupos[i];
        bool alguno = QuitarMarcados(
            g.lineas, g.clavesLineas, marcados, [](const QLineF& l) { return Caja(l); }, quitado);
        alguno |= QuitarMarcados(g.circulos, g.clavesCirculos, marcados, CajaCirculo, quitado);
        alguno |= QuitarMarcados(
            g.poligonos, g.clavesPoligonos, marcados,
            [](const QPolygonF& p) { return p.boundingRect(); }, quitado);
        if (alguno) mGruposTocados[i] = 1;
    }
    // Texts that go leave their place (and key) for the ones that come back in their stead.
    for (TextoEscena& t : mTextos) {
        const std::int32_t p = t.propietario;
        if (t.quitado || p < 0 || std::size_t(p) >= marcados.size() || !marcados[std::size_t(p)])
            continue;
        AnotarZona(p, t.alcance);
        t.quitado = true;
        ++mTextosQuitados;
    }
}

std::vector<QRectF> EscenaCad::TerminarCambio() {
    // A pen that lost items may now first be used later; one left empty goes.
    for (std::size_t i = 0; i < mGruposTocados.size() && i < mGrupos.size(); ++i) {
        if (!mGruposTocados[i]) continue;
        GrupoTrazos& g = mGrupos[i];
        g.primera = UINT64_MAX;
        for (const auto* claves : {&g.clavesLineas, &g.clavesCirculos, &g.clavesPoligonos})
            for (std::uint64_t c : *claves) g.primera = std::min(g.primera, c);
    }
    for (std::size_t i = mGrupos.size(); i-- > 0;) {
        if (mGrupos[i].primera != UINT64_MAX) continue;
        mGruposLibres.push_back(std::move(mGrupos[i]));
        mGrupos.erase(mGrupos.begin() + std::ptrdiff_t(i));
    }
    auto porPrimera = [](const GrupoTrazos& a, const GrupoTrazos& b) {
        return a.primera < b.primera;
    };
    if (!std::is_sorted(mGrupos.begin(), mGrupos.end(), porPrimera))
        std::stable_sort(mGrupos.begin(), mGrupos.end(), porPrimera);

    // Texts back in drawing order.
    auto porClave = [](const TextoEscena& a, const TextoEscena& b) { return a.clave < b.clave; };
    std::sort(mTextosNuevos.begin(), mTextosNuevos.end(), porClave);
    std::vector<TextoEscena> sinSitio;
    for (TextoEscena& t : mTextosNuevos) {
        auto it = std::lower_bound(mTextos.begin(), mTextos.end(), t, porClave);
        if (it != mTextos.end() && it->clave == t.clave && it->quitado) {
            *it = std::move(t);
            --mTextosQuitados;
        } else {
            sinSitio.push_back(std::move(t));
        }
    }
    mTextosNuevos.clear();
    if (sinSitio.size() <= 16) {
        for (TextoEscena& t : sinSitio)
            mTextos.insert(std::upper_bound(mTextos.begin(), mTextos.end(), t, porClave),
                           std::move(t));
    } else {
        const auto mitad = std::ptrdiff_t(mTextos.size());
        for (TextoEscena& t : sinSitio) mTextos.push_back(std::move(t));
        std::inplace_merge(mTextos.begin(), mTextos.begin() + mitad, mTextos.end(), porClave);
    }
    // Places left empty are given up once they are many.
    if (mTextosQuitados > 64 && mTextosQuitados > mTextos.size() / 8) {
        std::erase_if(mTextos, [](const TextoEscena& t) { return t.quitado; });
        mTextosQuitados = 0;
    }

    std::vector<QRectF> zonas;
    for (const QRectF& z : mZonas)
        if (z.width() >= 0) zonas.push_back(z);
    mEnCambio = false;
    mPropietarios.clear();
    mZonas.clear();
    return zonas;
}

void EscenaCad::PonerFuentePorDefecto(const QString& familia) {
    if (familia == mFuentePorDefecto) return;
    mFuentePorDefecto = familia;
    ++mCache->generacion;
}

void EscenaCad::PonerFondo(QImage imagen, const QTransform& pixelAHoja) {
    mFondo = std::move(imagen);
    mFondoAHoja = pixelAHoja;
}

std::size_t EscenaCad::Primitivas() const {
    std::size_t n = mTextos.size() - mTextosQuitados;
    for (const auto& g : mGrupos) n += g.lineas.size() + g.circulos.size() + g.poligonos.size();
    return n;
}

QRectF EscenaCad::Extension() const {
    QRectF r;
    auto unir = [&r](const QRectF& c) { r = r.isNull() ? c : r.united(c); };
    for (const auto& g : mGrupos) {
        for (const auto& l : g.lineas) unir(Caja(l));
        for (const auto& c : g.circulos)
            unir(QRectF(c.centro.x() - c.radio, c.centro.y() - c.radio, 2 * c.radio, 2 * c.radio));
        for (const auto& p : g.poligonos) unir(p.boundingRect());
    }
    for (const auto& t : mTextos)
        if (!t.quitado) unir(QRectF(t.punto, QSizeF(0, 0)));
    return r;
}

void EscenaCad::Pintar(QPainter& pintor, const QTransform& t, const QRectF& visible,
                       bool conColorFondo) const {
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    if (conColorFondo) pintor.fillRect(t.mapRect(visible), mColorFondo);

    if (!mFondo.isNull()) {
        pintor.setTransform(mFondoAHoja * t);
        pintor.drawImage(QPointF(0, 0), mFondo);
    }

    pintor.setTransform(t);
    pintor.setBrush(Qt::NoBrush);
    const double escala = EscalaDe(t);
    // Margin so that what touches the border still paints.
    const QRectF zona = visible.adjusted(-1, -1, 1, 1);
    std::vector<QPointF> puntos;
    for (const auto& g : mGrupos) {
        QPen pluma(QColor::fromRgb(g.color), 0, g.discontinuo ? Qt::DashLine : Qt::SolidLine);
        pluma.setCosmetic(true);
        pintor.setPen(pluma);
        if (!g.lineas.empty()) pintor.drawLines(g.lineas.data(), int(g.lineas.size()));
        puntos.clear();
        for (const auto& c : g.circulos) {
            if (!zona.contains(c.centro) && !zona.intersects(CajaCirculo(c))) continue;
            if (c.radio * escala < 1.0)
                puntos.push_back(c.centro); // smaller than a pixel: a dot
            else
                pintor.drawEllipse(c.centro, c.radio, c.radio);
        }
        if (!puntos.empty()) pintor.drawPoints(puntos.data(), int(puntos.size()));
        for (const auto& p : g.poligonos)
            if (p.size() > 1) pintor.drawPolyline(p);
    }
    PintarTextos(pintor, t, zona, zona, false);
    pintor.restore();
}

void EscenaCad::PintarEnImagen(QImage& imagen, const QTransform& t) const {
    PintarEnImagen(imagen, t, imagen.rect());
}

void EscenaCad::PintarEnImagen(QImage& imagen, const QTransform& t, const QRect& zonaPedida) const {
    QRect zonaPx = zonaPedida.intersected(imagen.rect());
    if (zonaPx.isEmpty()) return;
    const QTransform inversa = t.inverted();
    // What decides the picture is the whole image; zona only limits the pixels written.
    const QRectF zonaImagen = inversa.mapRect(QRectF(imagen.rect())).adjusted(-1, -1, 1, 1);
    if (!RasterLineas::Admite(imagen) || t.type() > QTransform::TxScale) {
        QPainter pintor(&imagen);
        pintor.fillRect(imagen.rect(), mColorFondo);
        Pintar(pintor, t, inversa.mapRect(QRectF(imagen.rect())), false);
        mCache->hayUltima = false;
        return;
    }

    // The layering of this painting, against the one the rest of the image was painted with.
    Cache& cache = *mCache;
    std::vector<std::uint64_t> grupos;
    grupos.reserve(mGrupos.size());
    for (const auto& g : mGrupos) grupos.push_back(Pluma(g));
    OrdenarTandas(t, zonaImagen);
    if (zonaPx != imagen.rect() &&
        !(cache.hayUltima && cache.ultimaT == t && cache.ultimoTamano == imagen.size() &&
          MismoOrdenComun(grupos, cache.ultimosGrupos) &&
          MismoOrdenComun(cache.orden, cache.ultimasTandas)))
        zonaPx = imagen.rect();
    cache.hayUltima = true;
    cache.ultimaT = t;
    cache.ultimoTamano = imagen.size();
    cache.ultimosGrupos = std::move(grupos);
    cache.ultimasTandas = cache.orden;

    const bool entera = zonaPx == imagen.rect();
    // Two pixels around: the one-pixel pens and the rounding of the ends.
    const QRectF zonaPintura = inversa.mapRect(QRectF(zonaPx).adjusted(-2, -2, 2, 2));
    const double zx0 = zonaPintura.left(), zx1 = zonaPintura.right(), zy0 = zonaPintura.top(),
                 zy1 = zonaPintura.bottom();
    // Outside a zone, what cannot reach it is not even mapped.
    auto lejos = [&](double ax, double ay, double bx, double by) {
        return !entera && (std::max(ax, bx) < zx0 || std::min(ax, bx) > zx1 ||
                           std::max(ay, by) < zy0 || std::min(ay, by) > zy1);
    };
    if (mFondo.isNull()) {
        if (entera) {
            imagen.fill(mColorFondo);
        } else {
            const QRgb fondo = mColorFondo.rgb();
            for (int y = zonaPx.top(); y <= zonaPx.bottom(); ++y) {
                QRgb* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
                std::fill(fila + zonaPx.left(), fila + zonaPx.right() + 1, fondo);
            }
        }
    } else {
        const QTransform fondoT = mFondoAHoja * t;
        if (cache.fondoPintado.size() != imagen.size() ||
            cache.fondoPintado.format() != imagen.format() || cache.fondoT != fondoT ||
            cache.fondoClave != mFondo.cacheKey() || cache.fondoColor != mColorFondo.rgb()) {
            cache.fondoPintado = QImage(imagen.size(), imagen.format());
            cache.fondoPintado.fill(mColorFondo);
            QPainter pintor(&cache.fondoPintado);
            pintor.setTransform(fondoT);
            pintor.drawImage(QPointF(0, 0), mFondo);
            cache.fondoT = fondoT;
            cache.fondoClave = mFondo.cacheKey();
            cache.fondoColor = mColorFondo.rgb();
        }
        const qsizetype bytes = qsizetype(zonaPx.width()) * qsizetype(sizeof(QRgb));
        for (int y = zonaPx.top(); y <= zonaPx.bottom(); ++y)
            std::memcpy(imagen.scanLine(y) + zonaPx.left() * qsizetype(sizeof(QRgb)),
                        cache.fondoPintado.constScanLine(y) +
                            zonaPx.left() * qsizetype(sizeof(QRgb)),
                        std::size_t(bytes));
    }

    // Scale and translation only: mapped by hand, point by point.
    const double sx = t.m11(), sy = t.m22(), tx = t.dx(), ty = t.dy();
    auto map = [=](const QPointF& p) { return QPointF(p.x() * sx + tx, p.y() * sy + ty); };
    const double escala = EscalaDe(t);

    RasterLineas raster(imagen);
    if (!entera) raster.PonerZona(zonaPx);
    struct Grande {
        QRgb color;
        bool discontinuo;
        CirculoEscena circulo;
    };
    std::vector<Grande> grandes;
    for (const auto& g : mGrupos) {
        raster.PonerColor(g.color, g.discontinuo);
        for (const auto& l : g.lineas)
            if (!lejos(l.x1(), l.y1(), l.x2(), l.y2())) raster.Linea(map(l.p1()), map(l.p2()));
        for (const auto& p : g.poligonos)
            for (qsizetype k = 1; k < p.size(); ++k)
                if (!lejos(p[k - 1].x(), p[k - 1].y(), p[k].x(), p[k].y()))
                    raster.Linea(map(p[k - 1]), map(p[k]));
        for (const auto& c : g.circulos) {
            if (c.radio * escala < 1.0) {
                if (!lejos(c.centro.x(), c.centro.y(), c.centro.x(), c.centro.y()))
                    raster.Punto(map(c.centro));
            } else if (zonaPintura.intersects(CajaCirculo(c))) {
                grandes.push_back({g.color, g.discontinuo, c});
            }
        }
    }

    QPainter pintor(&imagen);
    if (!entera) pintor.setClipRect(zonaPx);
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setBrush(Qt::NoBrush);
    if (!grandes.empty()) {
        pintor.setTransform(t);
        for (const auto& c : grandes) {
            QPen pluma(QColor::fromRgb(c.color), 0, c.discontinuo ? Qt::DashLine : Qt::SolidLine);
            pluma.setCosmetic(true);
            pintor.setPen(pluma);
            pintor.drawEllipse(c.circulo.centro, c.circulo.radio, c.circulo.radio);
        }
    }
    PintarTextos(pintor, t, zonaImagen, zonaPintura, true);
}

void EscenaCad::OrdenarTandas(const QTransform& t, const QRectF& zonaImagen) const {
    Cache& cache = *mCache;
    ++cache.sello;
    cache.orden.clear();
    const double escala = EscalaDe(t);
    // The last font looked up, for the many texts in a row that share it.
    const QString* ultimaFamilia = nullptr;
    int ultimosPixeles = -1, ultimoEstiramiento = -1, ultimaFuente = -1;
    for (const auto& tx : mTextos) {
        if (tx.quitado || tx.texto.isEmpty()) continue;
        const double altoPx = tx.alto * escala;
        if (altoPx < 1.0) continue; // below a pixel: nothing legible to paint
        if (!Cruzan(zonaImagen, tx.alcance)) continue;

        if (tx.escalaPreparada != escala || tx.generacionPreparada != cache.generacion) {
            const QString& familia = tx.fuente.isEmpty() ? mFuentePorDefecto : tx.fuente;
            const double proporcion = cache.ProporcionMayusculas(familia);
            const int pixeles = std::max(1, RedondearEntero(altoPx / proporcion));
            const int estiramiento = RedondearEntero(std::clamp(tx.ancho * 100, 1.0, 4000.0));
            if (!ultimaFamilia || pixeles != ultimosPixeles || estiramiento != ultimoEstiramiento ||
                *ultimaFamilia != familia) {
                ultimaFuente = cache.Fuente(familia, pixeles, estiramiento);
                ultimaFamilia = &familia;
                ultimosPixeles = pixeles;
                ultimoEstiramiento = estiramiento;
            }
            tx.fuentePreparada = ultimaFuente;
            tx.tandaPreparada = cache.TandaDe(ultimaFuente, tx.color);
            tx.glifosPreparados = false;
            tx.escalaPreparada = escala;
            tx.generacionPreparada = cache.generacion;
        }
        if (!cache.fuentes[std::size_t(tx.fuentePreparada)]->cruda.isValid() || tx.angulo != 0)
            continue;
        Tanda& tanda = cache.tandas[std::size_t(tx.tandaPreparada)];
        if (tanda.sello != cache.sello) {
            tanda.sello = cache.sello;
            tanda.glifos.clear();
            tanda.posiciones.clear();
            cache.orden.push_back(tx.tandaPreparada);
        }
    }
}

void EscenaCad::PintarTextos(QPainter& pintor, const QTransform& t, const QRectF& zonaImagen,
                             const QRectF& zonaPintura, bool tandasOrdenadas) const {
    if (mTextos.empty()) return;
    const double escala = EscalaDe(t);
    Cache& cache = *mCache;
    // Batches by font and colour, in the order of their first text in the image.
    if (!tandasOrdenadas) OrdenarTandas(t, zonaImagen);
    pintor.setTransform(QTransform());
    pintor.setRenderHint(QPainter::TextAntialiasing, true);

    // Texts that are not turned are laid out here and painted by font and colour in one call
    // each; turned ones are painted one by one.
    for (const auto& tx : mTextos) {
        if (tx.quitado || tx.texto.isEmpty() || tx.alto * escala < 1.0) continue;
        if (!Cruzan(zonaPintura, tx.alcance) || !Cruzan(zonaImagen, tx.alcance)) continue;
        const FuenteRaster& f = *cache.fuentes[std::size_t(tx.fuentePreparada)];
        const QPointF ancla = t.map(tx.punto);

        if (!f.cruda.isValid()) {
            const QFontMetricsF medidas(f.fuente);
            const double dx = -tx.fraccionX * medidas.horizontalAdvance(tx.texto);
            const double dy = tx.fraccionY * medidas.capHeight();
            pintor.save();
            pintor.setPen(QColor::fromRgb(tx.color));
            pintor.setFont(f.fuente);
            pintor.translate(ancla);
            pintor.rotate(-tx.angulo);
            pintor.drawText(QPointF(dx, dy), tx.texto);
            pintor.restore();
            continue;
        }

        if (!tx.glifosPreparados) {
            tx.glifosPreparados = true;
            int n = int(tx.texto.size());
            tx.glifos.resize(n);
            tx.glifosValidos =
                f.cruda.glyphIndexesForChars(tx.texto.constData(), n, tx.glifos.data(), &n);
            if (tx.glifosValidos) {
                tx.glifos.resize(n);
                cache.avances.resize(n);
                f.cruda.advancesForGlyphIndexes(tx.glifos.constData(), cache.avances.data(), n);
                double ancho = 0;
                for (int k = 0; k < n; ++k) ancho += cache.avances[k].x();
                // Baseline start relative to the anchor, in text pixels.
                double x = -tx.fraccionX * ancho;
                const double y0 = tx.fraccionY * f.mayusculas;
                tx.posiciones.resize(n);
                for (int k = 0; k < n; ++k) {
                    tx.posiciones[k] = QPointF(x, y0);
                    x += cache.avances[k].x();
                }
            } else {
                tx.glifos.clear();
                tx.posiciones.clear();
            }
        }
        if (!tx.glifosValidos) continue;

        if (tx.angulo != 0) {
            QGlyphRun corrida;
            corrida.setRawFont(f.cruda);
            corrida.setGlyphIndexes(tx.glifos);
            corrida.setPositions(tx.posiciones);
            pintor.save();
            pintor.setPen(QColor::fromRgb(tx.color));
            pintor.translate(ancla);
            pintor.rotate(-tx.angulo);
            pintor.drawGlyphRun(QPointF(0, 0), corrida);
            pintor.restore();
            continue;
        }

        Tanda& tanda = cache.tandas[std::size_t(tx.tandaPreparada)];
        tanda.glifos.append(tx.glifos);
        for (const QPointF& p : tx.posiciones) tanda.posiciones.append(ancla + p);
    }

    for (int indice : cache.orden) {
        Tanda& tanda = cache.tandas[std::size_t(indice)];
        if (tanda.glifos.isEmpty()) continue;
        QGlyphRun corrida;
        corrida.setRawFont(cache.fuentes[std::size_t(tanda.fuente)]->cruda);
        corrida.setGlyphIndexes(tanda.glifos);
        corrida.setPositions(tanda.posiciones);
        pintor.setPen(QColor::fromRgb(tanda.color));
        pintor.drawGlyphRun(QPointF(0, 0), corrida);
    }
}

} // namespace plataforma::cadvista
