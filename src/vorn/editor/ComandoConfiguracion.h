#pragma once
// "&Configuración": the configuration dialog from the main window.

namespace vorn {

class TFmPrincipal;
struct ContextoConfiguracion;

void InstalarConfiguracion(TFmPrincipal& ventana, ContextoConfiguracion& ctx);

} // namespace vorn
