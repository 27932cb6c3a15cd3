#pragma once
// The layout shared by the page drawing's writer and reader (FicheroDibujo.h describes the
// files): magic numbers, header size, bounds and the bits of a record's optional fields.
// Internal to the drawing control.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plataforma::cad::formato {

inline constexpr char kMagiaDbf[8] = {'V', 'O', 'R', 'N', 'D', 'B', 'F', 0x1A};
inline constexpr char kMagiaNdx[8] = {'V', 'O', 'R', 'N', 'N', 'D', 'X', 0x1A};
inline constexpr std::size_t kCabecera =
    8 + 2 + 2 + 8 + 8 + 4; // magic, version, flags, generation, length, crc
inline constexpr std::size_t kMaxFichero = std::size_t{1} << 30;
inline constexpr std::uint32_t kMaxCadena = 1u << 20;

// Optional fields of a record, present when their bit is set.
inline constexpr std::uint16_t kConTexto = 1u << 0;
inline constexpr std::uint16_t kConPunto2 = 1u << 1;
inline constexpr std::uint16_t kConRad = 1u << 2;
inline constexpr std::uint16_t kConJustificacion = 1u << 3;
inline constexpr std::uint16_t kConFactor = 1u << 4;
inline constexpr std::uint16_t kConGiro = 1u << 5;
inline constexpr std::uint16_t kConEstilo = 1u << 6;
inline constexpr std::uint16_t kConEscala = 1u << 7;
inline constexpr std::uint16_t kConBloque = 1u << 8;
inline constexpr std::uint16_t kConAtributo = 1u << 9;
inline constexpr std::uint16_t kConPadre = 1u << 10;
inline constexpr std::uint16_t kColorFijado = 1u << 11;
inline constexpr std::uint16_t kMascaraConocida = (1u << 12) - 1;

inline std::string Nombre(const std::string& fichero, const char* extension) {
    return fichero + extension;
}

} // namespace plataforma::cad::formato
