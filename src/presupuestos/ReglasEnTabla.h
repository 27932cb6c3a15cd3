#pragma once
// The line rules bound to a line table, as the editors of quotes, templates and orders use them:
// a text typed into a line field goes through its rule (a refused one shows the window's message
// and leaves the field as it was), and a line goes through its before-store rules when stored.
// Values the program assigns as numbers, or as texts to fields without a rule, are plain
// assignments. The owner fields (quote number, section, order number) are the editor's.

#include "presupuestos/ReglasLineas.h"

namespace plataforma::datos {
class Tabla;
}

namespace presupuestos {

// Installs the rules as the table's field and before-store handlers. The catalogue must outlive
// the table's use.
void VincularReglasLineas(plataforma::datos::Tabla& lineas, VentanaLineas ventana,
                          const ConsultaCatalogo& catalogo);

// Stores the line being edited or inserted: true when stored. A rule's refusal has shown its
// message; a store the table refuses (a duplicate key) shows the window's duplicate message.
// Either way the line stays in edit.
bool GrabarLinea(plataforma::datos::Tabla& lineas, VentanaLineas ventana);

} // namespace presupuestos
