#pragma once
// "&Eliminar" of the element and amplifier dialogs: the element of the open page with its cables.

#include <cstdint>

namespace vorn {

class TEsquema;

enum class ResultadoEliminacion {
    SinFila,   // its row is gone: "No puedo borrar ese elemento" was shown
    Fallo,     // the deletion failed and its error was shown
    Eliminado, // element and cables deleted in one transaction
};

ResultadoEliminacion EliminarElemento(TEsquema& esquema, std::int32_t handle);

} // namespace vorn
