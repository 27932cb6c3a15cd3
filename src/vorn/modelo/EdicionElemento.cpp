#include "vorn/modelo/EdicionElemento.h"

#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"
#include "vorn/modelo/Operacion.h"

namespace vorn {

bool AutoMGuardado(const std::string& clase, const std::string& modoPagina, bool marcado) {
    const bool derivadorAsistido =
        modoPagina == "A" && !clase.empty() && clase[0] == 'D' && clase != "D1";
    return derivadorAsistido ? false : marcado;
}

bool GuardarElemento(TEsquema& esquema, std::int32_t handle, const EdicionElemento& edicion) {
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const auto fila = LocalizarFila(bd, codigo, esquema.PaginaActual, handle);
    if (!fila) return false;
    const bool conector = fila->Clase == "PI" || fila->Clase == "PO";
    Operacion operacion(bd, esquema.Dibujo);
    if (conector) {
        const int pagina = edicion.PaginaConector;
        EscribirAtributo(esquema, handle, "NUM", edicion.Descr);
        EscribirAtributo(esquema, handle, "PAG",
                         pagina == 0 ? std::string("?") : "Pág. " + std::to_string(pagina));
        GuardarFilaElemento(bd, codigo, fila->ID, edicion.Descr, std::to_string(pagina),
                            fila->AutoM);
    } else {
        const std::string modo = LeerDatosPagina(bd, codigo, esquema.PaginaActual).Modo;
        // No reference chosen (none is offered) is stored as "?", as on a new element.
        const std::string ref =
            edicion.Ref.find_first_not_of(' ') == std::string::npos ? "?" : edicion.Ref;
        EscribirAtributo(esquema, handle, "DESCR", edicion.Descr);
        EscribirAtributo(esquema, handle, "REF", ref);
        GuardarFilaElemento(bd, codigo, fila->ID, edicion.Descr, ref,
                            AutoMGuardado(fila->Clase, modo, edicion.Automatico));
    }
    operacion.Confirmar();
    esquema.Refrescar();
    return true;
}

void GuardarEtiqueta(TEsquema& esquema, std::int32_t handle, const std::string& texto, int tamano) {
    Operacion operacion(esquema.Tablas(), esquema.Dibujo);
    EscribirCampoEntidad(esquema, handle, "TEXT", texto);
    EscribirCampoEntidad(esquema, handle, "RAD", std::to_string(tamano));
    operacion.Confirmar();
    esquema.Refrescar();
}

} // namespace vorn
