#pragma once
// The alias "DbAppl": one SQLite connection on a data folder. The folder holds DbAppl.db (every
// schematic, scratch and quote table) and one file per catalogue table (Acabados.DB, ...), each
// attached to the connection under its table name, so a catalogue update replaces a table by
// replacing its file. Table names compare without regard to case and a ".DB" suffix is ignored
// ("elementos", "Elementos" and "Elementos.DB" name the same table). The database runs in WAL
// mode with a busy timeout, so the programs can share the folder.
//
// Every failure raises plataforma::ErrorDatos with a Spanish message and the statement and
// SQLite's text as context.

#include "plataforma/datos/DefinicionTabla.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace plataforma::datos {

inline constexpr std::string_view kAliasDbAppl = "DbAppl";
inline constexpr std::string_view kFicheroPrincipal = "DbAppl.db";

// The tables kept in a file of their own: "<nombre>.DB" in the data folder.
const std::vector<std::string>&
tablasEnFicheroPorDefecto(); // Acabados, Familias, Amplificadores, Atenuac, PuntosConexion

// One column as the database declares it.
struct InfoCampo {
    std::string nombre;
    TipoCampo tipo = TipoCampo::Texto;
    int tamano = 0; // characters for Texto; 0 no limit
    bool requerido = false;
    int posicionClave = 0; // 1.. within the primary key; 0 when not part of it
};

// One table as found in the connection (main database or an attached table file).
struct InfoTabla {
    std::string nombre;  // as stored in the database
    std::string esquema; // "main" or the attached name
    std::vector<InfoCampo> campos;
    std::vector<std::string> clavePrimaria;                  // empty: no key
    std::map<std::string, std::vector<std::string>> indices; // name in lower case -> columns
    bool autoincremento = false;                             // an INTEGER PRIMARY KEY column

    // "\"Acabados\".\"Acabados\"" or "\"main\".\"Elementos\"".
    std::string nombreCalificado() const;
    // Index of a column by name, without regard to case; -1 when missing.
    int indiceCampo(std::string_view nombre) const;
};

class Conexion {
public:
    // Opens (creating DbAppl.db when missing) the data folder and attaches each table file of
    // tablasEnFichero that exists. A missing folder raises ErrorDatos. A damaged table file is
    // left out: using that table raises ErrorDatos naming the file.
    explicit Conexion(std::filesystem::path carpetaDatos,
                      std::vector<std::string> tablasEnFichero = tablasEnFicheroPorDefecto());
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    const std::filesystem::path& carpeta() const noexcept { return mCarpeta; }
    sqlite3* nativo() const noexcept { return mBd; }

    // Runs one or more statements without parameters or results (DDL, PRAGMA, DELETE FROM ...).
    void ejecutar(std::string_view sql);

    // Tables. The lookup is case-insensitive and ignores a ".DB" suffix.
    bool existeTabla(std::string_view nombre);
    // The table's facts; raises ErrorDatos ("La tabla X no existe") when it is missing. The
    // reference stays valid until the next change of the database's structure; infoTabla()
    // shares the facts for longer use.
    const InfoTabla& tabla(std::string_view nombre) { return *infoTabla(nombre); }
    std::shared_ptr<const InfoTabla> infoTabla(std::string_view nombre);
    // Creates the table where it belongs (its own file when it is one of tablasEnFichero, else
    // DbAppl.db) when missing; an existing table is left as it is. Returns true when created.
    bool crearTabla(const DefinicionTabla& definicion);
    // Drops a table when it exists (used for TablaTemporal and scratch tables only).
    void borrarTabla(std::string_view nombre);

