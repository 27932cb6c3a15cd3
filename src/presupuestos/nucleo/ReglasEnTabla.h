#pragma once
// The line rules bound to a line table, as the editors of quotes, templates and orders use them:
// a value set into a line field goes through its rule as typed text, numbers included (a refused
// one gives the window's notice to the interlocutor and leaves the field as it was), and a line
// goes through its before-store rules when stored. Values the program sets (copies of stored
// lines, the browser's choice) go through AsignarSinReglas. The owner fields (quote number,
// section, order number) have no rule.

#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/ReglasLineas.h"

#include <string_view>

namespace plataforma::datos {
class Tabla;
class Valor;
} // namespace plataforma::datos

namespace presupuestos {

// Installs the rules as the table's field and before-store handlers; their notices go to voz.
// The catalogue must outlive the table's use.
void VincularReglasLineas(plataforma::datos::Tabla& lineas, VentanaLineas ventana,
                          const ConsultaCatalogo& catalogo, const Interlocutor& voz);

// Stores the line being edited or inserted: true when stored. A rule's refusal has given its
// notice; a duplicate key gives the window's duplicate notice to voz. Either way the line stays
// in edit. Any other refusal of the table propagates.
bool GrabarLinea(plataforma::datos::Tabla& lineas, VentanaLineas ventana, const Interlocutor& voz);

// The navigator's moves among the lines of a table.
enum class MovimientoLinea { Primera, Anterior, Siguiente, Ultima };

// Moves the cursor of a table with no line in edit. Store or drop that line first: the cursor
// would store it by itself, past the window's duplicate notice.
void MoverCursor(plataforma::datos::Tabla& lineas, MovimientoLinea movimiento);

// Sets a field of a line as the program decides it, without its typing rule.
void AsignarSinReglas(plataforma::datos::Tabla& lineas, std::string_view campo,
                      const plataforma::datos::Valor& valor);

} // namespace presupuestos
