/*
 * Checks that calcularEstado turns an EstadoVentana into the on/off state of each command name,
 * read back through de(). The state is a set of flags plus the set of names that have a handler. A
 * parameterised table starts from the helpers below, sets a few flags and lists names that must be
 * on and names that must be off. A sweep over 256 flag combinations checks that no item is on
 * while its menu is off, and checks the pointer button. A last test checks that OrdenDe maps each
 * known name to a known command.
 */
#include "vorn/editor/EstadoComandos.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using vorn::calcularEstado;
using vorn::EstadoVentana;

namespace {

// Every command has its handler, as in a finished program.
EstadoVentana sinEsquema() {
    // With no schematic and commands off, the first table case expects only the file, help, exit,
    // new and open entries to be on.
    EstadoVentana e;
    e.sinEsquema = true;
    e.comandos = false;
    e.conManejador = vorn::ComandosConocidos();
    return e;
}

// The base for most cases: a schematic is open, commands are on and saving is allowed. Any flag
// not set here keeps EstadoVentana's default.
EstadoVentana abierto() {
    EstadoVentana e;
    e.sinEsquema = false;
    e.comandos = true;
    e.guardar = true;
    e.conManejador = vorn::ComandosConocidos();
    return e;
}

// Replaces the handler set, so a case can show that a rule which would enable a command is
// overridden when that command has no handler.
EstadoVentana abiertoCon(std::set<std::string> manejadores) {
    EstadoVentana e = abierto();
    e.conManejador = std::move(manejadores);
    return e;
}

// A name listed in neither vector is not checked, so each case tests only the names it cares
// about.
struct Caso {
    const char* que;
    EstadoVentana estado;
    std::vector<const char*> habilitados;
    std::vector<const char*> deshabilitados;
};

// An empty fixture; each Caso reaches the test only through GetParam().
class EstadoComandosTabla : public ::testing::TestWithParam<Caso> {};

} // namespace

// Each failure message names the case and the command, so one run can report several mismatched
// names.
TEST_P(EstadoComandosTabla, HabilitaLoQueCorresponde) {
    const Caso& c = GetParam();
    const auto r = calcularEstado(c.estado);
    for (const char* n : c.habilitados) {
        EXPECT_TRUE(r.de(n)) << c.que << ": " << n;
    }
    for (const char* n : c.deshabilitados) {
        EXPECT_FALSE(r.de(n)) << c.que << ": " << n;
    }
}

