#pragma once
// Reads of a solved schematic for the results windows: the levels and attenuations of the
// headend and of every outlet, and those arriving at and leaving one element. The level at a
// point is the headend's stored output level of the band minus the attenuation stored there.

#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/ResumenEsquema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Palette entry of an outlet whose level lies outside the outlet window.
inline constexpr int kColorAviso = 12;

using ValoresBanda = std::array<std::optional<double>, 8>;

// An element with its attenuation per band; a band without a row is empty.
struct FilaResultados {
    std::int32_t ID = 0;
    std::string Descr;
    std::string Ref;
    std::string Clase;
    ValoresBanda Atenuacion;
    // Headend: a level above its band's maximum. Outlet: a level outside the outlet window.
    bool Erroneo = false;
};

struct ResultadosEsquema {
    std::vector<int> Bandas; // the bands of the schematic's results, ascending
    NivelesBanda NivelCabecera{};
    std::optional<FilaResultados> Cabecera;
    std::vector<FilaResultados> Tomas; // by ID

    double Nivel(const FilaResultados& fila, int banda) const {
        return NivelCabecera[static_cast<std::size_t>(banda)] -
               fila.Atenuacion[static_cast<std::size_t>(banda)].value_or(0);
    }
    // The headend and the outlets together, by ID (the order of the printed results).
    std::vector<const FilaResultados*> PorID() const;
};

// True when the schematic has at least one Resultado row.
bool TieneResultados(plataforma::datos::Conexion& bd, const std::string& codigo);
// True when the schematic has a Resultado row of the band.
bool TieneBanda(plataforma::datos::Conexion& bd, const std::string& codigo, int banda);

// The headend (every output) and the outlet outputs of classes "B", "C", "BF", "CF" and "T",
// judged by the levels rounded to two decimals as the solver judges them and the windows show
// them (compartido::RedondearDosDecimales): the headend against NivelMaximoBanda, the
// outlets against the outlet window (its bounds pass).
ResultadosEsquema LeerResultadosEsquema(plataforma::datos::Conexion& bd, const std::string& codigo,
                                        const LimitesBanda& minimo, const LimitesBanda& maximo);
// Gives the marked outlets the warning colour, in one transaction.
void ColorearTomasErroneas(plataforma::datos::Conexion& bd, const std::string& codigo,
                           const ResultadosEsquema& resultados);

// The results of one element: its inputs (the attenuation arriving there) and its outputs.
struct ResultadosElemento {
    struct Fila {
        std::string Nombre;
        ValoresBanda Atenuacion;
        std::array<bool, 8> NoAplica{}; // shown as "-": the input does not carry the band
    };
    std::int32_t ID = 0;
    std::string Clase;
    std::string Descr;
    std::string Ref;
    int BandaMin = 0; // the element's lowest and highest band; BandaMax < BandaMin: no results
    int BandaMax = -1;
    int FilasEntrada = 0;
    std::vector<Fila> Filas; // inputs, then outputs by port
    NivelesBanda NivelCabecera{};

    bool EsCabecera() const { return Clase == "CB"; }
    int Columnas() const { return BandaMax >= BandaMin ? BandaMax - BandaMin + 2 : 1; }
};

// nullopt when the schematic has no element with that ID. Inputs are in connection-point
// order; an "A3" or "CO" input carries the IF bands at point 1 and the others at point 2.
std::optional<ResultadosElemento>
LeerResultadosElemento(plataforma::datos::Conexion& bd, const std::string& codigo, std::int32_t id);

} // namespace vorn
