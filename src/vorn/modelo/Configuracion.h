#pragma once
// vorn's configuration record in the registry, and the process-wide values derived from it:
// the data folder, the installation folder and the default outlet level window per band.
// Nothing is cached: every routine that needs a setting reads the record afresh.

#include "compartido/catalogo/CambioFicheros.h"
#include "plataforma/registro/Registro.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vorn {

// One value per band 0..7: return channel, band I, FM, band III, band IV, band V,
// IF 950 MHz, IF 2150 MHz.
using LimitesBanda = std::array<std::int32_t, 8>;

struct TLimites {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
};

struct TFondo {
    std::string Folio;  // default background picture of every page of a new schematic
    std::string Folio1; // of page 1, when it differs
};

// The configuration record; passed and copied by value.
struct TConfig {
    std::string DataPrefix; // data folder, ending with the path separator
    std::string CableInt;   // default cable reference of indoor pages, at most 4 characters
    std::string CableExt;   // of outdoor pages, at most 4 characters
    TFondo Fondo;
    std::int32_t Gridx = 0; // grid steps in sheet millimetres
    std::int32_t Gridy = 0;
    std::string ColorGrid;   // "#RRGGBB"
    std::string Version;     // region code "PEN" or "CAN"
    TLimites DefectoRetorno; // default outlet windows in whole dB
    TLimites DefectoI_V;
    TLimites DefectoFM;
    TLimites DefectoFI;
};

// The process-wide values, gathered so that each test can build its own.
struct ContextoConfiguracion {
    std::filesystem::path FicheroRegistro = plataforma::registro::ficheroRegistro();
    std::string
        PrefijoDatos; // data folder with its trailing separator; empty until CargarPrefijoDatos
    std::string DirPrograma;   // installation folder without a trailing separator ("VornDir")
    LimitesBanda LimitesMin{}; // configured default outlet window; zero until LimitesPorDefecto
    LimitesBanda LimitesMax{};
    // The program file this process runs, which an update may replace.
    std::filesystem::path ProgramaPropio = compartido::catalogo::ProgramaPropio();
};

// The configuration dialog's smallest grid step, and the grid colour used when the stored one
// is not an HTML colour.
inline constexpr std::int32_t GridMinimo = 3;
inline constexpr char ColorGridPorDefecto[] = "#C0C0C0";
bool ColorGridValido(const std::string& color);

// Reads the main key, "Esquema", "Licencia" and "Calculo\Niveles" in that order, each opened
// with creation. Also sets ctx.DirPrograma. A missing text reads empty; a missing integer, or
// one not stored as a DWORD, raises plataforma::ErrorRegistro naming the value, and no record
// is returned. A grid step below 1 reads as GridMinimo and a malformed colour as
// ColorGridPorDefecto, so that no grid loop or snap can hang or divide by zero.
TConfig LeerConfiguracion(ContextoConfiguracion& ctx);

// Writes "DataPrefix", the seven values of "Esquema" and the eight limits in one atomic
// change of the registry; never "VornDir" nor "Version".
void GrabarConfiguracion(const ContextoConfiguracion& ctx, const TConfig& config);

// Reads the configuration and fills both arrays by band: 0 return channel, 1 and 3 to 5
// bands I-V, 2 FM, 6 and 7 satellite IF. On a failed read the arrays are left as they were.
void LimitesPorDefecto(ContextoConfiguracion& ctx, LimitesBanda& minimos, LimitesBanda& maximos);
// The usual call: fills ctx.LimitesMin and ctx.LimitesMax.
void LimitesPorDefecto(ContextoConfiguracion& ctx);

// Reads the configuration and sets ctx.PrefijoDatos to its DataPrefix, adding the trailing
// separator when it lacks one (an empty DataPrefix stays empty).
void CargarPrefijoDatos(ContextoConfiguracion& ctx);

} // namespace vorn
