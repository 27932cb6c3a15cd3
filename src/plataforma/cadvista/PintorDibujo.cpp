/*
 * Turns a drawing into its painted picture and supplies the maps between sheet millimetres and
 * device pixels. ConstruirEscena clears an EscenaCad, sets its back colour and background raster,
 * then feeds every primitive of the drawing's walk through a Traductor, which gives each item its
 * drawing-order key and adds it to the picture. ActualizarEscena feeds only the given records'
 * primitives between EmpezarCambio and TerminarCambio. ZonasEnImagen turns the returned boxes into
 * pixel rectangles, and HojaADispositivo and AjustarHoja build the y-flipping maps used for
 * painting.
 */
#include "plataforma/cadvista/PintorDibujo.h"

#include "plataforma/base/TextoQt.h"
#include "plataforma/cad/Dibujo.h"

#include <algorithm>
#include <functional>

namespace plataforma::cadvista {

namespace {

QRgb Rgb(const cad::ColorRGB& c) {
    return qRgb(c.r, c.g, c.b);
}

} // namespace

QRectF HojaDe(const cad::Dibujo& dibujo) {
    if (!dibujo.Fondo().isNull()) {
        const cad::Caja c = dibujo.RectanguloFondo();
        // A calibrated rectangle that is empty or has no width or height falls back to the A4
        // sheet.
        if (!c.vacia && c.x1 > c.x0 && c.y1 > c.y0)
            return QRectF(QPointF(c.x0, c.y0), QPointF(c.x1, c.y1));
    }
    return QRectF(0, 0, 210, 297);
}

namespace {

// Hands a walk's primitives to the picture, each with its drawing-order key.
class Traductor {
public:
    explicit Traductor(EscenaCad& escena) : mEscena(escena) {}

