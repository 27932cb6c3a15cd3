#pragma once
// The message boxes and Yes/No questions of the quotes program's windows, shown through the
// user-interface services so that a test answers them; and the interlocutor a window gives the
// core objects it makes, which shows their notices and questions the same way.

#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/nucleo/Avisos.h"

namespace presupuestos {

// Shows a rule's message box.
void MostrarAviso(const Aviso& aviso);
// Asks a Yes/No question, with the question icon unless told otherwise; true on "Sí".
bool Preguntar(const textos::Pregunta& pregunta,
               plataforma::ui::Icono icono = plataforma::ui::Icono::Pregunta);

// The core's notices as message boxes and its questions as Yes/No boxes.
Interlocutor InterlocutorVentana();

} // namespace presupuestos
