#include "platform/cadvista/PintorDibujo.h"

#include "platform/cad/Dibujo.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace plataforma::cadvista {

namespace {

QRgb Rgb(const cad::ColorRGB& c)
{
    return qRgb(c.r, c.g, c.b);
}

QString Texto(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QRectF HojaDe(const cad::Dibujo& dibujo)
{
    if (!dibujo.Fondo().isNull()) {
        const cad::Caja c = dibujo.RectanguloFondo();
        if (!c.vacia && c.x1 > c.x0 && c.y1 > c.y0)
            return QRectF(QPointF(c.x0, c.y0), QPointF(c.x1, c.y1));
    }
    return QRectF(0, 0, 210, 297);
}

void ConstruirEscena(const cad::Dibujo& dibujo, EscenaCad& escena)
{
    escena.Limpiar();
    escena.PonerColorFondo(QColor::fromRgb(Rgb(dibujo.ColorFondo())));
    if (!dibujo.Fondo().isNull()) {
        const QImage& fondo = dibujo.Fondo();
        const QRectF hoja = HojaDe(dibujo);
        // Raster pixels (y down) onto the calibrated rectangle (y up).
        QTransform t;
        t.translate(hoja.left(), hoja.bottom());
        t.scale(hoja.width() / fondo.width(), -hoja.height() / fondo.height());
        escena.PonerFondo(fondo, t);
    } else {
        escena.PonerFondo(QImage(), QTransform());
    }

    // Fonts by style name, converted once.
    QString fuenteAnterior;
    std::string fuenteAnteriorUtf8;
    bool hayFuente = false;

    for (const cad::Primitiva& p : dibujo.Primitivas()) {
        using Clase = cad::Primitiva::Clase;
        const QRgb color = Rgb(p.color);
        switch (p.clase) {
        case Clase::Linea:
            if (p.puntos.size() >= 2)
                escena.Grupo(color, p.discontinua).lineas.emplace_back(
                    p.puntos[0][0], p.puntos[0][1], p.puntos[1][0], p.puntos[1][1]);
            break;
        case Clase::Circulo:
            if (!p.puntos.empty())
                escena.Grupo(color, p.discontinua).circulos.push_back(
                    {QPointF(p.puntos[0][0], p.puntos[0][1]), p.radio});
            break;
        case Clase::Poligono: {
            if (p.puntos.size() < 2)
                break;
            QPolygonF poligono;
            poligono.reserve(qsizetype(p.puntos.size()));
            for (const auto& v : p.puntos)
                poligono.append(QPointF(v[0], v[1]));
            escena.Grupo(color, p.discontinua).poligonos.push_back(std::move(poligono));
            break;
        }
        case Clase::Texto: {
            if (p.puntos.empty() || p.texto.empty())
                break;
            TextoEscena t;
            t.punto = QPointF(p.puntos[0][0], p.puntos[0][1]);
            t.alto = p.alto;
            t.angulo = p.giro;
            t.ancho = p.factorAncho > 0 ? p.factorAncho : 1.0;
            const auto ancla = cad::AnclaTexto(p.justificacion);
            t.fraccionX = ancla[0];
            t.fraccionY = ancla[1];
            t.color = color;
            if (!hayFuente || p.fuente != fuenteAnteriorUtf8) {
                fuenteAnteriorUtf8 = p.fuente;
                fuenteAnterior = Texto(p.fuente);
                hayFuente = true;
            }
            t.fuente = fuenteAnterior;
            t.texto = Texto(p.texto);
            escena.AnadirTexto(std::move(t));
            break;
        }
        }
    }
}

namespace {

class Mezcla {
public:
    void operator()(std::uint64_t v) noexcept
    {
        mValor = (mValor ^ v) * 0x100000001b3ULL;
        mValor ^= mValor >> 29;
    }
    void operator()(double v) noexcept { (*this)(std::bit_cast<std::uint64_t>(v)); }
    std::uint64_t Valor() const noexcept { return mValor; }

private:
    std::uint64_t mValor = 0xcbf29ce484222325ULL;
};

} // namespace

std::uint64_t HuellaDibujo(const cad::Dibujo& dibujo)
{
    Mezcla m;
    const std::hash<std::string> hashTexto;
    m(std::uint64_t(dibujo.Registros().size()));
    for (const cad::Registro& r : dibujo.Registros()) {
        m(std::uint64_t(r.tipo) | std::uint64_t(r.borrado) << 8 | std::uint64_t(r.colorFijado) << 9 |
          std::uint64_t(std::uint32_t(r.capa)) << 16 | std::uint64_t(std::uint32_t(r.color)) << 32);
        m(std::uint64_t(std::uint32_t(r.tipoLinea)) | std::uint64_t(std::uint32_t(r.estilo)) << 32);
        m(r.vx1);
        m(r.vy1);
        m(r.vx2);
        m(r.vy2);
        m(r.rad);
        m(r.giro);
        m(r.factorAncho);
        m(r.escalaX);
        m(r.escalaY);
        m(std::uint64_t(hashTexto(r.texto)));
        m(std::uint64_t(hashTexto(r.justificacion)));
    }
    for (const cad::Capa& c : dibujo.Capas())
        m(std::uint64_t(c.visible) | std::uint64_t(std::uint32_t(c.color)) << 8 |
          std::uint64_t(std::uint32_t(c.tipoLinea)) << 40);
    for (int i = 0; i <= 256; ++i)
        m(std::uint64_t(Rgb(dibujo.ColorPaleta(i))));
    m(std::uint64_t(Rgb(dibujo.ColorFondo())));
    m(std::uint64_t(dibujo.Fondo().cacheKey()));
    return m.Valor();
}

QTransform HojaADispositivo(QPointF esquina, double escala, QPointF origen)
{
    // x' = (x - esquina.x) * escala + origen.x ; y' = (esquina.y - y) * escala + origen.y
    return QTransform(escala, 0, 0, -escala, origen.x() - esquina.x() * escala,
                      origen.y() + esquina.y() * escala);
}

QTransform AjustarHoja(const QRectF& hoja, const QRectF& destino)
{
    if (hoja.width() <= 0 || hoja.height() <= 0)
        return QTransform();
    const double escala = std::min(destino.width() / hoja.width(), destino.height() / hoja.height());
    const QPointF origen(destino.center().x() - hoja.width() * escala / 2,
                         destino.center().y() - hoja.height() * escala / 2);
    return HojaADispositivo(QPointF(hoja.left(), hoja.bottom()), escala, origen);
}

} // namespace plataforma::cadvista
