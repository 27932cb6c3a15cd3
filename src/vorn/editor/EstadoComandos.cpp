#include "vorn/editor/EstadoComandos.h"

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
    Guardar,
    Deshacer,
    Tasalia,
};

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
    {"imEdicion", "Afichero1", Regla::Siempre},
    {"imEdicion", "Alportapapeles1", Regla::Siempre},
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

const Boton kBotones[] = {
    {"SbSalir", Regla::Siempre},           {"SbNuevo", Regla::SinEsquema},
    {"SbAbrir", Regla::SinEsquema},        {"SbCerrar", Regla::Documento},
    {"SbImprimir", Regla::Documento},      {"SbCortar", Regla::Bloque},
    {"SbCopiar", Regla::Bloque},           {"SbPegar", Regla::Pegar},
    {"SbBorrar", Regla::Bloque},           {"SbRepaint", Regla::Documento},
    {"SbOverview", Regla::Documento},      {"SbResultados", Regla::Documento},
    {"SbZoomIn", Regla::Documento},        {"sbZoomNormal", Regla::Documento},
    {"SbZoomZona", Regla::Documento},      {"SbZoomOut", Regla::Documento},
    {"sbNuevaPag", Regla::Documento},      {"sbActivarPg", Regla::Documento},
    {"SbBorrarPg", Regla::Documento},      {"sbEdPagina", Regla::Documento},
    {"SbResolver", Regla::Documento},      {"sbTasalia", Regla::Tasalia},
    {"sbPresupuestos", Regla::Siempre},    {"SbPuntero", Regla::Documento},
    {"SbAntena", Regla::Documento},        {"SbCabecera", Regla::Documento},
    {"SbAmplificador", Regla::Documento},  {"SbAmplificador2", Regla::Documento},
    {"SbAmplificador3", Regla::Documento}, {"SbCombinador", Regla::Documento},
    {"SbEcualizador", Regla::Documento},   {"SbAcoplador", Regla::Documento},
    {"SbDeriv2", Regla::Documento},        {"SbDeriv2f", Regla::Documento},
    {"SbDeriv4", Regla::Documento},        {"SbRepart2", Regla::Documento},
    {"SbRepart3", Regla::Documento},       {"SbRepart4", Regla::Documento},
    {"SbConmutador", Regla::Documento},    {"SbConmutador4", Regla::Documento},
    {"SbPaut", Regla::Documento},          {"SbCajaPaso", Regla::Documento},
    {"SbCajaPasoF", Regla::Documento},     {"SbCajaPasoBP", Regla::Documento},
    {"SbCajaPasoBPF", Regla::Documento},   {"SbToma", Regla::Documento},
    {"SbAPag", Regla::Documento},          {"SbDePag", Regla::Documento},
    {"SbTerminador", Regla::Documento},    {"SbText", Regla::Documento},
    {"SbCable", Regla::Documento},         {"SbCableR", Regla::Documento},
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
    }
    return false;
}

} // namespace

const std::vector<std::string>& MenusPrincipales() {
    static const std::vector<std::string> menus = {"imArchivo",  "imEdicion",  "imVer",
                                                   "imElemento", "imProcesos", "imAyuda"};
    return menus;
}

const std::map<std::string, std::string>& MenuDeItem() {
    static const std::map<std::string, std::string> m = [] {
        std::map<std::string, std::string> r;
        for (const auto& i : kItems) {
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
    const bool documento = e.comandos && libre;
    // HabilitarComandos switches all six menus; HabilitarMenus(true) then turns "&Archivo" and
    // "Ay&uda" back on, so those two stay on in the no-schematic state.
    const bool archivoYAyuda = (e.comandos || e.sinEsquema) && libre;
    for (const auto& m : MenusPrincipales()) {
        r.habilitado[m] = (m == "imArchivo" || m == "imAyuda") ? archivoYAyuda : documento;
    }
    for (const auto& i : kItems) {
        r.habilitado[i.nombre] = aplicar(i.regla, e) && r.habilitado[i.menu];
    }
    for (const auto& b : kBotones) {
        const bool fueraDeEntrada = b.regla == Regla::Siempre || b.regla == Regla::Tasalia;
        r.habilitado[b.nombre] = aplicar(b.regla, e) && (libre || fueraDeEntrada);
    }
    r.punteroPulsado = e.comandos;
    r.punteroPuedeSoltarse = !e.comandos;
    return r;
}

} // namespace vorn
