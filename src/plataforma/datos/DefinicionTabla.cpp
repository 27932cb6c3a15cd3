/*
 * Turns a DefinicionTabla into SQLite DDL. citar quotes identifiers, tipoDeclarado maps each field
 * type to its declared type text, and sentenciasCreacion builds one CREATE TABLE followed by one
 * CREATE INDEX per secondary index. Every statement uses IF NOT EXISTS, so running them again on
 * an existing database leaves it as it is.
 */
#include "plataforma/datos/DefinicionTabla.h"

namespace plataforma::datos {

// Wraps the name in double quotes and doubles every inner quote: a"b becomes "a""b".
std::string citar(const std::string& identificador) {
    std::string r = "\"";
    for (char c : identificador) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + '"';
}

std::string tipoDeclarado(const DefinicionCampo& campo) {
    switch (campo.tipo) {
    case TipoCampo::Texto:
        // A tamano of 6 gives VARCHAR(6); zero or a negative size gives plain VARCHAR.
        return campo.tamano > 0 ? "VARCHAR(" + std::to_string(campo.tamano) + ")" : "VARCHAR";
    case TipoCampo::Entero16:
        return "SMALLINT";
    case TipoCampo::Entero32:
        return "INTEGER";
    case TipoCampo::Real:
        return "DOUBLE";
    case TipoCampo::Logico:
        return "BOOLEAN";
    case TipoCampo::Fecha:
        return "DATE";
    case TipoCampo::Autoincremento:
        return "INTEGER";
    case TipoCampo::Memo:
        return "TEXT";
    }
    // Reached only for a value outside the listed enumerators.
    return "TEXT";
}

std::vector<std::string> DefinicionTabla::sentenciasCreacion(const std::string& esquema) const {
    const std::string prefijo = esquema.empty() ? std::string() : citar(esquema) + ".";
    std::string sql = "CREATE TABLE IF NOT EXISTS " + prefijo + citar(nombre) + " (";
    bool autoinc = false;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const DefinicionCampo& c = campos[i];
        if (i > 0) sql += ", ";
        sql += citar(c.nombre) + " " + tipoDeclarado(c);
        // An Autoincremento field carries its key inline and skips NOT NULL. Its presence
        // suppresses the table-level PRIMARY KEY clause below, since SQLite accepts only one
        // primary key per table.
        if (c.tipo == TipoCampo::Autoincremento) {
            sql += " PRIMARY KEY AUTOINCREMENT";
            autoinc = true;
        } else if (c.requerido) {
            sql += " NOT NULL";
        }
    }
    if (!autoinc && !clavePrimaria.empty()) {
        sql += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < clavePrimaria.size(); ++i)
            sql += (i > 0 ? ", " : "") + citar(clavePrimaria[i]);
        sql += ")";
    }
    sql += ")";
    std::vector<std::string> r{sql};
    // Index "iDescr" on table "Elementos" becomes "Elementos.iDescr" in the table's schema. The ON
    // clause names the table without a schema, as SQLite's CREATE INDEX requires.
    for (const DefinicionIndice& ind : indices) {
        // Index names are unique per database, so they are prefixed by the table name.
        std::string s = std::string("CREATE ") + (ind.unico ? "UNIQUE " : "") +
                        "INDEX IF NOT EXISTS " + prefijo + citar(nombre + "." + ind.nombre) +
                        " ON " + citar(nombre) + " (";
        for (std::size_t i = 0; i < ind.campos.size(); ++i)
            s += (i > 0 ? ", " : "") + citar(ind.campos[i]);
        r.push_back(s + ")");
    }
    return r;
}

} // namespace plataforma::datos
