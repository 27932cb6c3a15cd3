#pragma once
// The level solver's calculation: loads the schematic, the catalogue rows and the connection
// graph once, walks the graph from the headend band by band in memory and writes the results
// back in one transaction.
//
// The walk carries the attenuation from the headend output (losses add, amplifier gains
// subtract) and writes one Resultado row per element output and carried band: Num is the
// output point, -1 for a cable's far end and for an outlet, 1 for page connectors and 3 for
// the common output of "A3" and "CO". A node reached twice is visited again and rewrites its
// rows. A connection graph that loops back on itself, or that makes the walk revisit its
// elements beyond any sensible count, ends the calculation with an error and writes nothing.

#include "plataforma/base/Aviso.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/solver/Bandas.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// The values of a solve shared by its steps: the outlet window in force and the headend
// levels. Made fresh by each test; the program keeps one.
struct ContextoCalculo {
    LimitesBanda NivelTomaMin{};
    LimitesBanda NivelTomaMax{};
    VectorBandas NivelCabecera{};
};

// An element as the walk sees it (a row of Elementos with Conectado set).
struct ElementoCalculo {
    int ID = 0;
    std::string Clase;
    TClaseElemento Tipo = TClaseElemento::Ninguno;
    std::string Descr;
    std::string Ref = "?";
    int Pagina = 0;
    double Longitud = 0;
    bool AutoM = false;
};

// Where the later steps of a solve plug into the walk. Each is optional.
struct EtapasCalculo {
    // Before an automatic walk of a page (start 0: from the headend; else the PO it continues
    // behind): floors and references chosen from the catalogue.
    std::function<void(int pagina, int inicio)> AntesDeAutomatico;
    // Assisted walk: replaces the catalogue choice of a tap whose AutoM is set, given the
    // vector arriving at it; nullopt keeps its reference.
    std::function<std::optional<std::string>(const ElementoCalculo&, const VectorBandas&)>
        ElegirDerivador;
    // Automatic solve: shown the headend levels derived from the worst outlet (the bands the
    // headend's page carries), answers whether to keep the stored ones. Without it the
    // derived levels are stored.
    std::function<bool(const VectorBandas& niveles, const BandasPortadas& bandas)> MantenerNiveles;
};

// What a calculation did, for the caller and the benchmark.
struct InformeCalculo {
    bool Calculado = false; // the headend page has a Paginas row and the walk ran
    bool Automatico = false;
    int Visitas = 0;
    int FilasResultado = 0;
    std::chrono::nanoseconds Carga{}, Recorrido{}, Comprobacion{}, Escritura{};
    // Automatic solve from the headend: the derived levels, the bands they cover and whether
    // the stored ones were kept.
    bool NivelesDerivados = false;
    VectorBandas NivelesCalculados{};
    BandasPortadas BandasCabecera;
    bool NivelesMantenidos = false;
    // The checks: kinds of fault found, and the cable pairs ("A y B - " each).
    bool ErrorCabecera = false;
    bool ErrorTomas = false;
    bool Saturados = false;
    std::string CablesPagina;        // a cable that changes reference at a page connector pair
    std::string CablesIncompatibles; // a cable its end elements do not take
    // Messages to show once the results are stored: walk-time saturation warnings, one per
    // amplifier visit, and one list of the elements whose catalogue rows are missing.
    std::vector<std::string> Saturaciones;
    std::vector<std::string> SinCatalogo; // "Descr (Ref)" once each, in walk order
};

// Runs the solve for the schematic whose headend is on paginaCabecera, all in one
// transaction: deletes the schematic's Resultado rows; on an automatic page (Paginas.Modo "P")
// numbers the floors (Elementos.Planta) and chooses the references left to the program, on an
// assisted one chooses the taps during the walk; walks and stores the rows and the
// attenuation at each page output connector (Paginas.B0 to B7); on an automatic headend page
// derives the headend levels and stores them in Esquemas.B0 to B7 unless the user keeps the
// stored ones; then checks levels, saturation and cables by the levels kept, and writes the
// fault colours and best/worst marks (Elementos.Color, MaxMin). ctx.NivelCabecera ends with
// the levels the checks used. Shows no message: the caller shows AvisosCalculo's. A loop in the
// graph or an unbounded walk raises plataforma::Error with a Spanish message, and nothing is
// written.
InformeCalculo CalcularNiveles(plataforma::datos::Conexion& bd, const std::string& codigo,
                               int paginaCabecera, const TTablaPuntosConexion& puntos,
                               ContextoCalculo& ctx, const EtapasCalculo& etapas = {});

// The informe's notices, for the window to show in this order, each kind once: each walk-time
// saturation warning as a plain box under the application's title, the missing catalogue rows
// (twenty at most), the cables changed at a page connector, the headend and outlet level
// faults, the saturated amplifiers and the incompatible cables.
std::vector<plataforma::Aviso> AvisosCalculo(const InformeCalculo& informe);

// The ID of the schematic's headend (class "CB", the lowest ID) and its page; 0 and page 0
// when it has none.
int LocalizarCabecera(plataforma::datos::Conexion& bd, const std::string& codigo, int& pagina);

} // namespace vorn
