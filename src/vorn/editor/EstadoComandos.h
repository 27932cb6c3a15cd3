#pragma once
// Which commands of the main window are enabled, as one pure function of the window's state.
// Commands are named by the objectName of their menu item ("imCerrar"), menu ("imArchivo"),
// tool-bar or palette button ("SbZoomIn") or the page tabs ("tsCAD").
//
// A command with no handler registered is disabled whatever the rules say: a button runs the
// handler of its menu item (or its own), a sub-menu is enabled while one of its items is.
//
// A menu item counts as enabled only when its menu is enabled too: Qt fires the shortcut of
// an enabled action even inside a disabled menu, so the window applies the combined value to
// the action itself.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorn {

struct EstadoVentana {
    bool sinEsquema = true;             // last HabilitarMenus flag: no schematic open
    bool comandos = false;              // last HabilitarComandos flag: document commands on
    bool hayBloque = false;             // the document object has a selection window
    bool puedePegar = false;            // the block clipboard table "Bloque" holds rows
    bool guardar = false;               // "&Guardar": a schematic was created or opened
    bool deshacer = false;              // "Deshacer": a save point exists
    bool tasalia = false;               // the outside quote generator was found at start-up
    bool presupuestos = false;          // the quotes program was found at start-up
    bool esperandoPunto = false;        // a tool, paste, selection or zoom window waits for a point
    std::set<std::string> conManejador; // commands that have a handler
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

// Every command that can have a handler: menu items (not menus or sub-menus), buttons and the
// page tabs.
const std::set<std::string>& ComandosConocidos();
// The command a button or item runs: a button's menu item, else the name itself.
std::string OrdenDe(const std::string& nombre);

} // namespace vorn
