#pragma once
// A prepared statement on the alias. Parameters are named (":Esquema") and bound without regard
// to case, with or without the leading colon; every occurrence of a name is bound. Results are
// read by column number or by name without regard to case.
//
//   Consulta q(bd, "SELECT \"ID\" FROM \"Elementos\" WHERE \"Esquema\" = :Esquema ORDER BY
//   \"ID\""); q.param("esquema", codigo); while (q.siguiente())
//   ids.push_back(q.valor(0).comoEntero());

#include "plataforma/datos/Valor.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace plataforma::datos {

class Conexion;

class Consulta {
public:
    Consulta(Conexion& conexion, std::string sql);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    // Binds a value to every parameter of that name; an unknown name raises ErrorDatos.
    Consulta& param(std::string_view nombre, const Valor& valor);
    // Binds by position (1-based), for "?" parameters.
    Consulta& param(int posicion, const Valor& valor);

    // Steps once: true when a row is available.
    bool siguiente();
    // Runs to the end, ignoring rows; returns the number of rows changed.
    int ejecutar();
    // Runs and returns the first column of the first row (NULL when there is no row).
    Valor escalar();
    // Back to before the first step, keeping the bindings (to run it again with new ones).
    void reiniciar();

    int columnas() const;
    std::string nombreColumna(int i) const;
    int indiceColumna(std::string_view nombre) const; // -1 when missing
    Valor valor(int i) const;
    Valor valor(std::string_view nombre) const; // ErrorDatos when missing

    const std::string& sql() const noexcept { return mSql; }

private:
    Conexion& mConexion;
    std::string mSql;
    sqlite3_stmt* mSentencia = nullptr;
    std::vector<std::string> mTablasEscritas; // tables this statement writes
    bool mTerminada = false;
};

} // namespace plataforma::datos
