/*
 * Paints an EscenaCad by one of two roads that give the same picture. Pintar does everything
 * through QPainter. PintarEnImagen, when RasterLineas admits the image and the map is only scale
 * and translation, writes lines, polygon edges and sub-pixel circles itself and leaves larger
 * circles and texts to QPainter. Both end in PintarTextos, which lays texts out in device pixels
 * with a font cache built for each call and batches the unturned glyphs of each font and colour
 * into one glyph run. Limpiar and Grupo keep emptied pen groups so that a rebuild reuses their
 * storage.
 */
#include "platform/cadvista/EscenaCad.h"

#include "platform/base/Redondeo.h"
#include "platform/cadvista/RasterLineas.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace plataforma::cadvista {

namespace {

QRectF Caja(const QLineF& l) {
    // Normalized because a line may run leftwards or downwards; Extension unites these boxes.
    return QRectF(l.p1(), l.p2()).normalized();
}

// Uniform scale of a map (the view never stretches one axis more than the other).
double EscalaDe(const QTransform& t) {
    // For a uniform scale s the determinant is s·s, or -s·s when y is flipped, so the root is s: a
    // map of (4, -4) gives sqrt(16) = 4 pixels per mm.
    return std::sqrt(std::abs(t.determinant()));
}

// A font at one pixel size and width, with what laying out a text needs.
struct FuenteRaster {
    QFont fuente;
    // Invalid when Qt cannot give a raw font; PintarTextos then draws with fuente through
    // QPainter::drawText.
    QRawFont cruda;
    double mayusculas = 0; // height of the capitals, pixels
};

// Fonts by family, pixel size and width, kept for one painting.
class CacheFuentes {
public:
    // Builds each font once per key, and a width of 100 leaves the font's stretch untouched. The
    // cap height comes from the raw font, or from QFontMetricsF when the raw font is invalid or
    // its value is not positive.
    const FuenteRaster& Dar(const QString& familia, int pixeles, int estiramiento) {
        const auto clave = std::make_tuple(familia, pixeles, estiramiento);
        auto it = mFuentes.find(clave);
        if (it == mFuentes.end()) {
            FuenteRaster f;
            f.fuente = QFont(familia);
            f.fuente.setStyleHint(QFont::SansSerif);
            f.fuente.setPixelSize(pixeles);
            if (estiramiento != 100) f.fuente.setStretch(estiramiento);
            f.cruda = QRawFont::fromFont(f.fuente);
            f.mayusculas = f.cruda.isValid() ? f.cruda.capHeight() : 0;
            if (!(f.mayusculas > 0)) f.mayusculas = QFontMetricsF(f.fuente).capHeight();
            it = mFuentes.emplace(clave, std::move(f)).first;
        }
        return it->second;
    }

    // Height of the capitals as a share of the pixel size of a family.
    double ProporcionMayusculas(const QString& familia) {
        auto it = mProporcion.find(familia);
        if (it == mProporcion.end()) {
            // Measured once per family at 100 px, so a cap height of 72 px gives 0.72. A value
            // outside 0.3–1.0, or NaN, is replaced by 0.72.
            double p = Dar(familia, 100, 100).mayusculas / 100.0;
            if (!(p > 0.3 && p < 1.0)) p = 0.72;
            it = mProporcion.insert(familia, p);
        }
        return *it;
    }

private:
    // A map keeps its values in place: painting batches hold pointers to them.
    std::map<std::tuple<QString, int, int>, FuenteRaster> mFuentes;
    QHash<QString, double> mProporcion;
};

// Glyphs of many texts of one font and colour, painted in one call.
struct Tanda {
    // Points into CacheFuentes' map, which lives through the whole PintarTextos call.
    const FuenteRaster* fuente = nullptr;
    QRgb color = 0;
    // Glyph indexes and their absolute device positions, appended in step.
    QList<quint32> glifos;
    QList<QPointF> posiciones;
};

} // namespace

void EscenaCad::Limpiar() {
    // Each group's vectors are cleared, which keeps their capacity, and the group moves to
    // mGruposLibres; texts are simply dropped.
    for (auto& g : mGrupos) {
        g.lineas.clear();
        g.circulos.clear();
        g.poligonos.clear();
        mGruposLibres.push_back(std::move(g));
    }
    mGrupos.clear();
    mTextos.clear();
}

