/*
 * Builds the main window's icons and symbol pictures. For an element kind, DefinirSimbolo writes
 * the kind's block into a scratch Dibujo. That block's lines and circles are boxed, centred,
 * scaled and drawn with y flipped. Other buttons take a hand-drawn picture from a static map keyed
 * by name. IconoBoton asks ClaseDeCodigo whether a name is an element kind to choose between the
 * two, and throws when a name has neither. ImagenSimbolos fits many placed symbols plus loose
 * lines into one pixmap the same way. Symbol icons are cached per kind, while pictures are painted
 * anew on each call.
 */
#include "vorn/editor/IconosPrincipal.h"

#include "plataforma/cad/Dibujo.h"
#include "vorn/modelo/Simbolos.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <functional>
#include <map>
#include <stdexcept>

namespace vorn {

namespace {

using plataforma::cad::TipoRegistro;

// Colours shared by the pictures: dark blue outlines, red marks, white paper and grey text lines.
const QColor kAzul(0, 0, 128);
const QColor kRojo(192, 0, 0);
const QColor kPapel(255, 255, 255);
const QColor kGris(96, 96, 96);

// A picture drawn at twice its size, so it stays sharp on screens that scale.
QIcon Pintar(const std::function<void(QPainter&)>& dibujar) {
    // Twice the pixels with a device pixel ratio of 2, so the painter still works in kLadoIcono
    // logical units per side and no drawer needs to scale its coordinates.
    QPixmap p(kLadoIcono * 2, kLadoIcono * 2);
    p.setDevicePixelRatio(2);
    // Transparent, so only what is drawn shows over the button.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    dibujar(pintor);
    // Painting ends before the pixmap is copied into the icon.
    pintor.end();
    return QIcon(p);
}

// Round caps and joins keep short strokes and corners smooth at these sizes; the default width is
// 1.4 units.
QPen Pluma(const QColor& color, double ancho = 1.4) {
    return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- Element symbols --------------------------------------------------------------------

// The block of an element kind as the page set-up defines it, read from a drawing of its own;
// nullptr for the kinds with an empty block (text label, cable) or none (kind 0).
const plataforma::cad::Bloque* BloqueSimbolo(plataforma::cad::Dibujo& dibujo,
                                             TClaseElemento clase) {
    // Layer, colour and line type are reset to "0", 0 and 0 before DefinirSimbolo writes the
    // block, so it is defined under those settings.
    dibujo.SetLayer("0");
    dibujo.SetColor(0);
    dibujo.SetLineType(0);
    DefinirSimbolo(dibujo, clase);
    // Looked up under the kind's code from CodigoClase. Both callers keep dibujo alive for as long
    // as they use the returned block.
    const plataforma::cad::Bloque* bloque = dibujo.BuscarBloque(CodigoClase(clase));
    if (bloque == nullptr) return nullptr;
    // A block counts only if it has at least one line or circle. One made of other records alone
    // gives nullptr, just like a missing block.
    for (const auto& e : bloque->elementos)
        if (e.tipo == TipoRegistro::Linea || e.tipo == TipoRegistro::Circulo) return bloque;
    return nullptr;
}

// The lines and circles of a block, in its own millimetres, through a transform.
void RecorrerBloque(const plataforma::cad::Bloque& bloque, const QTransform& t,
                    const std::function<void(const QLineF&)>& linea,
                    const std::function<void(QPointF, double)>& circulo) {
    // Only lines and circles are walked; other records are skipped. Circle centres go through t
    // but radii do not, which fits ImagenSimbolos, whose transform only moves and rotates.
    for (const auto& e : bloque.elementos) {
        if (e.tipo == TipoRegistro::Linea)
            linea(t.map(QLineF(e.x1, e.y1, e.x2, e.y2)));
        else if (e.tipo == TipoRegistro::Circulo)
            circulo(t.map(QPointF(e.x1, e.y1)), e.radio);
    }
}

// Returns a null QIcon for kinds without a drawable block. The block is walked twice: first
// untransformed to gather the bounding box, then to draw.
QIcon PintarSimbolo(TClaseElemento clase) {
    plataforma::cad::Dibujo dibujo;
    const plataforma::cad::Bloque* bloque = BloqueSimbolo(dibujo, clase);
    if (bloque == nullptr) return {};
    QRectF caja;
    bool vacia = true;
    // The first rectangle starts the box and each later one widens it.
    const auto incluir = [&](const QRectF& r) {
        caja = vacia ? r : caja.united(r);
        vacia = false;
    };
    RecorrerBloque(
        *bloque, {}, [&](const QLineF& l) { incluir(QRectF(l.p1(), l.p2()).normalized()); },
        [&](QPointF c, double r) { incluir(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); });
    return Pintar([&](QPainter& p) {
        // Sheet millimetres, y upwards, centred and scaled to the picture with a margin.
        const double margen = 2.0;
        const double lado = kLadoIcono - 2 * margen;
        // The larger side fills lado. The 1.0 floor means a block under 1 mm, or of zero size, is
        // scaled as if 1 mm, so the division never uses zero. With kLadoIcono at 22, lado is 18,
        // and a block 30 by 12 mm scales by 0.6.
        const double escala = lado / std::max({caja.width(), caja.height(), 1.0});
        // Read from the last step back: the box centre moves to the origin, y is flipped, then the
        // origin moves to the picture centre.
        p.translate(kLadoIcono / 2.0, kLadoIcono / 2.0);
        p.scale(escala, -escala);
        p.translate(-caja.center());
        // Dividing by the scale gives a stroke 1.3 picture units wide, whatever the block's size.
        p.setPen(Pluma(kAzul, 1.3 / escala));
        p.setBrush(Qt::NoBrush);
        RecorrerBloque(
            *bloque, {}, [&](const QLineF& l) { p.drawLine(l); },
            [&](QPointF c, double r) { p.drawEllipse(c, r, r); });
    });
}

// ---- Drawn pictures (22 x 22) -----------------------------------------------------------

void Hoja(QPainter& p, const QRectF& r) {
    // A sheet with its top right corner folded.
    const double doblez = 5;
    // The outline runs from the top-left, cutting the top-right corner doblez units along both
    // edges. It is filled with paper so it covers whatever lies beneath, as in "copiar".
    QPainterPath hoja;
    hoja.moveTo(r.topLeft());
    hoja.lineTo(r.right() - doblez, r.top());
    hoja.lineTo(r.right(), r.top() + doblez);
    hoja.lineTo(r.bottomRight());
    hoja.lineTo(r.bottomLeft());
    hoja.closeSubpath();
    p.setPen(Pluma(kAzul, 1.2));
    p.setBrush(kPapel);
    p.drawPath(hoja);
    // The fold's two edges are drawn as an open polyline inside the cut corner.
    p.drawPolyline(QPolygonF({QPointF(r.right() - doblez, r.top()),
                              QPointF(r.right() - doblez, r.top() + doblez),
                              QPointF(r.right(), r.top() + doblez)}));
}

// Draws n grey lines from x0 to x1, 3 units apart going down from y0; Lineas(p, 5.5, 11, 7, 3)
// draws at y 7, 10 and 13.
void Lineas(QPainter& p, double x0, double x1, double y0, int n) {
    p.setPen(Pluma(kGris, 1.0));
    for (int i = 0; i < n; ++i) {
        p.drawLine(QPointF(x0, y0 + i * 3), QPointF(x1, y0 + i * 3));
    }
}

// r is half of each stroke's length, so a Mas with r 3.5 is a cross 7 units wide centred on c.
void Mas(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(Pluma(color, 2.0));
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
    p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
}

void Menos(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(Pluma(color, 2.0));
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
}

// The two diagonals of the square of half-side r around c.
void Aspa(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(Pluma(color, 2.2));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// u is the unit direction and n its normal. The head's two strokes start 4 units back along the
// line and 3.5 units to either side, and meet at hasta.
void Flecha(QPainter& p, QPointF desde, QPointF hasta, const QColor& color) {
    p.setPen(Pluma(color, 1.8));
    p.drawLine(desde, hasta);
    const QPointF d = hasta - desde;
    const double largo = std::hypot(d.x(), d.y());
    const QPointF u = d / largo;
    const QPointF n(-u.y(), u.x());
    p.drawPolyline(QPolygonF({hasta - u * 4 + n * 3.5, hasta, hasta - u * 4 - n * 3.5}));
}

// A magnifier whose lens holds `dentro`.
void Lupa(QPainter& p, const std::function<void(QPainter&, QPointF)>& dentro) {
    // The lens is centred at (9, 9) with radius 6.5, and the handle runs toward the bottom-right
    // corner. dentro draws at the lens centre; an empty function, as zoomZona passes, draws
    // nothing inside.
    const QPointF c(9, 9);
    p.setPen(Pluma(kAzul, 1.6));
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(c, 6.5, 6.5);
    p.setPen(Pluma(kAzul, 3.0));
    p.drawLine(QPointF(14, 14), QPointF(20, 20));
    if (dentro) {
        dentro(p, c);
    }
}

// Bold text at the given pixel size, centred in r; the painter keeps this font for later drawing
// in the same picture.
void Texto(QPainter& p, const QRectF& r, const QString& t, int pixeles, const QColor& color) {
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(pixeles);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, t);
}

// Built on first use; keys are the names IconoBoton looks up. Each entry draws in Pintar's logical
// coordinates, with the origin at the top-left and y pointing down.
const std::map<QString, std::function<void(QPainter&)>>& Dibujos() {
    static const std::map<QString, std::function<void(QPainter&)>> d = {
        {"salir",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(QColor(200, 170, 120));
             p.drawRect(QRectF(3, 2.5, 9, 17));
             p.setBrush(kAzul);
             p.drawEllipse(QPointF(10, 11), 0.9, 0.9);
             Flecha(p, QPointF(11, 11), QPointF(20, 11), kRojo);
         }},
        {"nuevo",
         [](QPainter& p) {
             Hoja(p, QRectF(4, 2, 13, 18));
             Mas(p, QPointF(15, 16), 3.5, QColor(0, 128, 0));
         }},
        {"abrir",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(QColor(240, 200, 90));
             p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(8, 5), QPointF(10, 7), QPointF(18, 7),
                                      QPointF(18, 18), QPointF(2, 18)}));
             p.setBrush(QColor(250, 225, 140));
             p.drawPolygon(
                 QPolygonF({QPointF(2, 18), QPointF(6, 10), QPointF(21, 10), QPointF(18, 18)}));
         }},
        {"guardar",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(QColor(70, 90, 160));
             p.drawPolygon(QPolygonF(
                 {QPointF(3, 3), QPointF(17, 3), QPointF(19, 5), QPointF(19, 19), QPointF(3, 19)}));
             p.setBrush(kPapel);
             p.drawRect(QRectF(6, 3, 10, 6));
             p.setBrush(QColor(220, 220, 220));
             p.drawRect(QRectF(6, 12, 10, 7));
         }},
        {"imprimir",
         [](QPainter& p) {
             Hoja(p, QRectF(6, 2, 10, 8));
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(QColor(190, 190, 200));
             p.drawRoundedRect(QRectF(2, 9, 18, 8), 1.5, 1.5);
             p.setBrush(kPapel);
             p.drawRect(QRectF(6, 14, 10, 6));
             p.setPen(Pluma(QColor(0, 160, 0), 1.6));
             p.drawPoint(QPointF(17, 11.5));
         }},
        {"cortar",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.5));
             p.drawLine(QPointF(6, 2), QPointF(14, 14));
             p.drawLine(QPointF(16, 2), QPointF(8, 14));
             p.setBrush(Qt::NoBrush);
             p.setPen(Pluma(kRojo, 1.6));
             p.drawEllipse(QPointF(6.5, 17), 3, 3);
             p.drawEllipse(QPointF(15.5, 17), 3, 3);
         }},
        {"copiar",
         [](QPainter& p) {
             Hoja(p, QRectF(2, 2, 11, 14));
             Hoja(p, QRectF(9, 6, 11, 14));
         }},
        {"pegar",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(QColor(200, 160, 100));
             p.drawRoundedRect(QRectF(3, 4, 13, 16), 1.5, 1.5);
             p.setBrush(QColor(170, 170, 170));
             p.drawRect(QRectF(6.5, 2, 6, 4));
             Hoja(p, QRectF(10, 9, 10, 12));
         }},
        {"borrar", [](QPainter& p) { Aspa(p, QPointF(11, 11), 6.5, kRojo); }},
        {"refrescar",
         [](QPainter& p) {
             p.setPen(Pluma(QColor(0, 128, 0), 2.0));
             p.setBrush(Qt::NoBrush);
             // Qt arcs take angles in sixteenths of a degree. This arc starts at 60 degrees and
             // spans 280, leaving a gap at the top right where the arrowhead goes.
             p.drawArc(QRectF(4, 4, 14, 14), 60 * 16, 280 * 16);
             p.setBrush(QColor(0, 128, 0));
             p.setPen(Pluma(QColor(0, 128, 0), 1.0));
             p.drawPolygon(QPolygonF({QPointF(13.5, 1.5), QPointF(18.5, 5.5), QPointF(12.5, 8.5)}));
         }},
        {"auxiliar",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(kPapel);
             p.drawRect(QRectF(2, 3, 18, 16));
             p.setBrush(QColor(230, 240, 255));
             p.drawRect(QRectF(11, 11, 8, 7));
             p.setPen(Pluma(kRojo, 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(13, 12.5, 4, 3));
         }},
        {"resultados",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.2));
             p.drawLine(QPointF(3, 2), QPointF(3, 19));
             p.drawLine(QPointF(3, 19), QPointF(20, 19));
             const double alturas[] = {8, 13, 5, 10};
             const QColor colores[] = {QColor(0, 128, 0), QColor(0, 128, 128), kRojo, kAzul};
             // Four bars stand on y 18, one every 4 units from x 5, each as tall as its entry in
             // alturas.
             for (int i = 0; i < 4; ++i) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(colores[i]);
                 p.drawRect(QRectF(5 + i * 4, 18 - alturas[i], 3, alturas[i]));
             }
         }},
        {"zoomMas",
         [](QPainter& p) { Lupa(p, [](QPainter& q, QPointF c) { Mas(q, c, 3.5, kAzul); }); }},
        {"zoomMenos",
         [](QPainter& p) { Lupa(p, [](QPainter& q, QPointF c) { Menos(q, c, 3.5, kAzul); }); }},
        {"zoomNormal",
         [](QPainter& p) {
             Lupa(p, [](QPainter& q, QPointF c) {
                 Texto(q, QRectF(c.x() - 6, c.y() - 6, 12, 12), QStringLiteral("1:1"), 6, kAzul);
             });
         }},
        {"zoomZona",
         [](QPainter& p) {
             p.setPen(QPen(kRojo, 1.0, Qt::DashLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(1.5, 1.5, 19, 19));
             Lupa(p, {});
         }},
        {"paginaNueva",
         [](QPainter& p) {
             Hoja(p, QRectF(3, 2, 13, 18));
             Lineas(p, 5.5, 11, 7, 3);
             Mas(p, QPointF(16, 16), 3.5, QColor(0, 128, 0));
         }},
        {"paginaIr",
         [](QPainter& p) {
             Hoja(p, QRectF(7, 2, 13, 18));
             Lineas(p, 9.5, 17, 7, 4);
             Flecha(p, QPointF(1.5, 15), QPointF(11, 15), kRojo);
         }},
        {"paginaBorrar",
         [](QPainter& p) {
             Hoja(p, QRectF(3, 2, 13, 18));
             Lineas(p, 5.5, 13, 7, 3);
             Aspa(p, QPointF(16, 16), 3.5, kRojo);
         }},
        {"paginaPropiedades",
         [](QPainter& p) {
             Hoja(p, QRectF(3, 2, 13, 18));
             Lineas(p, 5.5, 13, 7, 4);
             // A pencil over the sheet.
             p.setPen(Pluma(kAzul, 1.0));
             p.setBrush(QColor(240, 200, 90));
             p.drawPolygon(QPolygonF({QPointF(19, 9), QPointF(21, 11), QPointF(13, 19),
                                      QPointF(10.5, 19.5), QPointF(11, 17)}));
         }},
        {"resolver",
         [](QPainter& p) {
             // A level meter: a dial with its needle.
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(QColor(245, 245, 235));
             p.drawRoundedRect(QRectF(2, 4, 18, 15), 2, 2);
             p.setBrush(Qt::NoBrush);
             p.setPen(Pluma(QColor(0, 128, 0), 1.4));
             // Two 60-degree arcs of one circle: green from 30 to 90 degrees, red from 90 to 150.
             p.drawArc(QRectF(5, 8, 12, 12), 30 * 16, 60 * 16);
             p.setPen(Pluma(kRojo, 1.4));
             p.drawArc(QRectF(5, 8, 12, 12), 90 * 16, 60 * 16);
             p.setPen(Pluma(kAzul, 1.6));
             p.drawLine(QPointF(11, 16), QPointF(15, 9.5));
         }},
        {"generadorPresupuestos",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.2));
             p.setBrush(QColor(220, 225, 235));
             p.drawRoundedRect(QRectF(4, 2, 14, 18), 1.5, 1.5);
             p.setBrush(QColor(200, 230, 200));
             p.drawRect(QRectF(6, 4, 10, 4));
             p.setBrush(kAzul);
             // A 3 by 3 grid of 2-unit keys, 3.5 units apart across and 3.2 down.
             for (int f = 0; f < 3; ++f) {
                 for (int c = 0; c < 3; ++c) {
                     p.drawRect(QRectF(6.5 + c * 3.5, 10 + f * 3.2, 2, 2));
                 }
             }
         }},
        {"presupuestos",
         [](QPainter& p) {
             Hoja(p, QRectF(3, 2, 14, 18));
             Lineas(p, 5.5, 11, 7, 3);
             p.setPen(Pluma(QColor(0, 128, 0), 1.0));
             p.setBrush(QColor(255, 240, 160));
             p.drawEllipse(QPointF(15, 15), 5.5, 5.5);
             // The euro sign, centred on the coin drawn just before.
             Texto(p, QRectF(9.5, 9.5, 11, 11), QString::fromUtf8("€"), 9, QColor(0, 100, 0));
         }},
        {"puntero",
         [](QPainter& p) {
             p.setPen(Pluma(Qt::black, 1.0));
             p.setBrush(kPapel);
             p.drawPolygon(
                 QPolygonF({QPointF(6, 2), QPointF(6, 17), QPointF(9.5, 13.5), QPointF(12, 19),
                            QPointF(14.5, 18), QPointF(12, 12.5), QPointF(17, 12.5)}));
         }},
        {"texto",
         [](QPainter& p) {
             QFont f = p.font();
             f.setFamily(QStringLiteral("serif"));
             f.setBold(true);
             f.setPixelSize(17);
             p.setFont(f);
             p.setPen(kAzul);
             // The letter fills the top 19 units, leaving room for the grey line at y 20.
             p.drawText(QRectF(0, 0, 22, 19), Qt::AlignCenter, QStringLiteral("T"));
             p.setPen(Pluma(kGris, 1.0));
             p.drawLine(QPointF(4, 20), QPointF(18, 20));
         }},
        {"cable",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.6));
             p.drawLine(QPointF(4, 18), QPointF(18, 4));
             p.setBrush(kAzul);
             p.drawEllipse(QPointF(4, 18), 2, 2);
             p.drawEllipse(QPointF(18, 4), 2, 2);
         }},
        {"cableOrtogonal",
         [](QPainter& p) {
             p.setPen(Pluma(kAzul, 1.6));
             p.setBrush(Qt::NoBrush);
             // Between the same end dots as "cable", this path turns twice at y 11.
             p.drawPolyline(
                 QPolygonF({QPointF(4, 18), QPointF(4, 11), QPointF(18, 11), QPointF(18, 4)}));
             p.setBrush(kAzul);
             p.drawEllipse(QPointF(4, 18), 2, 2);
             p.drawEllipse(QPointF(18, 4), 2, 2);
         }},
    };
    return d;
}

} // namespace

