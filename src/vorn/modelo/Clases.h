#pragma once
// The element kinds of a schematic: a fixed table of 29 kinds compiled into the program. In the
// tables a kind is stored as its class code (Elementos.Clase, PuntosConexion.Clase,
// Acabados.Clase), never as its number. The class code is also the name of the kind's drawing
// block. Codes are case-sensitive and unique; several kinds share a family letter, so a label's
// letter does not identify its kind.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// Kind 0 is no kind (what an unknown code maps to); 1 the free text label, which has no
// Elementos row; 10 the cable, which has one.
enum class TClaseElemento : std::uint8_t {
    Ninguno = 0,
    TX,
    A,
    CB,
    AM,
    A2,
    A3,
    CO,
    EQ,
    AT,
    CC,
    CM,
    C4,
    PA,
    R2,
    R3,
    R4,
    D1,
    D2,
    DF,
    D4,
    C,
    CF,
    B,
    BF,
    T,
    PI,
    PO,
    TE
};

inline constexpr int kNumClases = 29;

constexpr int Indice(TClaseElemento clase) noexcept {
    return static_cast<int>(clase);
}

struct TInfoClase {
    std::string_view Codigo; // at most 2 characters; empty for kind 0
    char Familia;            // label letter; ' ' for kinds 0 and 1
    std::string_view Nombre; // Spanish name, at most 40 characters
};

extern const std::array<TInfoClase, kNumClases> TablaClases;

// Lookups of a kind 0 to 28.
char FamiliaClase(TClaseElemento clase) noexcept;
std::string CodigoClase(TClaseElemento clase);
std::string NombreClase(TClaseElemento clase);
// The kind whose code equals the text exactly (case and length, no trimming); 0 when none.
TClaseElemento ClaseDeCodigo(std::string_view codigo) noexcept;

} // namespace vorn