GrupoTrazos& EscenaCad::Grupo(QRgb color, bool discontinuo) {
    // Linear search by colour and dash that returns the first match, so each pen has one group.
    for (auto& g : mGrupos)
        if (g.color == color && g.discontinuo == discontinuo) return g;
    // Groups keep the order of first use whichever spare storage they take.
    GrupoTrazos& g = mGrupos.emplace_back();
    // A spare group brings the capacity of its empty vectors; its old colour and dash are
    // overwritten just below.
    if (!mGruposLibres.empty()) {
        g = std::move(mGruposLibres.back());
        mGruposLibres.pop_back();
    }
    g.color = color;
    g.discontinuo = discontinuo;
    return g;
}

void EscenaCad::AnadirTexto(TextoEscena texto) {
    mTextos.push_back(std::move(texto));
}

void EscenaCad::PonerFondo(QImage imagen, const QTransform& pixelAHoja) {
    mFondo = std::move(imagen);
    mFondoAHoja = pixelAHoja;
}

std::size_t EscenaCad::Primitivas() const {
    std::size_t n = mTextos.size();
    // Each polygon counts as one, whatever its vertex count.
    for (const auto& g : mGrupos) n += g.lineas.size() + g.circulos.size() + g.poligonos.size();
    return n;
}

QRectF EscenaCad::Extension() const {
    QRectF r;
    // The first box replaces the null start instead of being united with it.
    auto unir = [&r](const QRectF& c) { r = r.isNull() ? c : r.united(c); };
    for (const auto& g : mGrupos) {
        for (const auto& l : g.lineas) unir(Caja(l));
        for (const auto& c : g.circulos)
            unir(QRectF(c.centro.x() - c.radio, c.centro.y() - c.radio, 2 * c.radio, 2 * c.radio));
        for (const auto& p : g.poligonos) unir(p.boundingRect());
    }
    // A text adds only its anchor point, not the extent of its letters.
    for (const auto& t : mTextos) unir(QRectF(t.punto, QSizeF(0, 0)));
    return r;
}

void EscenaCad::Pintar(QPainter& pintor, const QTransform& t, const QRectF& visible,
                       bool conColorFondo) const {
    // State is saved so the caller's painter comes back unchanged.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    // Fills only the visible area mapped to the device; PintarEnImagen passes false because it
    // fills the whole image itself.
    if (conColorFondo) pintor.fillRect(t.mapRect(visible), mColorFondo);

    if (!mFondo.isNull()) {
        // Qt applies the left map first: raster pixels go to sheet mm by mFondoAHoja, then to the
        // device by t.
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
        // Width 0 and cosmetic: one device pixel at any zoom.
        QPen pluma(QColor::fromRgb(g.color), 0, g.discontinuo ? Qt::DashLine : Qt::SolidLine);
        pluma.setCosmetic(true);
        pintor.setPen(pluma);
        // Lines and polygons are handed over whole; only circles are culled against the visible
        // area.
        if (!g.lineas.empty()) pintor.drawLines(g.lineas.data(), int(g.lineas.size()));
        puntos.clear();
        for (const auto& c : g.circulos) {
            // A circle is skipped when neither its centre nor its bounding square reaches the
            // visible area.
            if (!zona.contains(c.centro) &&
                !zona.intersects(QRectF(c.centro.x() - c.radio, c.centro.y() - c.radio, 2 * c.radio,
                                        2 * c.radio)))
                continue;
            // A radius of 0.1 mm at 4 px/mm is 0.4 px, so that circle becomes one dot, batched
            // with the group's other dots.
            if (c.radio * escala < 1.0)
                puntos.push_back(c.centro); // smaller than a pixel: a dot
            else
                pintor.drawEllipse(c.centro, c.radio, c.radio);
        }
        if (!puntos.empty()) pintor.drawPoints(puntos.data(), int(puntos.size()));
        // A polygon needs at least two vertices to have an edge.
        for (const auto& p : g.poligonos)
            if (p.size() > 1) pintor.drawPolyline(p);
    }
    PintarTextos(pintor, t, zona);
    pintor.restore();
}

