#pragma once
// Small page drawings shared by the drawing tests.

#include "plataforma/cad/Dibujo.h"

#include <QTemporaryDir>

#include <array>
#include <string>

namespace pruebas_cad {

// A view stand-in: a fixed zoom factor and a queue of scripted points.
class EntradaFija : public plataforma::cad::EntradaPuntos {
public:
    double f = 0; // zoom factor of GetView
    int PedirPunto(const std::string&, double& x, double& y, double, double, int) override {
        x = 10;
        y = 20;
        return 13;
    }
    void ZoomCommand(int) override {}
    std::array<double, 6> GetView() const override { return {0, 0, 210, 297, f, 0}; }
    void Overview() override {}
};

// Layers and one amplifier-like block "AM" (5 lines, tags REF, DESCR, REF2), as a page set-up
// leaves a new drawing.
void PrepararBloques(plataforma::cad::Dibujo& d);

// An element: insert of "AM" at (x, y) with its outline square of half side 3; returns the handle.
std::string Elemento(plataforma::cad::Dibujo& d, double x, double y,
                     const std::string& valores = "");

// A cable: head circle at the first point, then per segment a line and an end circle, all
// under the head's handle; returns the handle.
std::string Cable(plataforma::cad::Dibujo& d, std::initializer_list<std::array<double, 2>> puntos);

// A temporary folder with a page drawing name inside it.
struct Carpeta {
    QTemporaryDir dir;
    std::string Ruta(const std::string& nombre) const {
        return dir.filePath(QString::fromStdString(nombre)).toStdString();
    }
};

} // namespace pruebas_cad
