#include "vorn/modelo/Bloques.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ContextoEsquema.h"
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

namespace {

constexpr char kCapaObjetos[] = "OBJECTS";
// The paste point snaps by its truncated value; exactly half-way it stays as picked.
double AjustarPegado(double v, std::int32_t ancla, std::int32_t paso) noexcept {
    const auto linea = LineaDeRejilla(static_cast<std::int32_t>(std::trunc(v)), ancla, paso);
    return linea ? *linea : v;
}

// An entity of the block: its handle and what kind of record stands for it.
struct Entidad {
    std::string handle;
    TipoRegistro tipo = TipoRegistro::Linea;
};

// The entities of one search mode, as one snapshot, each handle once, without the window
// itself and without the title block and grid (which are tagged and on their own layers).
std::vector<Entidad> EntidadesBloque(TEsquema& esquema, int modo) {
    Dibujo& d = *esquema.Dibujo;
    std::vector<Entidad> r;
    std::unordered_set<std::string> vistos;
    plataforma::cad::Posicion desde = 0;
    while (d.FindInPolygon(modo, desde, esquema.IdBloque)) {
        desde = d.GetPosition();
        const Registro* reg = d.RegistroEn(desde);
        if (reg == nullptr || reg->id == esquema.IdBloque) continue;
        const auto& capas = d.Capas();
        if (reg->capa >= 0 && reg->capa < static_cast<int>(capas.size())) {
            const std::string& capa = capas[static_cast<std::size_t>(reg->capa)].nombre;
            if (capa == "CAJA" || capa == "GRID") continue;
        }
        if (reg->descr.starts_with("LINE GRID") || reg->descr.starts_with("LINE CAJA") ||
            reg->descr.starts_with("TEXT CAJA"))
            continue;
        if (vistos.insert(reg->id).second) r.push_back({reg->id, reg->tipo});
    }
    return r;
}

// The rows of the schematic on the current page, by the numeric value of their handle.
struct FilaPagina {
    std::int32_t id = 0;
    std::string clase;
    std::int32_t handle = 0;
};
struct FilasPagina {
    std::unordered_map<std::int32_t, std::vector<FilaPagina>> porHandle;
    std::unordered_map<std::int32_t, std::int32_t> handleDeId;
};
FilasPagina LeerFilasPagina(TEsquema& esquema, const CodigoEsquema& codigo) {
    FilasPagina f;
    Consulta q(esquema.Tablas(), "SELECT \"ID\", \"Clase\", \"IDOCX\" FROM \"Elementos\" WHERE "
                                 "trim(\"Esquema\") = ? AND \"Pagina\" = ? ORDER BY \"ID\"");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(static_cast<int>(esquema.PaginaActual)));
    while (q.siguiente()) {
        const std::string idocx = q.valor(2).comoTexto();
        if (idocx.empty()) continue;
        FilaPagina fila{Entero32(q.valor(0)), q.valor(1).comoTexto(),
                        compartido::HexAEntero(idocx)};
        f.handleDeId[fila.id] = fila.handle;
        f.porHandle[fila.handle].push_back(std::move(fila));
    }
    return f;
}

std::string ListaEnteros(const std::vector<std::int32_t>& ids) {
    std::string s;
    for (std::int32_t id : ids) {
        if (!s.empty()) s += ',';
        s += std::to_string(id);
    }
    return s;
}

void Avanzar(const ProgresoBloque& progreso, int maximo, int posicion) {
    if (progreso) progreso(maximo, posicion);
}

} // namespace

// ---- Pure rules ---------------------------------------------------------------------------

