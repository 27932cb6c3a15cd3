#include "vorn/modelo/Cables.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Redondeo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"
#include "vorn/modelo/Trazas.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

bool DosEntradasPosibles(const std::string& clase) {
    return clase == "C4" || clase == "CM" || clase == "PA" || clase == "A3" || clase == "CO";
}

} // namespace

void GirarDesplazamiento(std::int32_t& x, std::int32_t& y, int angulo, std::int32_t dx,
                         std::int32_t dy) {
    const double a = angulo * std::numbers::pi / 180.0;
    x += plataforma::RedondearEntero(std::cos(a) * dx - std::sin(a) * dy);
    y += plataforma::RedondearEntero(std::sin(a) * dx + std::cos(a) * dy);
}

void ElegirCodo(double x1, double y1, double& x2, double& y2) {
    if (x1 == x2 && y1 == y2) return;
    double theta = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
    if (theta < 0) theta += 360.0;
    const bool vertical = (theta > 45 && theta <= 135) || (theta > 225 && theta <= 315);
    if (vertical) {
        x2 = x1;
    } else {
        y2 = y1;
    }
}

std::optional<PuntoHallado> PuntoConexionCercano(plataforma::datos::Conexion& bd,
                                                 const CodigoEsquema& codigo,
                                                 const TTablaPuntosConexion& puntos, std::int32_t x,
                                                 std::int32_t y, std::int32_t pagina) {
    return IndicePuntosConexion::DeLaConexion(bd).Cercano(codigo, puntos, x, y, pagina);
}

namespace {

// A point within kAlcance of a click lies in the click's cell or a neighbour.
constexpr std::int32_t kAlcance = 2;
constexpr std::int32_t kCelda = 8;
// More changed rows than this are read with the whole page: one read by rowid each costs more.
constexpr std::size_t kMaxRelecturas = 256;

std::int64_t Celda(std::int32_t cx, std::int32_t cy) {
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
}
// A row's key: the schematic's code as stored (its place in mVariantes) and the ID.
std::uint64_t Clave(std::uint32_t variante, std::int32_t id) {
    return (static_cast<std::uint64_t>(variante) << 32) | static_cast<std::uint32_t>(id);
}
std::int32_t Casilla(std::int32_t v) {
    return v >= 0 ? v / kCelda : -((-v + kCelda - 1) / kCelda);
}

// The columns Poner reads, in this order.
constexpr char kColumnas[] =
    "SELECT rowid, \"ID\", \"PosX\", \"PosY\", \"Clase\", \"Angulo\", \"Esquema\"";
// The rows of the page, but the cables' own ('CC').
constexpr char kDeLaPagina[] = "\"Pagina\" = ?2 AND coalesce(\"Clase\", '') <> 'CC'";

struct IndiceAnexo : plataforma::datos::Conexion::Anexo {
    explicit IndiceAnexo(plataforma::datos::Conexion& bd) : indice(bd) {}
    IndicePuntosConexion indice;
};
constexpr char kAnexo[] = "vorn::IndicePuntosConexion";

} // namespace

IndicePuntosConexion::IndicePuntosConexion(plataforma::datos::Conexion& bd) : mBd(bd) {
    mBd.seguirFilas("Elementos");
}
IndicePuntosConexion::~IndicePuntosConexion() = default;

IndicePuntosConexion& IndicePuntosConexion::DeLaConexion(plataforma::datos::Conexion& bd) {
    auto* anexo = static_cast<IndiceAnexo*>(bd.anexo(kAnexo));
    if (anexo == nullptr)
        anexo =
            static_cast<IndiceAnexo*>(&bd.ponerAnexo(kAnexo, std::make_unique<IndiceAnexo>(bd)));
    return anexo->indice;
}

IndicePuntosConexion::Lectura::Lectura(IndicePuntosConexion& indice) : mIndice(indice) {
    if (!mIndice.mEmpezar) {
        mIndice.mEmpezar = std::make_unique<Consulta>(mIndice.mBd, "BEGIN");
        mIndice.mTerminar = std::make_unique<Consulta>(mIndice.mBd, "COMMIT");
    }
    mIndice.mEmpezar->ejecutar();
}

IndicePuntosConexion::Lectura::~Lectura() {
    try {
        mIndice.mTerminar->ejecutar();
    } catch (...) {
        // Nothing was written: a read transaction that cannot end is rolled back.
        plataforma::RegistrarExcepcion(lcModelo, "terminar la lectura de los puntos de conexión");
        try {
            mIndice.mBd.ejecutar("ROLLBACK");
        } catch (...) {
            plataforma::RegistrarExcepcion(lcModelo, "anular la lectura de los puntos de conexión");
        }
    }
}

