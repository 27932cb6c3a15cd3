/*
 * Computes the enabled state of every menu, menu item, button and page tab from a snapshot of the
 * window's state. Two tables give each item and button a Regla. aplicar turns a rule into a flag,
 * and calcularEstado combines it with the item's menu, with whether a point is awaited and with
 * whether a handler is registered under the name OrdenDe resolves. Sub-menus are recognised from
 * DefinicionItems. They are left out of ComandosConocidos and are enabled only while at least one
 * of their items is. The lookup sets and maps are built on the first call in function-local
 * statics and reused afterwards.
 */
#include "vorn/editor/EstadoComandos.h"

#include "vorn/editor/DefinicionMenus.h"

#include <initializer_list>

namespace vorn {

namespace {

// What each item enables on its own, before its menu is taken into account.
enum class Regla {
    Siempre,    // never switched by the window: only its menu decides
    Documento,  // HabilitarComandos' flag
    Bloque,     // flag and a selection window
    Pegar,      // flag and rows in "Bloque"
    SinEsquema, // HabilitarMenus' flag ("&Nuevo...", "&Abrir...")
    // These four follow their own flag alone, without the document-commands flag.
    Guardar,
    Deshacer,
    Tasalia,
    Presupuestos,
};

// The order of kItems matters: calcularEstado needs each sub-menu listed before its items, as
// imCapturar comes before Afichero1 and Alportapapeles1.
struct Item {
    const char* menu;
    const char* nombre;
    Regla regla;
};

// Every menu item and its rule.
const Item kItems[] = {
    {"imArchivo", "imNuevo", Regla::SinEsquema},
    {"imArchivo", "imAbrir", Regla::SinEsquema},
    {"imArchivo", "imGuardar", Regla::Guardar},
    {"imArchivo", "imCerrar", Regla::Documento},
    {"imArchivo", "imConfiguracion", Regla::Siempre},
    {"imArchivo", "imImprimir", Regla::Documento},
    {"imArchivo", "imConfigurarImpresora", Regla::Siempre},
    {"imArchivo", "imSalir", Regla::Siempre},

    {"imEdicion", "imDeshacer", Regla::Deshacer},
    {"imEdicion", "imCortar", Regla::Bloque},
    {"imEdicion", "imCopiar", Regla::Bloque},
    {"imEdicion", "imPegar", Regla::Pegar},
    {"imEdicion", "imBorrar", Regla::Bloque},
    {"imEdicion", "imCapturar", Regla::Siempre},
    {"imCapturar", "Afichero1", Regla::Siempre},
    {"imCapturar", "Alportapapeles1", Regla::Siempre},
    {"imEdicion", "Alinear", Regla::Siempre},
    {"imEdicion", "mReajustaragrid", Regla::Siempre},
    {"imEdicion", "imRefrescar", Regla::Documento},

    {"imVer", "imZoomIn", Regla::Documento},
    {"imVer", "imZoomOut", Regla::Documento},
    {"imVer", "imZoomNormal", Regla::Documento},
    {"imVer", "imZoomZona", Regla::Documento},
    {"imVer", "imOverview", Regla::Documento},
    {"imVer", "imElementos", Regla::Siempre},
    {"imVer", "imResultados", Regla::Documento},

    {"imElemento", "imAntena", Regla::Documento},
    {"imElemento", "imCabecera", Regla::Documento},
    {"imElemento", "imAmplificador", Regla::Documento},
    {"imElemento", "imAmplificador2", Regla::Documento},
    {"imElemento", "imAmplificador3", Regla::Siempre},
    {"imElemento", "imCombinador", Regla::Siempre},
    {"imElemento", "imEcualizador", Regla::Documento},
    {"imElemento", "imAtenuador", Regla::Documento},
    {"imElemento", "imAcoplador", Regla::Documento},
    {"imElemento", "imDeriv2", Regla::Documento},
    {"imElemento", "imDeriv2f", Regla::Documento},
    {"imElemento", "imDeriv4", Regla::Documento},
    {"imElemento", "imRepart2", Regla::Documento},
    {"imElemento", "imRepart3", Regla::Documento},
    {"imElemento", "imRepart4", Regla::Documento},
    {"imElemento", "imConmutador", Regla::Documento},
    {"imElemento", "imConmutador4", Regla::Documento},
    {"imElemento", "imPaut", Regla::Documento},
    {"imElemento", "imCajaPaso", Regla::Documento},
    {"imElemento", "imCajaPasoF", Regla::Documento},
    {"imElemento", "imCajaPasoBP", Regla::Documento},
    {"imElemento", "imCajaPasoBPF", Regla::Documento},
    {"imElemento", "imToma", Regla::Documento},
    {"imElemento", "imAPag", Regla::Documento},
    {"imElemento", "imDePag", Regla::Documento},
    {"imElemento", "imTerminador", Regla::Documento},
    {"imElemento", "imTexto", Regla::Documento},
    {"imElemento", "imCable", Regla::Documento},
    {"imElemento", "imCableR", Regla::Documento},

    {"imProcesos", "imNuevaPag", Regla::Documento},
    {"imProcesos", "imActivarPg", Regla::Documento},
    {"imProcesos", "imBorrarPg", Regla::Documento},
    {"imProcesos", "imEdPagina", Regla::Documento},
    {"imProcesos", "imCambiarfondos", Regla::Siempre},
    {"imProcesos", "Mostrargrid1", Regla::Siempre},
    {"imProcesos", "MostrarCajetin", Regla::Siempre},
    {"imProcesos", "imResolver", Regla::Documento},

    {"imAyuda", "imIndice", Regla::Siempre},
    {"imAyuda", "imAyudadeAuda", Regla::Siempre},
    {"imAyuda", "imAcerca", Regla::Siempre},
};

// Buttons outside the menus, and the page tabs.
struct Boton {
    const char* nombre;
    Regla regla;
};

// Buttons have no menu, so only their rule, the awaited point and a registered handler decide
// them.
const Boton kBotones[] = {
    {"SbSalir", Regla::Siempre},
    {"SbNuevo", Regla::SinEsquema},
    {"SbAbrir", Regla::SinEsquema},
    {"SbCerrar", Regla::Documento},
    {"SbImprimir", Regla::Documento},
    {"SbCortar", Regla::Bloque},
    {"SbCopiar", Regla::Bloque},
    {"SbPegar", Regla::Pegar},
    {"SbBorrar", Regla::Bloque},
    {"SbRepaint", Regla::Documento},
    {"SbOverview", Regla::Documento},
    {"SbResultados", Regla::Documento},
    {"SbZoomIn", Regla::Documento},
    {"sbZoomNormal", Regla::Documento},
    {"SbZoomZona", Regla::Documento},
    {"SbZoomOut", Regla::Documento},
    {"sbNuevaPag", Regla::Documento},
    {"sbActivarPg", Regla::Documento},
    {"SbBorrarPg", Regla::Documento},
    {"sbEdPagina", Regla::Documento},
    {"SbResolver", Regla::Documento},
    {"sbTasalia", Regla::Tasalia},
    {"sbPresupuestos", Regla::Presupuestos},
    {"SbPuntero", Regla::Documento},
    {"SbAntena", Regla::Documento},
    {"SbCabecera", Regla::Documento},
    {"SbAmplificador", Regla::Documento},
    {"SbAmplificador2", Regla::Documento},
    {"SbAmplificador3", Regla::Documento},
    {"SbCombinador", Regla::Documento},
    {"SbEcualizador", Regla::Documento},
    {"SbAcoplador", Regla::Documento},
    {"SbDeriv2", Regla::Documento},
    {"SbDeriv2f", Regla::Documento},
    {"SbDeriv4", Regla::Documento},
    {"SbRepart2", Regla::Documento},
    {"SbRepart3", Regla::Documento},
    {"SbRepart4", Regla::Documento},
    {"SbConmutador", Regla::Documento},
    {"SbConmutador4", Regla::Documento},
    {"SbPaut", Regla::Documento},
    {"SbCajaPaso", Regla::Documento},
    {"SbCajaPasoF", Regla::Documento},
    {"SbCajaPasoBP", Regla::Documento},
    {"SbCajaPasoBPF", Regla::Documento},
    {"SbToma", Regla::Documento},
    {"SbAPag", Regla::Documento},
    {"SbDePag", Regla::Documento},
    {"SbTerminador", Regla::Documento},
    {"SbText", Regla::Documento},
    {"SbCable", Regla::Documento},
    {"SbCableR", Regla::Documento},
    {"tsCAD", Regla::Documento},
};

bool aplicar(Regla r, const EstadoVentana& e) {
    switch (r) {
    case Regla::Siempre:
        return true;
    case Regla::Documento:
        return e.comandos;
    case Regla::Bloque:
        return e.comandos && e.hayBloque;
    case Regla::Pegar:
        return e.comandos && e.puedePegar;
    case Regla::SinEsquema:
        return e.sinEsquema;
    case Regla::Guardar:
        return e.guardar;
    case Regla::Deshacer:
        return e.deshacer;
    case Regla::Tasalia:
        return e.tasalia;
    case Regla::Presupuestos:
        return e.presupuestos;
    }
    // Reached only for a value outside the enumerators. It is then treated as disabled.
    return false;
}

bool esSubmenu(const std::string& nombre) {
    // Built once on first use from every definition whose submenu flag is set. Later calls only
    // look names up.
    static const std::set<std::string> submenus = [] {
        std::set<std::string> r;
        for (const auto& d : DefinicionItems()) {
            if (d.submenu) {
                r.insert(d.nombre);
            }
        }
        return r;
    }();
    return submenus.count(nombre) > 0;
}

} // namespace

// Sub-menus are left out because they have no command of their own. Menu names appear only as the
// menu field, so they are never added.
const std::set<std::string>& ComandosConocidos() {
    static const std::set<std::string> c = [] {
        std::set<std::string> r;
        for (const auto& i : kItems) {
            if (!esSubmenu(i.nombre)) {
                r.insert(i.nombre);
            }
        }
        for (const auto& b : kBotones) {
            r.insert(b.nombre);
        }
        return r;
    }();
    return c;
}

std::string OrdenDe(const std::string& nombre) {
    static const std::map<std::string, std::string> deBoton = [] {
        std::map<std::string, std::string> r;
        for (const auto* lista : {&BotonesHerramientas(), &BotonesIzquierda(), &BotonesDerecha()}) {
            for (const auto& b : *lista) {
                // An empty item means the button has its own handler, so it is left out and
                // OrdenDe returns its own name.
                if (*b.item != '\0') {
                    // A button whose item is "imZoomIn" resolves to that item's handler. A name
                    // repeated in a later list overwrites the earlier entry.
                    r[b.nombre] = b.item;
                }
            }
        }
        return r;
    }();
    const auto it = deBoton.find(nombre);
    return it != deBoton.end() ? it->second : nombre;
}

const std::vector<std::string>& MenusPrincipales() {
    static const std::vector<std::string> menus = {"imArchivo",  "imEdicion",  "imVer",
                                                   "imElemento", "imProcesos", "imAyuda"};
    return menus;
}

const std::map<std::string, std::string>& MenuDeItem() {
    static const std::map<std::string, std::string> m = [] {
        std::map<std::string, std::string> r;
        for (const auto& i : kItems) {
            // Sub-menu items map to their sub-menu, not the top menu: Afichero1 maps to
            // imCapturar. A repeated item name keeps the last menu.
            r[i.nombre] = i.menu;
        }
        return r;
    }();
    return m;
}

EstadoComandos calcularEstado(const EstadoVentana& e) {
    EstadoComandos r;
    // While a point is awaited only the drawing takes input: nothing may close, save, undo or
    // change the schematic, whatever the flags say.
    const bool libre = !e.esperandoPunto;
    // Document menus need both the commands flag and no point awaited.
    const bool documento = e.comandos && libre;
    // HabilitarComandos switches all six menus; HabilitarMenus(true) then turns "&Archivo" and
    // "Ay&uda" back on, so those two stay on in the no-schematic state.
    const bool archivoYAyuda = (e.comandos || e.sinEsquema) && libre;
    for (const auto& m : MenusPrincipales()) {
        r.habilitado[m] = (m == "imArchivo" || m == "imAyuda") ? archivoYAyuda : documento;
    }
    // A button counts as handled when the item it runs has a handler. An item usually resolves to
    // itself.
    const auto manejado = [&e](const std::string& nombre) {
        return e.conManejador.count(OrdenDe(nombre)) > 0;
    };
    // Items in menu order: a sub-menu comes before its items, which take its value first; it
    // is then switched off when none of them is on.
    std::map<std::string, bool> algunoEnSubmenu;
    for (const auto& i : kItems) {
        // For a sub-menu's items, i.menu is the sub-menu, whose value was set earlier in the loop.
        // A sub-menu missing from the map would be inserted as false, disabling its items.
        const bool base = aplicar(i.regla, e) && r.habilitado[i.menu];
        if (esSubmenu(i.nombre)) {
            // The sub-menu takes the base value without a handler check, since it has none. Its
            // items then decide it below.
            r.habilitado[i.nombre] = base;
            algunoEnSubmenu[i.nombre] = false;
            continue;
        }
        r.habilitado[i.nombre] = base && manejado(i.nombre);
        if (algunoEnSubmenu.count(i.menu) > 0 && r.habilitado[i.nombre]) {
            algunoEnSubmenu[i.menu] = true;
        }
    }
    for (const auto& [submenu, alguno] : algunoEnSubmenu) {
        // If imCapturar's base is true but neither Afichero1 nor Alportapapeles1 has a handler,
        // imCapturar ends up disabled.
        r.habilitado[submenu] = r.habilitado[submenu] && alguno;
    }
    for (const auto& b : kBotones) {
        // These rules do not depend on the document, so the buttons stay usable while a point is
        // awaited. With esperandoPunto set, sbTasalia stays on if found and handled, while
        // SbZoomIn goes off.
        const bool fueraDeEntrada = b.regla == Regla::Siempre || b.regla == Regla::Tasalia ||
                                    b.regla == Regla::Presupuestos;
        r.habilitado[b.nombre] =
            aplicar(b.regla, e) && (libre || fueraDeEntrada) && manejado(b.nombre);
    }
    // The pointer button follows only the commands flag, not an awaited point: it is pressed while
    // commands are on and may be released only while they are off.
    r.punteroPulsado = e.comandos;
    r.punteroPuedeSoltarse = !e.comandos;
    return r;
}

} // namespace vorn
