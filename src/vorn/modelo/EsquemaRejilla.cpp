// Grid and title block of a page drawing (TEsquema).
#include "vorn/modelo/Esquema.h"

#include "plataforma/base/Texto.h"
#include "plataforma/cad/Dibujo.h"

#include <algorithm>
#include <string>

namespace vorn {

namespace {

// Written into the DESCR field of each grid and title-block entity, so BorrarRejilla and
// BorrarCajetin can find them again by tag.
constexpr char kEtiquetaRejilla[] = "LINE GRID";
constexpr char kEtiquetaLineaCaja[] = "LINE CAJA";
constexpr char kEtiquetaTextoCaja[] = "TEXT CAJA";

struct Linea {
    double x1, y1, x2, y2;
};
struct Rotulo {
    double x, y;
    const char* texto;
};

// Frame, header line, two dividers and the page box.
constexpr Linea kLineasVertical[] = {
    {25, 287, 199, 287},  {25, 287, 25, 11},    {25, 11, 199, 11},    {199, 11, 199, 287},
    {25, 273, 199, 273},  {74, 287, 74, 273},   {158, 287, 158, 273}, {143, 283, 156, 283},
    {156, 283, 156, 276}, {156, 276, 143, 276}, {143, 276, 143, 283}};
// The same parts as the portrait table, in the same order, on the 297 x 210 sheet.
constexpr Linea kLineasApaisado[] = {
    {35, 203, 281, 203},  {281, 203, 281, 7},   {281, 7, 35, 7},      {35, 7, 35, 203},
    {35, 189, 281, 189},  {84, 203, 84, 189},   {211, 203, 211, 189}, {188, 200, 202, 200},
    {202, 200, 202, 192}, {202, 192, 188, 192}, {188, 192, 188, 200}};
// The header's captions, each at its point in sheet millimetres.
constexpr Rotulo kRotulosVertical[] = {
    {75, 284, "Esquema:"}, {164, 280, "Página:"}, {182, 280, "de:"}};
constexpr Rotulo kRotulosApaisado[] = {
    {86, 200, "Esquema:"}, {236, 196, "Página:"}, {254, 196, "de:"}};

// "#RRGGBB" into its three parts; the configuration has already replaced a malformed colour.
int ParHex(const std::string& color, std::size_t posicion) {
    // Example: "#3080FF" gives 0x30, 0x80 and 0xFF at positions 1, 3 and 5; a string too short for
    // a pair gives 0 for it.
    return posicion + 2 <= color.size() ? std::stoi(color.substr(posicion, 2), nullptr, 16) : 0;
}

} // namespace

void TEsquema::DibujarRejillaVertical() {
    DibujarRejilla(210, 297);
}
void TEsquema::DibujarRejillaApaisada() {
    DibujarRejilla(297, 210);
}

void TEsquema::DibujarRejilla(double ancho, double alto) {
    // Steps below 1 and malformed colours are already replaced when the configuration is read.
    const TConfig config = LeerConfiguracion(*mContexto);
    // A step of at least 1 keeps both loops advancing.
    const int pasoX = std::max(config.Gridx, 1);
    const int pasoY = std::max(config.Gridy, 1);
    const std::string color =
        ColorGridValido(config.ColorGrid) ? config.ColorGrid : std::string(ColorGridPorDefecto);
    Dibujo->SetInputMode(3);
    Dibujo->SetLayer("GRID");
    // The grid colour is loaded into palette entry 99 and drawn from there.
    Dibujo->SetPaletteColor(99, ParHex(color, 1), ParHex(color, 3), ParHex(color, 5));
    Dibujo->SetColor(99);
    Dibujo->SetLineType(256);
    // Anchored at the left and top edges; the first line of each direction is always drawn.
    double x = pasoX;
    do {
        Dibujo->AddLine("", x, 0, x, alto);
        Dibujo->SetField("DESCR", kEtiquetaRejilla);
        x += pasoX;
    } while (x < ancho);
    // Horizontal lines run downwards: with height 297 and step 10, y = 287, 277 … 7, and -3 ends
    // the loop.
    double y = alto - pasoY;
    do {
        Dibujo->AddLine("", 0, y, ancho, y);
        Dibujo->SetField("DESCR", kEtiquetaRejilla);
        y -= pasoY;
    } while (y > 0);
    // Drawn hidden; IrAPagina turns the layer on when the view menu asks for it.
    Dibujo->LayerOff("GRID");
    Dibujo->SetLayer("OBJECTS");
}

void TEsquema::DibujarCajetinVertical() {
    DibujarCajetin(false);
}
void TEsquema::DibujarCajetinApaisado() {
    DibujarCajetin(true);
}

void TEsquema::DibujarCajetin(bool apaisado) {
    Dibujo->SetInputMode(3);
    Dibujo->SetLayer("CAJA");
    Dibujo->SetColor(0);
    Dibujo->SetLineType(254);
    for (const Linea& l : apaisado ? kLineasApaisado : kLineasVertical) {
        Dibujo->AddLine("", l.x1, l.y1, l.x2, l.y2);
        Dibujo->SetField("DESCR", kEtiquetaLineaCaja);
    }
    for (const Rotulo& r : apaisado ? kRotulosApaisado : kRotulosVertical) {
        Dibujo->AddText("", r.x, r.y, "TM", 2, 0, 0, r.texto);
        Dibujo->SetField("DESCR", kEtiquetaTextoCaja);
    }
    Dibujo->LayerOff("CAJA");
    Dibujo->SetLayer("OBJECTS");
    // The line type goes back to 256 after the refresh, for whatever is drawn next.
    Refrescar();
    Dibujo->SetLineType(256);
}

void TEsquema::BorrarRejilla() {
    BorrarEtiquetas(kEtiquetaRejilla, kEtiquetaRejilla);
}
void TEsquema::BorrarCajetin() {
    BorrarEtiquetas(kEtiquetaLineaCaja, kEtiquetaTextoCaja);
}

void TEsquema::BorrarEtiquetas(std::string_view etiqueta1, std::string_view etiqueta2) {
    // The scan moves the control through every record, so the current position is saved here and
    // restored at the end.
    const plataforma::cad::Posicion posicion = Dibujo->GetPosition();
    Dibujo->First();
    while (!Dibujo->Eof()) {
        const std::string descr = Dibujo->GetField("DESCR");
        const std::string_view d = plataforma::Recortar(descr);
        // DESCR is trimmed before comparing, so padded values still match either tag.
        if (d == etiqueta1 || d == etiqueta2) Dibujo->DeleteRecord();
        Dibujo->Skip(1);
    }
    // Purge runs once, after the scan is over.
    Dibujo->Purge();
    Dibujo->SetPosition(posicion);
}

} // namespace vorn
