#pragma once
// The message boxes and Yes/No questions of the quotes program's rules and editors, shown through
// the user-interface services so that they need no widget library and a test answers them.

#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/nucleo/ReglasLineas.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

namespace presupuestos {

// Shows a rule's message box.
void MostrarAviso(const Aviso& aviso);
// Asks a Yes/No question, with the question icon unless told otherwise; true on "Sí".
bool Preguntar(const textos::Pregunta& pregunta,
               plataforma::ui::Icono icono = plataforma::ui::Icono::Pregunta);

} // namespace presupuestos
