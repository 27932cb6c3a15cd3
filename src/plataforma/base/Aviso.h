#pragma once
// A notice: what a layer below the windows found and the user is to be told, as the text,
// caption and icon of a message box with one OK button. Those layers return their notices
// instead of showing them, so they run and are tested with no user interface; the window that
// called them shows them, in the order given, through plataforma::ui::mostrarAvisos.

#include <string>

namespace plataforma {

// The icon of a notice's box.
enum class IconoAviso { Aviso, Error, Informacion, Ninguno };

struct Aviso {
    std::string texto;  // UTF-8
    std::string titulo; // UTF-8; empty for the application's title
    IconoAviso icono = IconoAviso::Aviso;
    bool operator==(const Aviso&) const = default;
};

} // namespace plataforma
