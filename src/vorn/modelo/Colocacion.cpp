/*
 * Places schematic elements, cables and text labels on the drawing and in the Elementos and Cable
 * tables, and holds the pure rules they use: rounding, grid snapping, label numbering and the
 * short symbol text. Interactive placing runs inside EnColocacion, which sets the drawing's
 * placing state, gets a snapped point from PedirPunto and restores the colour however it ends.
 * Headless creation writes its rows inside a transaction, and CrearElemento deletes its freshly
 * drawn block again when the row cannot be written. New IDs are the schematic's highest ID plus
 * one unless the caller passes a nonzero ID.
 */
#include "vorn/modelo/Colocacion.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Redondeo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"
#include "vorn/modelo/Trazas.h"

#include <algorithm>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using plataforma::datos::Valor;

namespace {

constexpr char kCapaObjetos[] = "OBJECTS";
constexpr int kTipoLineaPorCapa = 256;

// A symbol just drawn is taken out again when its rows cannot be written.
void QuitarSimbolo(plataforma::cad::Dibujo& control, const std::string& handle) noexcept {
    // Deleting can throw; the catch keeps this noexcept so it can run inside another catch block
    // without replacing the exception that is about to be rethrown.
    try {
        control.DeleteEntity("E", handle);
        control.Purge();
    } catch (...) {
        // The drawing is in memory; a failure here leaves only the symbol, as before.
        plataforma::RegistrarExcepcion(lcModelo, "quitar el símbolo " + handle);
    }
}

std::int32_t SiguienteID(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                         std::int32_t id) {
    // A nonzero id is kept as given. An id of 0 asks for the schematic's highest ID plus one, so
    // with IDs up to 41 the result is 42.
    return id != 0 ? id : MaximoID(bd, codigo) + 1;
}

} // namespace

// ---- Pure rules -------------------------------------------------------------------------

std::int32_t Redondear(double v) {
    // Every coordinate placed here goes through this one rounding, so blocks and rows hold the
    // same integers that ElementoEnPunto compares.
    return plataforma::RedondearEntero(v);
}
std::int32_t AjustarX(double v) {
    return Redondear(v);
}
std::int32_t AjustarY(double v) {
    return Redondear(v);
}

// The sign-keeping remainder and truncating quotient of Pascal's div and mod are those of C++.
std::optional<std::int32_t> LineaDeRejilla(std::int32_t v, std::int32_t ancla,
                                           std::int32_t paso) noexcept {
    // A step below 1 means there is no grid to snap to; the check also keeps the division and
    // remainder below from using zero.
    if (paso < 1) return std::nullopt;
    // The anchor is reduced to its offset within one step, so the grid lines are a, a plus or
    // minus paso, and so on.
    const std::int32_t a = ancla % paso;
    const std::int32_t q = (v - a) / paso;
    const std::int32_t r = (v - a) % paso;
    const std::int32_t h = paso / 2;
    // With v 17, anchor 0 and step 10: a is 0, q is 1, r is 7 and the half is 5, so r > h and the
    // result is 20. For v 14, r is 4, giving 10. Exactly halfway (v 15) returns nothing; with an
    // odd step of 5 the half is 2, so v 12 gives r 2 and also nothing.
    if (r < h) return a + q * paso;
    if (r > h) return a + (q + 1) * paso;
    return std::nullopt;
}

std::int32_t AjustarXAGrid(std::int32_t xi, std::int32_t gridx) noexcept {
    // A point exactly midway between two lines keeps its own value and stays off the grid. X lines
    // pass through 0, while Y lines follow kAnclaRejillaY.
    return LineaDeRejilla(xi, 0, gridx).value_or(xi);
}
std::int32_t AjustarYAGrid(std::int32_t yi, std::int32_t gridy) noexcept {
    return LineaDeRejilla(yi, kAnclaRejillaY, gridy).value_or(yi);
}

std::string PrimerosCaracteres(std::string_view texto, std::size_t n) {
    std::size_t i = 0;
    std::size_t cuenta = 0;
    // Counts UTF-8 characters, not bytes, so a cut never splits a multi-byte letter. "Pág" with n
    // 2 takes P, then both bytes of á, giving a 3-byte result.
    while (i < texto.size() && cuenta < n) {
        ++i;
        // Continuation bytes belong to the character already counted.
        while (i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) ++i;
        ++cuenta;
    }
    return std::string(texto.substr(0, i));
}

