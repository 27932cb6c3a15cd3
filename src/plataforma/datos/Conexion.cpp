/*
 * Opens one SQLite connection on a data folder, attaches each table file under its own schema
 * name, and turns SQLite failures into ErrorDatos and its subclasses. ejecutar() prepares each
 * statement while the authorizer records the tables it writes into mRecogida, then
 * anotarEscritura() bumps per-table versions, or clears the metadata cache and bumps the epoch for
 * DDL. The update hook filaEscrita() logs rowids for followed tables, and cuadrarFilas() checks
 * that log against SQLite's change counter. mInfo caches table facts until the next structural
 * change. mDanados keeps the message of each unreadable table file, so infoTabla() raises it
 * again.
 */
#include "plataforma/datos/Conexion.h"

#include "plataforma/base/Trazas.h"
#include "plataforma/datos/CandadosSqlite.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/ErrorSqlite.h"
#include "plataforma/datos/ErroresDatos.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace plataforma::datos {

namespace detalle {

// adjuntarFichero compares a caught error's message with this text to tell a damaged file from
// other failures, so both places must use this one constant.
const char* const kMensajeDanado = "El fichero de la tabla está dañado o no es una tabla";

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Sizes are compared first, so the element-wise test only runs on strings of equal length;
// "Nombre" and "NOMBRE" give true.
bool igualesSinMayusculas(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Always throws. With a connection, the text and extended code come from it; with a null handle,
// both come from codigo. Key violations and NOT NULL failures get their own exception types;
// everything else becomes ErrorDatos with a message chosen by the primary code.
void lanzarErrorSqlite(sqlite3* bd, int codigo, std::string_view sql) {
    const std::string texto = bd ? sqlite3_errmsg(bd) : sqlite3_errstr(codigo);
    const int extendido = bd ? sqlite3_extended_errcode(bd) : codigo;
    const std::string contexto = std::string(sql) + " -> " + texto;
    std::string mensaje;
    switch (extendido) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        throw ErrorClaveDuplicada("Violación de clave: ya existe un registro con esa clave",
                                  contexto);
    case SQLITE_CONSTRAINT_NOTNULL: {
        // SQLite's text ends in the column, e.g. "NOT NULL constraint failed: Elementos.Codigo"
        // gives "Elementos.Codigo"; without ": " the whole text is used.
        auto p = texto.rfind(": ");
        throw ErrorCampoRequerido("Se requiere un valor para el campo " +
                                      (p == std::string::npos ? texto : texto.substr(p + 2)),
                                  contexto);
    }
    default:
        // Masking with 0xff reduces an extended code to its primary one, so every BUSY or CORRUPT
        // variant falls into the same case.
        switch (codigo & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            mensaje = "La tabla está bloqueada por otro usuario o programa";
            break;
        case SQLITE_READONLY:
            mensaje = "La tabla es de sólo lectura";
            break;
        case SQLITE_CANTOPEN:
            mensaje = "No se puede abrir la base de datos";
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            mensaje = kMensajeDanado;
            break;
        case SQLITE_FULL:
            mensaje = "No queda espacio en el disco";
            break;
        default:
            mensaje = "Error en la base de datos: " + texto;
            break;
        }
    }
    throw ErrorDatos(mensaje, contexto);
}

} // namespace detalle

using detalle::igualesSinMayusculas;
using detalle::kMensajeDanado;
using detalle::minusculas;

// The default set of tablasEnFichero taken by the constructor.
const std::vector<std::string>& tablasEnFicheroPorDefecto() {
    static const std::vector<std::string> tablas{"Acabados", "Familias", "Amplificadores",
                                                 "Atenuac", "PuntosConexion"};
    return tablas;
}

std::string InfoTabla::nombreCalificado() const {
    return citar(esquema) + "." + citar(nombre);
}

// Linear scan that returns the first match; the int return leaves room for -1.
int InfoTabla::indiceCampo(std::string_view n) const {
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (igualesSinMayusculas(campos[i].nombre, n)) return static_cast<int>(i);
    return -1;
}

