#pragma once
// "&Lista de Elementos": the bill of materials of the open schematic.

namespace vorn {

class TFmPrincipal;

void InstalarListaElementos(TFmPrincipal& ventana);

} // namespace vorn
