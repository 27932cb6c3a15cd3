#pragma once
// The declared shape of a table: columns in order, with their field types and
// sizes, primary key and named secondary indexes. The tables are created from it, and a cursor
// reads the same facts back from the database (declared type, size, required) to cut texts to
// their size and refuse missing required fields.

#include <string>
#include <vector>

namespace plataforma::datos {

enum class TipoCampo {
    Texto,          // VARCHAR(n); n = 0 for a text of no fixed size
    Entero16,       // SMALLINT
    Entero32,       // INTEGER
    Real,           // DOUBLE
    Logico,         // BOOLEAN, stored as 0 / 1
    Fecha,          // DATE, stored as "AAAA-MM-DD"
    Autoincremento, // INTEGER PRIMARY KEY AUTOINCREMENT (at most one, the primary key)
    Memo            // TEXT of any length
};

struct DefinicionCampo {
    std::string nombre;
    TipoCampo tipo = TipoCampo::Texto;
    int tamano = 0;         // characters, for Texto only
    bool requerido = false; // NOT NULL
};

struct DefinicionIndice {
    std::string nombre; // the name forms use ("iDescr", "esqocxpag")
    std::vector<std::string> campos;
    bool unico = false;
};

struct DefinicionTabla {
    std::string nombre;                     // as written ("Elementos", "Acabados")
    std::vector<DefinicionCampo> campos;    // in column order
    std::vector<std::string> clavePrimaria; // empty: the table has no key (insertion order)
    std::vector<DefinicionIndice> indices;

    // CREATE TABLE IF NOT EXISTS and CREATE INDEX IF NOT EXISTS statements, every identifier
    // quoted; esquema is the attached database name, empty for the main one.
    std::vector<std::string> sentenciasCreacion(const std::string& esquema = {}) const;
};

// Declared type text of a field as it goes into CREATE TABLE ("VARCHAR(6)", "SMALLINT" ...).
std::string tipoDeclarado(const DefinicionCampo& campo);

// "Dto.Venta" -> "\"Dto.Venta\"" (an inner quote is doubled).
std::string citar(const std::string& identificador);

} // namespace plataforma::datos
