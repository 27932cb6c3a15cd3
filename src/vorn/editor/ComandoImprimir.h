#pragma once
// "&Imprimir": the current page of the open schematic on the printer chosen in Qt's print
// dialog (the session's printer from then on), with the printer's name on the message line
// while it prints.

class QPrinter;

namespace vorn {

class TEsquema;
class TFmPrincipal;

inline constexpr char kImpresionCancelada[] = "Impresión cancelada";

// Prints the current page's drawing as one sheet: titled "VORN 2.0 - " + the code, landscape for
// a landscape schematic, at scale 1 with the sheet moved 20 mm left and down.
void ImprimirEsquema(const TEsquema& esquema, QPrinter& impresora, int copias);

// Registers "imImprimir" (also the "SbImprimir" button).
void InstalarImprimir(TFmPrincipal& ventana);

} // namespace vorn
