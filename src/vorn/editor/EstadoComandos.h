#pragma once
// Which commands of the main window are enabled, as one pure function of the window's state.
// Commands are named by the objectName of their menu item ("imCerrar"), menu ("imArchivo"),
// tool-bar or palette button ("SbZoomIn") or the page tabs ("tsCAD").
//
// A menu item counts as enabled only when its menu is enabled too: Qt fires the shortcut of
// an enabled action even inside a disabled menu, so the window applies the combined value to
// the action itself.

#include <map>
#include <string>
#include <vector>

namespace vorn {

struct EstadoVentana {
    bool sinEsquema = true;      // last HabilitarMenus flag: no schematic open
    bool comandos = false;       // last HabilitarComandos flag: document commands on
    bool hayBloque = false;      // the document object has a selection window
    bool puedePegar = false;     // the block clipboard table "Bloque" holds rows
    bool guardar = false;        // "&Guardar": a schematic was created or opened
    bool deshacer = false;       // "Deshacer": a save point exists
    bool tasalia = false;        // the outside quote generator was found at start-up
    bool esperandoPunto = false; // a tool, paste, selection or zoom window waits for a point
};

struct EstadoComandos {
    std::map<std::string, bool> habilitado;
    bool punteroPulsado = false;      // SbPuntero shown pressed
    bool punteroPuedeSoltarse = true; // SbPuntero may be released with no button down

    // Whether the named command is enabled; unknown names raise std::out_of_range.
    bool de(const std::string& nombre) const { return habilitado.at(nombre); }
};

EstadoComandos calcularEstado(const EstadoVentana& estado);

// The menus of the window, in menu-bar order, and the menu each item belongs to.
const std::vector<std::string>& MenusPrincipales();
const std::map<std::string, std::string>& MenuDeItem();

} // namespace vorn