std::string ValoresColocacion(TClaseElemento clase, std::string_view ref,
                              std::string_view etiqueta) {
    std::string v;
    // Header symbols show only the label, AM and A2 append "|?" to ref|label, and every other kind
    // shows ref|label. For example, ref "12" and label "A3" on an AM give "12|A3|?", 7 characters,
    // which is inside the cut to 8.
    if (clase == TClaseElemento::CB) {
        v = std::string(etiqueta);
    } else if (clase == TClaseElemento::AM || clase == TClaseElemento::A2) {
        v = std::string(ref) + "|" + std::string(etiqueta) + "|?";
    } else {
        v = std::string(ref) + "|" + std::string(etiqueta);
    }
    return PrimerosCaracteres(v, 8);
}

std::string ValoresCreacion(TClaseElemento clase, std::string_view ref, std::string_view etiqueta) {
    std::string v;
    if (clase == TClaseElemento::CB) {
        v = std::string(etiqueta);
    } else if (clase == TClaseElemento::PI || clase == TClaseElemento::PO) {
        v = "Pág. " + std::string(ref) + "|" + std::string(etiqueta);
    } else {
        v = std::string(ref) + "|" + std::string(etiqueta);
    }
    return PrimerosCaracteres(v, 19);
}

std::optional<std::int64_t> NumeroDeEtiqueta(std::string_view descr, char familia) {
    // The label must begin with the family letter itself, case included.
    if (descr.empty() || descr.front() != familia) return std::nullopt;
    std::string_view resto = descr.substr(1);
    // A bare letter counts as number 0, so a lone "R" leads the next name to be R1.
    if (resto.empty()) return 0;
    // Longer suffixes would not fit the label's number; they are not labels of the family.
    if (resto.size() > 9) return std::nullopt;
    std::int64_t n = 0;
    for (char c : resto) {
        // Any non-digit rules the label out, so "R1a" and "R-2" are ignored, while "R007" reads as
        // 7.
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// ---- Rows ---------------------------------------------------------------------------------

std::int32_t MaximoID(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    // Codes are compared trimmed. The exact code is found through the key index; codes stored
    // with blanks around them sort just after it, or before "!", so those two ranges (empty as
    // a rule) are all that is searched besides: the lookup stays fast on a large table.
    Consulta q(bd, "SELECT max(m) FROM ("
                   "SELECT max(\"ID\") AS m FROM \"Elementos\" WHERE \"Esquema\" = ?1 "
                   "UNION ALL SELECT max(\"ID\") FROM \"Elementos\" WHERE \"Esquema\" > ?1 AND "
                   "\"Esquema\" < ?1 || '!' AND trim(\"Esquema\") = ?1 "
                   "UNION ALL SELECT max(\"ID\") FROM \"Elementos\" WHERE \"Esquema\" < '!' AND "
                   "trim(\"Esquema\") = ?1)");
    q.param(1, Valor(codigo.Texto()));
    const Valor v = q.escalar();
    // When the schematic has no elements every branch gives NULL, which is read as 0, so the first
    // element gets ID 1.
    return v.esNulo() ? 0 : static_cast<std::int32_t>(v.comoEntero());
}

std::string NombreNuevoElemento(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                                TClaseElemento clase) {
    const char familia = FamiliaClase(clase);
    // Only rows whose Descr starts with the family letter are fetched; NumeroDeEtiqueta then drops
    // those whose remainder is not all digits.
    Consulta q(bd, "SELECT \"Descr\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND "
                   "substr(\"Descr\", 1, 1) = ?");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(std::string(1, familia)));
    std::int64_t mayor = 0;
    while (q.siguiente()) {
        if (q.valor(0).esNulo()) continue;
        if (const auto n = NumeroDeEtiqueta(q.valor(0).comoTexto(), familia)) {
            mayor = std::max(mayor, *n);
        }
    }
    // The next name is the highest number plus one, not the first gap. With R3, R10 and Rx present
    // the result is R11; with none it is R1.
    return std::string(1, familia) + std::to_string(mayor + 1);
}

std::int32_t InsertarElemento(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                              const FilaElementoNuevo& fila) {
    // This always takes the current maximum plus one, unlike SiguienteID, which honours an ID
    // passed in by the caller.
    const std::int32_t id = MaximoID(bd, codigo) + 1;
    // Ref2 and Color are fixed in the statement as '?' and -1, and an empty ref is also stored as
    // "?".
    Consulta q(bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", "
                   "\"IDOCX\", \"Ref\", \"Ref2\", \"Descr\", \"PosX\", \"PosY\", \"Color\", "
                   "\"AutoM\") VALUES (?, ?, ?, ?, ?, ?, '?', ?, ?, ?, -1, ?)");
    q.param(1, Valor(codigo.Texto()))
        .param(2, Valor(id))
        .param(3, Valor(CodigoClase(fila.clase)))
        .param(4, Valor(fila.pagina))
        .param(5, Valor(fila.handle))
        .param(6, Valor(fila.ref.empty() ? std::string("?") : fila.ref))
        .param(7, Valor(fila.etiqueta))
        .param(8, Valor(fila.posX))
        .param(9, Valor(fila.posY))
        .param(10, Valor(fila.autoM));
    q.ejecutar();
    return id;
}

bool PaginaExterior(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                    std::int32_t pagina) {
    // Only the Exterior flag of the page's stored data is used.
    return LeerDatosPagina(bd, codigo, pagina).Exterior;
}

TextosEsquema LeerTextosEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    Consulta q(bd, "SELECT \"FechaCreacion\", \"FechaModificacion\", \"Descr\", \"Autor\", "
                   "\"Revisor\" FROM \"Esquemas\" WHERE trim(\"Cod\") = ?");
    q.param(1, Valor(codigo.Texto()));
    TextosEsquema t;
    // When no row has that code, every text is left empty. When several rows trim to the same
    // code, only the first is read, and a NULL column reads as empty.
    if (!q.siguiente()) return t;
    const auto texto = [&](int i) {
        return q.valor(i).esNulo() ? std::string() : q.valor(i).comoTexto();
    };
    t.FechaCreacion = texto(0);
    t.FechaModificacion = texto(1);
    t.Descr = texto(2);
    t.Autor = texto(3);
    t.Revisor = texto(4);
    return t;
}

