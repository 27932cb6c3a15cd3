/*
 * Shows notices and Yes/No questions through the user-interface services' message boxes, and
 * builds an Interlocutor whose callbacks do the same.
 */
#include "presupuestos/formas/AvisosVentana.h"

#include "plataforma/base/TextoQt.h"

namespace presupuestos {

using namespace plataforma::ui;

void MostrarAviso(const Aviso& aviso) {
    mostrarAviso(aviso);
}

// Only the "Sí" button gives true; any other result counts as false.
bool Preguntar(const textos::Pregunta& pregunta, Icono icono) {
    return mostrarMensaje(plataforma::TextoQt(pregunta.texto), plataforma::TextoQt(pregunta.titulo),
                          icono, BtSi | BtNo) == BtSi;
}

Interlocutor InterlocutorVentana() {
    Interlocutor voz;
    voz.avisar = [](const Aviso& aviso) { mostrarAviso(aviso); };
    // Core questions use the notice's own text and icon, with Yes and No buttons.
    voz.preguntar = [](const Aviso& pregunta) {
        return mostrarAviso(pregunta, BtSi | BtNo) == BtSi;
    };
    return voz;
}

} // namespace presupuestos
