#include "presupuestos/nucleo/Avisos.h"

#include "plataforma/base/TextoQt.h"

namespace presupuestos {

using plataforma::TextoQt;

void MostrarAviso(const Aviso& aviso) {
    using plataforma::ui::Icono;
    Icono icono = Icono::Aviso;
    if (aviso.icono == IconoAviso::Error)
        icono = Icono::Error;
    else if (aviso.icono == IconoAviso::Informacion)
        icono = Icono::Informacion;
    plataforma::ui::mostrarMensaje(TextoQt(aviso.texto), TextoQt(aviso.titulo), icono);
}

bool Preguntar(const textos::Pregunta& pregunta, plataforma::ui::Icono icono) {
    using namespace plataforma::ui;
    return mostrarMensaje(TextoQt(pregunta.texto), TextoQt(pregunta.titulo), icono, BtSi | BtNo) ==
           BtSi;
}

} // namespace presupuestos