// Each kind is painted once and kept in a static hash keyed by its integer value. A null icon for
// a kind without a block is cached too, so its block is not rebuilt on later calls.
QIcon IconoSimbolo(TClaseElemento clase) {
    static QHash<int, QIcon> hechos;
    const int k = static_cast<int>(clase);
    if (!hechos.contains(k)) {
        hechos.insert(k, PintarSimbolo(clase));
    }
    return hechos.value(k);
}

// Pieces without a drawable block are skipped, and each piece builds its block in its own scratch
// Dibujo.
QPixmap ImagenSimbolos(const std::vector<PiezaImagen>& piezas, const std::vector<QLineF>& lineas,
                       int ancho, int alto) {
    // Every symbol where it stands, then the box around symbols and lines.
    std::vector<QLineF> trazos = lineas;
    std::vector<std::pair<QPointF, double>> circulos;
    for (const PiezaImagen& pieza : piezas) {
        plataforma::cad::Dibujo dibujo;
        const plataforma::cad::Bloque* bloque = BloqueSimbolo(dibujo, pieza.clase);
        if (bloque == nullptr) continue;
        // Translate then rotate means each point is first rotated by angulo degrees about the
        // block's origin and then moved to (x, y).
        QTransform t;
        t.translate(pieza.x, pieza.y);
        t.rotate(pieza.angulo);
        RecorrerBloque(
            *bloque, t, [&](const QLineF& l) { trazos.push_back(l); },
            [&](QPointF c, double r) { circulos.emplace_back(c, r); });
    }
    QRectF caja;
    for (const QLineF& l : trazos)
        caja |= QRectF(l.p1(), l.p2()).normalized().adjusted(0, 0, 0.01, 0.01);
    for (const auto& [c, r] : circulos) caja |= QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);

    QPixmap imagen(ancho * 2, alto * 2);
    imagen.setDevicePixelRatio(2);
    imagen.fill(Qt::transparent);
    // With no pieces and no lines the box stays empty, and the pixmap is returned transparent and
    // unpainted.
    if (caja.isEmpty()) return imagen;
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const double margen = 4.0;
    // The smaller ratio keeps both sides inside the 4-unit margin. For 200 by 100 and a box of 100
    // by 20 mm the ratios are 1.92 and 4.6, so 1.92 is used and the drawing spans 192 units
    // across.
    const double escala =
        std::min((ancho - 2 * margen) / caja.width(), (alto - 2 * margen) / caja.height());
    // The same order as PintarSimbolo: box centre to the origin, y flipped, origin to the pixmap
    // centre.
    p.translate(ancho / 2.0, alto / 2.0);
    p.scale(escala, -escala);
    p.translate(-caja.center());
    // Dividing by the scale keeps the stroke 1.5 units wide on the pixmap.
    p.setPen(Pluma(kAzul, 1.5 / escala));
    p.setBrush(Qt::NoBrush);
    for (const QLineF& l : trazos) p.drawLine(l);
    for (const auto& [c, r] : circulos) p.drawEllipse(c, r, r);
    p.end();
    return imagen;
}

// Names that ClaseDeCodigo maps to any kind other than 0 get the cached symbol icon. Every other
// name must be a key of Dibujos, and an unknown one throws std::logic_error carrying the name.
QIcon IconoBoton(const QString& nombre) {
    const TClaseElemento clase = ClaseDeCodigo(nombre.toStdString());
    if (clase != TClaseElemento{0}) {
        return IconoSimbolo(clase);
    }
    const auto& dibujos = Dibujos();
    const auto it = dibujos.find(nombre);
    if (it == dibujos.end()) {
        throw std::logic_error("IconoBoton: sin dibujo para " + nombre.toStdString());
    }
    return Pintar(it->second);
}

} // namespace vorn
