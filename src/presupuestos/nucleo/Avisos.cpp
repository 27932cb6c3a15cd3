/*
 * Each call checks that its callback was given before using it, so a missing callback throws
 * rather than passing silently.
 */
#include "presupuestos/nucleo/Avisos.h"

#include <stdexcept>

namespace presupuestos {

void Interlocutor::Avisar(const Aviso& aviso) const {
    if (!avisar) throw std::logic_error("Aviso sin interlocutor: " + aviso.texto);
    avisar(aviso);
}

bool Interlocutor::Preguntar(const textos::Pregunta& pregunta, IconoAviso icono) const {
    if (!preguntar)
        throw std::logic_error(std::string("Pregunta sin interlocutor: ") + pregunta.texto);
    // The question's text and title travel with the icon in an Aviso, the one type both callbacks
    // take.
    return preguntar({pregunta.texto, pregunta.titulo, icono});
}

} // namespace presupuestos
