#pragma once
// A notice: what a layer below the windows found and the user is to be told, as the text,
// caption and icon of a message box with one OK button. Those layers return their notices
// instead of showing them, so they run and are tested with no user interface; the window that
// called them shows them, in the order given, through plataforma::ui::mostrarAvisos. A question
// that must wait for its answer is handed as a notice to a callback the window gives, which
// shows it with the buttons it needs.

#include <string>

namespace plataforma {

// The icon of a notice's box.
enum class IconoAviso { Aviso, Error, Informacion, Ninguno, Pregunta };

struct Aviso {
    std::string texto;  // UTF-8
    std::string titulo; // UTF-8; empty for the application's title
    IconoAviso icono = IconoAviso::Aviso;
    bool operator==(const Aviso&) const = default;
};

} // namespace plataforma
