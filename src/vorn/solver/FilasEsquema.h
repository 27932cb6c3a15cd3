#pragma once
// Clearing a schematic's rows from the tables the solver rewrites.

#include "plataforma/datos/Valor.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
class Consulta;
} // namespace plataforma::datos

namespace vorn {

// Whether every row of table (Conexiones or Resultado) belongs to schematic codigo; answered
// from the index that leads with Esquema, without reading the rows.
bool SoloFilasDeEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo);

// Deletes the rows of table (Conexiones or Resultado) whose Esquema is codigo. When the table
// holds no other schematic's rows it is emptied in one step, which spares the row-by-row
// delete from the table and each of its indexes.
void BorrarFilasEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo);

// Rows of one schematic inserted many to a statement: the statement of a full batch is
// prepared once and reused, the code bound once; Terminar writes the rows still pending
// (nothing is written without it).
class InsercionPorLotes {
public:
    // verbo: "INSERT" or "INSERT OR IGNORE"; columnas: the columns after Esquema.
    InsercionPorLotes(plataforma::datos::Conexion& bd, const std::string& verbo,
                      const std::string& tabla, std::vector<std::string> columnas,
                      std::string codigo);
    ~InsercionPorLotes();
    InsercionPorLotes(const InsercionPorLotes&) = delete;
    InsercionPorLotes& operator=(const InsercionPorLotes&) = delete;

    // One row: a value for each column, in order.
    void Agregar(std::initializer_list<plataforma::datos::Valor> fila);
    void Terminar();

private:
    void Escribir(std::size_t filas);
    std::string Sentencia(std::size_t filas) const;

    plataforma::datos::Conexion& mBd;
    std::string mCabecera;
    std::size_t mColumnas;
    std::string mCodigo;
    std::vector<plataforma::datos::Valor> mPendientes;
    std::unique_ptr<plataforma::datos::Consulta> mLlena;
};

} // namespace vorn
