#pragma once
// The connection points of every element kind, loaded once from table PuntosConexion: for each
// kind (0 to 28) eight slots, slot = point number + 1, so points run from -1 to 6. A slot holds
// the point's kind (Tipo; -1 when the kind has no point there) and its offset in sheet
// millimetres from the element's insertion point, for the element drawn at angle 0.

#include "vorn/modelo/Clases.h"

#include <array>
#include <cstdint>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

inline constexpr int kPuntoMinimo = -1;
inline constexpr int kPuntoMaximo = 6;

struct TPuntoConexion {
    std::int32_t Tipo = -1;
    std::int32_t DespX = 0;
    std::int32_t DespY = 0;
};

// Every slot starts as (-1, 0, 0).
class TTablaPuntosConexion {
public:
    // The point numero (-1 to 6) of a kind; a number outside that range reads as no point.
    const TPuntoConexion& Punto(TClaseElemento clase, int numero) const noexcept;
    bool Existe(TClaseElemento clase, int numero) const noexcept {
        return Punto(clase, numero).Tipo != -1;
    }
    // Stores a point; a number outside -1 to 6 is ignored (returns false).
    bool Poner(TClaseElemento clase, int numero, TPuntoConexion punto) noexcept;
    void Vaciar() noexcept;

private:
    std::array<std::array<TPuntoConexion, 8>, kNumClases> mPuntos{};
};

// Fills the table from table PuntosConexion of the alias, walking its rows in table order:
// kind := ClaseDeCodigo(Clase), slot := Num + 1; a later row for the same kind and number
// overwrites an earlier one; an unknown class goes to kind 0. Rows whose Num lies outside -1 to
// 6 have no slot and are skipped. The table is emptied first, so a missing or unreadable table
// (plataforma::ErrorDatos) leaves no kind with points. Returns the number of rows skipped.
int CargarPuntosConexion(plataforma::datos::Conexion& conexion, TTablaPuntosConexion& tabla);

} // namespace vorn
