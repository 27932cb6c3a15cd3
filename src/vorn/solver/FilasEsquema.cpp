/*
 * Helpers for the tables the solver rewrites per schematic. They test whether a table holds only
 * one schematic's rows, delete on that basis, and queue rows in InsercionPorLotes. It writes them
 * 64 to an INSERT with the code bound once as ?1, and callers end a batch with Terminar.
 */
#include "vorn/solver/FilasEsquema.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/DefinicionTabla.h"

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

// < and > together catch every non-NULL code other than codigo. An empty table also gives 0, and
// so true.
bool SoloFilasDeEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo) {
    const std::string nombre = plataforma::datos::citar(tabla);
    // NULL codes count as another schematic's.
    return Consulta(bd, "SELECT EXISTS (SELECT 1 FROM " + nombre +
                            " WHERE \"Esquema\" < ?1) OR "
                            "EXISTS (SELECT 1 FROM " +
                            nombre +
                            " WHERE \"Esquema\" > ?1) OR EXISTS "
                            "(SELECT 1 FROM " +
                            nombre + " WHERE \"Esquema\" IS NULL)")
               .param(1, Valor(codigo))
               .escalar()
               .comoEntero() == 0;
}

void BorrarFilasEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo) {
    const std::string nombre = plataforma::datos::citar(tabla);
    // When only codigo's rows are present, DELETE without WHERE removes exactly those.
    if (SoloFilasDeEsquema(bd, tabla, codigo))
        Consulta(bd, "DELETE FROM " + nombre).ejecutar();
    else
        Consulta(bd, "DELETE FROM " + nombre + " WHERE \"Esquema\" = ?1")
            .param(1, Valor(codigo))
            .ejecutar();
}

namespace {
// A full statement takes 1 + 64 × columns parameters, 257 for Resultado's four columns.
constexpr std::size_t kFilasPorSentencia = 64;
}

InsercionPorLotes::InsercionPorLotes(plataforma::datos::Conexion& bd, const std::string& verbo,
                                     const std::string& tabla, std::vector<std::string> columnas,
                                     std::string codigo)
    : mBd(bd), mColumnas(columnas.size()), mCodigo(std::move(codigo)) {
    mCabecera = verbo + " INTO " + plataforma::datos::citar(tabla) + " (\"Esquema\"";
    for (const std::string& c : columnas) mCabecera += ", " + plataforma::datos::citar(c);
    mCabecera += ") VALUES ";
    // Values are queued flat, row after row, so a full batch holds 64 × mColumnas of them.
    mPendientes.reserve(kFilasPorSentencia * mColumnas);
}

// Defined here, where Consulta is complete, because std::unique_ptr needs that to destroy mLlena.
InsercionPorLotes::~InsercionPorLotes() = default;

std::string InsercionPorLotes::Sentencia(std::size_t filas) const {
    // Every row repeats ?1 for Esquema: 2 columns and 2 rows give (?1, ?, ?), (?1, ?, ?).
    std::string fila = "(?1";
    for (std::size_t j = 0; j < mColumnas; ++j) fila += ", ?";
    fila += ")";
    std::string sql = mCabecera;
    for (std::size_t k = 0; k < filas; ++k) sql += (k ? ", " : "") + fila;
    return sql;
}

void InsercionPorLotes::Agregar(std::initializer_list<Valor> fila) {
    mPendientes.insert(mPendientes.end(), fila.begin(), fila.end());
    // The test counts values, so each row must carry exactly mColumnas of them.
    if (mPendientes.size() == kFilasPorSentencia * mColumnas) Escribir(kFilasPorSentencia);
}

void InsercionPorLotes::Terminar() {
    // The remainder goes out as one statement. A second call writes nothing, as the queue is then
    // empty.
    if (!mPendientes.empty()) Escribir(mPendientes.size() / mColumnas);
}

void InsercionPorLotes::Escribir(std::size_t filas) {
    std::unique_ptr<Consulta> parcial;
    Consulta* q = nullptr;
    // Only the full size reuses a prepared statement; a smaller batch is prepared anew.
    if (filas == kFilasPorSentencia) {
        if (!mLlena) {
            mLlena = std::make_unique<Consulta>(mBd, Sentencia(filas));
            mLlena->param(1, Valor(mCodigo));
        }
        q = mLlena.get();
    } else {
        parcial = std::make_unique<Consulta>(mBd, Sentencia(filas));
        parcial->param(1, Valor(mCodigo));
        q = parcial.get();
    }
    // ?1 stays bound from preparation. Value i goes to parameter i + 2, so row k, column j goes to
    // 2 + k × mColumnas + j.
    q->reiniciar();
    // "?" after "?1" numbers on from 2, in the order written.
    for (std::size_t i = 0; i < mPendientes.size(); ++i)
        q->param(static_cast<int>(i) + 2, mPendientes[i]);
    q->ejecutar();
    mPendientes.clear();
}

} // namespace vorn