// The name generator uses the index because the case labels contain spaces, and gtest accepts only
// letters, digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(
    Casos, EstadoComandosTabla,
    ::testing::Values(
        Caso{"sin esquema",
             sinEsquema(),
             {"imArchivo", "imAyuda", "imNuevo", "imAbrir", "imConfiguracion",
              "imConfigurarImpresora", "imSalir", "imIndice", "imAyudadeAuda", "imAcerca",
              "SbSalir", "SbNuevo", "SbAbrir"},
             {"imEdicion",  "imVer",           "imElemento",    "imProcesos",   "imGuardar",
              "imCerrar",   "imImprimir",      "imDeshacer",    "imCopiar",     "imZoomIn",
              "imResolver", "imAmplificador3", "imCombinador",  "Mostrargrid1", "SbCerrar",
              "SbImprimir", "SbZoomIn",        "SbPuntero",     "SbAntena",     "SbToma",
              "tsCAD",      "sbTasalia",       "sbPresupuestos"}},
        Caso{"esquema abierto",
             abierto(),
             {"imArchivo",  "imEdicion",  "imVer",        "imElemento",      "imProcesos",
              "imAyuda",    "imGuardar",  "imCerrar",     "imImprimir",      "imRefrescar",
              "imZoomIn",   "imZoomZona", "imOverview",   "imResultados",    "imAtenuador",
              "imToma",     "imPaut",     "imTerminador", "imAmplificador3", "imCombinador",
              "imNuevaPag", "imResolver", "Alinear",      "Mostrargrid1",    "imElementos",
              "SbCerrar",   "SbPuntero",  "SbToma",       "SbCableR",        "tsCAD"},
             {"imNuevo", "imAbrir", "SbNuevo", "SbAbrir", "imDeshacer", "imCortar", "imCopiar",
              "imBorrar", "imPegar", "SbCortar", "SbCopiar", "SbBorrar", "SbPegar"}},
        Caso{"con bloque seleccionado",
             [] {
                 // A selected block enables cut, copy and delete, and deshacer enables undo. Paste
                 // stays off because puedePegar is left unset.
                 auto e = abierto();
                 e.hayBloque = true;
                 e.deshacer = true;
                 return e;
             }(),
             {"imCortar", "imCopiar", "imBorrar", "SbCortar", "SbCopiar", "SbBorrar", "imDeshacer"},
             {"imPegar", "SbPegar"}},
        Caso{"con bloque copiado",
             [] {
                 // Paste alone: the paste entries turn on, while cut, copy and delete stay off
                 // because there is no block.
                 auto e = abierto();
                 e.puedePegar = true;
                 return e;
             }(),
             {"imPegar", "SbPegar"},
             {"imCortar", "imCopiar", "imBorrar"}},
        // A tool runs: HabilitarComandos(false) with a schematic open.
        Caso{"herramienta",
             [] {
                 // Commands are off while a schematic is open. Even with undo, block and
                 // presupuestos set, only SbSalir and sbPresupuestos stay on.
                 auto e = abierto();
                 e.comandos = false;
                 e.deshacer = true;
                 e.hayBloque = true;
                 e.presupuestos = true;
                 return e;
             }(),
             {"SbSalir", "sbPresupuestos"},
             {"imArchivo", "imAyuda", "imEdicion", "imGuardar", "imDeshacer", "imSalir", "imIndice",
              "imAcerca", "imAmplificador3", "imCombinador", "imCopiar", "SbCerrar", "SbPuntero",
              "SbNuevo", "tsCAD"}},
        // A paste or zoom window waits for a point without switching the commands off.
        Caso{"esperando punto",
             [] {
                 // Commands stay on here, yet waiting for a point still turns off menus, zoom,
                 // paste and the pointer. SbSalir and both sb buttons stay on.
                 auto e = abierto();
                 e.esperandoPunto = true;
                 e.deshacer = true;
                 e.tasalia = true;
                 e.presupuestos = true;
                 return e;
             }(),
             {"SbSalir", "sbPresupuestos", "sbTasalia"},
             {"imArchivo", "imAyuda", "imGuardar", "imCerrar", "imDeshacer", "imSalir", "imPegar",
              "imZoomIn", "SbCerrar", "SbZoomIn", "SbPuntero", "tsCAD"}},
        Caso{"tasalia presente",
             [] {
                 // tasalia alone turns on sbTasalia without a schematic. The next case is its
                 // mirror for presupuestos.
                 auto e = sinEsquema();
                 e.tasalia = true;
                 return e;
             }(),
             {"sbTasalia"},
             {"sbPresupuestos"}},
        Caso{"presupuestos presente",
             [] {
                 // With only presupuestos set, sbTasalia must stay off, so each of the two buttons
                 // follows its own flag.
                 auto e = sinEsquema();
                 e.presupuestos = true;
                 return e;
             }(),
             {"sbPresupuestos"},
             {"sbTasalia"}},
        // Nothing is enabled that has no handler, whatever its rule says.
        Caso{"sin manejadores",
             abiertoCon({}),
             {"imArchivo", "imEdicion", "imVer", "imElemento", "imProcesos", "imAyuda"},
             {"imCerrar", "imConfiguracion", "imImprimir", "imResolver", "imResultados",
              "imElementos", "imNuevaPag", "imAntena", "imCombinador", "imCapturar", "Afichero1",
              "mReajustaragrid", "SbCerrar", "SbResolver", "SbPuntero", "SbAntena", "SbTerminador",
              "tsCAD", "sbPresupuestos"}},
        // A button runs its item's handler; a sub-menu is on while one of its items is.
        Caso{"algunos manejadores",
             abiertoCon({"imGuardar", "imResolver", "Afichero1", "SbTerminador", "tsCAD"}),
             {"imGuardar", "SbCerrar", "imResolver", "SbResolver", "imCapturar", "Afichero1",
              "SbTerminador", "tsCAD"},
             {"Alportapapeles1", "imTerminador", "imCerrar", "SbImprimir"}}),
    [](const auto& caso) { return "caso" + std::to_string(caso.index); });

TEST(EstadoComandos, UnItemSoloSeHabilitaConSuMenu) {
    // Whatever the flags, an item enabled inside a disabled menu would still fire its shortcut.
    for (int bits = 0; bits < 256; ++bits) {
        // Each bit of the counter drives one flag; for example, bits = 6 sets comandos and
        // hayBloque and clears the rest. presupuestos is not swept and keeps its default.
        EstadoVentana e;
        e.sinEsquema = bits & 1;
        e.comandos = bits & 2;
        e.hayBloque = bits & 4;
        e.puedePegar = bits & 8;
        e.guardar = bits & 16;
        e.deshacer = bits & 32;
        e.tasalia = bits & 64;
        e.esperandoPunto = bits & 128;
        // Every known command gets a handler, so only the flag rules decide what is on.
        e.conManejador = vorn::ComandosConocidos();
        const auto r = calcularEstado(e);
        // For each item/menu pair, an enabled item with its menu off fails and reports the flag
        // combination as a number.
        for (const auto& [item, menu] : vorn::MenuDeItem()) {
            if (r.de(item)) {
                EXPECT_TRUE(r.de(menu)) << item << " en estado " << bits;
            }
        }
        // The pointer button is pressed exactly when commands are on, and it can be released
        // exactly when they are off.
        EXPECT_EQ(r.punteroPulsado, e.comandos);
        EXPECT_EQ(r.punteroPuedeSoltarse, !e.comandos);
    }
}

TEST(EstadoComandos, CadaBotonEjecutaUnaOrdenConocida) {
    // OrdenDe of each known name must itself be a known name, so no button runs an order that has
    // no entry.
    for (const auto& nombre : vorn::ComandosConocidos()) {
        EXPECT_EQ(vorn::ComandosConocidos().count(vorn::OrdenDe(nombre)), 1u) << nombre;
    }
    // A button may run another item's order, as SbCerrar runs imGuardar, while SbPaut runs its own
    // name.
    EXPECT_EQ(vorn::OrdenDe("SbCerrar"), "imGuardar");
    EXPECT_EQ(vorn::OrdenDe("SbPaut"), "SbPaut");
    // imCapturar can still be enabled, as in the "algunos manejadores" case where its item
    // Afichero1 has a handler, but it is not a command itself.
    EXPECT_EQ(vorn::ComandosConocidos().count("imCapturar"), 0u); // a sub-menu runs nothing
}
