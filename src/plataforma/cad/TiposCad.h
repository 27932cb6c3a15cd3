#pragma once
// Value types of the headless drawing: records, layers, blocks, palette, the primitives a view
// paints, the events and the point-input interface that a view serves.
//
// Units: sheet millimetres, x to the right and y upwards; angles in degrees, counter-clockwise.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plataforma::cad {

// What a record is. SECTION is derived from it: lines, circles, texts, inserts and polygons are
// "E", attributes "A", vertices "P", block names "N".
enum class TipoRegistro : std::uint8_t {
    Linea,
    Circulo,
    Texto,
    Insercion,
    Poligono,
    Vertice,
    Atributo,
    NombreBloque
};

char SeccionDe(TipoRegistro tipo) noexcept;

// Colour and line-type values with a meaning of their own.
inline constexpr int kColorPorBloque = 0; // items of a block: the insert's colour
inline constexpr int kColorPorCapa = 256; // the layer's colour
inline constexpr int kTipoLineaPorBloque = 0;
inline constexpr int kTipoLineaPorCapa = 256;
inline constexpr int kTipoLineaDiscontinua = -2;

// Reserved "position" of a record: positions are stable sequence numbers, starting at 1, that
// grow in drawing order and are never reused in a session (a purge leaves the others unchanged).
using Posicion = std::int32_t;

// One record of a page drawing. Fields named as the record fields they serve; the others
// are the geometry and style the control keeps beside them.
struct Registro {
    // Laid out largest first (strings, doubles, then the small fields together), so a page of
    // thousands of records wastes no padding.
    std::string id;    // ID: the entity's handle; an attribute's is its insert's key
    std::string descr; // DESCR, raw: kind or tag; an insert's is "INSERT" padded to 10 + block id
    std::string texto; // TEXT: a text's string, an attribute's value, an insert's key
    std::string justificacion; // texts and attributes: two letters, see AnclaTexto
    double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    double rad = 0; // RAD: circle radius, text height, insert angle (degrees)
    // Texts and attributes.
    double factorAncho = 1.0;
    double giro = 0.0; // degrees
    // Inserts: scale.
    double escalaX = 1.0, escalaY = 1.0;
    int capa = 0; // layer index in the drawing
    int color = kColorPorCapa;
    int tipoLinea = kTipoLineaPorCapa;
    int estilo = 0; // texts and attributes: text style index
    // Inserts and attributes: the block (index) and, for an attribute, the index of its
    // definition among the block's attributes.
    int bloque = -1;
    int atributo = -1;
    // Vertices: their polygon; attributes: their insert (positions).
    Posicion padre = 0;
    Posicion posicion = 0;
    TipoRegistro tipo = TipoRegistro::Linea;
    bool colorFijado = false; // SetEntityColor gave it: an insert's colour then covers its symbol
    bool borrado = false;     // DeleteRecord/DeleteEntity mark it; Purge removes it
    bool transitorio = false; // never written to the files (the selection window)
};

struct Capa {
    std::string nombre;
    int color = 7;
    int tipoLinea = 1;
    bool visible = true;
};

struct EstiloTexto {
    std::string nombre;
    std::string fuente;
    int peso = 400;
    double opcion = 0;
    double factorAncho = 1.0;
};

// An item of a block definition, in block coordinates (before the insert's transform).
struct ElementoBloque {
    TipoRegistro tipo = TipoRegistro::Linea; // Linea, Circulo, Texto or Atributo
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double radio = 0; // circle radius, or text height
    int color = kColorPorCapa;
    int tipoLinea = kTipoLineaPorCapa;
    std::string justificacion;
    double factorAncho = 1.0;
    double giro = 0.0;
    std::string texto;    // text, or the attribute's default value
    std::string etiqueta; // attribute tag
};

struct Caja {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool vacia = true;
    void Incluir(double x, double y) noexcept;
    void Incluir(const Caja& otra) noexcept;
};

struct Bloque {
    std::string nombre; // the block name (for the element symbols, the class code)
    std::string id;     // block id, characters 11-20 of an insert's DESCR
    std::vector<ElementoBloque> elementos;
    Caja caja; // bounding box of its lines, circles and texts
    // Indexes into elementos of the attribute definitions, in definition order: the order in
    // which the "|"-separated values of InsertBlock and SetAttributes fill the tags.
    std::vector<int> atributos;
};

struct ColorRGB {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const ColorRGB&, const ColorRGB&) = default;
};

// What a view paints: every visible record resolved to sheet coordinates and an RGB colour
// (highlight applied, "by block" and "by layer" resolved). Produced by Dibujo::Primitivas.
struct Primitiva {
    enum class Clase : std::uint8_t { Linea, Circulo, Texto, Poligono } clase = Clase::Linea;
    std::vector<std::array<double, 2>>
        puntos;       // line: 2; circle: centre; text: anchor; polygon: vertices
    double radio = 0; // circle radius
    double alto = 0;  // text height (mm)
    double giro = 0;  // text rotation (degrees)
    double factorAncho = 1.0;
    std::string justificacion;
    std::string texto;
    std::string fuente; // text style's font
    ColorRGB color;
    bool discontinua = false; // dashed line type
    bool resaltada = false;
    std::string id;        // the entity's handle
    Posicion posicion = 0; // record it comes from
    // The record whose change redraws it: an attribute's insert, a polygon for its vertices,
    // else the record it comes from.
    Posicion propietario = 0;
};

// Events of the control (sheet mm). The view raises the first three; Dibujo::Regen raises OnRegen.
struct EventosDibujo {
    std::function<void(int boton, double x, double y)> OnGrClick;
    std::function<void(double x, double y)> OnGrMove;
    std::function<void()> OnViewChange;
    std::function<void()> OnRegen;
};

// Point input and view operations, served by the view (or by a scripted source in tests).
class EntradaPuntos {
public:
    virtual ~EntradaPuntos() = default;
    // Modal point input in sheet mm. With a base, a rubber band is drawn from it: modo 1 a
    // line, 2 a rectangle (0: no base). Returns the key that ended it: 13 accepted, 27 cancelled.
    virtual int PedirPunto(const std::string& aviso, double& x, double& y, double baseX,
                           double baseY, int modo) = 0;
    // ZoomCommand(1 in, -1 out, 100 normal, 2 window dragged by the user).
    virtual void ZoomCommand(int orden) = 0;
    // The six view values; the fifth is the zoom factor f (zoom % = (f+1)*100 for f >= 0,
    // 100/(1-f) for f < 0).
    virtual std::array<double, 6> GetView() const = 0;
    virtual void Overview() = 0;
};

// Changes a view follows to repaint. Destruido comes last, from the drawing's destructor: the
// observer lets go of the drawing then (it may still call QuitarObservador and PonerEntrada
// during the notice, and nothing of the drawing after it).
class ObservadorDibujo {
public:
    enum class Aviso { Regenerado, DibujoCambiado, FondoCambiado, Cerrado, Destruido };
    virtual ~ObservadorDibujo() = default;
    virtual void Notificar(Aviso aviso) = 0;
};

} // namespace plataforma::cad