void EscenaCad::PintarEnImagen(QImage& imagen, const QTransform& t) const {
    // The sheet area the image shows, found by mapping its pixel rectangle back through t.
    const QRectF visible = t.inverted().mapRect(QRectF(imagen.rect()));
    // Other formats, and maps that rotate or shear, go the QPainter road. That road fills the
    // whole image first, since Pintar is told not to fill.
    if (!RasterLineas::Admite(imagen) || t.type() > QTransform::TxScale) {
        QPainter pintor(&imagen);
        pintor.fillRect(imagen.rect(), mColorFondo);
        Pintar(pintor, t, visible, false);
        return;
    }
    imagen.fill(mColorFondo);
    // The background goes first, with a painter that ends with this block, so the raster lines lie
    // over it.
    if (!mFondo.isNull()) {
        QPainter pintor(&imagen);
        pintor.setTransform(mFondoAHoja * t);
        pintor.drawImage(QPointF(0, 0), mFondo);
    }

    // Scale and translation only: mapped by hand, point by point.
    const double sx = t.m11(), sy = t.m22(), tx = t.dx(), ty = t.dy();
    auto map = [=](const QPointF& p) { return QPointF(p.x() * sx + tx, p.y() * sy + ty); };
    const double escala = EscalaDe(t);
    const QRectF zona = visible.adjusted(-1, -1, 1, 1);

    RasterLineas raster(imagen);
    // Large circles are kept with their pen so that they can be painted after the raster pass,
    // with a single QPainter.
    struct Grande {
        QRgb color;
        bool discontinuo;
        CirculoEscena circulo;
    };
    std::vector<Grande> grandes;
    for (const auto& g : mGrupos) {
        raster.PonerColor(g.color, g.discontinuo);
        for (const auto& l : g.lineas) raster.Linea(map(l.p1()), map(l.p2()));
        // Each polygon becomes its consecutive edges, left open as stored.
        for (const auto& p : g.poligonos)
            for (qsizetype k = 1; k < p.size(); ++k) raster.Linea(map(p[k - 1]), map(p[k]));
        for (const auto& c : g.circulos) {
            // Sub-pixel circles become dots whether or not they lie in view; larger ones are kept
            // only if their square meets the visible area.
            if (c.radio * escala < 1.0)
                raster.Punto(map(c.centro));
            else if (zona.intersects(QRectF(c.centro.x() - c.radio, c.centro.y() - c.radio,
                                            2 * c.radio, 2 * c.radio)))
                grandes.push_back({g.color, g.discontinuo, c});
        }
    }

    QPainter pintor(&imagen);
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
    // Texts go last, over all strokes, as in Pintar.
    PintarTextos(pintor, t, zona);
}

