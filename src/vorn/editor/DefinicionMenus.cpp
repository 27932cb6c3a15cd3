/*
 * Holds the static tables the main window is built from: the top menus, each with a number; the
 * menu items grouped by parent name in display order; and three button bars. Items and buttons
 * meet their handlers through their names. A button's last field names the menu item it stands
 * for, and a button with an empty last field has none. Each function builds its table once, on its
 * first call, and returns that same object afterwards.
 */
#include "vorn/editor/DefinicionMenus.h"

namespace vorn {

const std::vector<DefinicionMenu>& DefinicionMenus() {
    // Each menu name reappears as the parent field of its items below. The & in a caption marks
    // the mnemonic letter, and Ay&uda is the only menu whose number is 0.
    static const std::vector<DefinicionMenu> m = {
        {"imArchivo", "&Archivo", 1010},   {"imEdicion", "&Edición", 1020},
        {"imVer", "&Ver", 1030},           {"imElemento", "&Elemento", 1040},
        {"imProcesos", "&Procesos", 1050}, {"imAyuda", "Ay&uda", 0},
    };
    return m;
}

// Each item row holds the parent name, item name, caption, shortcut and hint; some rows add
// boolean flags after these. A row named "-" with no caption marks a break between groups, and row
// order within a parent is menu order. imCapturar is both an item of &Edición and the parent of
// Afichero1 and Alportapapeles1, which adds a nested level. The item names are the keys handlers
// register under: imImprimir, imResolver, imResultados, imElementos, mReajustaragrid and the four
// page items are installed by the print, solve, results, list and page commands.
const std::vector<DefinicionItem>& DefinicionItems() {
    // Ctrl+C belongs to "&Copiar" only: with it on "&Cerrar" too, copying would ask to close.
    static const std::vector<DefinicionItem> i = {
        {"imArchivo", "imNuevo", "&Nuevo...", "Ctrl+U", "Crear un nuevo esquema"},
        {"imArchivo", "imAbrir", "&Abrir...", "Ctrl+A", "Abrir un esquema existente"},
        {"imArchivo", "imGuardar", "&Guardar", "Ctrl+G", "Guardar esquema actual"},
        {"imArchivo", "imCerrar", "&Cerrar", "", "Cerrar el esquema actual"},
        {"imArchivo", "-", "", "", ""},
        {"imArchivo", "imConfiguracion", "&Configuración", "", ""},
        {"imArchivo", "-", "", "", ""},
        {"imArchivo", "imImprimir", "&Imprimir", "Ctrl+P", "Imprimir el esquema actual"},
        {"imArchivo", "imConfigurarImpresora", "&Definir Impresora", "",
         "Definir características de la impresora"},
        {"imArchivo", "-", "", "", ""},
        {"imArchivo", "imSalir", "&Salir", "Alt+F4", "Terminar la ejecución"},

        {"imEdicion", "imDeshacer", "Deshacer", "Ctrl+Z", ""},
        {"imEdicion", "imCortar", "Cor&tar", "Ctrl+X", "Cortar selección"},
        {"imEdicion", "imCopiar", "&Copiar", "Ctrl+C", "Copiar selección"},
        {"imEdicion", "imPegar", "&Pegar", "Ctrl+V", "Pegar contenido del portapapeles"},
        {"imEdicion", "imBorrar", "&Borrar", "", "Eliminar contenido del bloque"},
        {"imEdicion", "imCapturar", "Capturar", "", "", false, true, true},
        {"imCapturar", "Afichero1", "A fichero", "", ""},
        {"imCapturar", "Alportapapeles1", "Al portapapeles", "", ""},
        {"imEdicion", "Alinear", "Alinear a grid", "", "", true},
        {"imEdicion", "mReajustaragrid", "Reajustar a grid", "", ""},
        {"imEdicion", "-", "", "", ""},
        {"imEdicion", "imRefrescar", "&Refrescar", "F12", "Regenear dibujo"},

        {"imVer", "imZoomIn", "Zoom &+", "", "Aumentar el Zoom"},
        {"imVer", "imZoomOut", "Zoom &-", "", "Disminuir el Zoom"},
        {"imVer", "imZoomNormal", "Zoom &Normal", "", "Zoom al 100%"},
        {"imVer", "imZoomZona", "Zoom &Zona", "", "Aumentar el zoom por medio del ratón"},
        {"imVer", "-", "", "", ""},
        {"imVer", "imOverview", "&Ventana Auxiliar", "", ""},
        {"imVer", "-", "", "", ""},
        {"imVer", "imElementos", "&Lista de Elementos", "", ""},
        {"imVer", "imResultados", "&Resultados", "", ""},

        {"imElemento", "imAntena", "Elemento de captación", "", ""},
        {"imElemento", "imCabecera", "Cabecera", "", ""},
        {"imElemento", "imAmplificador", "Amplifcador", "", ""},
        {"imElemento", "imAmplificador2", "Amplificador con dos salidas", "", ""},
        {"imElemento", "imAmplificador3", "Amplificador con dos entradas", "", ""},
        {"imElemento", "imCombinador", "Combinador", "", ""},
        {"imElemento", "imEcualizador", "Ecualizador", "", ""},
        {"imElemento", "imAtenuador", "Atenuador", "", ""},
        {"imElemento", "imAcoplador", "Acoplador", "", ""},
        {"imElemento", "imDeriv2", "Derivador de 2 salidas", "", "", true},
        {"imElemento", "imDeriv2f", "Derivador de 2 salidas final", "", "", true},
        {"imElemento", "imDeriv4", "Derivador de 4 salidas", "", "", true},
        {"imElemento", "imRepart2", "Repartidor de 2 salidas", "", "", true},
        {"imElemento", "imRepart3", "Repartidor de 3 salidas", "", "", true},
        {"imElemento", "imRepart4", "Repartidor de 4 salidas", "", "", true},
        {"imElemento", "imConmutador", "Conmutador", "", "", true},
        {"imElemento", "imConmutador4", "Conmutador de 4 salidas", "", ""},
        {"imElemento", "imPaut", "Paut", "", ""},
        {"imElemento", "imCajaPaso", "Caja de Paso", "", "", true},
        {"imElemento", "imCajaPasoF", "Caja de Paso Final", "", "", true},
        {"imElemento", "imCajaPasoBP", "Caja de Bajas Perdidas", "", "", true},
        {"imElemento", "imCajaPasoBPF", "Caja de Bajas Pérdidas Final", "", "", true},
        {"imElemento", "imToma", "Toma", "", "", true, false},
        {"imElemento", "imAPag", "Conector Hacia otra página", "", ""},
        {"imElemento", "imDePag", "Conector Desde otra página", "", ""},
        {"imElemento", "imTerminador", "Elemento terminador", "", ""},
        {"imElemento", "imTexto", "Etiqueta de Texto", "", "", true},
        {"imElemento", "-", "", "", ""},
        {"imElemento", "imCable", "Cable", "", "Poner cable", true},
        {"imElemento", "imCableR", "Cable Ortogonal", "", "Poner Cable recto", true},

        {"imProcesos", "imNuevaPag", "&Insertar una Página", "", ""},
        {"imProcesos", "imActivarPg", "&Activar otra Página", "", ""},
        {"imProcesos", "imBorrarPg", "&Eliminar la Página actual", "", ""},
        {"imProcesos", "imEdPagina", "&Propiedades de la página", "", ""},
        {"imProcesos", "imCambiarfondos", "&Cambiar fondos", "", ""},
        {"imProcesos", "Mostrargrid1", "Mostrar grid", "", "", true},
        {"imProcesos", "MostrarCajetin", "Motrar cajetín", "", "", true},
        {"imProcesos", "-", "", "", ""},
        {"imProcesos", "imResolver", "&Resolver Esquema", "", ""},

        {"imAyuda", "imIndice", "&Temas de Ayuda", "F1", "Índice de la Ayuda"},
        {"imAyuda", "imAyudadeAuda", "Ay&uda sobre la ayuda", "", ""},
        {"imAyuda", "-", "", "", ""},
        {"imAyuda", "imAcerca", "&Acerca de Vorn", "", "Mostrar información del programa"},
    };
    // Every call returns this same table, so callers may keep the reference for the program's
    // lifetime.
    return i;
}

// Each top-bar row holds the button name, hint, icon name and the menu item the button triggers.
// Several hints hold two texts separated by "|". The button named SbCerrar is tied to imGuardar,
// and its hint speaks of saving. SbSalir, sbTasalia and sbPresupuestos have an empty item field,
// so none of them is tied to a menu item. Buttons whose names start with a lower-case "sb" are
// still found by the exact name given here.
const std::vector<DefinicionBoton>& BotonesHerramientas() {
    static const std::vector<DefinicionBoton> b = {
        {"SbSalir", "Salir de VORN", "salir", ""},
        {"SbNuevo", "Crear Esquema|Crea un nuevo esquema", "nuevo", "imNuevo"},
        {"SbAbrir", "Abrir Esquema|Abre un esquema ya existente", "abrir", "imAbrir"},
        {"SbCerrar", "Guardar el esquema actual", "guardar", "imGuardar"},
        {"SbImprimir", "Imprimir|Imprime el esquema actual", "imprimir", "imImprimir"},
        {"SbCortar", "Cortar", "cortar", "imCortar"},
        {"SbCopiar", "Copiar", "copiar", "imCopiar"},
        {"SbPegar", "Pegar", "pegar", "imPegar"},
        {"SbBorrar", "Elmina el bloque de elementos seleccionado", "borrar", "imBorrar"},
        {"SbRepaint", "Regenerar dibujo", "refrescar", "imRefrescar"},
        {"SbOverview", "Ventana auxiliar", "auxiliar", "imOverview"},
        {"SbResultados", "Visualizar Resultados", "resultados", "imResultados"},
        {"SbZoomIn", "Aumentar Zoom|Aumenta el zoom del esquema", "zoomMas", "imZoomIn"},
        {"sbZoomNormal", "Zoom Norma|Pone el zoom al 100%", "zoomNormal", "imZoomNormal"},
        {"SbZoomZona", "Zoom de Zona|Aumenta el Zoom por medio una seleción con el ratón",
         "zoomZona", "imZoomZona"},
        {"SbZoomOut", "Disminuir  Zoom|Disminuye el zoom del esquema", "zoomMenos", "imZoomOut"},
        {"sbNuevaPag", "Crea hoja|Añade una hoja al esquema", "paginaNueva", "imNuevaPag"},
        {"sbActivarPg", "Ir a Hoja|Salta a una hoja del esquema", "paginaIr", "imActivarPg"},
        {"SbBorrarPg", "Eliminar página|Elimina la página actual", "paginaBorrar", "imBorrarPg"},
        {"sbEdPagina", "Propiedades de la Página|Editar las propiedades de la Página",
         "paginaPropiedades", "imEdPagina"},
        {"SbResolver", "Resuelve el Esquema|Calcula los niveles para cada elemento del esquema",
         "resolver", "imResolver"},
        {"sbTasalia", "Abre el generador de presupuestos", "generadorPresupuestos", ""},
        {"sbPresupuestos", "Ejecuta la aplicación de presupuestos y pedidos", "presupuestos", ""},
    };
    // This table is built once and shared like the menu tables.
    return b;
}

const std::vector<DefinicionBoton>& BotonesIzquierda() {
    // The left bar holds the pointer, text, cable and page-connector tools. Its icon names for the
    // connectors and the terminator are short codes (PO, PI, TE). SbPuntero and SbTerminador have
    // an empty item field, so neither is tied to a menu item, even though the menu has an
    // imTerminador item.
    static const std::vector<DefinicionBoton> b = {
        {"SbPuntero", "Seleccionar", "puntero", ""},
        {"SbText", "Etiqueta de Texto|Insertar una etiquea de texto", "texto", "imTexto"},
        {"SbCable", "Cable libre", "cable", "imCable"},
        {"SbCableR", "Cable ortogonal|Poner cable recto", "cableOrtogonal", "imCableR"},
        {"SbAPag", "Sigue en Pág.|Continua en la página", "PO", "imAPag"},
        {"SbDePag", "Viene de Pág.|Viene de la página", "PI", "imDePag"},
        {"SbTerminador", "Elemento terminador", "TE", ""},
    };
    // This table is built once and shared like the menu tables.
    return b;
}

const std::vector<DefinicionBoton>& BotonesDerecha() {
    // The right bar has one button per placeable element, largely following the &Elemento menu's
    // order, each with a short icon code such as A, CB or AM. The attenuator has a menu item
    // (imAtenuador) but no button here. SbPaut has an empty item field, so it is not tied to
    // imPaut. The last five rows cover the pass-through boxes and the outlet.
    static const std::vector<DefinicionBoton> b = {
        {"SbAntena", "Elemento de captación", "A", "imAntena"},
        {"SbCabecera", "Cabecera|Cabecera del esquema", "CB", "imCabecera"},
        {"SbAmplificador", "Amplificador|Conjunto amplilficador", "AM", "imAmplificador"},
        {"SbAmplificador2", "Conjunto amplilficador con dos salidas", "A2", "imAmplificador2"},
        {"SbAmplificador3", "Conjunto amplilficador con dos entradas", "A3", "imAmplificador3"},
        {"SbCombinador", "Combinador TV-Sat", "CO", "imCombinador"},
        {"SbEcualizador", "Ecualizador", "EQ", "imEcualizador"},
        {"SbAcoplador", "Acoplador", "D1", "imAcoplador"},
        {"SbDeriv2", "Derivador de dos salidas", "D2", "imDeriv2"},
        {"SbDeriv2f", "Derivador de dos salidas final", "DF", "imDeriv2f"},
        {"SbDeriv4", "Derivador de 4 salidas", "D4", "imDeriv4"},
        {"SbRepart2", "Repartidor de dos salidas", "R2", "imRepart2"},
        {"SbRepart3", "Repartidor de tres salidas", "R3", "imRepart3"},
        {"SbRepart4", "Repartidor de cuatro salidas", "R4", "imRepart4"},
        {"SbConmutador", "Conmutador", "CM", "imConmutador"},
        {"SbConmutador4", "Conmutador de 4 salidas", "C4", "imConmutador4"},
        {"SbPaut", "Paut", "PA", ""},
        {"SbCajaPaso", "Caja de paso", "C", "imCajaPaso"},
        {"SbCajaPasoF", "Caja de paso final/Toma separadora", "CF", "imCajaPasoF"},
        {"SbCajaPasoBP", "Caja de paso con baja pérdida", "B", "imCajaPasoBP"},
        {"SbCajaPasoBPF", "Caja de paso con baja pérdida final", "BF", "imCajaPasoBPF"},
        {"SbToma", "Toma standard", "T", "imToma"},
    };
    // This table is built once and shared like the other tables.
    return b;
}

} // namespace vorn
