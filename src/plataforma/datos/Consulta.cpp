/*
 * Wraps one SQLite prepared statement on a Conexion. The constructor compiles exactly one
 * statement, param binds values by name or position, siguiente steps it, and valor reads the
 * current row's columns as Valor. While preparing, the connection's write-collection pointer is
 * aimed at mTablasEscritas, so the tables the statement writes are gathered there. The first
 * successful step of a statement that is not read-only hands that list to the connection through
 * anotarEscritura. mTerminada marks a run that reached its end or failed; binding, ejecutar and
 * escalar reset the statement first, so one object can run again with new bindings.
 */
#include "plataforma/datos/Consulta.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/ErrorSqlite.h"

#include <sqlite3.h>

namespace plataforma::datos {

using detalle::igualesSinMayusculas;

Consulta::Consulta(Conexion& conexion, std::string sql)
    : mConexion(conexion), mSql(std::move(sql)) {
    sqlite3* bd = mConexion.nativo();
    // recogidaEscrituras yields a reference to the connection's own pointer, so assigning through
    // it redirects where written tables are collected while this statement is prepared; the
    // previous target is saved to be put back.
    auto*& recogida = mConexion.recogidaEscrituras();
    auto* anterior = recogida;
    recogida = &mTablasEscritas;
    const char* cola = nullptr;
    int rc =
        sqlite3_prepare_v2(bd, mSql.c_str(), static_cast<int>(mSql.size()), &mSentencia, &cola);
    // The collector is restored before any error is raised, so a failing prepare never leaves the
    // connection collecting into this object.
    recogida = anterior;
    if (rc != SQLITE_OK) detalle::lanzarErrorSqlite(bd, rc, mSql);
    // SQL made only of whitespace or comments prepares without error but yields a null statement.
    if (!mSentencia) throw ErrorDatos("Consulta vacía", mSql);
    // Only spaces, control characters or semicolons may follow the first statement: "SELECT 1; "
    // passes, "SELECT 1; SELECT 2" is refused. The statement is finalized here by hand because the
    // destructor does not run when a constructor throws.
    if (cola && *cola) {
        for (const char* p = cola; *p; ++p)
            if (static_cast<unsigned char>(*p) > ' ' && *p != ';') {
                sqlite3_finalize(mSentencia);
                throw ErrorDatos("Una consulta sólo puede tener una sentencia", mSql);
            }
    }
}

Consulta::~Consulta() {
    sqlite3_finalize(mSentencia);
}

namespace {

// Binds one Valor at 1-based index i with the SQLite call for its type; text uses SQLITE_TRANSIENT
// because t is a local copy that dies when its case ends.
void enlazar(sqlite3* bd, sqlite3_stmt* s, int i, const Valor& v, const std::string& sql) {
    int rc = SQLITE_OK;
    switch (v.tipo()) {
    case Valor::Tipo::Nulo:
        rc = sqlite3_bind_null(s, i);
        break;
    case Valor::Tipo::Entero:
        rc = sqlite3_bind_int64(s, i, v.comoEntero());
        break;
    case Valor::Tipo::Real:
        rc = sqlite3_bind_double(s, i, v.comoReal());
        break;
    case Valor::Tipo::Texto: {
        const std::string t = v.comoTexto();
        rc = sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) detalle::lanzarErrorSqlite(bd, rc, sql);
}

} // namespace

// Drops one leading ':', '@' or '$', so "esquema" and ":Esquema" both match. Every named parameter
// whose name, less its own prefix character, equals it without case is bound, and anonymous or
// numbered "?" parameters are skipped. A running or finished statement is reset first because
// SQLite refuses to bind while it is busy; a reset keeps earlier bindings.
Consulta& Consulta::param(std::string_view nombre, const Valor& valor) {
    if (!nombre.empty() &&
        (nombre.front() == ':' || nombre.front() == '@' || nombre.front() == '$'))
        nombre.remove_prefix(1);
    if (mTerminada || sqlite3_stmt_busy(mSentencia)) reiniciar();
    bool enlazado = false;
    const int n = sqlite3_bind_parameter_count(mSentencia);
    for (int i = 1; i <= n; ++i) {
        const char* p = sqlite3_bind_parameter_name(mSentencia, i);
        if (p && p[0] != '?' && igualesSinMayusculas(p + 1, nombre)) {
            enlazar(mConexion.nativo(), mSentencia, i, valor, mSql);
            enlazado = true;
        }
    }
    if (!enlazado) throw ErrorDatos("Parámetro desconocido: " + std::string(nombre), mSql);
    return *this;
}

// Valid positions run from 1 to the parameter count, which is the largest index used: a statement
// holding only "?3" accepts 1 to 3.
Consulta& Consulta::param(int posicion, const Valor& valor) {
    if (posicion < 1 || posicion > sqlite3_bind_parameter_count(mSentencia))
        throw ErrorDatos("Parámetro fuera de rango: " + std::to_string(posicion), mSql);
    if (mTerminada || sqlite3_stmt_busy(mSentencia)) reiniciar();
    enlazar(mConexion.nativo(), mSentencia, posicion, valor, mSql);
    return *this;
}

bool Consulta::siguiente() {
    if (mTerminada) return false;
    // Written tables are reported only on a statement's first step, so a SELECT-style loop over
    // many rows records one write per run, not one per row.
    const bool primerPaso = !sqlite3_stmt_busy(mSentencia);
    int rc = sqlite3_step(mSentencia);
    if (primerPaso && !sqlite3_stmt_readonly(mSentencia) && (rc == SQLITE_ROW || rc == SQLITE_DONE))
        mConexion.anotarEscritura(mTablasEscritas);
    if (rc == SQLITE_ROW) return true;
    // Any result other than a row ends the run. On an error the statement is reset before raising,
    // and mTerminada makes later calls return false until reiniciar.
    mTerminada = true;
    if (rc != SQLITE_DONE) {
        sqlite3_reset(mSentencia);
        detalle::lanzarErrorSqlite(mConexion.nativo(), rc, mSql);
    }
    return false;
}

// sqlite3_changes is a connection-wide count, so it gives the rows changed by the most recent
// INSERT, UPDATE or DELETE completed on this connection.
int Consulta::ejecutar() {
    if (mTerminada) reiniciar();
    while (siguiente()) {}
    return sqlite3_changes(mConexion.nativo());
}

// The statement is reset before the step, so it starts over after an earlier siguiente. It is
// reset again once the first value has been copied into v, which releases the row.
Valor Consulta::escalar() {
    if (mTerminada || sqlite3_stmt_busy(mSentencia)) reiniciar();
    Valor v = siguiente() ? valor(0) : Valor();
    reiniciar();
    return v;
}

void Consulta::reiniciar() {
    sqlite3_reset(mSentencia);
    mTerminada = false;
}

int Consulta::columnas() const {
    return sqlite3_column_count(mSentencia);
}

std::string Consulta::nombreColumna(int i) const {
    const char* n = sqlite3_column_name(mSentencia, i);
    return n ? n : "";
}

// Returns the first column whose name matches without case, and -1 when none does.
int Consulta::indiceColumna(std::string_view nombre) const {
    const int n = columnas();
    for (int i = 0; i < n; ++i) {
        const char* c = sqlite3_column_name(mSentencia, i);
        if (c && igualesSinMayusculas(c, nombre)) return i;
    }
    return -1;
}

// Columns are 0-based. Text and blob columns both come back as text of the exact byte count, so
// embedded NUL bytes are kept.
Valor Consulta::valor(int i) const {
    if (i < 0 || i >= columnas())
        throw ErrorDatos("Columna fuera de rango: " + std::to_string(i), mSql);
    switch (sqlite3_column_type(mSentencia, i)) {
    case SQLITE_NULL:
        return Valor();
    case SQLITE_INTEGER:
        return Valor(static_cast<long long>(sqlite3_column_int64(mSentencia, i)));
    case SQLITE_FLOAT:
        return Valor(sqlite3_column_double(mSentencia, i));
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(mSentencia, i));
        return Valor(
            std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(mSentencia, i))));
    }
    }
}

Valor Consulta::valor(std::string_view nombre) const {
    const int i = indiceColumna(nombre);
    if (i < 0) throw ErrorDatos("Campo desconocido: " + std::string(nombre), mSql);
    return valor(i);
}

} // namespace plataforma::datos
