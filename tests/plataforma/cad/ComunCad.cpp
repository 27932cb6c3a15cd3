/*
 * Builds the small drawings the CAD tests share. One helper sets up a page with a text style,
 * layers and the "AM" block. The others add elements and cables, whose records are tied together
 * by the handle of their first record.
 */
#include "ComunCad.h"

namespace pruebas_cad {

using plataforma::cad::Dibujo;

void PrepararBloques(Dibujo& d) {
    d.AddTextStyle("STANDARD", "Arial", 400, 0, 1.0);
    d.AddLayer("0", 7, 1);
    d.AddLayer("CAJA", 7, 1);
    d.AddLayer("GRID", 7, 1);
    d.AddLayer("OBJECTS", 1, 1);
    d.SetLineType(0);
    d.SetColor(0);
    d.SetLayer("0");
    // Geometry drawn between BeginBlock and EndBlock goes into the block definition rather than
    // the page; colour 3 then applies to the three attribute tags.
    d.BeginBlock("AM");
    d.AddLine("", 0, 4, 0, 3);
    d.AddLine("", 0, -4, 0, -3);
    d.AddLine("", 3, 3, -3, 3);
    d.AddLine("", 3, 3, 0, -3);
    d.AddLine("", -3, 3, 0, -3);
    d.SetColor(3);
    d.AddAttribute("", -4, 2, "CT", 2, 0.5, 0, "", "REF");
    d.AddAttribute("", -4, -2, "CT", 2, 0.5, 0, "", "DESCR");
    d.AddAttribute("", -4, 2, "CT", 2, 0.5, 0, "", "REF2");
    d.SetColor(1);
    d.EndBlock();
    d.BeginBlock("CC");
    d.EndBlock();
    d.SetLayer("OBJECTS");
}

// The handle and position are read right after the insert, so the outline polygon reuses the
// insert's handle. SetPosition at the end puts the current record back on the insert.
std::string Elemento(Dibujo& d, double x, double y, const std::string& valores) {
    d.InsertBlock("", "AM", x, y, 1, 1, 0, valores);
    const std::string h = d.GetHandle();
    const auto pos = d.GetPosition();
    d.BeginPolygon(h, 7, "");
    d.AddVertex(x - 3, y - 3);
    d.AddVertex(x - 3, y + 3);
    d.AddVertex(x + 3, y + 3);
    d.AddVertex(x + 3, y - 3);
    d.AddVertex(x - 3, y - 3);
    d.SetPosition(pos);
    return h;
}

std::string Cable(Dibujo& d, std::initializer_list<std::array<double, 2>> puntos) {
    // The list must hold at least one point. The head circle's handle is passed to every later
    // line and circle so the whole cable forms one entity.
    auto it = puntos.begin();
    d.AddCircle("", (*it)[0], (*it)[1], 0.1);
    const std::string h = d.GetHandle();
    auto anterior = *it;
    for (++it; it != puntos.end(); ++it) {
        d.AddLine(h, anterior[0], anterior[1], (*it)[0], (*it)[1]);
        d.AddCircle(h, (*it)[0], (*it)[1], 0.1);
        anterior = *it;
    }
    return h;
}

} // namespace pruebas_cad
