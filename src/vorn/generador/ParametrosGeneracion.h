#pragma once
// The description of the building the generator draws: filled by the wizard, read by the
// generator. Riser, output and column indexes are 1-based (index 0 is unused) as the wizard's
// columns are numbered; mind the order of the two-index fields:
//   TomasSerie[riser][tap output], MetrosPaut[splitter output][riser],
//   MetrosConmutador[switch output][riser].

#include <array>
#include <cstdint>
#include <string>

namespace vorn {

inline constexpr int kMaxBajantes = 4;
inline constexpr int kMaxPlantas = 15;
// Floors of a riser with four-output switches on four-output taps.
inline constexpr int kMaxPlantasConm4 = 10;

// TipoInstalacion
inline constexpr std::uint8_t kInstalacionNinguna = 0, kInstalacionSMATV = 1, kInstalacionMATV = 2,
                              kInstalacionICT = 3;
// TipoICT
inline constexpr std::uint8_t kICTNinguno = 0, kICTConmutadores = 1, kICTTomasDobles = 2,
                              kICTConmutadores4 = 3, kICTPaut = 4;
// Class numbers the block stores (splitters and taps).
inline constexpr std::uint8_t kClaseR2 = 14, kClaseR3 = 15, kClaseR4 = 16, kClaseD2 = 18,
                              kClaseD4 = 20;

inline constexpr char kCajaNormal[] = "Normal";
inline constexpr char kCajaBajaPerdida[] = "Baja perdida";

template <typename T>
using PorBajante = std::array<T, kMaxBajantes + 1>;
using Tabla4x4 = std::array<std::array<int, kMaxBajantes + 1>, kMaxBajantes + 1>;

struct ParametrosGeneracion {
    std::uint8_t TipoInstalacion = kInstalacionNinguna;
    std::uint8_t TipoICT = kICTNinguno;
    std::string CableRef;               // at most 4 characters
    std::uint8_t Repartidor = 0;        // headend splitter: 0, 14, 15 or 16
    std::uint8_t RepartidorPaut = 0;    // splitter after each user access point (kept)
    std::uint8_t NumBajantes = 1;       // 1 to 4
    PorBajante<int> Plantas{};          // floors
    PorBajante<int> ClaseDerivador{};   // 18 or 20
    PorBajante<int> SalidasDerivador{}; // 2, 3 or 4 (kept)
    PorBajante<std::string> Terminador; // terminator reference of riser k's list (kept)
    Tabla4x4 TomasSerie{};              // [riser][tap or switch output]
    int MetrosCabecera = 1;
    PorBajante<int> MetrosBajante{};
    PorBajante<int> MetrosPlanta{};
    PorBajante<int> MetrosToma{};
    PorBajante<int> MetrosRegistroIzq{};
    PorBajante<int> MetrosRegistroDch{};
    Tabla4x4 MetrosPaut{};               // [splitter output][riser]
    Tabla4x4 MetrosConmutador{};         // [switch output][riser] (kept)
    PorBajante<int> SalidasConmutador{}; // active outputs of four-output switch m
    int ContadorTomas = 0;
    int ContadorDerivadores = 0;
    int ContadorConmutadores = 0;
    int ContadorPaut = 0;
    int ContadorTerminadores = 0;
    std::string TipoCajaPaso; // kCajaNormal or kCajaBajaPerdida (kept)

    bool operator==(const ParametrosGeneracion&) const = default;
};

// Resets the block to its start values; the kept fields (RepartidorPaut, SalidasDerivador,
// Terminador, MetrosConmutador, TipoCajaPaso) keep theirs. CableRef becomes the configured
// indoor cable.
void IniciarParametrosGeneracion(ParametrosGeneracion& p, const std::string& cableInt);

// The block as the program starts: the kept fields at their zero values, then the reset.
void InicializacionGenerador(ParametrosGeneracion& p, const std::string& cableInt);

// Ways of a splitter class (14, 15, 16); 1 for none.
int SalidasRepartidor(int clase) noexcept;

} // namespace vorn
