#pragma once
// One SQLite file on its own, apart from the alias: a file from outside (a table of an update)
// read before anything in it is trusted, or a new file built from such files. Every connection
// runs in defensive mode with its schema untrusted, so nothing in a foreign file's schema (a
// view, a trigger, a default) calls a function of its own or writes where SQLite keeps its own
// records; a foreign file is opened read-only. It takes the same locks as every other
// connection of the process (CandadosSqlite.h).
//
// Every failure raises plataforma::ErrorDatos with a Spanish message and the statement and
// SQLite's text as context, as the alias does (Conexion.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plataforma::datos {

class FicheroSqlite {
public:
    enum class Modo {
        Lectura, // an existing file, read-only
        Nuevo,   // a file created (or opened) for writing
    };
    FicheroSqlite(const std::filesystem::path& ruta, Modo modo);
    ~FicheroSqlite();
    FicheroSqlite(const FicheroSqlite&) = delete;
    FicheroSqlite& operator=(const FicheroSqlite&) = delete;

    // Runs one or more statements without parameters or results.
    void ejecutar(std::string_view sql);
    // The first column of every row of a query, as text (NULL as empty text); the parameters
    // bind to "?1", "?2" ... in order.
    std::vector<std::string> columna(std::string_view sql,
                                     const std::vector<std::string>& parametros = {});

    // A query's rows, one by one, each value read with the type SQLite stored it with.
    class Filas {
    public:
        enum class Tipo { Nulo, Entero, Real, Texto, Binario };
        Filas(FicheroSqlite& fichero, std::string sql);
        ~Filas();
        Filas(const Filas&) = delete;
        Filas& operator=(const Filas&) = delete;

        // Binds a text to the parameter "?<posicion>" (1-based), before the first step.
        Filas& param(int posicion, std::string_view texto);
        // Steps once: true when a row is available.
        bool siguiente();
        Tipo tipo(int columna) const;
        std::int64_t entero(int columna) const;
        double real(int columna) const;
        // The value as text, every byte of it (NUL included).
        std::string texto(int columna) const;

    private:
        FicheroSqlite& mFichero;
        std::string mSql;
        sqlite3_stmt* mSentencia = nullptr;
    };

private:
    sqlite3* mBd = nullptr;
};

} // namespace plataforma::datos
