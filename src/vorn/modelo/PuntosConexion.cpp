/*
 * Keeps a fixed grid of connection points for each element kind and refills it from the
 * PuntosConexion table. Punto and Poner share one range check, so an invalid kind or number reads
 * as the shared empty kSinPunto and is never stored. CargarPuntosConexion empties the caller's
 * table, reads every row into a separate table and copies that over only after the loop. A query
 * that throws partway therefore leaves the table empty rather than half filled.
 */
#include "vorn/modelo/PuntosConexion.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

namespace vorn {

namespace {
// Returned by reference for every invalid slot; it has static storage, so the reference stays
// valid.
const TPuntoConexion kSinPunto{};
}

const TPuntoConexion& TTablaPuntosConexion::Punto(TClaseElemento clase, int numero) const noexcept {
    const int k = Indice(clase);
    if (k < 0 || k >= kNumClases || numero < kPuntoMinimo || numero > kPuntoMaximo)
        return kSinPunto;
    // The slot is numero + 1: point -1 is slot 0 and point 6 is slot 7.
    return mPuntos[static_cast<std::size_t>(k)][static_cast<std::size_t>(numero + 1)];
}

bool TTablaPuntosConexion::Poner(TClaseElemento clase, int numero, TPuntoConexion punto) noexcept {
    const int k = Indice(clase);
    if (k < 0 || k >= kNumClases || numero < kPuntoMinimo || numero > kPuntoMaximo) return false;
    mPuntos[static_cast<std::size_t>(k)][static_cast<std::size_t>(numero + 1)] = punto;
    return true;
}

void TTablaPuntosConexion::Vaciar() noexcept {
    for (auto& clase : mPuntos) clase.fill(TPuntoConexion{});
}

int CargarPuntosConexion(plataforma::datos::Conexion& conexion, TTablaPuntosConexion& tabla) {
    using plataforma::datos::Consulta;
    tabla.Vaciar();
    const auto& info = conexion.tabla("PuntosConexion");
    // Table order: the table has no key, so insertion order.
    Consulta q(conexion, "SELECT \"Num\", \"Clase\", \"Tipo\", \"DespX\", \"DespY\" FROM " +
                             info.nombreCalificado() + " ORDER BY rowid");
    int saltadas = 0;
    TTablaPuntosConexion leida;
    while (q.siguiente()) {
        // Blank numbers read as 0.
        const std::int64_t num = q.valor(0).comoEntero();
        const TPuntoConexion p{static_cast<std::int32_t>(q.valor(2).comoEntero()),
                               static_cast<std::int32_t>(q.valor(3).comoEntero()),
                               static_cast<std::int32_t>(q.valor(4).comoEntero())};
        // Num is checked before the cast to int, so a large value cannot wrap into range. A row
        // also counts as skipped when Poner rejects its kind.
        if (num < kPuntoMinimo || num > kPuntoMaximo ||
            !leida.Poner(ClaseDeCodigo(q.valor(1).comoTexto()), static_cast<int>(num), p))
            ++saltadas;
    }
    // The copy happens only once every row has been read.
    tabla = leida;
    return saltadas;
}

} // namespace vorn
