#pragma once
// The menus, tool-bar buttons and palette buttons of the main window as data: names,
// captions, shortcuts and hints. The window builds its widgets from these tables.

#include <vector>

namespace vorn {

struct DefinicionMenu {
    const char* nombre; // objectName of the menu
    const char* texto;  // caption
    int contextoAyuda;  // help context, 0 for none
};

struct DefinicionItem {
    const char* menu;   // objectName of the menu (or sub-menu) that holds it
    const char* nombre; // objectName; "-" for a separator, a sub-menu's name for a sub-menu
    const char* texto;
    const char* atajo; // QKeySequence text, empty for none
    const char* pista; // "tip|status" or one text
    bool marcable = false;
    bool visible = true;
    bool submenu = false;
};

struct DefinicionBoton {
    const char* nombre;
    const char* pista; // "tip|status" or one text
    const char* icono; // its picture: an element's class code ("CB") or a drawn picture's name
    const char* item;  // objectName of the menu item whose command it runs, "" for its own
};

const std::vector<DefinicionMenu>& DefinicionMenus();
const std::vector<DefinicionItem>& DefinicionItems();
const std::vector<DefinicionBoton>& BotonesHerramientas(); // PnButtons, left to right
const std::vector<DefinicionBoton>& BotonesIzquierda();    // PnHerramientas
const std::vector<DefinicionBoton>& BotonesDerecha();      // PnElementos

} // namespace vorn
