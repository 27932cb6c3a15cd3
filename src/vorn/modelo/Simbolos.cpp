/*
 * Builds the block drawing of each element class, and draws or removes the outline polygon that
 * marks a placed element on a Dibujo. DefinirSimbolo wraps the lines, circles and attribute tags
 * that Elementos adds for a class in a block named by CodigoClase. DibujarContorno adds a polygon
 * named by the element's handle in upper case, from VerticesContorno turned by the element's
 * angle. BorrarContorno deletes the polygon and vertex records that carry that handle. Both
 * contour functions put the Dibujo's current position back, and DibujarContorno also leaves the
 * restored colour in force.
 */
#include "vorn/modelo/Simbolos.h"

#include "plataforma/base/Redondeo.h"
#include "plataforma/base/Texto.h"
#include "plataforma/cad/Dibujo.h"
#include "vorn/modelo/Paleta.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace vorn {

namespace {

using plataforma::cad::Dibujo;
using K = TClaseElemento;

// One straight line in symbol units, from (x1, y1) to (x2, y2).
struct Segmento {
    double x1, y1, x2, y2;
};

// Each segment is added in list order with an empty first argument.
void Lineas(Dibujo& d, std::initializer_list<Segmento> lineas) {
    for (const auto& l : lineas) d.AddLine("", l.x1, l.y1, l.x2, l.y2);
}

// Shared shapes.
void Cuadrado(Dibujo& d) {
    // The shared shapes are centred on the origin: the square and the ring reach ±3, and the pins
    // run from ±3 out to ±4, where cables meet the symbol.
    Lineas(d, {{-3, -3, 3, -3}, {3, -3, 3, 3}, {3, 3, -3, 3}, {-3, 3, -3, -3}});
}
void Anillo(Dibujo& d) {
    d.AddCircle("", 0, 0, 3);
}
void Toma(Dibujo& d) {
    d.AddCircle("", 0, 0, 2);
    d.AddCircle("", -0.8, 0, 0.6);
    d.AddCircle("", 0.8, 0, 0.6);
}
void Triangulo(Dibujo& d) {
    Lineas(d, {{3, 3, -3, 3}, {3, 3, 0, -3}, {-3, 3, 0, -3}});
}
void LineaGruesa(Dibujo& d) {
    Lineas(d, {{-0.2, 2, -0.2, -2}, {0, 2, 0, -2}, {0.2, 2, 0.2, -2}});
}
void PatillaArriba(Dibujo& d) {
    Lineas(d, {{0, 4, 0, 3}});
}
void PatillaAbajo(Dibujo& d) {
    Lineas(d, {{0, -4, 0, -3}});
}
void PatillaIzquierda(Dibujo& d) {
    Lineas(d, {{-3, 0, -4, 0}});
}
void PatillaDerecha(Dibujo& d) {
    Lineas(d, {{3, 0, 4, 0}});
}
void ParArriba(Dibujo& d) {
    Lineas(d, {{-2, 3, -2, 4}, {2, 3, 2, 4}});
}
void ParesLaterales(Dibujo& d) {
    Lineas(d, {{3, 2, 4, 2}, {-3, 2, -4, 2}, {3, -2, 4, -2}, {-3, -2, -4, -2}});
}

void Atributo(Dibujo& d, double x, double y, const char* etiqueta) {
    // Every tag uses the same fixed style arguments, so only its position and its tag name vary.
    d.AddAttribute("", x, y, "CT", 2, 0.5, 0, "", etiqueta);
}

// Layout A (and B for the terminator): two tags in index 3, then index 1 is left in force.
void Etiquetas(Dibujo& d, const char* primera, const char* segunda, bool disposicionB = false) {
    // In layout A the first tag sits at (-4, 2) and the second at (-4, -2); layout B moves the
    // first to (0, 4) and keeps the second at (-2) on the axis.
    d.SetColor(3);
    Atributo(d, disposicionB ? 0 : -4, disposicionB ? 4 : 2, primera);
    Atributo(d, disposicionB ? 0 : -4, -2, segunda);
    d.SetColor(1);
}

void EtiquetasAmplificador(Dibujo& d) {
    Etiquetas(d, "REF", "DESCR");
    d.SetColor(3);
    Atributo(d, -4, 2, "REF2"); // on the same point as REF
    d.SetColor(1);
}

// Each case only adds entities to the block that DefinirSimbolo has opened; the order within a
// case is the order of the entities in the block.
void Elementos(Dibujo& d, K clase) {
    switch (clase) {
    case K::A:
        Lineas(d, {{0, 4, 0, -4}, {-2, 4, 0, 2}, {2, 4, 0, 2}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::CB:
        Anillo(d);
        // The headend is the ring with a mast above it (0,3 to 0,11), an arrow head at its top,
        // and a small triangle inside the ring with two feet.
        Lineas(d, {{0, 3, 0, 11},
                   {-2, 11, 0, 9},
                   {2, 11, 0, 9},
                   {2, 2, -2, 2},
                   {2, 2, 0, -2},
                   {-2, 2, 0, -2},
                   {-2, -2, -2, -3},
                   {2, -2, 2, -3}});
        Atributo(d, -2, 5, "DESCR");
        break;
    case K::AM:
        PatillaArriba(d);
        PatillaAbajo(d);
        Triangulo(d);
        EtiquetasAmplificador(d);
        break;
    case K::A2:
        PatillaArriba(d);
        Lineas(d, {{2, -4, 0, -3}, {-2, -4, 0, -3}});
        Triangulo(d);
        EtiquetasAmplificador(d);
        break;
    case K::A3:
        PatillaArriba(d);
        PatillaAbajo(d);
        Lineas(d, {{2, 1, 3, 1}});
        Triangulo(d);
        EtiquetasAmplificador(d);
        break;
    case K::CO:
        Cuadrado(d);
        Lineas(d, {{-3, 3, 0, 0}, {3, 3, 0, 0}, {0, 0, 0, -3}});
        ParArriba(d);
        PatillaAbajo(d);
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::EQ:
        Cuadrado(d);
        PatillaArriba(d);
        PatillaAbajo(d);
        Lineas(d, {{2, 2, 1, 2}, {-2, -2, -1, -2}, {1, 2, -1, -2}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::AT:
        Cuadrado(d);
        PatillaArriba(d);
        PatillaAbajo(d);
        Lineas(d, {{2, 2, -2, 2}, {0, 2, 0, -2}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::CM:
    case K::PA:
        Cuadrado(d);
        ParArriba(d);
        PatillaAbajo(d);
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::C4:
        Cuadrado(d);
        ParArriba(d);
        ParesLaterales(d);
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::R2:
        Anillo(d);
        PatillaDerecha(d);
        PatillaIzquierda(d);
        PatillaArriba(d);
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::R3:
        Anillo(d);
        PatillaIzquierda(d);
        Lineas(d, {{-2, -2, -2, -4}, {2, -2, 2, -4}});
        PatillaArriba(d);
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::R4:
        Anillo(d);
        PatillaDerecha(d);
        PatillaIzquierda(d);
        Lineas(d, {{-2, -2, -2, -4}, {2, -2, 2, -4}});
        PatillaArriba(d);
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::D1:
        Anillo(d);
        PatillaIzquierda(d);
        Lineas(d, {{0, 4, 0, -4}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::D2:
    case K::DF:
        Cuadrado(d);
        PatillaDerecha(d);
        PatillaIzquierda(d);
        Lineas(d, {{0, 4, 0, -4}});
        // DF is the D2 drawing plus a short bar across the foot of its vertical line.
        if (clase == K::DF) Lineas(d, {{-1, -4, 1, -4}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::D4:
        Cuadrado(d);
        ParesLaterales(d);
        Lineas(d, {{0, 4, 0, -4}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::C:
    case K::CF:
    case K::B:
    case K::BF:
        Toma(d);
        Lineas(d, {{0, 3, 0, -3}});
        // B and BF thicken the outlet's vertical line with two extra strokes at ±0.2; CF and BF
        // add the bar at its foot.
        if (clase == K::B || clase == K::BF) LineaGruesa(d);
        if (clase == K::CF || clase == K::BF) Lineas(d, {{-1, -3, 1, -3}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::T:
        Toma(d);
        Lineas(d, {{0, 2, 0, 3}});
        Etiquetas(d, "REF", "DESCR");
        break;
    case K::PI:
        Lineas(d, {{-3, -2, 3, -2}, {3, -2, 3, 2}, {3, 2, -3, 2}, {-3, 2, -2, 0}, {-2, 0, -3, -2}});
        PatillaDerecha(d);
        Etiquetas(d, "PAG", "NUM");
        break;
    case K::PO:
        Lineas(d, {{-3, -2, 3, -2}, {3, -2, 4, 0}, {4, 0, 3, 2}, {3, 2, -3, 2}, {-3, 2, -3, -2}});
        PatillaIzquierda(d);
        Etiquetas(d, "PAG", "NUM");
        break;
    case K::TE:
        Lineas(d, {{0, 1, 0, 2}});
        Etiquetas(d, "REF", "DESCR", true);
        break;
    default: // the text label and the cable: empty blocks
        break;
    }
}

struct Vertice {
    double dx, dy;
};

// Outline vertices, the first repeated at the end; empty for the kinds whose polygon stays empty.
std::vector<Vertice> VerticesContorno(K clase) {
    switch (clase) {
    case K::CB:
        return {{2, 2}, {-2, 2}, {0, -2}, {2, 2}};
    case K::AM:
    case K::A2:
    case K::A3:
        return {{3, 3}, {-3, 3}, {0, -3}, {3, 3}};
    case K::CO:
    case K::EQ:
    case K::AT:
    case K::CM:
    case K::C4:
    case K::PA:
    case K::D2:
    case K::DF:
    case K::D4:
        return {{-3, -3}, {-3, 3}, {3, 3}, {3, -3}, {-3, -3}};
    case K::R2:
    case K::R3:
    case K::R4:
    case K::D1:
        return {{0, 3}, {-3, 0}, {0, -3}, {3, 0}, {0, 3}};
    case K::PI:
        // The connector outlines lie 0.4 outside the drawn shape: the lines reach ±3 by ±2, the
        // outline ±3.4 by ±2.4, and PO's tip moves from 4 to 4.4.
        return {{-3.4, -2.4}, {-2.4, 0}, {-3.4, 2.4}, {3.4, 2.4}, {3.4, -2.4}, {-3.4, -2.4}};
    case K::PO:
        return {{-3.4, -2.4}, {-3.4, 2.4}, {3.4, 2.4}, {4.4, 0}, {3.4, -2.4}, {-3.4, -2.4}};
    case K::TE:
        return {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    default:
        return {};
    }
}

// The range test relies on the declaration order of TClaseElemento: every class whose Indice lies
// from C to T inclusive is skipped, along with Ninguno and the cable.
bool SinContorno(K clase) {
    const int k = Indice(clase);
    return clase == K::Ninguno || clase == K::CC || (k >= Indice(K::C) && k <= Indice(K::T));
}

// Only ASCII letters change, so handles compare the same way in DibujarContorno and
// BorrarContorno.
std::string Mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

void DefinirSimbolo(Dibujo& control, TClaseElemento clase) {
    // Ninguno gets no block at all, while the text label and the cable get an empty one.
    if (clase == K::Ninguno) return;
    control.BeginBlock(CodigoClase(clase));
    Elementos(control, clase);
    control.EndBlock();
}

// Turns (dx, dy) anticlockwise by a radians. For example, at 90° the square's vertex (-3, -3)
// becomes (3, -3), up to floating-point error.
double GirarX(double dx, double dy, double a) {
    return std::cos(a) * dx - std::sin(a) * dy;
}
double GirarY(double dx, double dy, double a) {
    return std::sin(a) * dx + std::cos(a) * dy;
}

void DibujarContorno(Dibujo& control, const std::string& handle, int angulo, double x, double y,
                     TClaseElemento clase) {
    if (SinContorno(clase)) return;
    // The handle is trimmed and upper-cased here, so it matches the IDs that BorrarContorno
    // normalises the same way.
    const std::string h = Mayusculas(plataforma::Recortado(handle));
    const double a = angulo * std::numbers::pi / 180.0;
    const auto posicion = control.GetPosition();
    const bool repartidor = clase == K::R2 || clase == K::R3 || clase == K::R4 || clase == K::D1;
    // The R2, R3, R4 and D1 outlines take their own palette entry; every other class takes the
    // placing colour.
    control.SetColor(IndicesColor[repartidor ? kColorContornoRepartidor : kColorColocando]);
    control.BeginPolygon(h, 7);
    for (auto v : VerticesContorno(clase)) {
        if (angulo == 0) {
            // An unturned outline keeps the exact vertices, including the connectors' 3.4 and 2.4.
            control.AddVertex(x + v.dx, y + v.dy);
        } else {
            // A turned outline works on whole millimetres.
            const double dx = static_cast<double>(plataforma::Redondear(v.dx));
            const double dy = static_cast<double>(plataforma::Redondear(v.dy));
            control.AddVertex(x + GirarX(dx, dy, a), y + GirarY(dx, dy, a));
        }
    }
    // The colour is set again once the vertices are added, so later drawing does not inherit the
    // outline colour.
    control.SetColor(IndicesColor[kColorRestaurado]);
    control.SetPosition(posicion);
}

void BorrarContorno(Dibujo& control, const std::string& handle) {
    const std::string h = Mayusculas(plataforma::Recortado(handle));
    const auto posicion = control.GetPosition();
    // The scan walks every record from the first to the end. It matches the ID field by the same
    // trim and upper-case as the handle, so records of other kinds that share that ID are left
    // alone.
    control.First();
    while (!control.Eof()) {
        if (Mayusculas(plataforma::Recortado(control.GetField("ID"))) == h) {
            // Only the first eight characters of DESCR are kept and then trimmed, so "VERTEX"
            // matches even with padding or text after it.
            const std::string tipo = plataforma::Recortado(control.GetField("DESCR").substr(0, 8));
            if (tipo == "POLYGON" || tipo == "VERTEX") control.DeleteRecord();
        }
        control.Skip(1);
    }
    control.SetPosition(posicion);
    // Purge runs once, after the whole scan and after the position has been put back.
    control.Purge();
}

} // namespace vorn