// ---- Headless placing ---------------------------------------------------------------------

ElementoCreado CrearElemento(TEsquema& esquema, plataforma::datos::Conexion& bd,
                             const CodigoEsquema& codigo, std::int32_t id, TClaseElemento clase,
                             std::string_view ref, std::string_view etiqueta, int angulo, double x,
                             double y) {
    ElementoCreado creado;
    // Kind 0 has no block to insert, so nothing is drawn or stored and the default result is
    // returned.
    if (clase == TClaseElemento::Ninguno) return creado;
    auto& control = *esquema.Dibujo;
    control.SetInputMode(3);
    control.SetLayer(kCapaObjetos);
    control.SetColor(IndicesColor[kColorColocando]);
    control.SetLineType(kTipoLineaPorCapa);
    // The symbol text uses the 19-character creation form. The point is rounded once, so the block
    // and the row share the same integer position.
    const std::string valores = ValoresCreacion(clase, ref, etiqueta);
    const std::int32_t xi = Redondear(x);
    const std::int32_t yi = Redondear(y);
    esquema.ConexionesCambiadas();

    // The transaction is opened before the ID is chosen, so the MaximoID read and the insert run
    // inside the same transaction.
    Transaccion t(bd);
    creado.id = SiguienteID(bd, codigo, id);
    control.InsertBlock("", CodigoClase(clase), xi, yi, 1, 1, angulo, valores);
    // The handle of the block just inserted is stored as IDOCX, which ties the drawing entity to
    // its row.
    creado.handle = control.GetHandle();
    try {
        DibujarContorno(control, creado.handle, angulo, xi, yi, clase);
        control.SetColor(IndicesColor[kColorRestaurado]);
        Consulta q(bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", \"Clase\", "
                       "\"AutoM\", \"Ref\", \"Ref2\", \"Pagina\", \"PosX\", \"PosY\", \"Angulo\", "
                       "\"Longitud\", \"IDOCX\", \"Color\") "
                       "VALUES (?, ?, ?, ?, 1, ?, '?', ?, ?, ?, ?, 0, ?, -1)");
        q.param(1, Valor(codigo.Texto()))
            .param(2, Valor(creado.id))
            .param(3, Valor(std::string(etiqueta)))
            .param(4, Valor(CodigoClase(clase)))
            .param(5, Valor(std::string(ref)))
            .param(6, Valor(esquema.PaginaActual))
            .param(7, Valor(xi))
            .param(8, Valor(yi))
            .param(9, Valor(angulo))
            .param(10, Valor(creado.handle));
        q.ejecutar();
        t.confirmar();
    } catch (...) {
        QuitarSimbolo(control, creado.handle);
        throw;
    }
    return creado;
}

