/*
 * Implements the placing helpers that the headend and riser stages call. Each element or cable
 * takes the next ID from the one counter mID and is written through CrearElemento or CrearCable.
 * Each cable is first drawn segment by segment into a single entity. Running counters in the
 * shared ParametrosGeneracion give the counted kinds their names. Pagina adds a page, records the
 * page count in Esquemas, inserts or updates the page's Paginas row and makes that page current.
 * Time is summed into the report's Colocacion and Dibujo by scope-bound Cronometro objects.
 */
#include "vorn/generador/Colocador.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Colocacion.h"

#include <chrono>

namespace vorn::generador {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using Reloj = std::chrono::steady_clock;

namespace {

// Adds the time since inicio to total when it goes out of scope.
class Cronometro {
public:
    // mInicio is set by its member initialiser when the object is built, so the measured span runs
    // from construction to destruction.
    explicit Cronometro(std::chrono::nanoseconds& total) : mTotal(total) {}
    ~Cronometro() { mTotal += Reloj::now() - mInicio; }
    // Copying is deleted so the elapsed time is added to the total exactly once.
    Cronometro(const Cronometro&) = delete;
    Cronometro& operator=(const Cronometro&) = delete;

private:
    std::chrono::nanoseconds& mTotal;
    Reloj::time_point mInicio = Reloj::now();
};

} // namespace

Colocador::Colocador(const TEsquema& esquema, const CodigoEsquema& codigo, ParametrosGeneracion& p,
                     const ServiciosGeneracion& servicios, InformeGeneracion& informe)
    : P(p), mEsquema(esquema), mBd(esquema.Tablas()), mCodigo(codigo), mServicios(servicios),
      mInforme(informe) {}

std::string Colocador::Elemento(TClaseElemento clase, std::string_view ref, std::string nombre,
                                int angulo, std::int32_t x, std::int32_t y) {
    using K = TClaseElemento;
    // Classes not listed keep contador null, and so they keep the nombre passed in.
    int* contador = nullptr;
    switch (clase) {
    case K::D2:
    case K::DF:
    case K::D4:
        contador = &P.ContadorDerivadores;
        break;
    case K::CM:
    case K::C4:
        contador = &P.ContadorConmutadores;
        break;
    case K::PA:
        contador = &P.ContadorPaut;
        break;
    case K::C:
    case K::CF:
    case K::B:
    case K::BF:
    case K::T:
        contador = &P.ContadorTomas;
        break;
    case K::TE:
        contador = &P.ContadorTerminadores;
        break;
    default:
        break;
    }
    if (contador) {
        // The name becomes the family letter plus the incremented counter. For example, if
        // ContadorDerivadores is 2, the next tap is named with its letter and "3". The counters
        // live in P, so numbering runs on across every riser of one generation.
        nombre.assign(1, FamiliaClase(clase));
        nombre.append(std::to_string(++*contador));
    }
    // The timer starts after naming, so only the symbol and row creation count toward Colocacion.
    Cronometro crono(mInforme.Colocacion);
    // mID is incremented before use, so the first element gets ID 1. GenerarEsquema places the
    // headend first.
    CrearElemento(mEsquema, mBd, mCodigo, ++mID, clase, ref, nombre, angulo, x, y);
    ++mInforme.Elementos;
    return nombre;
}

void Colocador::Cable(double longitud, const Polilinea& puntos) {
    std::string handle;
    {
        Cronometro crono(mInforme.Dibujo);
        // Each segment is given the handle returned for the previous one, starting empty, so all
        // segments form one drawn entity. A polyline of n points draws n-1 segments.
        for (std::size_t i = 1; i < puntos.size(); ++i)
            handle = DibujarTramoCable(*mEsquema.Dibujo, handle, puntos[i - 1].x, puntos[i - 1].y,
                                       puntos[i].x, puntos[i].y);
    }
    // This second timer starts only after the drawing block has closed, so drawing time and row
    // time are counted separately.
    Cronometro crono(mInforme.Colocacion);
    const Punto& a = puntos.front();
    const Punto& b = puntos.back();
    // Only the first and last points are stored as the cable's ends. EnlazarCables later matches
    // exactly these positions to element points.
    CrearCable(mEsquema, mBd, mCodigo, ++mID, P.CableRef, longitud, handle, a.x, a.y, b.x, b.y);
    ++mInforme.Elementos;
    ++mInforme.Cables;
}

void Colocador::Terminador(int k, int angulo, Punto en, double longitud, const Polilinea& cable) {
    // The reference is P.Terminador[k]. The empty nombre is replaced by the TE counter's name in
    // Elemento.
    Elemento(TClaseElemento::TE, P.Terminador[k], {}, angulo, en.x, en.y);
    Cable(longitud, cable);
}

void Colocador::Pagina(int k, const char* tipo) {
    Cronometro crono(mInforme.Dibujo);
    // The page is added and the stored page count set to k before the Esquemas row, matched on its
    // trimmed code, is updated.
    mEsquema.SumarPagina();
    mEsquema.PonerNumPaginas(k);
    Consulta esquemas(mBd, "UPDATE \"Esquemas\" SET \"Paginas\" = ? WHERE trim(\"Cod\") = ?");
    esquemas.param(1, Valor(k)).param(2, Valor(mCodigo.Texto()));
    esquemas.ejecutar();
    mEsquema.QuitarSeleccion();
    // Page 1 needs no preparation; any later page is prepared before its Paginas row is written.
    if (k != 1) mEsquema.PrepararPaginaNueva(k);

    Consulta busca(mBd, "SELECT rowid FROM \"Paginas\" WHERE trim(\"Esquema\") = ? "
                        "AND \"Numero\" = ? ORDER BY rowid LIMIT 1");
    busca.param(1, Valor(mCodigo.Texto())).param(2, Valor(k));
    // The lowest-rowid Paginas row for this schematic and number is updated if one exists;
    // otherwise a new row is inserted. Either way, one row ends up carrying the page type.
    if (busca.siguiente()) {
        Consulta q(mBd, "UPDATE \"Paginas\" SET \"NDer\" = 75, \"Modo\" = 'P', \"Tipo\" = ? "
                        "WHERE rowid = ?");
        q.param(1, Valor(std::string(tipo))).param(2, Valor(busca.valor(0).comoEntero()));
        q.ejecutar();
    } else {
        Consulta q(mBd, "INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", \"NDer\", \"Modo\", "
                        "\"Tipo\") VALUES (?, ?, 75, 'P', ?)");
        q.param(1, Valor(mCodigo.Texto())).param(2, Valor(k)).param(3, Valor(std::string(tipo)));
        q.ejecutar();
    }
    // Page 1 (open as New leaves it) or the page just prepared is already the control's
    // drawing: reopening it would only write and read it back.
    mEsquema.PaginaActual = static_cast<std::uint16_t>(k);
    ++mInforme.Paginas;
    if (mServicios.PaginaGenerada) mServicios.PaginaGenerada(k);
}

void Colocador::PreguntarCajaPaso(int bajante) {
    // With no callback the answer counts as normal. The result stays in P until the next riser
    // asks again.
    const bool normal = !mServicios.PreguntarCajaPaso || mServicios.PreguntarCajaPaso(bajante);
    P.TipoCajaPaso = normal ? kCajaNormal : kCajaBajaPerdida;
}

TClaseElemento Colocador::ClaseToma(bool ultima) const {
    // Normal boxes give C, or CF for the last of a row; low-loss boxes give B, or BF for the last.
    if (P.TipoCajaPaso == kCajaNormal) return ultima ? TClaseElemento::CF : TClaseElemento::C;
    return ultima ? TClaseElemento::BF : TClaseElemento::B;
}

void Colocador::Regenerar() {
    Cronometro crono(mInforme.Dibujo);
    mEsquema.Regenerar();
}

// On a two-output riser the last floor gets the end tap and every other floor gets D2. For
// example, with Plantas[k] = 5, floors 1–4 get D2 and floor 5 gets DF. Any other tap class gives
// D4 on every floor.
TClaseElemento ClaseDerivadorPlanta(const ParametrosGeneracion& p, int k, int i) {
    if (p.ClaseDerivador[k] == kClaseD2)
        return i == p.Plantas[k] ? TClaseElemento::DF : TClaseElemento::D2;
    return TClaseElemento::D4;
}

} // namespace vorn::generador
