/*
 * Turns the element dialog's values into Elementos columns and writes them, with the symbol's
 * attributes, inside one Operacion. CamposEdicionElemento picks the columns by class and page mode
 * through AutoMGuardado and RefGuardada. GuardarElemento finds the row by page and handle, reads
 * the page's mode, writes the attributes and then the row, and confirms before refreshing the
 * view. GuardarEtiqueta does the same for a free text's TEXT and RAD fields.
 */
#include "vorn/modelo/EdicionElemento.h"

#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"
#include "vorn/modelo/Operacion.h"

namespace vorn {

namespace {

bool EsConector(const std::string& clase) {
    // Classes PI and PO store a page number in Ref and get no AutoM column.
    return clase == "PI" || clase == "PO";
}

// No reference chosen (none is offered) is stored as "?", as on a new element.
std::string RefGuardada(const EdicionElemento& edicion) {
    // An empty Ref or one of only spaces has no non-space character, so "  " is stored as "?".
    return edicion.Ref.find_first_not_of(' ') == std::string::npos ? "?" : edicion.Ref;
}

} // namespace

bool AutoMGuardado(const std::string& clase, const std::string& modoPagina, bool marcado) {
    // Example: mode "A" with class "D2" stores false whatever the box says; "D1", or any class on
    // a page of mode "P", keeps the box.
    const bool derivadorAsistido =
        modoPagina == "A" && !clase.empty() && clase[0] == 'D' && clase != "D1";
    return derivadorAsistido ? false : marcado;
}

CamposElemento CamposEdicionElemento(const std::string& clase, const std::string& modoPagina,
                                     const EdicionElemento& edicion) {
    if (EsConector(clase))
        return {{"Descr", edicion.Descr}, {"Ref", std::to_string(edicion.PaginaConector)}};
    return {{"Descr", edicion.Descr},
            {"Ref", RefGuardada(edicion)},
            {"AutoM", AutoMGuardado(clase, modoPagina, edicion.Automatico)}};
}

bool GuardarElemento(TEsquema& esquema, std::int32_t handle, const EdicionElemento& edicion) {
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    const auto fila = LocalizarFila(bd, codigo, esquema.PaginaActual, handle);
    if (!fila) return false;
    const std::string modo = LeerDatosPagina(bd, codigo, esquema.PaginaActual).Modo;
    const CamposElemento campos = CamposEdicionElemento(fila->Clase, modo, edicion);
    // Opened before the first write so that Confirmar commits attributes and row together; an
    // exception before it leaves rows and drawing unchanged.
    Operacion operacion(bd, esquema.Dibujo);
    if (EsConector(fila->Clase)) {
        const int pagina = edicion.PaginaConector;
        EscribirAtributo(esquema, handle, "NUM", edicion.Descr);
        EscribirAtributo(esquema, handle, "PAG",
                         pagina == 0 ? std::string("?") : "Pág. " + std::to_string(pagina));
    } else {
        EscribirAtributo(esquema, handle, "DESCR", edicion.Descr);
        EscribirAtributo(esquema, handle, "REF", RefGuardada(edicion));
    }
    EscribirCamposElemento(esquema, codigo, fila->ID, campos);
    operacion.Confirmar();
    // The view is redrawn only after the commit, so it shows what was stored.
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
