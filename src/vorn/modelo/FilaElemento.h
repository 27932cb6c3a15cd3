#pragma once
// The row of one placed element as its property dialog reads and writes it, the catalogue
// references it may take on its page, and its deletion with the cables tied to it.
//
// Rows are found by schematic code, page and drawing handle, and written by (schematic, ID).

#include "vorn/modelo/CodigoEsquema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TEsquema;

// Tipo ("F", "M", "S", "I"), Modo ("P" automatic, "A" assisted) of a page, and whether it is
// an exterior page for its elements (its stored flag, in force on SCATV pages only).
struct DatosPagina {
    std::string Tipo;
    std::string Modo;
    bool Exterior = false;
};
DatosPagina LeerDatosPagina(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                            std::int32_t pagina);

struct FilaElemento {
    std::int32_t ID = 0;
    std::string Descr, Clase, Ref, Ref2;
    bool AutoM = false;
};
// The first row (in key order) of the schematic on that page whose IDOCX is the handle.
std::optional<FilaElemento> LocalizarFila(plataforma::datos::Conexion& bd,
                                          const CodigoEsquema& codigo, std::int32_t pagina,
                                          std::int32_t handle);

// The flags of a catalogue row the reference list filters on.
struct BanderasCatalogo {
    bool Fi = false, Retorno = false, MATV = false, Exterior = false;
};
// Whether a catalogue row of the element's class is listed for it on that page: by the page
// type's flags on automatic pages (taps by a looser rule), by the page type alone on assisted
// pages, for the terminator and for the splitters.
bool ReferenciaListada(const std::string& clase, const DatosPagina& pagina,
                       const BanderasCatalogo& fila);
// The active catalogue references of the class listed on that page, sorted.
std::vector<std::string> ReferenciasCatalogo(plataforma::datos::Conexion& bd,
                                             const std::string& clase, const DatosPagina& pagina);

// Whether the solver left results of the element.
bool HayResultados(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, std::int32_t id);

// Deletes the element, every cable tied to it (rows and drawing) and every CabElems,
// Conexiones and Resultado row naming any of them, in one transaction; the symbols leave the
// drawing once the rows are gone.
void BorrarElementoConCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                             const CodigoEsquema& codigo, std::int32_t id, std::int32_t handle);

} // namespace vorn
