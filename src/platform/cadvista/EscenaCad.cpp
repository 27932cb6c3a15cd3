#include "platform/cadvista/EscenaCad.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plataforma::cadvista {

namespace {

QRectF Caja(const QLineF& l)
{
    return QRectF(l.p1(), l.p2()).normalized();
}

// Uniform scale of a map (the view never stretches one axis more than the other).
double EscalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

struct FuenteMedida {
    QFont fuente;
    QFontMetricsF medidas;
};

// Fonts by family and pixel size, kept for one painting.
class CacheFuentes {
public:
    const FuenteMedida& Dar(const QString& familia, int pixeles)
    {
        const QString clave = familia + QLatin1Char('/') + QString::number(pixeles);
        auto it = mFuentes.find(clave);
        if (it == mFuentes.end()) {
            QFont f(familia);
            f.setStyleHint(QFont::SansSerif);
            f.setPixelSize(pixeles);
            it = mFuentes.insert(clave, FuenteMedida{f, QFontMetricsF(f)});
        }
        return *it;
    }

    // Height of the capitals as a share of the pixel size of a family.
    double ProporcionMayusculas(const QString& familia)
    {
        auto it = mProporcion.find(familia);
        if (it == mProporcion.end()) {
            const FuenteMedida& ref = Dar(familia, 100);
            double p = ref.medidas.capHeight() / 100.0;
            if (!(p > 0.3 && p < 1.0))
                p = 0.72;
            it = mProporcion.insert(familia, p);
        }
        return *it;
    }

private:
    QHash<QString, FuenteMedida> mFuentes;
    QHash<QString, double> mProporcion;
};

} // namespace

void EscenaCad::Limpiar()
{
    mGrupos.clear();
    mTextos.clear();
}

GrupoTrazos& EscenaCad::Grupo(QRgb color, bool discontinuo)
{
    for (auto& g : mGrupos)
        if (g.color == color && g.discontinuo == discontinuo)
            return g;
    GrupoTrazos& g = mGrupos.emplace_back();
    g.color = color;
    g.discontinuo = discontinuo;
    return g;
}

void EscenaCad::AnadirTexto(TextoEscena texto)
{
    mTextos.push_back(std::move(texto));
}

void EscenaCad::PonerFondo(QImage imagen, const QTransform& pixelAHoja)
{
    mFondo = std::move(imagen);
    mFondoAHoja = pixelAHoja;
}

std::size_t EscenaCad::Primitivas() const
{
    std::size_t n = mTextos.size();
    for (const auto& g : mGrupos)
        n += g.lineas.size() + g.circulos.size() + g.poligonos.size();
    return n;
}

QRectF EscenaCad::Extension() const
{
    QRectF r;
    auto unir = [&r](const QRectF& c) { r = r.isNull() ? c : r.united(c); };
    for (const auto& g : mGrupos) {
        for (const auto& l : g.lineas)
            unir(Caja(l));
        for (const auto& c : g.circulos)
            unir(QRectF(c.centro.x() - c.radio, c.centro.y() - c.radio, 2 * c.radio, 2 * c.radio));
        for (const auto& p : g.poligonos)
            unir(p.boundingRect());
    }
    for (const auto& t : mTextos)
        unir(QRectF(t.punto, QSizeF(0, 0)));
    return r;
}

void EscenaCad::Pintar(QPainter& pintor, const QTransform& t, const QRectF& visible,
                       bool conColorFondo) const
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    if (conColorFondo)
        pintor.fillRect(t.mapRect(visible), mColorFondo);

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
        if (!g.lineas.empty())
            pintor.drawLines(g.lineas.data(), int(g.lineas.size()));
        puntos.clear();
        for (const auto& c : g.circulos) {
            if (!zona.contains(c.centro) && !zona.intersects(QRectF(
                    c.centro.x() - c.radio, c.centro.y() - c.radio, 2 * c.radio, 2 * c.radio)))
                continue;
            if (c.radio * escala < 1.0)
                puntos.push_back(c.centro); // smaller than a pixel: a dot
            else
                pintor.drawEllipse(c.centro, c.radio, c.radio);
        }
        if (!puntos.empty())
            pintor.drawPoints(puntos.data(), int(puntos.size()));
        for (const auto& p : g.poligonos)
            if (p.size() > 1)
                pintor.drawPolyline(p);
    }
    PintarTextos(pintor, t, zona);
    pintor.restore();
}

void EscenaCad::PintarTextos(QPainter& pintor, const QTransform& t, const QRectF& zona) const
{
    if (mTextos.empty())
        return;
    const double escala = EscalaDe(t);
    CacheFuentes fuentes;
    pintor.setTransform(QTransform());
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    QRgb colorActual = 0;
    bool conPluma = false;
    for (const auto& tx : mTextos) {
        if (tx.texto.isEmpty())
            continue;
        const double altoPx = tx.alto * escala;
        if (altoPx < 1.0)
            continue; // below a pixel: nothing legible to paint
        // A cheap reach test: a text runs at most about its length in heights from its anchor.
        const double alcance = tx.alto * (tx.texto.size() + 1) * std::max(1.0, tx.ancho);
        if (!zona.intersects(QRectF(tx.punto.x() - alcance, tx.punto.y() - alcance,
                                    2 * alcance, 2 * alcance)))
            continue;
        const QString& familia = tx.fuente.isEmpty() ? mFuentePorDefecto : tx.fuente;
        const double proporcion = fuentes.ProporcionMayusculas(familia);
        const int pixeles = std::max(1, int(std::lround(altoPx / proporcion)));
        const FuenteMedida& f = fuentes.Dar(familia, pixeles);
        if (!conPluma || colorActual != tx.color) {
            pintor.setPen(QColor::fromRgb(tx.color));
            colorActual = tx.color;
            conPluma = true;
        }
        pintor.setFont(f.fuente);

        // Offsets of the baseline start from the anchor, in text pixels.
        double dx = 0;
        if (tx.fraccionX != 0)
            dx = -tx.fraccionX * f.medidas.horizontalAdvance(tx.texto);
        const double dy = tx.fraccionY * f.medidas.capHeight();

        const QPointF ancla = t.map(tx.punto);
        if (tx.angulo == 0 && tx.ancho == 1) {
            pintor.drawText(QPointF(ancla.x() + dx, ancla.y() + dy), tx.texto);
        } else {
            pintor.save();
            pintor.translate(ancla);
            pintor.rotate(-tx.angulo);
            if (tx.ancho > 0 && tx.ancho != 1)
                pintor.scale(tx.ancho, 1);
            pintor.drawText(QPointF(dx, dy), tx.texto);
            pintor.restore();
        }
    }
}

} // namespace plataforma::cadvista
