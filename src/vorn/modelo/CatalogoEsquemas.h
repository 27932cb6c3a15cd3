#pragma once
// Deleting and copying a whole schematic: its rows in every schematic table and its page
// drawing files in the data folder of the connection. Both land whole or not at all. Also the
// definition of a schematic (its Esquemas row, as the definition dialog edits it) and the date
// stamp of a schematic chosen to be opened.

#include "vorn/modelo/CodigoEsquema.h"

#include "plataforma/base/Error.h"

#include <chrono>
#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Deletes the schematic's rows of Elementos, Conexiones, Resultado, Cable, Paginas, CabElems
// and Esquemas in one transaction, then its page drawing files. Returns false when Esquemas had
// no row of that code ("No puedo localizar el Esquema"); the rows of the other tables are
// deleted all the same, and no drawing file is.
bool BorrarEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);

// What the definition dialog gathers for a schematic's Esquemas row.
struct DefinicionEsquema {
    std::string Descr, Autor, Revisor;
    std::string Folio, Folio1; // background pictures, every page's and the first page's
    bool Apaisado = false;
};

// Stores the definition of a new schematic: its Esquemas row, created on `fecha`, of one page
// and not connected, in one operation. Throws plataforma::ErrorDatos when the row cannot be
// stored (a schematic of that code among the reasons), leaving the table as it was.
void CrearDefinicionEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                            const DefinicionEsquema& definicion, std::chrono::year_month_day fecha);
// Stores the edited definition of the schematic whose Cod is cod, exactly as stored: Descr,
// Autor, Revisor, Folio, Folio1 and Apaisado, in one operation; its code, dates, page count and
// connection flag stay. False when there is no such row. Throws plataforma::ErrorDatos on a
// failure, leaving the row as it was.
bool GuardarDefinicionEsquema(plataforma::datos::Conexion& bd, const std::string& cod,
                              const DefinicionEsquema& definicion);

// Stamps the Esquemas row whose Cod is cod, exactly as stored, with the date it is opened
// (FechaModificacion), in the caller's operation or its own.
void MarcarAbierto(plataforma::datos::Conexion& bd, const std::string& cod,
                   std::chrono::year_month_day fecha);

// Why a copy was refused; mensaje() and Titulo() are the box to show (error icon).
enum class MotivoCopia {
    EsquemaExiste, // the new code is taken
    EsquemaDanado  // a page drawing of the source is missing
};

class ErrorCopia : public plataforma::ErrorFichero {
public:
    ErrorCopia(MotivoCopia motivo, std::string mensaje, std::string titulo, std::string contexto);
    MotivoCopia Motivo() const noexcept { return mMotivo; }
    const std::string& Titulo() const noexcept { return mTitulo; }

private:
    MotivoCopia mMotivo;
    std::string mTitulo;
};

// Copies schematic codigo under nuevo: the drawing files of pages 1 to paginas, then every row
// of the schematic tables with its first column set to the new code and the others as they are
// (dates, connection flags, results and connection graph included). The drawings are copied to
// a private folder first and moved in only when every row is in; a refusal or failure leaves
// the tables and the data folder as they were.
void CopiarEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                   const CodigoEsquema& nuevo, int paginas);

// The background picture check of the definition dialog: true when the bitmap is exactly
// 1485 x 1050 pixels (landscape) or 1050 x 1485 (portrait). A missing file, or one that is not
// a picture, raises plataforma::ErrorFichero.
bool ComprobarFondo(const std::string& fichero, bool apaisado);
// The text of the "Fondo Incorrecto" box for the orientation.
std::string MensajeFondoIncorrecto(bool apaisado);

} // namespace vorn