std::array<double, 4> OrdenarVentana(double xa, double ya, double xb, double yb) {
    const double x0 = Redondear(xa), y0 = Redondear(ya), x1 = Redondear(xb), y1 = Redondear(yb);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

std::array<std::int32_t, 2> CentroBloque(const std::array<double, 4>& v) {
    return {Redondear(v[0]) + Redondear(v[2] - v[0]) / 2,
            Redondear(v[1]) + Redondear(v[3] - v[1]) / 2};
}

double AjustarPegadoX(double x, std::int32_t gridx) noexcept {
    return AjustarPegado(x, 0, gridx);
}

double AjustarPegadoY(double y, std::int32_t gridy) noexcept {
    return AjustarPegado(y, kAnclaRejillaY, gridy);
}

// ---- Selection ----------------------------------------------------------------------------

bool HayBloqueDe(const TEsquema& esquema) noexcept {
    return esquema.HayBloque;
}

std::int32_t IdBloqueDe(const TEsquema& esquema) {
    return esquema.HayBloque ? compartido::HexAEntero(esquema.IdBloque) : -1;
}

bool PuedePegar(plataforma::datos::Conexion& bd) {
    return Consulta(bd, "SELECT EXISTS (SELECT 1 FROM \"Bloque\")").escalar().comoEntero() != 0;
}

bool SeleccionarBloque(TEsquema& esquema, double x, double y) {
    esquema.QuitarSeleccion();
    Dibujo& d = *esquema.Dibujo;
    const double x0 = Redondear(x), y0 = Redondear(y);
    double x1 = x0, y1 = y0;
    if (d.GetPointFrom("", x1, y1, x0, y0, 2) != 13) return false;
    const auto v = OrdenarVentana(x0, y0, x1, y1);
    esquema.HayBloque = true;
    esquema.VentanaBloque = v;

    d.SetLayer(kCapaObjetos);
    d.SetColor(IndicesColor[kColorSeleccion]);
    d.SetLineType(plataforma::cad::kTipoLineaDiscontinua);
    d.BeginPolygon("", 7);
    esquema.IdBloque = d.GetHandle().substr(0, 10);
    d.AddVertex(v[0], v[1]);
    d.AddVertex(v[0], v[3]);
    d.AddVertex(v[2], v[3]);
    d.AddVertex(v[2], v[1]);
    d.TransformPolygon(esquema.IdBloque, 1, (v[0] + v[2]) / 2, (v[1] + v[3]) / 2);
    d.UpdatePolygon(esquema.IdBloque);
    d.SetEntityColor(esquema.IdBloque, plataforma::cad::kColorPorCapa);
    d.SetLineType(plataforma::cad::kTipoLineaPorCapa);
    for (const Entidad& e : EntidadesBloque(esquema, 1))
        d.Resaltar(e.handle, IndicesColor[kColorSeleccion]);
    d.SetColor(IndicesColor[kColorRestaurado]);
    d.Regen();
    return true;
}

// ---- Copy ---------------------------------------------------------------------------------

void CopiarBloque(TEsquema& esquema, const ProgresoBloque& progreso) {
    if (!esquema.HayBloque) return;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const auto [cx, cy] = CentroBloque(esquema.VentanaBloque);

    std::unordered_set<std::int32_t> borde;
    for (const Entidad& e : EntidadesBloque(esquema, 2))
        borde.insert(compartido::HexAEntero(e.handle));
    const std::vector<Entidad> dentro = EntidadesBloque(esquema, 1);
    const FilasPagina filas = LeerFilasPagina(esquema, codigo);

    // What the copy reads, each table once: the page's rows with the copied columns, the
    // schematic's cable links and cable ends, and the drawn lines of every cable.
    constexpr int kColumnas = 15;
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
    std::unordered_map<std::int32_t, std::vector<Enlace>> enlaces;
    {
        Consulta q(bd, "SELECT \"IDCable\", \"IDElem\", \"Toma\", \"PuntaCable\" FROM "
                       "\"CabElems\" WHERE trim(\"Esquema\") = ? ORDER BY rowid");
        q.param(1, Valor(codigo.Texto()));
        while (q.siguiente())
            enlaces[Entero32(q.valor(0))].push_back(
                {Entero32(q.valor(1)), Entero32(q.valor(2)), Entero32(q.valor(3))});
    }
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
    for (const Registro& r : esquema.Dibujo->Registros()) {
        if (r.borrado || r.tipo != TipoRegistro::Linea) continue;
        lineas[compartido::HexAEntero(r.id)].push_back({r.vx1, r.vy1, r.vx2, r.vy2});
    }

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
    const std::vector<Enlace> sinEnlaces;
    for (const Entidad& e : dentro) {
        Avanzar(progreso, maximo, ++paso);
        const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
        if (it == filas.porHandle.end()) continue;
        for (const FilaPagina& f : it->second) {
            const auto c = columnas.find(f.id);
            if (c == columnas.end()) continue;
            const auto& v = c->second;
            std::int32_t posX = 0, posY = 0;
            if (f.clase == "CC") {
                const auto en = enlaces.find(f.id);
                const auto& suyos = en == enlaces.end() ? sinEnlaces : en->second;
                // Not copied when an element at one of its ends lies across the border.
                bool cruza = false;
                for (const Enlace& l : suyos) {
                    const auto h = filas.handleDeId.find(l.elem);
                    if (h != filas.handleDeId.end() && borde.contains(h->second)) cruza = true;
                }
                if (cruza) continue;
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
                    geometria(f.id, "F", 0, p[0] - cx, p[1] - cy, p[2] - cx, p[3] - cy);
                }
                int sec = 0;
                if (const auto l = lineas.find(f.handle); l != lineas.end())
                    for (const Linea& s : l->second)
                        geometria(f.id, "M", ++sec, Redondear(s.x1 - cx), Redondear(s.y1 - cy),
                                  Redondear(s.x2 - cx), Redondear(s.y2 - cy));
            } else {
                posX = Entero32(v[4]) - cx;
                posY = Entero32(v[5]) - cy;
            }
            bloque.reiniciar();
            bloque.param(1, Valor(f.id));
            for (int i = 0; i < 4; ++i) bloque.param(i + 2, v[static_cast<std::size_t>(i)]);
            bloque.param(6, Valor(posX)).param(7, Valor(posY));
            for (int i = 6; i < kColumnas; ++i) bloque.param(i + 2, v[static_cast<std::size_t>(i)]);
            bloque.ejecutar();
        }
    }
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
    const PasosGrid grid = LeerPasosGrid(esquema);
    double x = 0, y = 0;
    if (esquema.Dibujo->GetPoint("", x, y) != 13) return std::nullopt;
    if (esquema.Opciones() != nullptr && esquema.Opciones()->AlinearAGrid) {
        x = AjustarPegadoX(x, grid.x);
        y = AjustarPegadoY(y, grid.y);
    }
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
    const std::string valores =
        clase == TClaseElemento::CB
            ? std::string("Cabecera")
            : PrimerosCaracteres(fila.valor(4).comoTexto() + "|" + etiqueta, 8);
    mD.SetColor(IndicesColor[kColorColocando]);
    mD.SetLineType(plataforma::cad::kTipoLineaPorCapa);
    mD.InsertBlock("", claseTexto, x, y, 1, 1, angulo, valores);
    const std::string handle = mD.GetHandle();
    DibujarContorno(mD, handle, angulo, x, y, clase);
    mD.SetColor(IndicesColor[kColorRestaurado]);
    return handle;
}

