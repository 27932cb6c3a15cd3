/*
 * Turns a cad::Dibujo into an EscenaCad and gives the maps from sheet millimetres (y up) to device
 * pixels (y down). ConstruirEscena must run again whenever the drawing changes. HojaDe,
 * HojaADispositivo and AjustarHoja place the sheet on a screen or page.
 */
#include "platform/cadvista/PintorDibujo.h"

#include "platform/cad/Dibujo.h"

#include <algorithm>

namespace plataforma::cadvista {

namespace {

QRgb Rgb(const cad::ColorRGB& c) {
    return qRgb(c.r, c.g, c.b);
}

QString Texto(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QRectF HojaDe(const cad::Dibujo& dibujo) {
    // Uses the calibrated background rectangle when there is a background and the rectangle has
    // positive size; otherwise a 210 × 297 mm portrait sheet.
    if (!dibujo.Fondo().isNull()) {
        const cad::Caja c = dibujo.RectanguloFondo();
        if (!c.vacia && c.x1 > c.x0 && c.y1 > c.y0)
            return QRectF(QPointF(c.x0, c.y0), QPointF(c.x1, c.y1));
    }
    return QRectF(0, 0, 210, 297);
}

void ConstruirEscena(const cad::Dibujo& dibujo, EscenaCad& escena) {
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
        // Clears any background left from a previous build.
        escena.PonerFondo(QImage(), QTransform());
    }

    // Fonts by style name, converted once.
    QString fuenteAnterior;
    std::string fuenteAnteriorUtf8;
    bool hayFuente = false;

    dibujo.RecorrerPrimitivas([&](const cad::Primitiva& p) {
        using Clase = cad::Primitiva::Clase;
        const QRgb color = Rgb(p.color);
        switch (p.clase) {
        case Clase::Linea:
            // Points past the second are ignored, and a line with fewer than two is dropped.
            if (p.puntos.size() >= 2)
                escena.Grupo(color, p.discontinua)
                    .lineas.emplace_back(p.puntos[0][0], p.puntos[0][1], p.puntos[1][0],
                                         p.puntos[1][1]);
            break;
        case Clase::Circulo:
            if (!p.puntos.empty())
                escena.Grupo(color, p.discontinua)
                    .circulos.push_back({QPointF(p.puntos[0][0], p.puntos[0][1]), p.radio});
            break;
        case Clase::Poligono: {
            if (p.puntos.size() < 2) break;
            QPolygonF poligono;
            poligono.reserve(qsizetype(p.puntos.size()));
            for (const auto& v : p.puntos) poligono.append(QPointF(v[0], v[1]));
            escena.Grupo(color, p.discontinua).poligonos.push_back(std::move(poligono));
            break;
        }
        case Clase::Texto: {
            if (p.puntos.empty() || p.texto.empty()) break;
            TextoEscena t;
            t.punto = QPointF(p.puntos[0][0], p.puntos[0][1]);
            t.alto = p.alto;
            t.angulo = p.giro;
            // A factor of 0 or less means normal width.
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
    });
}

// Corner (0,297), scale 2 and origin (10,10) map (0,297) to (10,10) and (210,0) to (430,604).
QTransform HojaADispositivo(QPointF esquina, double escala, QPointF origen) {
    // x' = (x - esquina.x) * escala + origen.x ; y' = (esquina.y - y) * escala + origen.y
    return QTransform(escala, 0, 0, -escala, origen.x() - esquina.x() * escala,
                      origen.y() + esquina.y() * escala);
}

QTransform AjustarHoja(const QRectF& hoja, const QRectF& destino) {
    // A sheet without area gives the identity map.
    if (hoja.width() <= 0 || hoja.height() <= 0) return QTransform();
    // The smaller ratio keeps the whole sheet in view without stretching: 210 × 297 in 800 × 600
    // gives 600/297 ≈ 2.02.
    const double escala =
        std::min(destino.width() / hoja.width(), destino.height() / hoja.height());
    // Centred: at that scale the sheet is about 424 px wide, which leaves about 188 px on each
    // side, and its top-left corner (left, bottom in y-up) goes to origen.
    const QPointF origen(destino.center().x() - hoja.width() * escala / 2,
                         destino.center().y() - hoja.height() * escala / 2);
    return HojaADispositivo(QPointF(hoja.left(), hoja.bottom()), escala, origen);
}

} // namespace plataforma::cadvista