IndicePuntosConexion::Estado IndicePuntosConexion::EstadoActual(const CodigoEsquema& codigo,
                                                                std::int32_t pagina) {
    Estado e{codigo.Texto(), pagina, mBd.epoca(), 0};
    if (!mVersionDatos) mVersionDatos = std::make_unique<Consulta>(mBd, "PRAGMA data_version");
    e.versionDatos = mVersionDatos->escalar().comoEntero();
    return e;
}

// The table is plain data without padding: equal bytes are equal points.
static_assert(std::has_unique_object_representations_v<TTablaPuntosConexion>);
bool IndicePuntosConexion::MismaTabla(const TTablaPuntosConexion& puntos) const {
    return std::memcmp(&puntos, &mTabla, sizeof mTabla) == 0;
}

// The old walk's order: the rows in key order ("Esquema" as stored, then "ID"), and within a
// row its points by number.
bool IndicePuntosConexion::Antes(const Punto& a, const Punto& b) const {
    if (a.variante != b.variante) return mVariantes[a.variante] < mVariantes[b.variante];
    if (a.id != b.id) return a.id < b.id;
    return a.punto < b.punto;
}

std::uint32_t IndicePuntosConexion::Indice(std::vector<std::string>& textos,
                                           const std::string& texto) {
    // A page holds few kinds and, as a rule, one spelling of its code: a walk finds them.
    const auto it = std::find(textos.begin(), textos.end(), texto);
    if (it != textos.end()) return static_cast<std::uint32_t>(it - textos.begin());
    textos.push_back(texto);
    return static_cast<std::uint32_t>(textos.size() - 1);
}

// Adds the points of the row q stands on (columns as kColumnas). A row already in the index
// under that rowid must have had its points taken out.
void IndicePuntosConexion::Poner(const TTablaPuntosConexion& puntos, Consulta& q) {
    const auto entero = [&](int i) {
        const Valor v = q.valor(i);
        return v.esNulo() ? 0 : static_cast<std::int32_t>(v.comoEntero());
    };
    const std::int64_t fila = q.valor(0).comoEntero();
    const Valor textoClase = q.valor(4);
    const std::string clase = textoClase.esNulo() ? std::string() : textoClase.comoTexto();
    const std::uint32_t variante = Indice(mVariantes, q.valor(6).comoTexto());
    const std::uint32_t indiceClase = Indice(mClases, clase);
    const TClaseElemento k = ClaseDeCodigo(clase);
    const std::int32_t id = entero(1), x = entero(2), y = entero(3), angulo = entero(5);
    const std::uint64_t clave = Clave(variante, id);
    auto [sitio, nueva] = mFilas.try_emplace(fila);
    Fila& f = sitio->second;
    if (!nueva && f.clave != clave) mPorClave.erase(f.clave);
    f.clave = clave;
    f.nCeldas = 0;
    mPorClave[clave] = fila;
    for (int n = kPuntoMinimo; n <= kPuntoMaximo; ++n) {
        const TPuntoConexion& p = puntos.Punto(k, n);
        if (p.Tipo < 0) continue;
        std::int32_t px = x;
        std::int32_t py = y;
        GirarDesplazamiento(px, py, angulo, p.DespX, p.DespY);
        const std::int64_t celda = Celda(Casilla(px), Casilla(py));
        mCeldas[celda].push_back({px, py, id, n, indiceClase, variante, fila});
        const auto fin = f.celdas.begin() + static_cast<std::ptrdiff_t>(f.nCeldas);
        if (std::find(f.celdas.begin(), fin, celda) == fin) f.celdas[f.nCeldas++] = celda;
    }
}

void IndicePuntosConexion::QuitarPuntos(std::int64_t fila, const Fila& f) {
    for (std::size_t i = 0; i < f.nCeldas; ++i) {
        const auto c = mCeldas.find(f.celdas[i]);
        if (c == mCeldas.end()) continue;
        std::erase_if(c->second, [&](const Punto& p) { return p.fila == fila; });
        if (c->second.empty()) mCeldas.erase(c);
    }
}

void IndicePuntosConexion::Quitar(std::int64_t fila) {
    const auto it = mFilas.find(fila);
    if (it == mFilas.end()) return;
    QuitarPuntos(fila, it->second);
    mPorClave.erase(it->second.clave);
    mFilas.erase(it);
}