    void operator()(const cad::Primitiva& p) {
        using Clase = cad::Primitiva::Clase;
        // Items of one record come in a row: their order among them completes the key.
        mOrden = p.posicion == mPosicion ? mOrden + 1 : 0;
        mPosicion = p.posicion;
        const std::uint64_t clave = ClaveEscena(p.posicion, mOrden);
        const QRgb color = Rgb(p.color);
        switch (p.clase) {
        case Clase::Linea:
            // Only the first two points make the line; fewer than two add nothing.
            if (p.puntos.size() >= 2)
                mEscena.AnadirLinea(
                    color, p.discontinua,
                    QLineF(p.puntos[0][0], p.puntos[0][1], p.puntos[1][0], p.puntos[1][1]), clave);
            break;
        case Clase::Circulo:
            if (!p.puntos.empty())
                mEscena.AnadirCirculo(color, p.discontinua,
                                      {QPointF(p.puntos[0][0], p.puntos[0][1]), p.radio}, clave);
            break;
        case Clase::Poligono: {
            if (p.puntos.size() < 2) break;
            QPolygonF poligono;
            poligono.reserve(qsizetype(p.puntos.size()));
            for (const auto& v : p.puntos) poligono.append(QPointF(v[0], v[1]));
            mEscena.AnadirPoligono(color, p.discontinua, std::move(poligono), clave);
            break;
        }
        case Clase::Texto: {
            if (p.puntos.empty() || p.texto.empty()) break;
            TextoEscena t;
            t.punto = QPointF(p.puntos[0][0], p.puntos[0][1]);
            t.alto = p.alto;
            t.angulo = p.giro;
            // A width factor of zero or below is read as 1.
            t.ancho = p.factorAncho > 0 ? p.factorAncho : 1.0;
            const auto ancla = cad::AnclaTexto(p.justificacion);
            t.fraccionX = ancla[0];
            t.fraccionY = ancla[1];
            t.color = color;
            // Fonts by style name, converted once.
            if (!mHayFuente || p.fuente != mFuenteUtf8) {
                mFuenteUtf8 = p.fuente;
                mFuente = TextoQt(p.fuente);
                mHayFuente = true;
            }
            t.fuente = mFuente;
            t.texto = TextoQt(p.texto);
            t.clave = clave;
            t.propietario = p.propietario;
            mEscena.AnadirTexto(std::move(t));
            break;
        }
        }
    }

private:
    EscenaCad& mEscena;
    cad::Posicion mPosicion = 0;
    std::uint32_t mOrden = 0;
    QString mFuente;
    std::string mFuenteUtf8;
    bool mHayFuente = false;
};

} // namespace

void ConstruirEscena(const cad::Dibujo& dibujo, EscenaCad& escena) {
    escena.Limpiar();
    escena.PonerColorFondo(QColor::fromRgb(Rgb(dibujo.ColorFondo())));
    if (!dibujo.Fondo().isNull()) {
        const QImage& fondo = dibujo.Fondo();
        const QRectF hoja = HojaDe(dibujo);
        // Raster pixels (y down) onto the calibrated rectangle (y up).
        QTransform t;
        t.translate(hoja.left(), hoja.bottom());
        // Example: a sheet (0,0)-(420,297) with a 4200 x 2970 raster gives scales 0.1 and -0.1, so
        // raster pixel (0,0) lands at (0,297), the sheet's top-left corner with y upwards.
        t.scale(hoja.width() / fondo.width(), -hoja.height() / fondo.height());
        escena.PonerFondo(fondo, t);
    } else {
        escena.PonerFondo(QImage(), QTransform());
    }
    Traductor traductor(escena);
    dibujo.RecorrerPrimitivas(std::ref(traductor));
}

std::vector<QRectF> ActualizarEscena(const cad::Dibujo& dibujo, EscenaCad& escena,
                                     const std::vector<cad::Posicion>& propietarios) {
    // EmpezarCambio must come first so the records' old items are out before their current ones
    // are added; a fresh Traductor restarts the order count.
    escena.EmpezarCambio(propietarios);
    Traductor traductor(escena);
    dibujo.RecorrerPrimitivasDe(propietarios, std::ref(traductor));
    return escena.TerminarCambio();
}

std::vector<QRect> ZonasEnImagen(const std::vector<QRectF>& cajas, const QTransform& t,
                                 const QRect& imagen) {
    std::vector<QRect> zonas;
    for (const QRectF& caja : cajas) {
        // Two pixels around for the one-pixel pens and the rounding of the ends.
        QRect zona = t.mapRect(caja).toAlignedRect().adjusted(-2, -2, 2, 2).intersected(imagen);
        if (zona.isEmpty()) continue;
        // Boxes that meet are painted as one.
        for (bool unida = true; unida;) {
            unida = false;
            for (std::size_t i = 0; i < zonas.size(); ++i)
                if (zonas[i].intersects(zona)) {
                    zona = zona.united(zonas[i]);
                    zonas.erase(zonas.begin() + std::ptrdiff_t(i));
                    unida = true;
                    break;
                }
        }
        zonas.push_back(zona);
    }
    // Many scattered boxes: one pass over their common box costs less than one each.
    if (zonas.size() > 8) {
        QRect todas;
        for (const QRect& z : zonas) todas = todas.united(z);
        zonas.assign(1, todas);
    }
    return zonas;
}

// Example: esquina (0, 297), escala 5 and origen (0, 0) send sheet point (0, 297) to pixel (0, 0)
// and (210, 0) to (1050, 1485).
QTransform HojaADispositivo(QPointF esquina, double escala, QPointF origen) {
    // x' = (x - esquina.x) * escala + origen.x ; y' = (esquina.y - y) * escala + origen.y
    return QTransform(escala, 0, 0, -escala, origen.x() - esquina.x() * escala,
                      origen.y() + esquina.y() * escala);
}

QTransform AjustarHoja(const QRectF& hoja, const QRectF& destino) {
    // A sheet with no width or height gives the identity map rather than dividing by zero.
    if (hoja.width() <= 0 || hoja.height() <= 0) return QTransform();
    // The smaller ratio keeps both sides inside: a 210 x 297 sheet into 1000 x 1000 takes 1000/297
    // ≈ 3.37, about 707 pixels wide, so origen.x ≈ 146.5 and origen.y = 0.
    const double escala =
        std::min(destino.width() / hoja.width(), destino.height() / hoja.height());
    const QPointF origen(destino.center().x() - hoja.width() * escala / 2,
                         destino.center().y() - hoja.height() * escala / 2);
    return HojaADispositivo(QPointF(hoja.left(), hoja.bottom()), escala, origen);
}

} // namespace plataforma::cadvista
