/*
 * Deletes the element with the given handle from the schematic's current page. Its row is looked
 * up by schematic code, page and handle; with no row an error is shown and SinFila is returned.
 */
#include "vorn/editor/dialogos/EliminacionElemento.h"

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"

namespace vorn {

ResultadoEliminacion EliminarElemento(TEsquema& esquema, std::int32_t handle) {
    namespace ui = plataforma::ui;
    esquema.ConexionesCambiadas();
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const auto fila = LocalizarFila(bd, codigo, esquema.PaginaActual, handle);
    if (!fila) {
        ui::mostrarMensaje(QStringLiteral("No puedo borrar ese elemento"),
                           QStringLiteral("Error en la Base de Datos"), ui::Icono::Error);
        return ResultadoEliminacion::SinFila;
    }
    // The deletion of the element and its cables runs inside ui::protegido, and its result picks
    // Eliminado or Fallo.
    return ui::protegido([&] { BorrarElementoConCables(esquema, bd, codigo, fila->ID, handle); })
               ? ResultadoEliminacion::Eliminado
               : ResultadoEliminacion::Fallo;
}

} // namespace vorn
