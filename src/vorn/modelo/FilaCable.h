#pragma once
// The rows of one cable as its dialog reads and writes them, found by schematic, page and the
// cable's drawing handle; its deletion with the links of its ends.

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
// Ref and Longitud of the cable's Elementos row.
void GuardarFilaCable(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, std::int32_t id,
                      const std::string& ref, double longitud);
// Deletes the cable's Elementos and Cable rows and every CabElems, Conexiones and Resultado row
// naming it, in one transaction, then its drawing.
void BorrarCable(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                 std::int32_t id, std::int32_t handle);

} // namespace vorn
