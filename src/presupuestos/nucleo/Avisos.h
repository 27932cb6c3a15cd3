#pragma once
// How the quotes core reaches the user with no user interface of its own: its rules and editors
// hand each notice they find (a value refused, a line not stored) to avisar and each Yes/No
// question that waits for its answer to preguntar, in the order they arise. The window that
// makes the core object gives both (presupuestos/formas/AvisosVentana.h shows them as message
// boxes); a test gives its own, reads the notices and answers the questions.

#include "presupuestos/nucleo/ReglasLineas.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <functional>

namespace presupuestos {

struct Interlocutor {
    std::function<void(const Aviso& aviso)> avisar;
    // The question as a box of its own (text, caption, icon) with "Sí" and "No"; true on "Sí".
    std::function<bool(const Aviso& pregunta)> preguntar;

    // Both throw std::logic_error when their callback was not given: a core object made without
    // a way to the user is a fault of the program, never answered on the user's behalf.
    void Avisar(const Aviso& aviso) const;
    bool Preguntar(const textos::Pregunta& pregunta, IconoAviso icono = IconoAviso::Pregunta) const;
};

} // namespace presupuestos