void IndicePuntosConexion::Leer(const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                                std::int32_t pagina) {
    ++mLecturas;
    mCeldas.clear();
    mFilas.clear();
    mPorClave.clear();
    mClases.clear();
    mVariantes.clear();
    mTabla = puntos;
    // Codes compare trimmed. Three key-index ranges: the exact code, the codes stored with
    // blanks after it (they sort just after it, before code + "!"), and those with blanks before
    // it (they sort before "!"); the last two are empty as a rule. Only the schematic's rows are
    // read, never the whole table.
    const std::string filas =
        std::string(kColumnas) + " FROM \"Elementos\" WHERE " + kDeLaPagina + " AND ";
    Consulta q(mBd, filas + "\"Esquema\" = ?1 UNION ALL " + filas +
                        "\"Esquema\" > ?1 AND \"Esquema\" < ?1 || '!' AND trim(\"Esquema\") = ?1 "
                        "UNION ALL " +
                        filas + "\"Esquema\" < '!' AND ?1 >= '!' AND trim(\"Esquema\") = ?1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    while (q.siguiente()) Poner(puntos, q);
}

// Reads the changed rows again one by one: each one's old points go out, and its new ones come
// in when it is still a row of the schematic's page. False when there are too many.
bool IndicePuntosConexion::Releer(const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                                  std::int32_t pagina, std::vector<std::int64_t>& filas) {
    std::sort(filas.begin(), filas.end());
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
    if (filas.size() > kMaxRelecturas) return false;
    if (!mFila)
        mFila = std::make_unique<Consulta>(
            mBd, std::string(kColumnas) + ", coalesce(" + kDeLaPagina +
                     " AND trim(\"Esquema\") = ?1, 0) FROM \"Elementos\" WHERE rowid = ?3");
    mFila->param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    for (const std::int64_t fila : filas) {
        const auto antes = mFilas.find(fila);
        if (antes != mFilas.end()) QuitarPuntos(fila, antes->second);
        mFila->param(3, Valor(fila));
        bool dentro = false;
        if (mFila->siguiente()) {
            // A row of the same key read before under another rowid is gone: an INSERT OR
            // REPLACE deletes it without telling the log.
            const std::string esquema = mFila->valor(6).comoTexto();
            const auto variante = std::find(mVariantes.begin(), mVariantes.end(), esquema);
            if (variante != mVariantes.end()) {
                const std::uint64_t clave =
                    Clave(static_cast<std::uint32_t>(variante - mVariantes.begin()),
                          static_cast<std::int32_t>(mFila->valor(1).comoEntero()));
                if (const auto otra = mPorClave.find(clave);
                    otra != mPorClave.end() && otra->second != fila)
                    Quitar(otra->second);
            }
            dentro = mFila->valor(7).comoEntero() != 0;
            if (dentro) Poner(puntos, *mFila);
        }
        mFila->reiniciar();
        if (!dentro && antes != mFilas.end()) {
            mPorClave.erase(antes->second.clave);
            mFilas.erase(antes);
        }
    }
    return true;
}

std::optional<PuntoHallado> IndicePuntosConexion::Cercano(const CodigoEsquema& codigo,
                                                          const TTablaPuntosConexion& puntos,
                                                          std::int32_t x, std::int32_t y,
                                                          std::int32_t pagina) {
    // Outside a transaction every statement takes and leaves the file's locks, which costs
    // more than the rest of a lookup: all of its reads share one read transaction.
    std::optional<Lectura> lectura;
    if (!mBd.enTransaccion()) lectura.emplace(*this);
    const Estado estado = EstadoActual(codigo, pagina);
    const std::uint64_t serie = mBd.serieFilas();
    bool vigente = mEstado == estado && MismaTabla(puntos);
    mEstado.reset(); // until the points are up to date again
    if (vigente && serie != mSerie) {
        mCambiadas.clear();
        vigente = mBd.filasEscritasDesde("Elementos", mSerie, mCambiadas) &&
                  Releer(codigo, puntos, pagina, mCambiadas);
    }
    if (!vigente) Leer(codigo, puntos, pagina);
    mEstado = estado;
    mSerie = serie;

    // The first point in search order within reach, among the cells the reach touches.
    const Punto* mejor = nullptr;
    for (std::int32_t cx = Casilla(x - kAlcance); cx <= Casilla(x + kAlcance); ++cx)
        for (std::int32_t cy = Casilla(y - kAlcance); cy <= Casilla(y + kAlcance); ++cy) {
            const auto celda = mCeldas.find(Celda(cx, cy));
            if (celda == mCeldas.end()) continue;
            for (const Punto& p : celda->second)
                if (std::abs(p.x - x) <= kAlcance && std::abs(p.y - y) <= kAlcance &&
                    (mejor == nullptr || Antes(p, *mejor)))
                    mejor = &p;
        }
    if (mejor == nullptr) return std::nullopt;
    return PuntoHallado{mejor->punto, mClases[mejor->clase], mejor->id, mejor->x, mejor->y};
}

bool EsSalida(int punto, const std::string& clase) {
    return punto > 2 || (punto == 2 && !DosEntradasPosibles(clase));
}

bool EsEntrada(int punto, const std::string& clase) {
    return (punto == 1 && clase != "CB" && clase != "PI") ||
           (punto == 2 && DosEntradasPosibles(clase));
}

ReglaConexion ComprobarConexion(int p1, const std::string& c1, int p2, const std::string& c2) {
    const bool cabecera1 = c1 == "CB" && (p1 == 1 || p1 == 2);
    const bool cabecera2 = c2 == "CB" && (p2 == 1 || p2 == 2);
    if ((cabecera1 && EsSalida(p2, c2)) || (cabecera2 && EsSalida(p1, c1)))
        return ReglaConexion::CabeceraConSalida;
    const bool entradaPagina1 = c1 == "PI" && p1 == 1;
    const bool entradaPagina2 = c2 == "PI" && p2 == 1;
    if ((entradaPagina1 && (EsSalida(p2, c2) || entradaPagina2)) ||
        (entradaPagina2 && EsSalida(p1, c1)))
        return ReglaConexion::EntradaPaginaConSalida;
    if (EsSalida(p1, c1) && EsSalida(p2, c2)) return ReglaConexion::DosSalidas;
    if (EsEntrada(p1, c1) && EsEntrada(p2, c2)) {
        if ((c1 == "CO" && p1 == 2 && c2 == "TE") || (c2 == "CO" && p2 == 2 && c1 == "TE"))
            return ReglaConexion::CombinadorATerminador;
        return ReglaConexion::DosEntradas;
    }
    return ReglaConexion::Valida;
}

const char* MensajeConexion(ReglaConexion regla) {
    switch (regla) {
    case ReglaConexion::CabeceraConSalida:
        return "La cabecera no se puede unir con la toma de salida de un elemento.";
    case ReglaConexion::EntradaPaginaConSalida:
        return "No se pude unir un elemento de entrada en página con una toma de salida.";
    case ReglaConexion::DosSalidas:
        return "No se pueden unir dos tomas de salida.";
    case ReglaConexion::DosEntradas:
        return "No se pueden unir dos tomas de entrada.";
    default:
        return "";
    }
}

namespace {

bool TomaOcupada(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, std::int32_t id,
                 int toma) {
    Consulta q(bd, "SELECT 1 FROM \"CabElems\" WHERE trim(\"Esquema\") = ? AND \"IDElem\" = ? "
                   "AND \"Toma\" = ? LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(id)).param(3, Valor(toma));
    return q.siguiente();
}

void Enlazar(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, std::int32_t elemento,
             std::int32_t cable, int toma, int punta) {
    Consulta q(bd, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                   "\"PuntaCable\") VALUES (?, ?, ?, ?, ?)");
    q.param(1, Valor(codigo.Texto()))
        .param(2, Valor(elemento))
        .param(3, Valor(cable))
        .param(4, Valor(toma))
        .param(5, Valor(punta))
        .ejecutar();
}

} // namespace

CableDibujado DibujarCable(TEsquema& esquema, plataforma::datos::Conexion& bd,
                           const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                           std::int32_t idCable, bool ortogonal,
                           const std::function<void()>& antesDeEscribir) {
    auto& control = *esquema.Dibujo;
    CableDibujado r;
    control.SetInputMode(3);
    esquema.Colocando = true;
    control.SetLayer("OBJECTS");
    control.SetColor(IndicesColor[kColorCable]);
    control.SetLineType(256);
    const auto terminar = [&](const char* mensaje) {
        esquema.Colocando = false;
        if (!r.handle.empty()) BorrarEntidad(esquema, compartido::HexAEntero(r.handle));
        r = CableDibujado{};
        if (mensaje != nullptr) r.mensaje = mensaje;
        return r;
    };

    double px = 0;
    double py = 0;
    int tecla = control.GetPoint("", px, py);
    if (tecla != 13) return terminar(nullptr);
    const std::int32_t xPicado = plataforma::RedondearEntero(px);
    const std::int32_t yPicado = plataforma::RedondearEntero(py);
    // Both ends are looked up in the connection's index of the page.
    IndicePuntosConexion& indice = IndicePuntosConexion::DeLaConexion(bd);
    const auto inicio = indice.Cercano(codigo, puntos, xPicado, yPicado, esquema.PaginaActual);
    if (!inicio) return terminar("Debe pulsar sobre una conexion de un elemento");

    std::vector<TTramo> tramos;
    double ux = inicio->x;
    double uy = inicio->y;
    while (true) {
        double nx = ux;
        double ny = uy;
        tecla = control.GetPointFrom("", nx, ny, ux, uy, 1);
        if (ortogonal && tecla == 13) ElegirCodo(ux, uy, nx, ny);
        nx = plataforma::RedondearEntero(nx);
        ny = plataforma::RedondearEntero(ny);
        if (tecla == 27 && esquema.Colocando) break;
        // Any other end of the input leaves the end element unknown: no cable.
        if (tecla != 13 || !esquema.Colocando) return terminar(nullptr);
        if (tramos.empty()) {
            control.AddCircle("", ux, uy, 0.1);
            r.handle = control.GetHandle();
        } else {
            control.AddCircle(r.handle, ux, uy, 0.1);
        }
        TTramo t;
        t.Init(ux, uy, nx, ny);
        tramos.push_back(t);
        control.AddLine(r.handle, ux, uy, nx, ny);
        control.SetEntityColor(r.handle, 256);
        ux = nx;
        uy = ny;
    }
    if (tramos.empty()) return terminar(nullptr);

    const auto fin = indice.Cercano(codigo, puntos, plataforma::RedondearEntero(ux),
                                    plataforma::RedondearEntero(uy), esquema.PaginaActual);
    if (!fin) return terminar("Debe pulsar sobre una conexion de otro elemento");
    const ReglaConexion regla =
        ComprobarConexion(inicio->punto, inicio->clase, fin->punto, fin->clase);
    // A combiner to a terminator is accepted as drawn, with no links.
    const bool sinEnlaces = regla == ReglaConexion::CombinadorATerminador;
    if (!sinEnlaces) {
        if (regla != ReglaConexion::Valida) return terminar(MensajeConexion(regla));
        if (TomaOcupada(bd, codigo, inicio->id, inicio->punto) ||
            TomaOcupada(bd, codigo, fin->id, fin->punto))
            return terminar("No se pueden conectar dos cables a una misma toma.");
        esquema.ConexionesCambiadas();
        tramos.back().Init(tramos.back().X1(), tramos.back().Y1(), fin->x, fin->y);
    }
    esquema.Colocando = false;
    // The points are chosen. The cable drawn while the user picked them goes before the
    // caller's operation starts, so that nothing is held while the user draws and a failure
    // from here on leaves the drawing without the cable. It is drawn again from the list under
    // the same handle, ending on the exact point.
    control.DeleteEntity("E", r.handle);
    control.Purge();
    if (antesDeEscribir) antesDeEscribir();
    control.AddCircle(r.handle, tramos.front().X1(), tramos.front().Y1(), 0.1);
    for (const TTramo& t : tramos) {
        control.AddLine(r.handle, t.X1(), t.Y1(), t.X2(), t.Y2());
        control.AddCircle(r.handle, t.X2(), t.Y2(), 0.1);
    }
    control.SetEntityColor(r.handle, 256);
    control.Regen();
    if (sinEnlaces) {
        r.x1 = xPicado;
        r.y1 = yPicado;
        r.x2 = plataforma::RedondearEntero(ux);
        r.y2 = plataforma::RedondearEntero(uy);
        return r;
    }
    r.x1 = plataforma::RedondearEntero(tramos.front().X1());
    r.y1 = plataforma::RedondearEntero(tramos.front().Y1());
    r.x2 = plataforma::RedondearEntero(tramos.back().X2());
    r.y2 = plataforma::RedondearEntero(tramos.back().Y2());
    try {
        Enlazar(bd, codigo, inicio->id, idCable, inicio->punto, 1);
        Enlazar(bd, codigo, fin->id, idCable, fin->punto, 2);
    } catch (...) {
        BorrarEntidad(esquema, compartido::HexAEntero(r.handle));
        throw;
    }
    return r;
}

} // namespace vorn
