#pragma once
// The record layout of INFO.DAT shared by the exchange archive's writer and reader: the kinds of
// column, the records with their tables and columns, and the bounds on what an archive may
// inflate to. Internal to the model.

#include "plataforma/datos/Valor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn::info {

// How a column is written to and read from INFO.DAT.
enum class Clase {
    Texto,
    Entero,
    Real,
    Logico,
    Fecha,
    Orientacion, // a Boolean written as quoted text
    Pagina,      // an integer that must be a page number 1..1296
    Falso        // a Boolean always written False (the connection flags)
};

struct Columna {
    const char* nombre;
    Clase clase;
};

// One kind of record: its tag, its table, the table's code column and the columns on the line.
struct TipoRegistro {
    char etiqueta;
    const char* tabla;
    const char* campoCodigo;
    std::vector<Columna> columnas;
};

// Bounds on what an archive may inflate to, whatever it declares. The largest schematic the
// generator makes has 4 pages, about 7,000 element and cable rows, 3,000 cable segments and
// 6,000 cable-end links: an INFO.DAT of about 1 MB (under 3 MB with every text at its full
// width) and page drawings of a few MB each. The bounds leave room for schematics drawn by hand
// far beyond that, and stop a hostile archive long before it fills memory or the disk.
constexpr std::uint64_t kMaximoInfo = std::uint64_t{16} << 20;     // INFO.DAT
constexpr std::uint64_t kMaximoDibujo = std::uint64_t{64} << 20;   // one .DBF or .NDX file
constexpr std::uint64_t kMaximoDibujos = std::uint64_t{512} << 20; // all of them together

// The header ("*"): its columns after Cod, which the line carries first.
extern const TipoRegistro kCabecera;
// The other records, in the order they follow the header: "P", "E", "C", "A".
extern const std::vector<TipoRegistro> kSecciones;

// A real written with "." (blanks already removed); false when the text is not one.
bool RealDeTexto(std::string_view texto, double& valor);
// The quoted, comma-separated names of columns, for a query.
std::string ListaColumnas(const std::vector<Columna>& columnas);

} // namespace vorn::info
