#pragma once
// The one place where the parts of the editor plug into a new main window (the schematic life
// cycle, the tools, the page commands, the solver commands): each adds its installer call to
// MontarPrincipal. The start-up runs it after the window is built and before Iniciar.

namespace vorn {

class TFmPrincipal;
struct ContextoConfiguracion;

void MontarPrincipal(TFmPrincipal& ventana, ContextoConfiguracion& ctx);

} // namespace vorn