std::string Pegado::DibujarCable(std::int32_t idViejo) const {
    std::string handle;
    const auto it = mTramos.find(idViejo);
    if (it == mTramos.end()) return handle;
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
    for (int c = 7; c <= 15; ++c) mElemento.param(c + 4, fila.valor(c));
    mElemento.ejecutar();
}

// The Cable row of a pasted cable: the first "F" segment of the clipboard.
void Pegado::EscribirCable(std::int32_t idViejo, std::int32_t id) {
    const auto it = mTramos.find(idViejo);
    if (it == mTramos.end()) return;
    for (const Tramo& s : it->second) {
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
    const std::int32_t x = esCable ? 0 : Entero32(fila.valor(5)) + mPx;
    const std::int32_t y = esCable ? 0 : Entero32(fila.valor(6)) + mPy;
    std::string etiqueta;
    std::string handle;
    if (esCable) {
        handle = DibujarCable(idViejo);
        if (handle.empty()) return; // nothing drawn: no row without its entity
    } else {
        if (clase != TClaseElemento::CB) etiqueta = Etiqueta(clase);
        handle = DibujarElemento(fila, clase, claseTexto, etiqueta, x, y);
    }
    const std::int32_t id = ++mSiguienteId;
    EscribirFila(fila, id, claseTexto, etiqueta, x, y, handle);
    Consulta& correspondencia = esCable ? mCorrespCab : mCorresp;
    correspondencia.reiniciar();
    correspondencia.param(1, Valor(idViejo)).param(2, Valor(id)).ejecutar();
    if (esCable) EscribirCable(idViejo, id);
}

// Ties the pasted cables to the pasted elements as the clipboard ties the old ones.
void EnlazarPegados(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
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

ResultadoPegado PegarBloque(TEsquema& esquema, bool& esquemaConectado,
                            const ProgresoBloque& progreso) {
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    if (CabeceraRepetida(bd, codigo)) return ResultadoPegado::CabeceraRepetida;
    const auto punto = PuntoPegado(esquema);
    if (!punto) return ResultadoPegado::Anulado;
    TramosBloque tramos = LeerTramos(bd);

    Dibujo& d = *esquema.Dibujo;
    Operacion operacion(bd, &d);
    Desconectar(esquemaConectado);
    Pegado pegado(esquema, codigo, (*punto)[0], (*punto)[1], std::move(tramos));
    for (const char* tabla : {"Bloque4", "CorrespEls", "CorrespCabs"})
        bd.ejecutar(std::string("DELETE FROM \"") + tabla + "\"");
    d.Purge();
    d.SetInputMode(3);
    d.SetLayer(kCapaObjetos);

    Consulta filas(bd, "SELECT \"ID\", \"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"PosX\", "
                       "\"PosY\", \"Angulo\", \"Longitud\", \"Ref2\", \"Aten\", \"AtenRet\", "
                       "\"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\" FROM \"Bloque\" ORDER BY "
                       "rowid");
    const int maximo =
        static_cast<int>(Consulta(bd, "SELECT COUNT(*) FROM \"Bloque\"").escalar().comoEntero());
    Avanzar(progreso, maximo, 0);
    int paso = 0;
    while (filas.siguiente()) {
        Avanzar(progreso, maximo, ++paso);
        pegado.PegarFila(filas);
    }
    EnlazarPegados(bd, codigo);
    operacion.Confirmar();
    esquema.Refrescar();
    Avanzar(progreso, maximo, 0);
    return ResultadoPegado::Pegado;
}

// ---- Delete -------------------------------------------------------------------------------

bool BorrarBloque(TEsquema& esquema, bool& esquemaConectado, const ProgresoBloque& progreso) {
    Desconectar(esquemaConectado);
    if (!esquema.HayBloque) return false;
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    Dibujo& d = *esquema.Dibujo;

    const std::vector<Entidad> dentro = EntidadesBloque(esquema, 1);
    const std::vector<Entidad> borde = EntidadesBloque(esquema, 2);
    const FilasPagina filas = LeerFilasPagina(esquema, codigo);

    std::vector<std::int32_t> ids;
    std::vector<std::string> entidades;
    for (const Entidad& e : dentro) {
        entidades.push_back(e.handle);
        const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
        if (it == filas.porHandle.end()) continue;
        for (const FilaPagina& f : it->second) ids.push_back(f.id);
    }
    // A cable across the border goes when it is tied to an element that goes; one that only
    // passes through the window, or joins elements that stay, is kept.
    if (!ids.empty()) {
        std::unordered_set<std::int32_t> borrados(ids.begin(), ids.end());
        Consulta enlaces(bd, "SELECT \"IDElem\" FROM \"CabElems\" WHERE trim(\"Esquema\") = ? "
                             "AND \"IDCable\" = ?");
        for (const Entidad& e : borde) {
            const auto it = filas.porHandle.find(compartido::HexAEntero(e.handle));
            if (it == filas.porHandle.end()) continue;
            for (const FilaPagina& f : it->second) {
                if (f.clase != "CC") continue;
                bool atado = false;
                enlaces.reiniciar();
                enlaces.param(1, Valor(codigo.Texto())).param(2, Valor(f.id));
                while (enlaces.siguiente())
                    if (borrados.contains(Entero32(enlaces.valor(0)))) atado = true;
                if (atado) {
                    ids.push_back(f.id);
                    entidades.push_back(e.handle);
                }
            }
        }
    }

    const int maximo = static_cast<int>(entidades.size());
    Avanzar(progreso, maximo, 0);
    Operacion operacion(bd, &d);
    if (!ids.empty()) {
        // IDs are integers read from the table: the list is built from numbers only.
        const std::string lista = "(" + ListaEnteros(ids) + ")";
        for (const std::string& sql : {
                 "DELETE FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
                 "DELETE FROM \"Cable\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
                 "DELETE FROM \"CabElems\" WHERE trim(\"Esquema\") = ? AND (\"IDElem\" IN " +
                     lista + " OR \"IDCable\" IN " + lista + ")",
                 "DELETE FROM \"Conexiones\" WHERE trim(\"Esquema\") = ? AND (\"ID\" IN " + lista +
                     " OR \"IDConectado\" IN " + lista + ")",
                 "DELETE FROM \"Resultado\" WHERE trim(\"Esquema\") = ? AND \"ID\" IN " + lista,
             }) {
            Consulta q(bd, sql);
            q.param(1, Valor(codigo.Texto())).ejecutar();
        }
    }
    int paso = 0;
    for (const std::string& h : entidades) {
        d.DeleteEntity("E", h);
        Avanzar(progreso, maximo, ++paso);
    }
    d.Purge();
    operacion.Confirmar();
    esquema.QuitarSeleccion();
    esquema.Refrescar();
    Avanzar(progreso, maximo, 0);
    return true;
}

// ---- Moves --------------------------------------------------------------------------------

namespace {

// "%.5f" whatever the locale.
std::string CincoDecimales(double v) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 5);
    return std::string(b, r.ptr);
}

// The title block is hidden while a block moves, and shown again afterwards when the view menu
// says so.
class CajetinOculto {
public:
    explicit CajetinOculto(TEsquema& e) : mE(e) { mE.Dibujo->LayerOff("CAJA"); }
    ~CajetinOculto() {
        if (mE.Opciones() != nullptr && mE.Opciones()->MostrarCajetin) mE.Dibujo->LayerOn("CAJA");
    }
    CajetinOculto(const CajetinOculto&) = delete;
    CajetinOculto& operator=(const CajetinOculto&) = delete;

private:
    TEsquema& mE;
};

std::array<double, 2> Hoja(const TEsquema& e) {
    return e.Apaisado ? std::array<double, 2>{297, 210} : std::array<double, 2>{210, 297};
}

// Where every record of the page's entities lies, by handle.
std::unordered_map<std::string, std::vector<plataforma::cad::Posicion>>
PosicionesPorHandle(const Dibujo& d) {
    std::unordered_map<std::string, std::vector<plataforma::cad::Posicion>> r;
    for (const Registro& reg : d.Registros())
        if (!reg.borrado) r[reg.id].push_back(reg.posicion);
    return r;
}

// Shifts the symbol or text h (and its outline's vertices) by (dx, dy), then the element's row
// and its cables: in block mode as idstemp says, else its tied ends alone.
void DesplazarEntidad(TEsquema& e, DesplazamientoCables& cables, const FilasPagina& filas,
                      const std::vector<plataforma::cad::Posicion>& posiciones, std::int32_t dx,
                      std::int32_t dy, bool enBloque) {
    Dibujo& d = *e.Dibujo;
    bool insercion = false;
    std::string handle;
    double x = 0, y = 0;
    for (plataforma::cad::Posicion p : posiciones) {
        const Registro* r = d.RegistroEn(p);
        if (r == nullptr || r->borrado) continue;
        const bool vertice = r->tipo == TipoRegistro::Vertice;
        const bool entidad = r->tipo == TipoRegistro::Insercion || r->tipo == TipoRegistro::Texto;
        if (!vertice && !entidad) continue;
        const double nx = r->vx1 + dx, ny = r->vy1 + dy;
        if (r->tipo == TipoRegistro::Insercion) {
            insercion = true;
            handle = r->id;
            x = nx;
            y = ny;
        }
        d.SetPosition(p);
        d.SetField("VX1", CincoDecimales(nx));
        d.SetField("VY1", CincoDecimales(ny));
    }
    if (!insercion) return;
    const auto it = filas.porHandle.find(compartido::HexAEntero(handle));
    if (it == filas.porHandle.end()) return;
    const std::int32_t id = it->second.front().id;
    if (!cables.MoverFila(id, Redondear(x), Redondear(y))) return;
    if (enBloque)
        cables.Desplazar(id, dx, dy);
    else
        cables.Recolocar(id);
}

// Moves what the window holds by (dx, dy) whole millimetres, and the window with it.
void MoverContenido(TEsquema& e, const TTablaPuntosConexion& puntos, std::int32_t dx,
                    std::int32_t dy, const ProgresoBloque& progreso) {
    auto& bd = e.Tablas();
    Dibujo& d = *e.Dibujo;
    const CodigoEsquema codigo(e.Codigo);
    const std::vector<Entidad> borde = EntidadesBloque(e, 2);
    const std::vector<Entidad> dentro = EntidadesBloque(e, 1);
    const FilasPagina filas = LeerFilasPagina(e, codigo);

    // The cables tied to what crosses the border have their tied end re-routed, never shifted.
    bd.ejecutar("DELETE FROM \"idstemp\"");
    DesplazamientoCables cables(e, bd, codigo, puntos);
    for (const Entidad& en : borde) {
        if (en.tipo == TipoRegistro::Circulo) {
            cables.Marcar("BO" + en.handle);
        } else if (en.tipo == TipoRegistro::Poligono) {
            cables.Marcar("PO" + en.handle);
            const auto it = filas.porHandle.find(compartido::HexAEntero(en.handle));
            if (it == filas.porHandle.end()) continue;
            for (const FilaPagina& f : it->second)
                for (const std::string& h : cables.HandlesCables(f.id))
                    if (!h.empty()) cables.Marcar("BO" + h);
        }
    }

    const auto posiciones = PosicionesPorHandle(d);
    const int maximo = static_cast<int>(dentro.size());
    Avanzar(progreso, maximo, 0);
    int paso = 0;
    const std::vector<plataforma::cad::Posicion> ninguna;
    for (const Entidad& en : dentro) {
        Avanzar(progreso, maximo, ++paso);
        const auto it = posiciones.find(en.handle);
        DesplazarEntidad(e, cables, filas, it == posiciones.end() ? ninguna : it->second, dx, dy,
                         true);
    }

    // The window, by the same whole offset: its corners stay whole.
    const auto [ancho, alto] = Hoja(e);
    if (const auto it = posiciones.find(e.IdBloque); it != posiciones.end()) {
        for (plataforma::cad::Posicion p : it->second) {
            const Registro* r = d.RegistroEn(p);
            if (r == nullptr || r->tipo != TipoRegistro::Vertice) continue;
            const double vx = std::clamp<double>(Redondear(r->vx1 + dx), 0, ancho);
            const double vy = std::clamp<double>(Redondear(r->vy1 + dy), 0, alto);
            d.SetPosition(p);
            d.SetField("VX1", CincoDecimales(vx));
            d.SetField("VY1", CincoDecimales(vy));
        }
    }
    auto& v = e.VentanaBloque;
    v = {v[0] + dx, v[1] + dy, v[2] + dx, v[3] + dy};
    d.TransformPolygon(e.IdBloque, 3, (v[0] + v[2]) / 2, (v[1] + v[3]) / 2);
    d.UpdatePolygon(e.IdBloque);
    Avanzar(progreso, maximo, 0);
}

// The window's reference point; false when its polygon is not in the drawing.
bool CentroVentana(TEsquema& e, double& x, double& y) {
    Dibujo& d = *e.Dibujo;
    if (!d.Seek("E" + e.IdBloque)) return false;
    x = compartido::TextoAReal(d.GetField("VX1"));
    y = compartido::TextoAReal(d.GetField("VY1"));
    return true;
}

ResultadoMovimientoBloque MoverA(TEsquema& e, const TTablaPuntosConexion& puntos, double bx,
                                 double by, double nx, double ny, bool& esquemaConectado,
                                 const ProgresoBloque& progreso) {
    const auto [ancho, alto] = Hoja(e);
    const auto c = LimitarCentro(nx, ny, e.VentanaBloque, ancho, alto);
    const std::int32_t dx = Redondear(c[0] - bx), dy = Redondear(c[1] - by);
    Operacion operacion(e.Tablas(), e.Dibujo);
    const auto ventana = e.VentanaBloque;
    try {
        MoverContenido(e, puntos, dx, dy, progreso);
        operacion.Confirmar();
    } catch (...) {
        e.VentanaBloque = ventana;
        throw;
    }
    Desconectar(esquemaConectado);
    e.Refrescar();
    return ResultadoMovimientoBloque::Movido;
}

} // namespace