namespace {

// Records the tables a statement writes while it is prepared.
int autorizador(void* datos, int accion, const char* a1, const char*, const char*, const char*) {
    // datos is the address of the connection's mRecogida; when it is null (outside a prepare that
    // wants collection), nothing is recorded. The function always answers SQLITE_OK, so it never
    // denies a statement.
    auto* escritas = static_cast<std::vector<std::string>**>(datos);
    if (*escritas == nullptr) return SQLITE_OK;
    switch (accion) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_ALTER_TABLE:
        // For these actions a1 is the table name; SQLite's internal sqlite_ tables are skipped.
        // Table DDL also adds "#ddl", so DROP TABLE X records {"X", "#ddl"}.
        if (a1 && std::string_view(a1).rfind("sqlite_", 0) != 0) (*escritas)->push_back(a1);
        if (accion != SQLITE_INSERT && accion != SQLITE_UPDATE && accion != SQLITE_DELETE)
            (*escritas)->push_back("#ddl");
        break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        (*escritas)->push_back("#ddl");
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

// Lowercases, takes the number after '(' as the size, strips trailing spaces, then matches exact
// names. "VARCHAR(40)" gives Texto with 40, "numeric(10,2)" gives Real with 10, and any unknown
// name gives Texto.
TipoCampo tipoDeDeclaracion(const std::string& declarado, int& tamano) {
    std::string t = minusculas(declarado);
    tamano = 0;
    auto abre = t.find('(');
    if (abre != std::string::npos) {
        tamano = std::atoi(t.c_str() + abre + 1);
        t = t.substr(0, abre);
    }
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t == "smallint") return TipoCampo::Entero16;
    if (t == "integer" || t == "int" || t == "bigint") return TipoCampo::Entero32;
    if (t == "double" || t == "real" || t == "float" || t == "numeric") return TipoCampo::Real;
    if (t == "boolean") return TipoCampo::Logico;
    if (t == "date") return TipoCampo::Fecha;
    if (t == "text" || t == "blob" || t == "memo") return TipoCampo::Memo;
    return TipoCampo::Texto;
}

} // namespace

