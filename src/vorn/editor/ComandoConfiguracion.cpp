#include "vorn/editor/ComandoConfiguracion.h"

#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmConfig.h"
#include "vorn/modelo/Esquema.h"

namespace vorn {

void InstalarConfiguracion(TFmPrincipal& ventana, ContextoConfiguracion& ctx) {
    // imConfigurarClick: the dialog lives for one showing.
    ventana.PonerManejador(QStringLiteral("imConfiguracion"), [&ventana, &ctx] {
        if (ventana.Esquema() == nullptr) return; // before the start-up built the document
        TFmConfig dialogo(ctx, ventana.Esquema()->Tablas(), &ventana);
        dialogo.Configurar();
    });
}

} // namespace vorn
