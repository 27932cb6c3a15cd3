/*
 * Plugs every editor part into a newly built main window by calling each installer once, in a
 * fixed order. The installers share the window, the configuration context and the life-cycle
 * object made first.
 */
#include "vorn/editor/MontajePrincipal.h"

#include "vorn/editor/CapturaPantalla.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/ComandoConfiguracion.h"
#include "vorn/editor/ComandoGenerador.h"
#include "vorn/editor/ComandoImprimir.h"
#include "vorn/editor/ComandoListaElementos.h"
#include "vorn/editor/ComandoResolver.h"
#include "vorn/editor/ComandoResultados.h"
#include "vorn/editor/ComandosPagina.h"
#include "vorn/editor/EdicionDibujo.h"
#include "vorn/editor/HerramientasElemento.h"
#include "vorn/editor/TFmPrincipal.h"

namespace vorn {

// The schematic life cycle is installed first because the resolver, the generator and the page
// commands take the object it returns.
void MontarPrincipal(TFmPrincipal& ventana, ContextoConfiguracion& ctx) {
    // Installers of the editor's parts, in the order they must register their handlers.
    CicloEsquemaVentana& ciclo = InstalarCicloEsquema(ventana, ctx);
    InstalarHerramientasElemento(ventana);
    InstalarConfiguracion(ventana, ctx);
    InstalarListaElementos(ventana);
    InstalarImprimir(ventana);
    // The resolver is installed before the results commands, which take what InstalarResolver
    // returns.
    InstalarResultados(ventana, InstalarResolver(ventana, ctx, ciclo));
    InstalarCaptura(ventana, ctx);
    InstalarEdicionDibujo(ventana);
    InstalarGenerador(ventana, ctx, ciclo);
    InstalarComandosPagina(ventana, ciclo);
}

} // namespace vorn
