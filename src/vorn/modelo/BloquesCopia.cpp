// Block copy into the clipboard tables and paste from them.
#include "vorn/modelo/Bloques.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/BloquesComun.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/modelo/Movimientos.h"
#include "vorn/modelo/Operacion.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

using plataforma::cad::Dibujo;
using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using plataforma::datos::Valor;
using namespace bloques;

// ---- Copy ---------------------------------------------------------------------------------

void CopiarBloque(TEsquema& esquema, const ProgresoBloque& progreso) {
    // Returning here leaves the clipboard tables untouched, so the previous copy stays available
    // to paste.
    if (!esquema.HayBloque) return;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    // Every copied position is stored relative to this point. For a window {5, 3, 10, 21} it is
    // (7, 12).
    const auto [cx, cy] = CentroBloque(esquema.VentanaBloque);

    // Border handles are kept as integers so they compare directly with the values in
    // filas.handleDeId.
    std::unordered_set<std::int32_t> borde;
    for (const Entidad& e : EntidadesBloque(esquema, 2))
        borde.insert(compartido::HexAEntero(e.handle));
    const std::vector<Entidad> dentro = EntidadesBloque(esquema, 1);
    const FilasEnPagina filas = LeerFilasEnPagina(esquema, codigo);

    // What the copy reads, each table once: the page's rows with the copied columns, the
    // schematic's cable links and cable ends, and the drawn lines of every cable.
    constexpr int kColumnas = 15;
    // The 15 values follow the SELECT after ID: index 0 is Descr, 4 is PosX, 5 is PosY, 6 is
    // Angulo and 14 is Preac. If an ID repeats on the page, the last row read wins.
    std::unordered_map<std::int32_t, std::array<Valor, kColumnas>> columnas;
    {
        Consulta q(bd, "SELECT \"ID\", \"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"PosX\", "
                       "\"PosY\", \"Angulo\", \"Longitud\", \"Ref2\", \"Aten\", \"AtenRet\", "
                       "\"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\" FROM \"Elementos\" WHERE "
                       "trim(\"Esquema\") = ? AND \"Pagina\" = ?");
        q.param(1, Valor(codigo.Texto())).param(2, Valor(static_cast<int>(esquema.PaginaActual)));
        while (q.siguiente()) {
            auto& c = columnas[Entero32(q.valor(0))];
            for (int i = 0; i < kColumnas; ++i) c[static_cast<std::size_t>(i)] = q.valor(i + 1);
        }
    }
    struct Enlace {
        std::int32_t elem, toma, punta;
    };
    // The links of the whole schematic are read in rowid order, grouped by cable ID, so links to
    // elements outside the page are seen as well.
    std::unordered_map<std::int32_t, std::vector<Enlace>> enlaces;
    {
        Consulta q(bd, "SELECT \"IDCable\", \"IDElem\", \"Toma\", \"PuntaCable\" FROM "
                       "\"CabElems\" WHERE trim(\"Esquema\") = ? ORDER BY rowid");
        q.param(1, Valor(codigo.Texto()));
        while (q.siguiente())
            enlaces[Entero32(q.valor(0))].push_back(
                {Entero32(q.valor(1)), Entero32(q.valor(2)), Entero32(q.valor(3))});
    }
    // try_emplace keeps the first Cable row read for an ID that appears more than once.
    std::unordered_map<std::int32_t, std::array<std::int32_t, 4>> extremos;
    {
        Consulta q(bd, "SELECT \"ID\", \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" FROM "
                       "\"Cable\" WHERE trim(\"Esquema\") = ? ORDER BY rowid");
        q.param(1, Valor(codigo.Texto()));
        while (q.siguiente())
            extremos.try_emplace(
                Entero32(q.valor(0)),
                std::array<std::int32_t, 4>{Entero32(q.valor(1)), Entero32(q.valor(2)),
                                            Entero32(q.valor(3)), Entero32(q.valor(4))});
    }
    struct Linea {
        double x1, y1, x2, y2;
    };
    std::unordered_map<std::int32_t, std::vector<Linea>> lineas;
    // Every line that is not deleted is grouped under the integer value of its handle. A cable
    // drawn as several segments therefore has several lines under one key.
    for (const Registro& r : esquema.Dibujo->Registros()) {
        if (r.borrado || r.tipo != TipoRegistro::Linea) continue;
        lineas[compartido::HexAEntero(r.id)].push_back({r.vx1, r.vy1, r.vx2, r.vy2});
    }

    // The clipboard and idstemp are emptied inside the same transaction as the inserts, so the new
    // copy replaces the old one only when t.confirmar runs.
    Transaccion t(bd);
    for (const char* tabla : {"Bloque", "Bloque2", "Bloque3", "idstemp"})
        bd.ejecutar(std::string("DELETE FROM \"") + tabla + "\"");
    Consulta bloque(bd, "INSERT INTO \"Bloque\" (\"ID\", \"Descr\", \"Clase\", \"AutoM\", "
                        "\"Ref\", \"PosX\", \"PosY\", \"Angulo\", \"Longitud\", \"Ref2\", "
                        "\"Aten\", \"AtenRet\", \"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\") "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Consulta bloque2(bd, "INSERT INTO \"Bloque2\" (\"ID\", \"Tipo\", \"Sec\", \"Pos1X\", "
                         "\"Pos1Y\", \"Pos2X\", \"Pos2Y\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    Consulta bloque3(bd, "INSERT INTO \"Bloque3\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                         "\"Toma\", \"PuntaCable\") VALUES (?, ?, ?, ?, ?)");
    // Writes one Bloque2 row. Sec orders a cable's pieces, and the paste reads them back sorted by
    // ID and then Sec.
    const auto geometria = [&](std::int32_t id, const char* tipo, int sec, std::int32_t x1,
                               std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        bloque2.reiniciar();
        bloque2.param(1, Valor(id))
            .param(2, Valor(tipo))
            .param(3, Valor(sec))
            .param(4, Valor(x1))
            .param(5, Valor(y1))
            .param(6, Valor(x2))
            .param(7, Valor(y2))
            .ejecutar();
    };

    const int maximo = static_cast<int>(dentro.size());
    Avanzar(progreso, maximo, 0);
    int paso = 0;
    // A cable with no links uses this empty list, so it is copied with no Bloque3 rows.
    const std::vector<Enlace> sinEnlaces;
    for (const Entidad& e : dentro) {
        // The step advances for every entity, including those skipped below, so the bar always
        // reaches maximo.
        Avanzar(progreso, maximo, ++paso);
        const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
        if (it == filas.porHandle.end()) continue;
        for (const FilaEnPagina& f : it->second) {
            const auto c = columnas.find(f.id);
            // A handle row with no column values (a row off the page, or read with another ID) is
            // not copied.
            if (c == columnas.end()) continue;
            const auto& v = c->second;
            std::int32_t posX = 0, posY = 0;
            // A cable keeps PosX and PosY at 0 in Bloque, because its geometry goes to Bloque2
            // instead.
            if (f.clase == "CC") {
                const auto en = enlaces.find(f.id);
                const auto& suyos = en == enlaces.end() ? sinEnlaces : en->second;
                // Not copied when an element at one of its ends lies across the border.
                bool cruza = false;
                for (const Enlace& l : suyos) {
                    const auto h = filas.handleDeId.find(l.elem);
                    // For example, if the element at one end of a cable has its symbol crossing
                    // the border, its handle is in borde and the whole cable is skipped, links and
                    // geometry included.
                    if (h != filas.handleDeId.end() && borde.contains(h->second)) cruza = true;
                }
                if (cruza) continue;
                // Bloque3 keeps the old IDs. The paste maps them to new ones through CorrespEls
                // and CorrespCabs.
                for (const Enlace& l : suyos) {
                    bloque3.reiniciar();
                    bloque3.param(1, Valor(codigo.Texto()))
                        .param(2, Valor(l.elem))
                        .param(3, Valor(f.id))
                        .param(4, Valor(l.toma))
                        .param(5, Valor(l.punta))
                        .ejecutar();
                }
                if (const auto x = extremos.find(f.id); x != extremos.end()) {
                    const auto& p = x->second;
                    // The "F" row carries the Cable row's ends with Sec 0, offset in integers. An
                    // end at (120, 80) with centre (7, 12) is stored as (113, 68).
                    geometria(f.id, "F", 0, p[0] - cx, p[1] - cy, p[2] - cx, p[3] - cy);
                }
                int sec = 0;
                // Each drawn line becomes an "M" row, numbered from 1 in drawing order. Each
                // coordinate is offset first and then rounded.
                if (const auto l = lineas.find(f.handle); l != lineas.end())
                    for (const Linea& s : l->second)
                        geometria(f.id, "M", ++sec, Redondear(s.x1 - cx), Redondear(s.y1 - cy),
                                  Redondear(s.x2 - cx), Redondear(s.y2 - cy));
            } else {
                // An element's position is made relative, so PosX 57 with cx 7 is stored as 50.
                posX = Entero32(v[4]) - cx;
                posY = Entero32(v[5]) - cy;
            }
            bloque.reiniciar();
            bloque.param(1, Valor(f.id));
            // Parameters 2 to 5 take Descr, Clase, AutoM and Ref, 6 and 7 take the relative
            // position, and 8 to 16 take Angulo through Preac.
            for (int i = 0; i < 4; ++i) bloque.param(i + 2, v[static_cast<std::size_t>(i)]);
            bloque.param(6, Valor(posX)).param(7, Valor(posY));
            for (int i = 6; i < kColumnas; ++i) bloque.param(i + 2, v[static_cast<std::size_t>(i)]);
            bloque.ejecutar();
        }
    }
    // Only this commit makes the cleared and refilled clipboard visible.
    t.confirmar();
    Avanzar(progreso, maximo, 0);
}

// ---- Paste --------------------------------------------------------------------------------

namespace {

// The cable geometry of the clipboard, by old ID in Sec order: "F" the ends of the Cable row,
// "M" one drawn line. Offsets from the block's centre.
struct Tramo {
    std::string tipo;
    std::int32_t x1, y1, x2, y2;
};
using TramosBloque = std::unordered_map<std::int32_t, std::vector<Tramo>>;

// True when the schematic and the clipboard both hold a headend.
bool CabeceraRepetida(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    // The two EXISTS checks are combined with AND, so the result is 1 only when the schematic and
    // the clipboard both hold a CB row.
    Consulta q(bd, "SELECT EXISTS (SELECT 1 FROM \"Elementos\" WHERE trim(\"Esquema\") = ? "
                   "AND \"Clase\" = 'CB') AND EXISTS (SELECT 1 FROM \"Bloque\" WHERE "
                   "\"Clase\" = 'CB')");
    q.param(1, Valor(codigo.Texto()));
    return q.escalar().comoEntero() != 0;
}

// The picked paste point, snapped when "Alinear a grid" is checked and rounded once, so that
// every element and cable end keeps its distance to the others; nothing when the input ended
// with any key but Enter.
std::optional<std::array<std::int32_t, 2>> PuntoPegado(TEsquema& esquema) {
    // The grid steps are read before the point input and are used only if snapping is enabled.
    const PasosGrid grid = LeerPasosGrid(esquema);
    double x = 0, y = 0;
    // Any key other than 13 (Enter) ends the input without a point.
    if (esquema.Dibujo->GetPoint("", x, y) != 13) return std::nullopt;
    // With no options object there is no snapping, and the point is only rounded.
    if (esquema.Opciones() != nullptr && esquema.Opciones()->AlinearAGrid) {
        x = AjustarPegadoX(x, grid.x);
        y = AjustarPegadoY(y, grid.y);
    }
    // Rounding the point once and adding whole offsets keeps every piece at its copied integer
    // distance from the others.
    return std::array<std::int32_t, 2>{Redondear(x), Redondear(y)};
}

TramosBloque LeerTramos(plataforma::datos::Conexion& bd) {
    TramosBloque tramos;
    Consulta q(bd, "SELECT \"ID\", \"Tipo\", \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" FROM "
                   "\"Bloque2\" ORDER BY \"ID\", \"Sec\", rowid");
    while (q.siguiente())
        tramos[Entero32(q.valor(0))].push_back({q.valor(1).comoTexto(), Entero32(q.valor(2)),
                                                Entero32(q.valor(3)), Entero32(q.valor(4)),
                                                Entero32(q.valor(5))});
    return tramos;
}

// One paste in progress: the clipboard rows become rows and entities of the current page at
// (px, py), with new IDs after the schematic's highest and new labels, and the old-to-new ID
// pairs are kept for the cable links. Runs inside the caller's operation.
class Pegado {
public:
    // mSiguienteId starts at the schematic's highest ID, and each pasted row takes the next one.
    // The insert statements are prepared once for the whole paste. mCodigo is held by reference,
    // so the caller's code object must outlive this one.
    Pegado(TEsquema& esquema, const CodigoEsquema& codigo, std::int32_t px, std::int32_t py,
           TramosBloque tramos)
        : mEsquema(esquema), mBd(esquema.Tablas()), mCodigo(codigo), mD(*esquema.Dibujo), mPx(px),
          mPy(py), mTramos(std::move(tramos)), mSiguienteId(MaximoID(mBd, codigo)),
          mElemento(mBd, "INSERT INTO \"Elementos\" (\"Esquema\", \"Pagina\", \"ID\", "
                         "\"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"PosX\", \"PosY\", "
                         "\"IDOCX\", \"Angulo\", \"Longitud\", \"Ref2\", \"Aten\", \"AtenRet\", "
                         "\"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\", \"Conectado\", "
                         "\"Color\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, 0, -1)"),
          mCable(mBd, "INSERT INTO \"Cable\" (\"Esquema\", \"Pagina\", \"ID\", \"Pos1X\", "
                      "\"Pos1Y\", \"Pos2X\", \"Pos2Y\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
          mCorresp(mBd, "INSERT INTO \"CorrespEls\" (\"IdOld\", \"IdNew\") VALUES (?, ?)"),
          mCorrespCab(mBd, "INSERT INTO \"CorrespCabs\" (\"IdOld\", \"IdNew\") VALUES (?, ?)") {}

    // Pastes one Bloque row (ID, Descr, Clase, AutoM, Ref, PosX, PosY, Angulo, then the
    // columns copied as they are, Longitud to Preac); a cable with no drawn line is left out,
    // so that no row stands without its entity.
    void PegarFila(const Consulta& fila);

private:
    std::string Etiqueta(TClaseElemento clase);
    std::string DibujarElemento(const Consulta& fila, TClaseElemento clase,
                                const std::string& claseTexto, const std::string& etiqueta,
                                std::int32_t x, std::int32_t y);
    std::string DibujarCable(std::int32_t idViejo) const;
    void EscribirFila(const Consulta& fila, std::int32_t id, const std::string& claseTexto,
                      const std::string& etiqueta, std::int32_t x, std::int32_t y,
                      const std::string& handle);
    void EscribirCable(std::int32_t idViejo, std::int32_t id);

    TEsquema& mEsquema;
    plataforma::datos::Conexion& mBd;
    const CodigoEsquema& mCodigo;
    Dibujo& mD;
    const std::int32_t mPx, mPy;
    const TramosBloque mTramos;
    std::int32_t mSiguienteId;
    // The next label of each family: the first one from the schematic's labels, then counting
    // on, as if each were computed after the previous row was written.
    std::map<char, std::int64_t> mEtiquetas;
    Consulta mElemento, mCable, mCorresp, mCorrespCab;
};

std::string Pegado::Etiqueta(TClaseElemento clase) {
    // The first label of a family comes from NombreNuevoElemento, read as the number after its
    // first character. Later labels count on from it, so a first number of 12 gives 12, then 13,
    // then 14.
    const char familia = FamiliaClase(clase);
    auto it = mEtiquetas.find(familia);
    if (it == mEtiquetas.end()) {
        const std::string primera = NombreNuevoElemento(mBd, mCodigo, clase);
        it = mEtiquetas.emplace(familia, std::stoll(primera.substr(1))).first;
    } else {
        ++it->second;
    }
    return std::string(1, familia) + std::to_string(it->second);
}

std::string Pegado::DibujarElemento(const Consulta& fila, TClaseElemento clase,
                                    const std::string& claseTexto, const std::string& etiqueta,
                                    std::int32_t x, std::int32_t y) {
    const int angulo = Entero32(fila.valor(7));
    // A headend's block values are always "Cabecera". Any other element gets its Ref and label
    // joined by "|" and cut by PrimerosCaracteres to 8.
    const std::string valores =
        clase == TClaseElemento::CB
            ? std::string("Cabecera")
            : PrimerosCaracteres(fila.valor(4).comoTexto() + "|" + etiqueta, 8);
    // The placing colour applies only while the symbol and its outline are drawn, and it is
    // restored before returning.
    mD.SetColor(IndicesColor[kColorColocando]);
    mD.SetLineType(plataforma::cad::kTipoLineaPorCapa);
    mD.InsertBlock("", claseTexto, x, y, 1, 1, angulo, valores);
    // The handle is read right after InsertBlock, before the outline is drawn, so it is the
    // symbol's own handle that DibujarContorno and the row receive.
    const std::string handle = mD.GetHandle();
    DibujarContorno(mD, handle, angulo, x, y, clase);
    mD.SetColor(IndicesColor[kColorRestaurado]);
    return handle;
}

std::string Pegado::DibujarCable(std::int32_t idViejo) const {
    std::string handle;
    const auto it = mTramos.find(idViejo);
    if (it == mTramos.end()) return handle;
    // Only "M" pieces are drawn, each shifted by the paste point. The handle returned by one call
    // is passed to the next, and a cable with no "M" pieces returns an empty handle.
    for (const Tramo& s : it->second)
        if (s.tipo == "M")
            handle = DibujarTramoCable(mD, handle, s.x1 + mPx, s.y1 + mPy, s.x2 + mPx, s.y2 + mPy);
    return handle;
}

void Pegado::EscribirFila(const Consulta& fila, std::int32_t id, const std::string& claseTexto,
                          const std::string& etiqueta, std::int32_t x, std::int32_t y,
                          const std::string& handle) {
    mElemento.reiniciar();
    mElemento.param(1, Valor(mCodigo.Texto()))
        .param(2, Valor(static_cast<int>(mEsquema.PaginaActual)))
        .param(3, Valor(id))
        .param(4, Valor(etiqueta))
        .param(5, Valor(claseTexto))
        .param(6, fila.valor(3))
        .param(7, fila.valor(4))
        .param(8, Valor(x))
        .param(9, Valor(y))
        .param(10, Valor(handle));
    // Bloque columns 7 to 15 (Angulo through Preac) fill parameters 11 to 19.
    for (int c = 7; c <= 15; ++c) mElemento.param(c + 4, fila.valor(c));
    mElemento.ejecutar();
}

// The Cable row of a pasted cable: the first "F" segment of the clipboard.
void Pegado::EscribirCable(std::int32_t idViejo, std::int32_t id) {
    const auto it = mTramos.find(idViejo);
    if (it == mTramos.end()) return;
    for (const Tramo& s : it->second) {
        // Only the first "F" piece writes a Cable row. Without one, the cable gets an Elementos
        // row but no Cable row.
        if (s.tipo != "F") continue;
        mCable.reiniciar();
        mCable.param(1, Valor(mCodigo.Texto()))
            .param(2, Valor(static_cast<int>(mEsquema.PaginaActual)))
            .param(3, Valor(id))
            .param(4, Valor(s.x1 + mPx))
            .param(5, Valor(s.y1 + mPy))
            .param(6, Valor(s.x2 + mPx))
            .param(7, Valor(s.y2 + mPy))
            .ejecutar();
        return;
    }
}

void Pegado::PegarFila(const Consulta& fila) {
    const std::int32_t idViejo = Entero32(fila.valor(0));
    const std::string claseTexto = fila.valor(2).comoTexto();
    const TClaseElemento clase = ClaseDeCodigo(claseTexto);
    const bool esCable = claseTexto == "CC";
    // Cables are written with position (0, 0), just as they were copied.
    const std::int32_t x = esCable ? 0 : Entero32(fila.valor(5)) + mPx;
    const std::int32_t y = esCable ? 0 : Entero32(fila.valor(6)) + mPy;
    std::string etiqueta;
    std::string handle;
    if (esCable) {
        handle = DibujarCable(idViejo);
        // Returning before an ID is taken means a skipped cable uses up no ID and leaves no
        // correspondence pair.
        if (handle.empty()) return; // nothing drawn: no row without its entity
    } else {
        // A headend gets an empty label and does not advance any family's count.
        if (clase != TClaseElemento::CB) etiqueta = Etiqueta(clase);
        handle = DibujarElemento(fila, clase, claseTexto, etiqueta, x, y);
    }
    // The ID is taken only after drawing, so the pasted IDs stay consecutive over the rows
    // actually pasted.
    const std::int32_t id = ++mSiguienteId;
    EscribirFila(fila, id, claseTexto, etiqueta, x, y, handle);
    // Elements and cables record their old-to-new pairs in separate tables, which EnlazarPegados
    // joins.
    Consulta& correspondencia = esCable ? mCorrespCab : mCorresp;
    correspondencia.reiniciar();
    correspondencia.param(1, Valor(idViejo)).param(2, Valor(id)).ejecutar();
    if (esCable) EscribirCable(idViejo, id);
}

// Ties the pasted cables to the pasted elements as the clipboard ties the old ones.
void EnlazarPegados(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    // The inner joins drop any clipboard link whose element or cable was not pasted. The links are
    // staged in Bloque4 and then copied into CabElems in the same order.
    Consulta q(bd, "INSERT INTO \"Bloque4\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                   "\"PuntaCable\") SELECT ?, ce.\"IdNew\", cc.\"IdNew\", b.\"Toma\", "
                   "b.\"PuntaCable\" FROM \"Bloque3\" b JOIN \"CorrespEls\" ce ON "
                   "ce.\"IdOld\" = b.\"IDElem\" JOIN \"CorrespCabs\" cc ON cc.\"IdOld\" = "
                   "b.\"IDCable\" ORDER BY b.rowid");
    q.param(1, Valor(codigo.Texto())).ejecutar();
    bd.ejecutar("INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                "\"PuntaCable\") SELECT \"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                "\"PuntaCable\" FROM \"Bloque4\" ORDER BY rowid");
}

} // namespace

ResultadoPegado PegarBloque(TEsquema& esquema, const ProgresoBloque& progreso) {
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    // The headend check runs before any input, so the user is never asked for a point that cannot
    // be used.
    if (CabeceraRepetida(bd, codigo)) return ResultadoPegado::CabeceraRepetida;
    const auto punto = PuntoPegado(esquema);
    if (!punto) return ResultadoPegado::Anulado;
    TramosBloque tramos = LeerTramos(bd);

    Dibujo& d = *esquema.Dibujo;
    // The operation begins before the first change to the tables or the drawing and is confirmed
    // only after the links are written.
    Operacion operacion(bd, &d);
    esquema.ConexionesCambiadas();
    Pegado pegado(esquema, codigo, (*punto)[0], (*punto)[1], std::move(tramos));
    // The staging tables are emptied so that pairs left from an earlier paste cannot join with
    // this clipboard.
    for (const char* tabla : {"Bloque4", "CorrespEls", "CorrespCabs"})
        bd.ejecutar(std::string("DELETE FROM \"") + tabla + "\"");
    d.Purge();
    d.SetInputMode(3);
    d.SetLayer(kCapaObjetos);

    Consulta filas(bd, "SELECT \"ID\", \"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"PosX\", "
                       "\"PosY\", \"Angulo\", \"Longitud\", \"Ref2\", \"Aten\", \"AtenRet\", "
                       "\"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\" FROM \"Bloque\" ORDER BY "
                       "rowid");
    // The row count is read with its own query, before the loop, to size the progress bar.
    const int maximo =
        static_cast<int>(Consulta(bd, "SELECT COUNT(*) FROM \"Bloque\"").escalar().comoEntero());
    Avanzar(progreso, maximo, 0);
    int paso = 0;
    while (filas.siguiente()) {
        Avanzar(progreso, maximo, ++paso);
        pegado.PegarFila(filas);
    }
    // Links are written only after every row is pasted, because they need both ends' new IDs.
    EnlazarPegados(bd, codigo);
    operacion.Confirmar();
    esquema.Refrescar();
    // Posting position 0 resets the progress bar. The window selection is left as it was.
    Avanzar(progreso, maximo, 0);
    return ResultadoPegado::Pegado;
}

} // namespace vorn