std::array<double, 2> LimitarCentro(double nx, double ny, const std::array<double, 4>& v,
                                    double ancho, double alto) {
    const double hw = (v[2] - v[0]) / 2, hh = (v[3] - v[1]) / 2;
    if (nx + hw > ancho) nx = ancho - hw;
    if (nx - hw < 0) nx = hw;
    if (ny + hh > alto) ny = alto - hh;
    if (ny - hh < 0) ny = hh;
    return {nx, ny};
}

ResultadoMovimientoBloque MoverBloque(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                      bool& esquemaConectado, const ProgresoBloque& progreso) {
    if (!esquema.HayBloque) return ResultadoMovimientoBloque::Anulado;
    CajetinOculto cajetin(esquema);
    double bx = 0, by = 0;
    if (!CentroVentana(esquema, bx, by)) return ResultadoMovimientoBloque::NoLocalizado;
    double nx = bx, ny = by;
    if (esquema.Dibujo->GetPointFrom("", nx, ny, bx, by, 1) != 13)
        return ResultadoMovimientoBloque::Anulado;
    return MoverA(esquema, puntos, bx, by, nx, ny, esquemaConectado, progreso);
}

ResultadoMovimientoBloque DesplazarBloque(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                          double dx, double dy, bool& esquemaConectado) {
    if (!esquema.HayBloque) return ResultadoMovimientoBloque::Anulado;
    CajetinOculto cajetin(esquema);
    double bx = 0, by = 0;
    if (!CentroVentana(esquema, bx, by)) return ResultadoMovimientoBloque::NoLocalizado;
    return MoverA(esquema, puntos, bx, by, bx + dx, by + dy, esquemaConectado, {});
}

bool DesplazarElemento(TEsquema& esquema, const TTablaPuntosConexion& puntos, std::int32_t handle,
                       double dx, double dy, bool& esquemaConectado) {
    const CodigoEsquema codigo(esquema.Codigo);
    const FilasPagina filas = LeerFilasPagina(esquema, codigo);
    if (!filas.porHandle.contains(handle)) return false;
    const std::string h = compartido::EnteroAHex(handle);
    const auto posiciones = PosicionesPorHandle(*esquema.Dibujo);
    const auto it = posiciones.find(h);
    if (it == posiciones.end()) return false;
    Operacion operacion(esquema.Tablas(), esquema.Dibujo);
    DesplazamientoCables cables(esquema, esquema.Tablas(), codigo, puntos);
    DesplazarEntidad(esquema, cables, filas, it->second, Redondear(dx), Redondear(dy), false);
    operacion.Confirmar();
    Desconectar(esquemaConectado);
    esquema.Refrescar();
    return true;
}

} // namespace vorn
