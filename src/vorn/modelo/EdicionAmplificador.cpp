/*
 * Applies a dialog's edit to an amplifier's row and stores it, with the symbol's attributes,
 * inside one Operacion. GuardarAmplificador reads the current row, builds the new one through
 * AplicarEdicion, writes the attributes and then the row, and confirms only after every write.
 */
#include "vorn/modelo/EdicionAmplificador.h"

#include "plataforma/cad/Dibujo.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Operacion.h"

namespace vorn {

FilaAmplificador AplicarEdicion(FilaAmplificador fila, const EdicionAmplificador& e) {
    fila.Descr = e.Descr;
    fila.Ref = e.SCATV ? e.Ref : "?";
    if (e.PaginaFI) {
        // For example, on an IF page with FI false, Ref2 becomes "?". On a page without IF with
        // SCATV false, Ref2 keeps its stored value.
        fila.Ref2 = e.FI ? e.Ref2 : "?";
    } else if (e.SCATV) {
        fila.Ref2 = "?";
    }
    if (e.FI) {
        fila.AtenFI = e.AtenFI;
        fila.EcualFI = e.EcualFI;
    }
    if (e.SCATV) {
        fila.AutoM = false;
        fila.AtenRet = e.AtenRet;
        fila.Aten = e.Aten;
        fila.Ecual = e.Ecual;
        fila.Preac = e.Preac;
        if (e.ModGan) fila.ModGan = *e.ModGan;
    }
    fila.AtenInsert = e.AtenInsert;
    fila.EcualInsert = e.EcualInsert;
    return fila;
}

ResultadoEdicion GuardarAmplificador(TEsquema& esquema, std::int32_t handle,
                                     const EdicionAmplificador& edicion) {
    auto& bd = esquema.Tablas();
    const CodigoEsquema codigo(esquema.Codigo);
    Operacion operacion(bd, esquema.Dibujo);
    const auto actual = LeerFilaAmplificador(bd, codigo, esquema.PaginaActual, handle);
    // Returning here skips Confirmar, so nothing is written for a symbol without a row.
    if (!actual) return ResultadoEdicion::SinFila;
    const FilaAmplificador fila = AplicarEdicion(*actual, edicion);
    EscribirAtributo(esquema, handle, "DESCR", fila.Descr);
    EscribirAtributo(esquema, handle, "REF", fila.Ref);
    if (edicion.PaginaFI) EscribirAtributo(esquema, handle, "REF2", fila.Ref2);
    EscribirCamposElemento(esquema, codigo, fila.ID, CamposAmplificador(fila));
    // Confirmar comes only after all writes; a throw before it leaves rows and drawing unchanged.
    // The redraw follows the confirmed data.
    operacion.Confirmar();
    esquema.Refrescar();
    return ResultadoEdicion::Guardado;
}

} // namespace vorn
