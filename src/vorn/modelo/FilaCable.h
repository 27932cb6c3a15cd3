#pragma once
// The rows of one cable as its dialog reads and writes them, found by schematic, page and the
// cable's drawing handle; its deletion with the links of its ends.

#include "vorn/modelo/CamposElemento.h"
#include "vorn/modelo/CodigoEsquema.h"

#include <cstdint>
#include <optional>
#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TEsquema;

struct FilaCable {
    std::int32_t ID = 0;
    std::string Ref;
    double Longitud = 0;
};
std::optional<FilaCable> LeerFilaCable(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                                       std::int32_t pagina, std::int32_t handle);
// The Elementos columns the cable dialog writes: Ref and Longitud.
CamposElemento CamposCable(const std::string& ref, double longitud);
// Writes them into the cable's row (through EscribirCamposElemento).
void GuardarFilaCable(TEsquema& esquema, const CodigoEsquema& codigo, std::int32_t id,
                      const std::string& ref, double longitud);
// Deletes the cable's Elementos and Cable rows and every CabElems, Conexiones and Resultado row
// naming it, in one transaction, then its drawing.
void BorrarCable(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                 std::int32_t id, std::int32_t handle);

} // namespace vorn
