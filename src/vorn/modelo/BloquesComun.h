#pragma once
// What the block operations share: the entities in the selection window, the page's rows by
// the value of their handle, and the progress steps. For the model's block files only.

#include "plataforma/cad/Dibujo.h"
#include "vorn/modelo/Bloques.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

class TEsquema;

namespace bloques {

inline constexpr char kCapaObjetos[] = "OBJECTS";

// An entity of the block: its handle and what kind of record stands for it.
struct Entidad {
    std::string handle;
    plataforma::cad::TipoRegistro tipo = plataforma::cad::TipoRegistro::Linea;
};

// The entities of one search mode (1 inside the window, 2 across its border), as one snapshot,
// each handle once, without the window itself and without the title block and grid (which are
// tagged and on their own layers).
std::vector<Entidad> EntidadesBloque(TEsquema& esquema, int modo);

// The rows of the schematic on the current page, by the numeric value of their handle.
struct FilaEnPagina {
    std::int32_t id = 0;
    std::string clase;
    std::int32_t handle = 0;
};
struct FilasEnPagina {
    std::unordered_map<std::int32_t, std::vector<FilaEnPagina>> porHandle;
    std::unordered_map<std::int32_t, std::int32_t> handleDeId;
};
FilasEnPagina LeerFilasEnPagina(TEsquema& esquema, const CodigoEsquema& codigo);

inline void Avanzar(const ProgresoBloque& progreso, int maximo, int posicion) {
    if (progreso) progreso(maximo, posicion);
}

} // namespace bloques
} // namespace vorn