std::int32_t CrearCable(TEsquema& esquema, plataforma::datos::Conexion& bd,
                        const CodigoEsquema& codigo, std::int32_t id, std::string_view ref,
                        double longitud, const std::string& handle, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    esquema.ConexionesCambiadas();
    return InsertarCable(esquema, bd, codigo, id, ref, longitud, handle, x1, y1, x2, y2);
}

std::int32_t InsertarCable(TEsquema& esquema, plataforma::datos::Conexion& bd,
                           const CodigoEsquema& codigo, std::int32_t id, std::string_view ref,
                           double longitud, const std::string& handle, std::int32_t x1,
                           std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Transaccion t(bd);
    // Both rows get the same ID, which links the Cable endpoints to the cable's Elementos row.
    const std::int32_t nuevo = SiguienteID(bd, codigo, id);
    // A cable's Elementos row stores its length but no position: PosX, PosY and Angulo are 0, and
    // the endpoints go to the Cable row.
    Consulta e(bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"AutoM\", "
                   "\"Ref\", \"Pagina\", \"PosX\", \"PosY\", \"Angulo\", \"Longitud\", "
                   "\"IDOCX\", \"Color\") VALUES (?, ?, 'CC', 0, ?, ?, 0, 0, 0, ?, ?, -1)");
    e.param(1, Valor(codigo.Texto()))
        .param(2, Valor(nuevo))
        .param(3, Valor(std::string(ref)))
        .param(4, Valor(esquema.PaginaActual))
        .param(5, Valor(longitud))
        .param(6, Valor(handle));
    e.ejecutar();
    Consulta c(bd, "INSERT INTO \"Cable\" (\"Esquema\", \"ID\", \"Pagina\", \"Pos1X\", "
                   "\"Pos1Y\", \"Pos2X\", \"Pos2Y\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    c.param(1, Valor(codigo.Texto()))
        .param(2, Valor(nuevo))
        .param(3, Valor(esquema.PaginaActual))
        .param(4, Valor(x1))
        .param(5, Valor(y1))
        .param(6, Valor(x2))
        .param(7, Valor(y2));
    c.ejecutar();
    // Both inserts are confirmed in one step, only after the second insert has run.
    t.confirmar();
    return nuevo;
}

std::string DibujarTramoCable(plataforma::cad::Dibujo& control, const std::string& handle,
                              double x1, double y1, double x2, double y2) {
    control.SetLayer(kCapaObjetos);
    control.SetColor(plataforma::cad::kColorPorCapa);
    std::string h = handle;
    // An empty handle starts a new cable. A small circle is drawn at the start point, and its
    // handle becomes the group that every later segment joins.
    if (h.empty()) {
        control.AddCircle("", x1, y1, 0.1);
        h = control.GetHandle();
    }
    // Each segment adds a line and a circle at its end under the same handle. The returned handle
    // is passed back in for the next segment, so two segments give one start circle, two lines and
    // two end circles.
    control.AddLine(h, x1, y1, x2, y2);
    control.AddCircle(h, x2, y2, 0.1);
    return h;
}

// ---- Interactive placing --------------------------------------------------------------------

PasosGrid LeerPasosGrid(TEsquema& esquema) {
    // The configuration is read on every call, so a grid change applies from the next point asked
    // for.
    const TConfig c = LeerConfiguracion(esquema.Contexto());
    return {c.Gridx, c.Gridy};
}

namespace {

// The picked point, rounded and snapped when "Alinear a grid" is checked; the key that ended
// the input.
int PedirPunto(TEsquema& esquema, std::int32_t& x, std::int32_t& y) {
    const PasosGrid grid = LeerPasosGrid(esquema);
    double px = 0;
    double py = 0;
    const int tecla = esquema.Dibujo->GetPoint("", px, py);
    x = Redondear(px);
    y = Redondear(py);
    // With no options, or with snapping turned off, the rounded point is used as it is.
    if (esquema.Opciones() != nullptr && esquema.Opciones()->AlinearAGrid) {
        x = AjustarXAGrid(x, grid.x);
        y = AjustarYAGrid(y, grid.y);
    }
    return tecla;
}

// Runs colocar with the drawing in placing mode: objects layer, the placing colour, the layer's
// line type, and the schematic marked as placing. Whatever way colocar ends, the colour is
// restored and the mark cleared; the view is redrawn when it ends normally.
template <typename F>
void EnColocacion(TEsquema& esquema, F&& colocar) {
    auto& control = *esquema.Dibujo;
    control.SetInputMode(3);
    // The mark is set before the point is asked for. Both placing functions check it again after
    // input, so clearing it in the meantime cancels the placement.
    esquema.Colocando = true;
    control.SetLayer(kCapaObjetos);
    control.SetColor(IndicesColor[kColorColocando]);
    control.SetLineType(kTipoLineaPorCapa);
    try {
        colocar();
    } catch (...) {
        esquema.Colocando = false;
        control.SetColor(IndicesColor[kColorRestaurado]);
        throw;
    }
    control.SetColor(IndicesColor[kColorRestaurado]);
    control.Regen();
    esquema.Colocando = false;
}

} // namespace

std::optional<std::string> ElementoEnPunto(plataforma::datos::Conexion& bd,
                                           const CodigoEsquema& codigo, std::int32_t pagina,
                                           std::int32_t x, std::int32_t y) {
    // Finds the lowest-ID element that is not a cable at exactly that integer point on the page. A
    // NULL Clase counts as not a cable, so cables never mark a point as taken.
    Consulta q(bd, "SELECT \"Descr\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND "
                   "\"Pagina\" = ? AND \"PosX\" = ? AND \"PosY\" = ? AND "
                   "coalesce(\"Clase\", '') <> 'CC' ORDER BY \"ID\" LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina)).param(3, Valor(x)).param(4, Valor(y));
    if (!q.siguiente()) return std::nullopt;
    return q.valor(0).comoTexto();
}

PuntoColocado ColocarElemento(TEsquema& esquema, TClaseElemento clase, std::string_view ref,
                              std::string_view etiqueta,
                              const std::function<void()>& antesDeDibujar) {
    PuntoColocado r;
    if (clase == TClaseElemento::Ninguno) return r;
    const std::string valores = ValoresColocacion(clase, ref, etiqueta);
    EnColocacion(esquema, [&] {
        auto& control = *esquema.Dibujo;
        const int tecla = PedirPunto(esquema, r.x, r.y);
        // Any ending key other than 13, or a mark cleared during input, leaves nothing drawn; r
        // then holds only the picked point.
        if (tecla != 13 || !esquema.Colocando) return;
        // An invalid schematic code skips the occupancy check instead of failing, and the symbol
        // is still drawn.
        if (const auto codigo = CodigoEsquema::Validar(esquema.Codigo)) {
            r.ocupadoPor =
                ElementoEnPunto(esquema.Tablas(), *codigo, esquema.PaginaActual, r.x, r.y);
            // An occupied point returns the occupant's Descr and draws nothing.
            if (r.ocupadoPor) return;
        }
        // The hook runs only after the point is accepted, before the connections are marked
        // changed or anything is drawn.
        if (antesDeDibujar) antesDeDibujar();
        esquema.ConexionesCambiadas();
        // Unlike CrearElemento, no row is written here and the angle is always 0. The symbol text
        // uses the 8-character placing form.
        control.InsertBlock("", CodigoClase(clase), r.x, r.y, 1, 1, 0, valores);
        r.handle = control.GetHandle();
        try {
            DibujarContorno(control, r.handle, 0, r.x, r.y, clase);
        } catch (...) {
            QuitarSimbolo(control, r.handle);
            throw;
        }
    });
    return r;
}

std::string ColocarTexto(TEsquema& esquema, double alto, const std::string& texto,
                         const std::function<void()>& antesDeDibujar) {
    // Any height below 1, zero and negative values included, falls back to 2.
    if (alto < 1) alto = 2;
    std::string handle;
    EnColocacion(esquema, [&] {
        auto& control = *esquema.Dibujo;
        std::int32_t x = 0;
        std::int32_t y = 0;
        const int tecla = PedirPunto(esquema, x, y);
        if (tecla != 13 || !esquema.Colocando) return;
        if (antesDeDibujar) antesDeDibujar();
        control.AddText("", x, y, "CM", alto, 0, 0, texto);
        handle = control.GetHandle();
    });
    // The handle is empty when the input ended with another key or the placing mark was cleared.
    return handle;
}

} // namespace vorn