void EscenaCad::PintarTextos(QPainter& pintor, const QTransform& t, const QRectF& zona) const {
    if (mTextos.empty()) return;
    const double escala = EscalaDe(t);
    CacheFuentes fuentes;
    // Texts are laid out in device pixels under an identity map, so glyphs are rasterized at their
    // real size rather than scaled.
    pintor.setTransform(QTransform());
    pintor.setRenderHint(QPainter::TextAntialiasing, true);

    // Texts that are not turned are laid out here and painted by font and colour in one call
    // each; turned ones are painted one by one.
    std::vector<Tanda> tandas;
    auto tandaDe = [&tandas](const FuenteRaster* f, QRgb color) -> Tanda& {
        for (auto& t : tandas)
            if (t.fuente == f && t.color == color) return t;
        Tanda& nueva = tandas.emplace_back();
        nueva.fuente = f;
        nueva.color = color;
        return nueva;
    };
    QList<quint32> glifos;
    QList<QPointF> avances;

    for (const auto& tx : mTextos) {
        if (tx.texto.isEmpty()) continue;
        // 2.5 mm capitals at 4 px/mm are 10 px tall.
        const double altoPx = tx.alto * escala;
        if (altoPx < 1.0) continue; // below a pixel: nothing legible to paint
        // A cheap reach test: a text runs at most about its length in heights from its anchor.
        const double alcance = tx.alto * (tx.texto.size() + 1) * std::max(1.0, tx.ancho);
        if (!zona.intersects(
                QRectF(tx.punto.x() - alcance, tx.punto.y() - alcance, 2 * alcance, 2 * alcance)))
            continue;
        const QString& familia = tx.fuente.isEmpty() ? mFuentePorDefecto : tx.fuente;
        const double proporcion = fuentes.ProporcionMayusculas(familia);
        // The pixel size is set so the capitals come out altoPx tall: 10 px with a share of 0.72
        // gives 13.9, rounded to 14, and never below 1.
        const int pixeles = std::max(1, RedondearEntero(altoPx / proporcion));
        // Width factor to percent stretch: 0.8 gives 80, clamped to 1–4000.
        const int estiramiento = RedondearEntero(std::clamp(tx.ancho * 100, 1.0, 4000.0));
        const FuenteRaster& f = fuentes.Dar(familia, pixeles, estiramiento);
        const QPointF ancla = t.map(tx.punto);

        // Without a raw font, the text is measured with QFontMetricsF and drawn with drawText,
        // turned if needed.
        if (!f.cruda.isValid()) {
            const QFontMetricsF medidas(f.fuente);
            const double dx = -tx.fraccionX * medidas.horizontalAdvance(tx.texto);
            const double dy = tx.fraccionY * medidas.capHeight();
            pintor.save();
            pintor.setPen(QColor::fromRgb(tx.color));
            pintor.setFont(f.fuente);
            pintor.translate(ancla);
            // Negative because the angle is counter-clockwise while device y points down.
            pintor.rotate(-tx.angulo);
            pintor.drawText(QPointF(dx, dy), tx.texto);
            pintor.restore();
            continue;
        }

        int n = int(tx.texto.size());
        glifos.resize(n);
        // n comes back as the glyph count, which may be lower than the character count, since a
        // surrogate pair gives one glyph. A text whose glyphs cannot be found is skipped.
        if (!f.cruda.glyphIndexesForChars(tx.texto.constData(), n, glifos.data(), &n)) continue;
        glifos.resize(n);
        avances.resize(n);
        f.cruda.advancesForGlyphIndexes(glifos.constData(), avances.data(), n);
        double ancho = 0;
        for (int k = 0; k < n; ++k) ancho += avances[k].x();
        // Baseline start relative to the anchor, in text pixels.
        const double x0 = -tx.fraccionX * ancho;
        // Device y grows downwards, so fraccionY 1 puts the baseline one cap height below the
        // anchor and the top of the capitals on it.
        const double y0 = tx.fraccionY * f.mayusculas;

        // Turned texts get positions relative to the anchor, and the painter is moved and rotated
        // for a glyph run of their own.
        if (tx.angulo != 0) {
            QList<QPointF> posiciones;
            posiciones.reserve(n);
            double x = x0;
            for (int k = 0; k < n; ++k) {
                posiciones.append(QPointF(x, y0));
                x += avances[k].x();
            }
            QGlyphRun corrida;
            corrida.setRawFont(f.cruda);
            corrida.setGlyphIndexes(glifos);
            corrida.setPositions(posiciones);
            pintor.save();
            pintor.setPen(QColor::fromRgb(tx.color));
            pintor.translate(ancla);
            pintor.rotate(-tx.angulo);
            pintor.drawGlyphRun(QPointF(0, 0), corrida);
            pintor.restore();
            continue;
        }

        // Unturned texts get absolute device positions and join the batch of their font and
        // colour.
        double x = ancla.x() + x0;
        const double y = ancla.y() + y0;
        Tanda& tanda = tandaDe(&f, tx.color);
        for (int k = 0; k < n; ++k) {
            tanda.glifos.append(glifos[k]);
            tanda.posiciones.append(QPointF(x, y));
            x += avances[k].x();
        }
    }

    // Batches are painted after every turned or fallback text, with one drawGlyphRun each; their
    // font pointers into the cache are still valid here.
    for (const Tanda& tanda : tandas) {
        QGlyphRun corrida;
        corrida.setRawFont(tanda.fuente->cruda);
        corrida.setGlyphIndexes(tanda.glifos);
        corrida.setPositions(tanda.posiciones);
        pintor.setPen(QColor::fromRgb(tanda.color));
        pintor.drawGlyphRun(QPointF(0, 0), corrida);
    }
}

} // namespace plataforma::cadvista
