#include "vorn/editor/ComandoConfiguracion.h"

#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmConfig.h"
#include "vorn/modelo/Esquema.h"

#include "plataforma/ui/ServiciosUI.h"

namespace vorn {

void InstalarConfiguracion(TFmPrincipal& ventana, ContextoConfiguracion& ctx) {
    // imConfigurarClick: the dialog lives for one showing.
    ventana.PonerManejador(QStringLiteral("imConfiguracion"), [&ventana, &ctx] {
        if (ventana.Esquema() == nullptr) return; // before the start-up built the document
        TFmConfig dialogo(ctx, ventana.Esquema()->Tablas(), &ventana);
        // An update may bring new connection points: the editor uses them from then on.
        QObject::connect(&dialogo, &TFmConfig::catalogoActualizado, &ventana, [&ventana] {
            plataforma::ui::protegido([&] { ventana.RecargarPuntosConexion(); });
        });
        dialogo.Configurar();
    });
}

} // namespace vorn
