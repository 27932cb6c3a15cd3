#pragma once
// The page commands of the main window ("&Insertar una Página", "&Activar otra Página",
// "&Eliminar la Página actual", "&Propiedades de la página", the page tabs) and "Reajustar a
// grid", which snaps the current page's elements back to the grid with the progress bar.

namespace vorn {

class TFmPrincipal;
class CicloEsquemaVentana;

// Registers the handlers with the main window, and the page dialog for page 1 of a new
// schematic with the schematic life cycle.
void InstalarComandosPagina(TFmPrincipal& ventana, CicloEsquemaVentana& ciclo);

void mReajustaragridClick(TFmPrincipal& ventana);
void imActivarPgClick(TFmPrincipal& ventana);
void imNuevaPagClick(TFmPrincipal& ventana);
void imEdPaginaClick(TFmPrincipal& ventana);
void imBorrarPgClick(TFmPrincipal& ventana);
void tsCADChange(TFmPrincipal& ventana);

} // namespace vorn