Conexion::Conexion(std::filesystem::path carpetaDatos, std::vector<std::string> tablasEnFichero)
    : mCarpeta(std::move(carpetaDatos)), mTablasEnFichero(std::move(tablasEnFichero)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(mCarpeta, ec))
        throw ErrorDatos("No existe la carpeta de datos " + mCarpeta.string(),
                         std::string(kAliasDbAppl));
    const std::string fichero = (mCarpeta / kFicheroPrincipal).string();
    // Must run before sqlite3_open_v2, so the descriptors SQLite opens go through the replaced
    // fcntl and close.
    instalarCandados();
    int rc =
        sqlite3_open_v2(fichero.c_str(), &mBd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string texto = mBd ? sqlite3_errmsg(mBd) : sqlite3_errstr(rc);
        // The handle is closed even on failure, because sqlite3_open_v2 can hand one back
        // alongside an error.
        sqlite3_close_v2(mBd);
        mBd = nullptr;
        throw ErrorDatos("No se puede abrir la base de datos " + fichero, texto);
    }
    sqlite3_extended_result_codes(mBd, 1);
    // A double-quoted name is always an identifier, never a text literal: a misspelt column
    // is an error instead of a silent comparison with a constant.
    sqlite3_db_config(mBd, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(mBd, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Waits up to 5000 ms for another program's lock before a statement fails with SQLITE_BUSY
    // ("bloqueada").
    sqlite3_busy_timeout(mBd, 5000);
    // The authorizer receives the address of mRecogida, so pointing mRecogida at a vector around a
    // prepare chooses where that statement's writes are recorded.
    sqlite3_set_authorizer(mBd, &autorizador, &mRecogida);
    sqlite3_update_hook(mBd, &Conexion::filaEscrita, this);
    // A constructor that throws runs no destructor, so any failure here closes the handle itself
    // before rethrowing.
    try {
        ejecutar("PRAGMA journal_mode=WAL");
        ejecutar("PRAGMA synchronous=NORMAL");
        // A damaged table file leaves only its own table unusable (tabla() names it).
        for (const std::string& t : mTablasEnFichero) {
            try {
                adjuntarFichero(t);
            } catch (const ErrorDatos&) {
                RegistrarExcepcion(lcPlataforma, "adjuntar la tabla " + t);
            }
        }
    } catch (...) {
        sqlite3_close_v2(mBd);
        mBd = nullptr;
        throw;
    }
}

Conexion::~Conexion() {
    // Anexos may hold statements on mBd, so they are destroyed before the close.
    mAnexos.clear();
    if (mBd) sqlite3_close_v2(mBd);
}

void Conexion::ejecutar(std::string_view sql) {
    // Copied into a std::string so the SQL is NUL-terminated for sqlite3_prepare_v2, whose tail
    // pointer walks the statements one by one.
    std::string resto(sql);
    const char* p = resto.c_str();
    while (p && *p) {
        sqlite3_stmt* s = nullptr;
        const char* cola = nullptr;
        std::vector<std::string> escritas;
        mRecogida = &escritas;
        // The authorizer runs during prepare, so mRecogida points at escritas only for this call.
        int rc = sqlite3_prepare_v2(mBd, p, -1, &s, &cola);
        mRecogida = nullptr;
        // The text of this statement alone, used as error context; with no tail the rest of the
        // string is taken.
        const std::string esta(p, cola ? static_cast<std::size_t>(cola - p) : std::strlen(p));
        if (rc != SQLITE_OK) detalle::lanzarErrorSqlite(mBd, rc, esta);
        p = cola;
        if (!s) continue; // blanks or a comment
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
        // Read before finalize, since the handle is invalid afterwards.
        const bool escribe = !sqlite3_stmt_readonly(s);
        sqlite3_finalize(s);
        // Writes are recorded before the step result is checked, so a statement that fails partway
        // still bumps its tables.
        if (escribe) anotarEscritura(escritas);
        if (rc != SQLITE_DONE) detalle::lanzarErrorSqlite(mBd, rc, esta);
    }
}

std::string Conexion::claveTabla(std::string_view nombre) const {
    std::string c = minusculas(nombre);
    while (!c.empty() && c.back() == ' ') c.pop_back();
    // "Elementos.DB " becomes "elementos"; the size test leaves a bare ".db" untouched.
    if (c.size() > 3 && c.compare(c.size() - 3, 3, ".db") == 0) c.resize(c.size() - 3);
    return c;
}

bool Conexion::esTablaEnFichero(std::string_view nombre) const {
    const std::string c = claveTabla(nombre);
    return std::any_of(mTablasEnFichero.begin(), mTablasEnFichero.end(),
                       [&](const std::string& t) { return minusculas(t) == c; });
}

std::filesystem::path Conexion::ficheroDeTabla(std::string_view nombre) const {
    const std::string c = claveTabla(nombre);
    for (const std::string& t : mTablasEnFichero)
        if (minusculas(t) == c) return mCarpeta / (t + ".DB");
    throw ErrorDatos("La tabla " + std::string(nombre) + " no se guarda en un fichero propio");
}

bool Conexion::ficheroAdjunto(std::string_view nombre) const {
    const std::string c = claveTabla(nombre);
    sqlite3_stmt* s = nullptr;
    // Column 1 of database_list is the schema name. If prepare fails, s is null and the answer is
    // false.
    sqlite3_prepare_v2(mBd, "PRAGMA database_list", -1, &s, nullptr);
    bool hay = false;
    while (s && sqlite3_step(s) == SQLITE_ROW)
        if (minusculas(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) == c) hay = true;
    sqlite3_finalize(s);
    return hay;
}

void Conexion::adjuntarFichero(std::string_view nombre) {
    const std::filesystem::path fichero = ficheroDeTabla(nombre);
    std::error_code ec;
    // Nothing to do when the table is already attached or has no file yet; crearTabla creates
    // missing files.
    if (ficheroAdjunto(nombre) || !std::filesystem::exists(fichero, ec)) return;
    std::string esquema;
    for (const std::string& t : mTablasEnFichero)
        if (minusculas(t) == claveTabla(nombre)) esquema = t;
    // The old damage record, metadata cache and epoch are reset before trying, so a successful
    // re-attachment clears an earlier failure.
    mDanados.erase(claveTabla(nombre));
    olvidarInfoTablas();
    ++mEpoca;
    try {
        Consulta q(*this, "ATTACH DATABASE :fichero AS " + citar(esquema));
        q.param("fichero", fichero.string());
        q.ejecutar();
        // A table file keeps no side files while idle, so it can be replaced as a file. This
        // first read of the file also shows whether it is a database at all.
        ejecutar("PRAGMA " + citar(esquema) + ".journal_mode=DELETE");
        // Reading sqlite_master forces SQLite to read the file header; a file that is not a
        // database fails here with SQLITE_NOTADB.
        Consulta(*this, "SELECT count(*) FROM " + citar(esquema) + ".sqlite_master").escalar();
    } catch (const ErrorDatos& e) {
        // If ATTACH worked but the later steps failed, the file is detached again, so a bad file
        // never stays attached. Its message is then kept in mDanados for infoTabla.
        if (ficheroAdjunto(nombre))
            sqlite3_exec(mBd, ("DETACH DATABASE " + citar(esquema)).c_str(), nullptr, nullptr,
                         nullptr);
        const std::string nombreFichero = fichero.filename().string();
        const std::string mensaje =
            e.mensaje() == kMensajeDanado
                ? "El fichero " + nombreFichero + " está dañado o no es una tabla"
                : "No se puede abrir el fichero " + nombreFichero + ": " + e.mensaje();
        mDanados[claveTabla(nombre)] = mensaje;
        throw ErrorDatos(mensaje, fichero.string() + ": " + e.contexto());
    }
}

void Conexion::separarFichero(std::string_view nombre) {
    if (!ficheroAdjunto(nombre)) return;
    std::string esquema;
    for (const std::string& t : mTablasEnFichero)
        if (minusculas(t) == claveTabla(nombre)) esquema = t;
    const std::string sql = "DETACH DATABASE " + citar(esquema);
    // DETACH fails while a statement is still open on that schema; the SQLite text is kept as
    // context.
    int rc = sqlite3_exec(mBd, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw ErrorDatos("La tabla " + esquema + " está en uso y no se puede sustituir",
                         sql + " -> " + sqlite3_errmsg(mBd));
    olvidarInfoTablas();
    mDanados.erase(claveTabla(nombre));
    ++mEpoca;
}

bool Conexion::existeTabla(std::string_view nombre) {
    try {
        tabla(nombre);
        return true;
    } catch (const ErrorDatos&) {
        return false;
    }
}

std::shared_ptr<const InfoTabla> Conexion::infoTabla(std::string_view nombre) {
    const std::string c = claveTabla(nombre);
    // Cache hits need no query. The cached facts stay until olvidarInfoTablas() clears mInfo.
    if (auto it = mInfo.find(c); it != mInfo.end()) return it->second;
    if (auto it = mDanados.find(c); it != mDanados.end())
        throw ErrorDatos(it->second, ficheroDeTabla(c).string());

    // Where the table lives: its own file when attached, else the main database, else any
    // attached file holding a table of that name.
    std::vector<std::string> esquemas;
    if (esTablaEnFichero(c) && ficheroAdjunto(c)) {
        for (const std::string& t : mTablasEnFichero)
            if (minusculas(t) == c) esquemas.push_back(t);
    }
    esquemas.push_back("main");
    auto info = std::make_unique<InfoTabla>();
    for (const std::string& esquema : esquemas) {
        Consulta q(*this, "SELECT name FROM " + citar(esquema) +
                              ".sqlite_master WHERE type = 'table' AND lower(name) = :nombre");
        q.param("nombre", c);
        if (q.siguiente()) {
            info->nombre = q.valor(0).comoTexto();
            info->esquema = esquema;
            break;
        }
    }
    if (info->nombre.empty())
        throw ErrorDatos("La tabla " + std::string(nombre) + " no existe", mCarpeta.string());

    const std::string pragma = "PRAGMA " + citar(info->esquema) + ".";
    {
        Consulta q(*this, pragma + "table_info(" + citar(info->nombre) + ")");
        std::vector<std::pair<int, std::string>> clave;
        while (q.siguiente()) {
            InfoCampo campo;
            campo.nombre = q.valor(1).comoTexto();
            campo.tipo = tipoDeDeclaracion(q.valor(2).comoTexto(), campo.tamano);
            campo.requerido = q.valor(3).comoEntero() != 0;
            // Column 5 of table_info is the 1-based position in the primary key, or 0.
            campo.posicionClave = static_cast<int>(q.valor(5).comoEntero());
            if (campo.posicionClave > 0) clave.emplace_back(campo.posicionClave, campo.nombre);
            info->campos.push_back(std::move(campo));
        }
        std::sort(clave.begin(), clave.end());
        for (auto& [pos, n] : clave) info->clavePrimaria.push_back(n);
        // A one-column key whose declared type maps to Entero32 (integer, int, bigint) is reported
        // as Autoincremento.
        if (clave.size() == 1) {
            const InfoCampo& k =
                info->campos[static_cast<std::size_t>(info->indiceCampo(clave[0].second))];
            if (k.tipo == TipoCampo::Entero32) {
                info->autoincremento = true;
                info->campos[static_cast<std::size_t>(info->indiceCampo(clave[0].second))].tipo =
                    TipoCampo::Autoincremento;
            }
        }
    }
    {
        Consulta q(*this, pragma + "index_list(" + citar(info->nombre) + ")");
        std::vector<std::string> nombres;
        while (q.siguiente())
            if (q.valor(3).comoTexto() == "c") nombres.push_back(q.valor(1).comoTexto());
        const std::string prefijo = minusculas(info->nombre) + ".";
        for (const std::string& n : nombres) {
            std::string corto = minusculas(n);
            // A name prefixed with the table is shortened: "acabados.porcodigo" is stored as
            // "porcodigo".
            if (corto.rfind(prefijo, 0) == 0) corto = corto.substr(prefijo.size());
            Consulta qi(*this, pragma + "index_info(" + citar(n) + ")");
            std::vector<std::string> columnas;
            while (qi.siguiente()) columnas.push_back(qi.valor(2).comoTexto());
            info->indices[corto] = columnas;
        }
    }
    // Callers holding this shared_ptr keep their facts after olvidarInfoTablas() empties the
    // cache.
    std::shared_ptr<const InfoTabla> r = std::move(info);
    mInfo[c] = r;
    return r;
}

bool Conexion::crearTabla(const DefinicionTabla& definicion) {
    if (existeTabla(definicion.nombre)) return false;
    std::string esquema;
    if (esTablaEnFichero(definicion.nombre)) {
        if (!ficheroAdjunto(definicion.nombre)) {
            // Attaching a missing file creates it.
            const std::filesystem::path fichero = ficheroDeTabla(definicion.nombre);
            for (const std::string& t : mTablasEnFichero)
                if (minusculas(t) == claveTabla(definicion.nombre)) esquema = t;
            Consulta q(*this, "ATTACH DATABASE :fichero AS " + citar(esquema));
            q.param("fichero", fichero.string());
            q.ejecutar();
            ejecutar("PRAGMA " + citar(esquema) + ".journal_mode=DELETE");
            ++mEpoca;
        } else {
            esquema = tabla(definicion.nombre).esquema;
        }
        // Whichever branch ran, the schema ends up spelt as in mTablasEnFichero.
        for (const std::string& t : mTablasEnFichero)
            if (minusculas(t) == claveTabla(definicion.nombre)) esquema = t;
    }
    // A savepoint works with or without an outer transaction, so a failing creation statement
    // undoes the earlier ones too.
    ejecutar("SAVEPOINT crear_tabla");
    try {
        for (const std::string& s : definicion.sentenciasCreacion(esquema)) ejecutar(s);
        ejecutar("RELEASE crear_tabla");
    } catch (...) {
        sqlite3_exec(mBd, "ROLLBACK TO crear_tabla; RELEASE crear_tabla", nullptr, nullptr,
                     nullptr);
        olvidarInfoTablas();
        throw;
    }
    olvidarInfoTablas();
    return true;
}

void Conexion::borrarTabla(std::string_view nombre) {
    if (!existeTabla(nombre)) return;
    const InfoTabla& info = tabla(nombre);
    // nombreCalificado() adds the schema, so a table kept in its own file is dropped there.
    ejecutar("DROP TABLE " + info.nombreCalificado());
    olvidarInfoTablas();
}

std::int64_t Conexion::ultimoIdInsertado() const noexcept {
    // The rowid of the connection's most recent successful INSERT.
    return sqlite3_last_insert_rowid(mBd);
}

bool Conexion::enTransaccion() const noexcept {
    return sqlite3_get_autocommit(mBd) == 0;
}

std::uint64_t Conexion::versionTabla(std::string_view nombre) const {
    auto it = mVersiones.find(claveTabla(nombre));
    // A table never written on this connection reads 0.
    return it == mVersiones.end() ? 0 : it->second;
}

void Conexion::anotarEscritura(const std::vector<std::string>& tablas) {
    // Balances earlier changes first, so rows this statement changed unseen are caught now.
    cuadrarFilas();
    std::set<std::string> vistas;
    for (const std::string& t : tablas) {
        if (t == "#ddl") {
            olvidarInfoTablas();
            ++mEpoca;
        } else if (vistas.insert(claveTabla(t)).second) {
            ++mVersiones[claveTabla(t)];
        }
    }
}

void Conexion::seguirFilas(std::string_view nombre) {
    const std::string clave = claveTabla(nombre);
    for (const FilasSeguidas& f : mSeguidas)
        if (f.tabla == clave) return;
    cuadrarFilas();
    // Nothing written before now is in the log.
    mSeguidas.push_back({clave, {}, ++mSerieFilas});
    // The serial moved without a change, so the balance point moves with it.
    mSerieCuadrada = mSerieFilas;
}

std::uint64_t Conexion::serieFilas() noexcept {
    cuadrarFilas();
    return mSerieFilas;
}

bool Conexion::filasEscritasDesde(std::string_view nombre, std::uint64_t serie,
                                  std::vector<std::int64_t>& filas) {
    cuadrarFilas();
    const std::string clave = claveTabla(nombre);
    for (const FilasSeguidas& f : mSeguidas) {
        if (f.tabla != clave) continue;
        // Rows at or before perdidasHasta are gone, so a reader that far behind must read the
        // table again.
        if (serie < f.perdidasHasta) return false;
        // upper_bound finds the first entry with a serial above serie: with serials 5, 6, 9 and
        // serie 6, only the rowid at 9 is appended.
        auto it =
            std::upper_bound(f.filas.begin(), f.filas.end(), serie,
                             [](std::uint64_t s, const std::pair<std::uint64_t, std::int64_t>& e) {
                                 return s < e.first;
                             });
        for (; it != f.filas.end(); ++it) filas.push_back(it->second);
        return true;
    }
    // A table that is not followed always answers false.
    return false;
}

void Conexion::filaEscrita(void* datos, int, const char*, const char* tabla, long long fila) {
    auto& c = *static_cast<Conexion*>(datos);
    // Every row of every table advances the serial, even for tables that are not followed, so it
    // can be checked against SQLite's change count.
    ++c.mSerieFilas;
    for (FilasSeguidas& f : c.mSeguidas) {
        if (sqlite3_stricmp(tabla, f.tabla.c_str()) != 0) continue;
        // With 4096 entries of serials 1..4096, entries 1..2048 go and perdidasHasta becomes 2048:
        // serie 2048 still works, while 2047 answers false.
        if (f.filas.size() == kMaxFilasSeguidas) {
            // The older half goes: only a reader that far behind reads its table again.
            const auto mitad = f.filas.begin() + kMaxFilasSeguidas / 2;
            f.perdidasHasta = std::prev(mitad)->first;
            f.filas.erase(f.filas.begin(), mitad);
        }
        f.filas.emplace_back(c.mSerieFilas, fila);
    }
}

// Every row a statement changes reaches the hook, but for a DELETE that empties a table at once
// and writes to tables without rowid: when fewer rows were logged than SQLite counts changed
// since the last check, the logs of all followed tables are cut here.
void Conexion::cuadrarFilas() noexcept {
    const std::int64_t cambios = sqlite3_total_changes64(mBd);
    // Changes counted by SQLite since the last check are compared with rows the hook saw. For
    // example, 10 changes against 3 hooked rows bump the serial and empty every log.
    if (static_cast<std::uint64_t>(cambios - mCambiosCuadrados) > mSerieFilas - mSerieCuadrada) {
        ++mSerieFilas;
        for (FilasSeguidas& f : mSeguidas) {
            f.filas.clear();
            f.perdidasHasta = mSerieFilas;
        }
    }
    mCambiosCuadrados = cambios;
    mSerieCuadrada = mSerieFilas;
}

Conexion::Anexo* Conexion::anexo(std::string_view clave) const {
    // Returns a non-owning pointer, null when missing; the std::less<> map looks up a string_view
    // without building a string.
    const auto it = mAnexos.find(clave);
    return it == mAnexos.end() ? nullptr : it->second.get();
}

Conexion::Anexo& Conexion::ponerAnexo(std::string clave, std::unique_ptr<Anexo> anexo) {
    auto& sitio = mAnexos[std::move(clave)];
    // An existing anexo under the same key is destroyed when replaced.
    sitio = std::move(anexo);
    return *sitio;
}

} // namespace plataforma::datos
