#pragma once
// Conversion of the data files of the program's version 1.2 ("*.esq": one binary file per
// schematic) onto page 1 of a schematic just created. Elements keep their old numbers as IDs,
// with kind, label, reference, position and orientation; each cable is drawn along its old
// corners from the connection point of its first element to point 1 of its second one.
//
// File layout, little-endian: a 25-byte header, then records of 899 bytes ending at a record
// numbered 0 or where fewer bytes remain; an old cable record (type 6) is followed by its
// segments, 8 bytes each.

#include "vorn/modelo/Clases.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class TEsquema;
class TTablaPuntosConexion;

inline constexpr std::string_view kCabecera12{"VORN Data File ver 1.2\x0A\x0D\x1A", 25};
inline constexpr std::size_t kTamRegistro12 = 899;
// Larger files are refused unread: 65535 records with their segments fit well below it.
inline constexpr std::uintmax_t kTamMaximoFichero12 = 128u << 20;

struct Registro12 {
    std::uint16_t numero = 0;
    std::uint16_t extremoA = 0, extremoB = 0; // cables
    std::uint8_t tipo = 0;
    std::string etiqueta, ref;  // UTF-8
    std::uint16_t longitud = 0; // cables: ten times the length
    std::int16_t x = 0, y = 0;  // tenths and fifths of a millimetre, y downwards
    std::uint8_t orientacion = 0;
    std::array<std::uint16_t, 10> ranuras{};         // cable numbers at each connection slot
    std::vector<std::array<std::int16_t, 4>> tramos; // cables: X1, Y1, X2, Y2
};

struct Fichero12 {
    std::vector<Registro12> registros;
    bool truncado = false; // ended inside a record or a cable's segments
};

// The records of a file's bytes; none when the header is missing or wrong.
std::optional<Fichero12> LeerFichero12(std::string_view bytes);

// ---- The old codes ------------------------------------------------------------------------

inline constexpr std::uint8_t kTipoCable12 = 6;
// Old types 1 and 15 have no kind and are not converted.
bool TipoConvertible12(std::uint8_t tipo) noexcept;
// The kind of an old type (0: none, nothing is placed).
TClaseElemento ClaseAntigua(std::uint8_t tipo) noexcept;
// Degrees of an orientation code; codes above 3 have no angle and read as 0.
int AnguloAntiguo(std::uint8_t orientacion) noexcept;
// The connection point an old slot (0 to 9) names for a kind; none for slots the old program
// left without one.
std::optional<int> PuntoConexionAntiguo(int ranura, TClaseElemento clase) noexcept;

// n / d rounded to the nearest whole number, halves to even (d > 0).
std::int32_t RedondearCociente(std::int64_t n, std::int64_t d) noexcept;
// (x, y) plus the offset (dx, dy) turned by angulo degrees, rounded.
void SumarGirado(std::int32_t& x, std::int32_t& y, int angulo, std::int32_t dx,
                 std::int32_t dy) noexcept;
// The insertion point of an old element record.
std::int32_t PosicionX12(const Registro12& r) noexcept;
std::int32_t PosicionY12(const Registro12& r) noexcept;

// ---- Conversion ---------------------------------------------------------------------------

// One change made to fit an element's old data into the new tables.
struct Sustitucion12 {
    std::uint16_t numero = 0; // the element's or cable's old number (its ID)
    std::string etiqueta;     // its whole label, control bytes removed
    std::string cambio;       // what was done, in Spanish
};

struct ResultadoConversion12 {
    enum class Fallo { Ninguno, NoSeAbre, Incorrecto } fallo = Fallo::Ninguno;
    int elementos = 0;     // rows written for elements
    int cables = 0;        // rows written for cables
    int omitidos = 0;      // records left out: unknown ends, repeated numbers
    bool truncado = false; // the file ended inside a record
    // The elements' in file order: a reference too wide stored as "?", an unknown orientation
    // placed at 0 degrees, a label cut to its column, control bytes removed from a label or a
    // reference; then the cables' in file order: an end joined at its element's insertion point
    // because its slot names no connection point, or the point is missing from the table.
    std::vector<Sustitucion12> sustituciones;
};

// The substitutions as lines for the closing message ("" when there are none): a heading,
// then one line per change, "Elemento <n> (<label>): <change>".
std::string TextoSustituciones12(const ResultadoConversion12& resultado);

// Converts the file onto the current page of the open schematic through one operation (rows
// and drawing land whole or not at all; a failure throws and changes nothing). refCable is
// the reference the cables get. Regenerates the drawing every 20 records and cables.
ResultadoConversion12 ConvertirFichero12(TEsquema& esquema, const TTablaPuntosConexion& puntos,
                                         const std::string& refCable,
                                         const std::filesystem::path& fichero);

} // namespace vorn
