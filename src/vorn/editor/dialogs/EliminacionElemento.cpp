/*
 * Deletes the element with the given handle on the schematic's current page, together with its
 * cables. The element's row is looked up by schematic code, page and handle. A missing row shows a
 * database error and gives SinFila. Otherwise the deletion runs inside ui::protegido, and the
 * outcome is Eliminado or Fallo.
 */
#include "vorn/editor/dialogs/EliminacionElemento.h"

#include "platform/ui/ServiciosUI.h"
#include "vorn/model/CodigoEsquema.h"
#include "vorn/model/Esquema.h"
#include "vorn/model/FilaElemento.h"

namespace vorn {

ResultadoEliminacion EliminarElemento(TEsquema& esquema, std::int32_t handle) {
    namespace ui = plataforma::ui;
    // Connections are marked changed before the lookup, so even the SinFila outcome has already
    // marked them.
    esquema.ConexionesCambiadas();
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const auto fila = LocalizarFila(bd, codigo, esquema.PaginaActual, handle);
    if (!fila) {
        ui::mostrarMensaje(QStringLiteral("No puedo borrar ese elemento"),
                           QStringLiteral("Error en la Base de Datos"), ui::Icono::Error);
        return ResultadoEliminacion::SinFila;
    }
    // Both the row's ID and the handle are passed on to the deletion.
    return ui::protegido([&] { BorrarElementoConCables(esquema, bd, codigo, fila->ID, handle); })
               ? ResultadoEliminacion::Eliminado
               : ResultadoEliminacion::Fallo;
}

} // namespace vorn
