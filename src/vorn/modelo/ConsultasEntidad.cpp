/*
 * Finds entities of the page's drawing by handle and reads or edits their fields, attributes and
 * kinds; finds the entities under a point; and passes view commands to the document object. A
 * handle becomes a Seek key: "E" plus its hexadecimal text for the entity, and "A" plus the
 * insert's TEXT key for its attributes. Seek and FindAt move the drawing's one record position.
 * The attribute and class queries restore it with PosicionGuardada. LeerCampoEntidad, TipoEntidad
 * and the point walks leave it wherever their search ended.
 */
#include "vorn/modelo/ConsultasEntidad.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Redondeo.h"
#include "plataforma/base/Texto.h"
#include "plataforma/cad/Dibujo.h"
#include "vorn/modelo/Esquema.h"

#include <string_view>
#include <unordered_set>

namespace vorn {

using plataforma::cad::Dibujo;

namespace {

// Cuts by bytes, then trims: "INSERT  XYZ" cut to 8 gives "INSERT".
std::string Cortar(std::string_view s, std::size_t n) {
    return plataforma::Recortado(s.substr(0, std::min(n, s.size())));
}

// Keeps the record position of the control across a walk.
class PosicionGuardada {
public:
    explicit PosicionGuardada(Dibujo& d) : mDibujo(d), mPosicion(d.GetPosition()) {}
    // Restores on every exit, early returns and exceptions included; copying is deleted so the
    // restore happens once.
    ~PosicionGuardada() { mDibujo.SetPosition(mPosicion); }
    PosicionGuardada(const PosicionGuardada&) = delete;
    PosicionGuardada& operator=(const PosicionGuardada&) = delete;

private:
    Dibujo& mDibujo;
    plataforma::cad::Posicion mPosicion;
};

bool Buscar(Dibujo& d, std::int32_t id) {
    // A handle of 0 or below fails without seeking. A hit leaves the position on the record, which
    // the field reads that follow rely on.
    if (id <= 0) return false;
    std::string clave(1, 'E');
    clave += compartido::EnteroAHex(id);
    return d.Seek(clave);
}

// The kind word of a record as the hit tests read it: the first 8 characters, trimmed, and
// for a circle the whole field.
bool EsEntidadSeleccionable(const std::string& descr) {
    const std::string corto = Cortar(descr, 8);
    return corto == "TEXT" || corto == "INSERT" || corto == "POLYGON" ||
           plataforma::Recortado(descr) == "CIRCLE";
}

} // namespace

std::string LeerCampoEntidad(TEsquema& esquema, std::int32_t id, const std::string& campo) {
    if (!Buscar(*esquema.Dibujo, id)) return {};
    return plataforma::Recortado(esquema.Dibujo->GetField(campo));
}

void EscribirCampoEntidad(TEsquema& esquema, std::int32_t id, const std::string& campo,
                          const std::string& valor) {
    if (Buscar(*esquema.Dibujo, id)) esquema.Dibujo->SetField(campo, valor);
}

namespace {

// The positions of the insert's attributes with that tag, in drawing order. An insert's
// attributes follow it in the drawing, so the walk starts at the first one and stops at the
// first record that is not one of them.
std::vector<plataforma::cad::Posicion> PosicionesAtributo(TEsquema& esquema, std::int32_t id,
                                                          const std::string& etiqueta) {
    Dibujo& d = *esquema.Dibujo;
    std::vector<plataforma::cad::Posicion> r;
    // The insert's TEXT, cut to 10 bytes, is the ID its attribute records carry. This read moves
    // the position, which the callers' PosicionGuardada undoes.
    const std::string clave = Cortar(LeerCampoEntidad(esquema, id, "TEXT"), 10);
    std::string claveAtributo(1, 'A');
    claveAtributo += clave;
    if (clave.empty() || !d.Seek(claveAtributo)) return r;
    for (; !d.Eof(); d.Skip(1)) {
        // The first record of another section or another ID ends the walk.
        if (d.GetField("SECTION") != "A" || plataforma::Recortado(d.GetField("ID")) != clave) break;
        if (plataforma::Recortado(d.GetField("DESCR")) == etiqueta) r.push_back(d.GetPosition());
    }
    return r;
}

} // namespace

std::string LeerAtributo(TEsquema& esquema, std::int32_t id, const std::string& etiqueta) {
    Dibujo& d = *esquema.Dibujo;
    PosicionGuardada guardada(d);
    const auto posiciones = PosicionesAtributo(esquema, id, etiqueta);
    if (posiciones.empty()) return {};
    d.SetPosition(posiciones.back());
    return plataforma::Recortado(d.GetField("TEXT"));
}

void EscribirAtributo(TEsquema& esquema, std::int32_t id, const std::string& etiqueta,
                      const std::string& valor) {
    Dibujo& d = *esquema.Dibujo;
    PosicionGuardada guardada(d);
    for (auto p : PosicionesAtributo(esquema, id, etiqueta)) {
        d.SetPosition(p);
        d.SetField("TEXT", valor);
    }
}

std::string ClaseEntidad(TEsquema& esquema, std::int32_t id) {
    Dibujo& d = *esquema.Dibujo;
    PosicionGuardada guardada(d);
    if (!Buscar(d, id)) return {};
    const std::string descr = d.GetField("DESCR");
    if (plataforma::Recortado(descr) == "CIRCLE") return "CC";
    if (Cortar(descr, 10) == "TEXT") return "TX";
    if (Cortar(descr, 10) != "INSERT") return {};
    // The block ID is bytes 10 to 19 of DESCR. The class is the trimmed name of the block with
    // that ID in the drawing's block table.
    const std::string bloque = descr.size() > 10 ? Cortar(descr.substr(10), 10) : std::string();
    for (const auto& b : d.Bloques()) {
        if (plataforma::Recortado(b.id) == bloque) return plataforma::Recortado(b.nombre);
    }
    return {};
}

char TipoEntidad(TEsquema& esquema, std::int32_t id) {
    char tipo = ' ';
    Dibujo& d = *esquema.Dibujo;
    if (Buscar(d, id)) {
        const std::string descr = d.GetField("DESCR");
        const std::string corto = Cortar(descr, 8);
        if (corto == "TEXT") {
            tipo = 'T';
        } else if (plataforma::Recortado(descr) == "CIRCLE") {
            tipo = 'C';
        } else if (corto == "INSERT" || corto == "POLYGON") {
            const std::string clase = ClaseEntidad(esquema, id);
            // A polygon gets an empty class from ClaseEntidad, because its DESCR is not INSERT, so
            // it ends as 'E'.
            tipo = clase == "AM" ? 'A' : clase == "A2" ? 'M' : clase == "A3" ? 'R' : 'E';
        }
    }
    // Checked last, so the selection window reads 'B' even when Buscar found nothing.
    if (esquema.HayBloque && id == compartido::HexAEntero(esquema.IdBloque)) tipo = 'B';
    return tipo;
}

int AperturaSeleccion(double zoom) {
    // Example: zoom 150 gives 15; zoom 100 gives 10.
    return plataforma::RedondearEntero(zoom * 0.1);
}

namespace {

// Walks the entities at the point, each handle once, until hasta of them were counted (0: all).
// Returns the count and, in handle, the handle of the last one counted.
int RecorrerEnPunto(TEsquema& esquema, double x, double y, int hasta, std::string& handle) {
    Dibujo& d = *esquema.Dibujo;
    d.SetAperture(AperturaSeleccion(Zoom(esquema)));
    std::unordered_set<std::string> vistos;
    int cuenta = 0;
    plataforma::cad::Posicion desde = 0;
    // FindAt resumes after desde, the previous hit, starting at 0; the aperture is reset to 0 once
    // the walk ends.
    while ((hasta == 0 || cuenta < hasta) && d.FindAt(x, y, desde)) {
        if (d.GetField("SECTION") == "E" && EsEntidadSeleccionable(d.GetField("DESCR"))) {
            const std::string h = Cortar(d.GetField("ID"), 10);
            // A handle is counted only the first time one of its records is hit.
            if (vistos.insert(h).second) {
                ++cuenta;
                handle = h;
            }
        }
        desde = d.GetPosition();
    }
    d.SetAperture(0);
    return cuenta;
}

} // namespace

std::int32_t EntidadEnPunto(TEsquema& esquema, double x, double y, int n) {
    if (n < 1) return -1;
    std::string handle;
    const int cuenta = RecorrerEnPunto(esquema, x, y, n, handle);
    // Example: with n = 2 and one entity under the point, the walk counts 1 and returns -1.
    return cuenta == n ? compartido::HexAEntero(handle) : -1;
}

int ContarEntidades(TEsquema& esquema, double x, double y) {
    std::string handle;
    return RecorrerEnPunto(esquema, x, y, 0, handle);
}

void BorrarEntidad(TEsquema& esquema, std::int32_t id) {
    if (id <= 0) return;
    esquema.ConexionesCambiadas();
    esquema.Dibujo->DeleteEntity("E", compartido::EnteroAHex(id));
    esquema.Dibujo->Purge();
    esquema.Dibujo->Regen();
}

void Acercar(TEsquema& esquema) {
    esquema.Dibujo->ZoomCommand(1);
}
void Alejar(TEsquema& esquema) {
    esquema.Dibujo->ZoomCommand(-1);
}
void ZoomNormal(TEsquema& esquema) {
    esquema.Dibujo->ZoomCommand(100);
}
void ZoomVentana(TEsquema& esquema) {
    esquema.Dibujo->ZoomCommand(2);
}
double Zoom(const TEsquema& esquema) {
    const double f = esquema.Dibujo->GetView()[4];
    // f is element 4 of the view. The two formulas meet at 100 when f = 0: f = 1 gives 200, and f
    // = -1 gives 50.
    return f >= 0 ? (f + 1) * 100 : 100 / (1 - f);
}
void VistaGeneral(TEsquema& esquema) {
    esquema.Dibujo->Overview();
}

} // namespace vorn
