#pragma once
// Cables between connection points: the position of a turned element's point, the point near a
// click, the elbow rule of the orthogonal cable, the five connection rules, and the interactive
// drawing of a cable with the links (CabElems rows) of its two ends.
//
// A cable is one drawing entity: the circle at its first end carries the handle, and each
// segment is a line plus a circle at its end, tied to that handle. Positions are whole sheet
// millimetres.

#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace plataforma::datos {
class Conexion;
class Consulta;
} // namespace plataforma::datos

namespace vorn {

class TEsquema;

// Adds (dx, dy) turned counter-clockwise by angulo whole degrees to (x, y), each sum rounded
// halves to even.
void GirarDesplazamiento(std::int32_t& x, std::int32_t& y, int angulo, std::int32_t dx,
                         std::int32_t dy);

// Makes the segment (x1, y1)-(x2, y2) horizontal or vertical by moving its second point:
// vertical when its direction lies in (45, 135] or (225, 315] degrees, else horizontal. Two equal
// points stay as they are.
void ElegirCodo(double x1, double y1, double& x2, double& y2);

// The connection point within 2 mm on both axes of (x, y) on a page: the first element in key
// order (lowest ID), and within it the lowest point number.
struct PuntoHallado {
    int punto = -2;
    std::string clase;
    std::int32_t id = 0;
    std::int32_t x = 0, y = 0;
};
std::optional<PuntoHallado> PuntoConexionCercano(plataforma::datos::Conexion& bd,
                                                 const CodigoEsquema& codigo,
                                                 const TTablaPuntosConexion& puntos, std::int32_t x,
                                                 std::int32_t y, std::int32_t pagina);

// The same search over the turned points of one page kept in memory, for repeated clicks. The
// index follows the rows written on its connection since its last look (each changed row is
// read again by itself), and reads the whole page again after a rollback, a change of structure,
// a commit by another connection, too many changed rows, or when the schematic, the page or the
// points table asked for differ. The connection must outlive the index.
class IndicePuntosConexion {
public:
    explicit IndicePuntosConexion(plataforma::datos::Conexion& bd);
    ~IndicePuntosConexion();
    IndicePuntosConexion(const IndicePuntosConexion&) = delete;
    IndicePuntosConexion& operator=(const IndicePuntosConexion&) = delete;
    // The index kept with the connection, made on first use; it lives as long as the connection.
    static IndicePuntosConexion& DeLaConexion(plataforma::datos::Conexion& bd);
    std::optional<PuntoHallado> Cercano(const CodigoEsquema& codigo,
                                        const TTablaPuntosConexion& puntos, std::int32_t x,
                                        std::int32_t y, std::int32_t pagina);
    // Whole-page reads so far (each one costs a read of the page's rows).
    std::uint64_t LecturasCompletas() const noexcept { return mLecturas; }

private:
    struct Punto {
        std::int32_t x = 0, y = 0;
        std::int32_t id = 0;
        int punto = 0;
        std::uint32_t clase = 0;    // into mClases
        std::uint32_t variante = 0; // into mVariantes: the schematic's code as stored
        std::int64_t fila = 0;      // rowid
    };
    // A row of the page with its points: where they are, to take them out again.
    struct Fila {
        std::uint64_t clave = 0; // variante and ID
        std::array<std::int64_t, kPuntoMaximo - kPuntoMinimo + 1> celdas{};
        std::size_t nCeldas = 0;
    };
    struct Estado {
        std::string codigo;
        std::int32_t pagina = 0;
        std::uint64_t epoca = 0;
        std::int64_t versionDatos = 0;
        bool operator==(const Estado&) const = default;
    };
    // A read transaction for the time of one lookup.
    class Lectura {
    public:
        explicit Lectura(IndicePuntosConexion& indice);
        ~Lectura();
        Lectura(const Lectura&) = delete;
        Lectura& operator=(const Lectura&) = delete;

    private:
        IndicePuntosConexion& mIndice;
    };
    Estado EstadoActual(const CodigoEsquema& codigo, std::int32_t pagina);
    bool MismaTabla(const TTablaPuntosConexion& puntos) const;
    bool Antes(const Punto& a, const Punto& b) const; // in search order
    void Leer(const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos, std::int32_t pagina);
    bool Releer(const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                std::int32_t pagina, std::vector<std::int64_t>& filas);
    void Poner(const TTablaPuntosConexion& puntos, plataforma::datos::Consulta& q);
    void QuitarPuntos(std::int64_t fila, const Fila& f);
    void Quitar(std::int64_t fila);
    static std::uint32_t Indice(std::vector<std::string>& textos, const std::string& texto);

    plataforma::datos::Conexion& mBd;
    std::unique_ptr<plataforma::datos::Consulta> mVersionDatos; // prepared once
    std::unique_ptr<plataforma::datos::Consulta> mFila;         // one row by rowid
    std::unique_ptr<plataforma::datos::Consulta> mEmpezar, mTerminar;
    std::optional<Estado> mEstado;
    std::uint64_t mSerie = 0; // of the connection's row log, at the last look
    std::uint64_t mLecturas = 0;
    TTablaPuntosConexion mTabla;
    std::vector<std::string> mClases;
    std::vector<std::string> mVariantes;
    // The points by their square cell of kCelda mm.
    std::unordered_map<std::int64_t, std::vector<Punto>> mCeldas;
    std::unordered_map<std::int64_t, Fila> mFilas;             // by rowid
    std::unordered_map<std::uint64_t, std::int64_t> mPorClave; // rowid by variante and ID
    std::vector<std::int64_t> mCambiadas;                      // scratch
};

// What the connection rules say of a cable from point p1 of class c1 to point p2 of class c2.
enum class ReglaConexion {
    Valida,
    CabeceraConSalida,
    EntradaPaginaConSalida,
    DosSalidas,
    DosEntradas,
    CombinadorATerminador, // accepted, without link rows
};
ReglaConexion ComprobarConexion(int p1, const std::string& c1, int p2, const std::string& c2);
// The message of a broken rule (empty for the two accepted outcomes).
const char* MensajeConexion(ReglaConexion regla);
bool EsSalida(int punto, const std::string& clase);
bool EsEntrada(int punto, const std::string& clase);

// A cable drawn interactively on the current page: it starts on a connection point and ends
// with the right button on another one, each segment free or (ortogonal) horizontal or vertical.
// When the pair obeys the rules the drawing is snapped to the two exact points and two CabElems
// rows tie the ends to their elements (written in the caller's transaction, if any), the
// connections marked changed (TEsquema::ConexionesCambiadas); a combiner to a terminator is kept
// as drawn, without links and without the mark. Otherwise the cable drawn so far is removed and
// mensaje says why. The caller writes the cable's own rows (InsertarCable) and repeats until no
// handle comes back. antesDeEscribir runs once the points are
// chosen and the rules met, before the drawing or a table changes (where the caller opens its
// operation: nothing is held while the user draws).
struct CableDibujado {
    std::string handle; // empty when no cable was made
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string mensaje; // the refusal to show, with the caption kTituloCable
};
inline constexpr char kTituloCable[] = "¡¡¡ Atención !!!";
CableDibujado DibujarCable(TEsquema& esquema, plataforma::datos::Conexion& bd,
                           const CodigoEsquema& codigo, const TTablaPuntosConexion& puntos,
                           std::int32_t idCable, bool ortogonal,
                           const std::function<void()>& antesDeEscribir = {});

} // namespace vorn