    // Table files: the file of a table kept in a file of its own, whether it is one, and
    // detaching/attaching it so the file can be replaced. Detaching with a statement open on it
    // raises ErrorDatos.
    bool esTablaEnFichero(std::string_view nombre) const;
    std::filesystem::path ficheroDeTabla(std::string_view nombre) const;
    void separarFichero(std::string_view nombre);
    // No-op when the file is missing or attached; a file that is not a database raises
    // ErrorDatos and stays detached.
    void adjuntarFichero(std::string_view nombre);
    bool ficheroAdjunto(std::string_view nombre) const;

    std::int64_t ultimoIdInsertado() const noexcept;
    bool enTransaccion() const noexcept;

    // Change tracking for cursors: a counter per table bumped by every statement of this
    // connection that writes it, and a global epoch bumped on rollbacks and re-attachments.
    std::uint64_t versionTabla(std::string_view nombre) const;
    std::uint64_t epoca() const noexcept { return mEpoca; }

    // Rows written on this connection, for the tables followed with seguirFilas(): the hook logs
    // the rowid of every row a statement inserts, updates or deletes in them (trigger writes
    // included), under a serial number shared by all tables. The log keeps the latest rows only.
    // When the rows asked for are no longer in it, or a write changed rows the hook cannot see
    // (a DELETE without WHERE emptying the table at once, a table without rowid),
    // filasEscritasDesde() answers false and the caller reads the table again. Rollbacks are
    // not logged: they move epoca().
    void seguirFilas(std::string_view tabla);
    std::uint64_t serieFilas() noexcept;
    // Appends the rowids logged for tabla after serie (serieFilas() when the caller last read
    // it), oldest first, repeats included.
    bool filasEscritasDesde(std::string_view tabla, std::uint64_t serie,
                            std::vector<std::int64_t>& filas);

    // Objects kept with the connection by their users (caches of what it holds), by key. They
    // are destroyed with the connection, before it closes, so they may hold statements on it.
    class Anexo {
    public:
        virtual ~Anexo() = default;
    };
    Anexo* anexo(std::string_view clave) const;
    Anexo& ponerAnexo(std::string clave, std::unique_ptr<Anexo> anexo);

    // Used by Consulta and Transaccion.
    void anotarEscritura(const std::vector<std::string>& tablas);
    void anotarDeshecho() noexcept { ++mEpoca; }
    int& profundidadTransaccion() noexcept { return mProfundidad; }
    std::vector<std::string>*& recogidaEscrituras() noexcept { return mRecogida; }
    void olvidarInfoTablas() noexcept { mInfo.clear(); }

private:
    std::string claveTabla(std::string_view nombre) const; // lower case, ".db" removed
    // The update hook (fila is an sqlite3_int64).
    static void filaEscrita(void* conexion, int operacion, const char* base, const char* tabla,
                            long long fila);
    void cuadrarFilas() noexcept;

    struct FilasSeguidas {
        std::string tabla;                                         // as the database names it
        std::vector<std::pair<std::uint64_t, std::int64_t>> filas; // serial, rowid
        std::uint64_t perdidasHasta = 0; // rows up to this serial are not in the log
    };
    static constexpr std::size_t kMaxFilasSeguidas = 4096;

    std::filesystem::path mCarpeta;
    std::vector<std::string> mTablasEnFichero;
    sqlite3* mBd = nullptr;
    std::map<std::string, std::shared_ptr<const InfoTabla>> mInfo;
    std::vector<std::string>* mRecogida = nullptr; // tables written by the statement being prepared
    std::map<std::string, std::uint64_t> mVersiones;
    std::map<std::string, std::string> mDanados; // table files that could not be read: message
    std::uint64_t mEpoca = 0;
    int mProfundidad = 0;
    std::vector<FilasSeguidas> mSeguidas;
    std::uint64_t mSerieFilas = 0; // rows seen by the hook, all tables
    std::uint64_t mSerieCuadrada = 0;
    std::int64_t mCambiosCuadrados = 0; // sqlite3_total_changes64() at the last check
    std::map<std::string, std::unique_ptr<Anexo>, std::less<>> mAnexos;
};

} // namespace plataforma::datos
