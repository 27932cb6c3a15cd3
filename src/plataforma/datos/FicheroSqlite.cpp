// A lone SQLite file, defensive and with its schema untrusted.
#include "plataforma/datos/FicheroSqlite.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/CandadosSqlite.h"
#include "plataforma/datos/ErrorSqlite.h"

#include <sqlite3.h>

namespace plataforma::datos {

// Lectura opens an existing file read-only; Nuevo opens it read-write and creates it when absent.
// Defensive mode is then turned on and trusted schema turned off. Each step runs only after the
// one before returned SQLITE_OK, and the first failing code is carried forward, so one check
// covers all three.
FicheroSqlite::FicheroSqlite(const std::filesystem::path& ruta, Modo modo) {
    // The same locks as every other connection of the process, whichever opens first.
    instalarCandados();
    const int banderas =
        modo == Modo::Lectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // mBd may be set even when opening fails, and it is kept so SQLite's error text can be read
    // from it.
    const int rc = sqlite3_open_v2(ruta.c_str(), &mBd, banderas, nullptr);
    const int defensivo =
        rc == SQLITE_OK ? sqlite3_db_config(mBd, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) : rc;
    const int confianza = defensivo == SQLITE_OK
                              ? sqlite3_db_config(mBd, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr)
                              : defensivo;
    // The destructor never runs for a constructor that throws, so the handle is closed here and
    // the same exception is rethrown.
    if (confianza != SQLITE_OK) {
        // The message is read before the handle goes.
        try {
            detalle::lanzarErrorSqlite(mBd, confianza, "abrir " + ruta.string());
        } catch (...) {
            sqlite3_close(mBd);
            throw;
        }
    }
}

FicheroSqlite::~FicheroSqlite() {
    sqlite3_close(mBd);
}

// sqlite3_exec runs each statement in the text in turn and stops at the first one that fails.
void FicheroSqlite::ejecutar(std::string_view sql) {
    const std::string texto(sql);
    const int rc = sqlite3_exec(mBd, texto.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) detalle::lanzarErrorSqlite(mBd, rc, texto);
}

// Each text binds in order to positions 1, 2 and so on. Each row's first column is read through
// texto, so NULL gives "".
std::vector<std::string> FicheroSqlite::columna(std::string_view sql,
                                                const std::vector<std::string>& parametros) {
    Filas filas(*this, std::string(sql));
    for (std::size_t i = 0; i < parametros.size(); ++i)
        filas.param(static_cast<int>(i) + 1, parametros[i]);
    std::vector<std::string> valores;
    while (filas.siguiente()) valores.push_back(filas.texto(0));
    return valores;
}

FicheroSqlite::Filas::Filas(FicheroSqlite& fichero, std::string sql)
    : mFichero(fichero), mSql(std::move(sql)) {
    // Only the first statement is prepared; any text after it is ignored, since the tail is not
    // asked for.
    const int rc = sqlite3_prepare_v2(mFichero.mBd, mSql.c_str(), static_cast<int>(mSql.size()),
                                      &mSentencia, nullptr);
    if (rc != SQLITE_OK) detalle::lanzarErrorSqlite(mFichero.mBd, rc, mSql);
    if (mSentencia == nullptr) throw ErrorDatos("Consulta vacía", mSql);
}

FicheroSqlite::Filas::~Filas() {
    sqlite3_finalize(mSentencia);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so texto may go away right after the call. A
// position outside the statement's parameters makes the bind fail and raise.
FicheroSqlite::Filas& FicheroSqlite::Filas::param(int posicion, std::string_view texto) {
    const int rc = sqlite3_bind_text(mSentencia, posicion, texto.data(),
                                     static_cast<int>(texto.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) detalle::lanzarErrorSqlite(mFichero.mBd, rc, mSql);
    return *this;
}

// Neither the end of the rows nor an error resets the statement.
bool FicheroSqlite::Filas::siguiente() {
    const int rc = sqlite3_step(mSentencia);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) detalle::lanzarErrorSqlite(mFichero.mBd, rc, mSql);
    return false;
}

// Reports the storage class of the value in the current row, which SQLite may vary from row to
// row; NULL and any unknown class map to Nulo.
FicheroSqlite::Filas::Tipo FicheroSqlite::Filas::tipo(int columna) const {
    switch (sqlite3_column_type(mSentencia, columna)) {
    case SQLITE_INTEGER:
        return Tipo::Entero;
    case SQLITE_FLOAT:
        return Tipo::Real;
    case SQLITE_TEXT:
        return Tipo::Texto;
    case SQLITE_BLOB:
        return Tipo::Binario;
    default:
        return Tipo::Nulo;
    }
}

std::int64_t FicheroSqlite::Filas::entero(int columna) const {
    return sqlite3_column_int64(mSentencia, columna);
}

double FicheroSqlite::Filas::real(int columna) const {
    return sqlite3_column_double(mSentencia, columna);
}

// The text pointer is taken before the byte count, the order that makes the count match the
// converted text; a NULL value gives empty text.
std::string FicheroSqlite::Filas::texto(int columna) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(mSentencia, columna));
    return t != nullptr
               ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(mSentencia, columna)))
               : std::string();
}

} // namespace plataforma::datos
