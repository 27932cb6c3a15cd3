#pragma once
// The pages of a schematic: each page's calculation settings (its Paginas row), what saving them
// does to the schematic's elements, adding a page with its drawing, and deleting a page with the
// renumbering of the later pages, their rows and their drawing files.
//
// Pages are numbered 1 to NumPaginas without gaps. Each operation here lands whole or not at
// all: rows, the open drawing and the drawing files.

#include "vorn/modelo/CodigoEsquema.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TEsquema;

// A page's settings: Tipo "M" MATV, "F" SMATV, "I" ICT, "S" SCATV; Modo "P" automatic, "A"
// assisted; NDer the wanted level at the taps; PasoC boxes carrying power (ICT); Exterior an
// outdoor page, as stored: it is in force on SCATV pages only (ExteriorEnVigor).
struct FilaPagina {
    std::string Tipo = "M";
    std::string Modo = "P";
    double NDer = 75;
    bool PasoC = false;
    bool Exterior = false;
};

// Whether a page of that type, with that stored Exterior flag, is an exterior page for its
// elements. The flag is SCATV's own: it stays stored while the page has another type, and
// counts again when the page is SCATV once more. Every reader of the flag asks here.
bool ExteriorEnVigor(std::string_view tipo, bool exterior);

// The page's row (the first one, when there are several); nothing when it has none.
std::optional<FilaPagina> LeerFilaPagina(plataforma::datos::Conexion& bd,
                                         const CodigoEsquema& codigo, int numero);

// What the page dialog accepted for one page, with the mode and type the page had when the
// dialog opened: modoInicial "P" or "A" for an existing page ("" for a new one), tipoInicial
// the type letter only when the page opened as assisted.
struct CambioPagina {
    int numero = 1;
    FilaPagina fila;
    std::string modoInicial;
    std::string tipoInicial;
};

// The notices the change calls for, shown before it is saved (caption kTituloAvisoPagina).
inline constexpr char kTituloAvisoPagina[] = "ATENCIÓN";
std::vector<std::string> AvisosCambioPagina(const CambioPagina& cambio);

// Saves the page's row (edited or appended). PasoC is ICT's own and is cleared on the other
// types; Exterior is SCATV's own and is written for SCATV only, the other types keep the stored
// flag, so a page switched away and back is not taken as newly exterior. Turning an assisted
// page automatic gives AutoM back to the schematic's elements except headend, cables, the
// amplifiers AM and A2 and the page connectors; making a page exterior (checked now, not stored
// before) sets the reference of the schematic's elements to "?", except cables, terminators, the
// amplifier A2, the taps D2 and D4, the splitters R2 and R3, the equalisers and the page
// connectors (whose Ref is their target page), and blanks the REF attribute of those on the
// current page. Runs in the caller's operation, if any.
void GuardarPagina(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                   const CambioPagina& cambio);

// Saves the new page's row, adds the page (SumarPagina), creates its drawing with the grid and
// the title block for the schematic's orientation and makes it the current page, as one
// operation. Past the last page a page number can name, raises plataforma::Error.
void AnadirPagina(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                  const CambioPagina& cambio);

// A page connector's Ref after page p is deleted: its target page, when it is a number, "0" when
// it was p, one less when it was later; empty, "0…", "?…" and any other text kept.
std::string RefTrasBorrarPagina(std::string_view ref, int p);

enum class ResultadoBorradoPagina { Borrada, UltimaPagina, SinEsquema };

// Deletes page p of the open schematic (its Paginas row, its elements' and cables' rows and every
// CabElems, Conexiones and Resultado row naming them, and its drawing files), renumbers the later
// pages, their rows, the page connectors' targets and their drawing files down by one, and opens
// page p (or the new last page). The last page of a schematic is never deleted; a schematic with
// no Esquemas row is left untouched.
ResultadoBorradoPagina BorrarPagina(TEsquema& esquema, plataforma::datos::Conexion& bd,
                                    const CodigoEsquema& codigo, int p);

} // namespace vorn
