/*
 * calcularEstado turns an EstadoVentana of flags into a result that is queried by action name
 * through de(). The parameterised table derives named states from two base states and lists
 * actions that must be on and off in each. The second test sweeps every combination of the eight
 * flags. It checks that no item from MenuDeItem is on while its menu is off, and that the pointer
 * button follows the commands flag.
 */
#include "vorn/editor/EstadoComandos.h"

#include <gtest/gtest.h>

using vorn::calcularEstado;
using vorn::EstadoVentana;

namespace {

// Only the two flags are set; the rest keep EstadoVentana's defaults.
EstadoVentana sinEsquema() {
    EstadoVentana e;
    e.sinEsquema = true;
    e.comandos = false;
    return e;
}

// The base state for most cases, which each case changes by a few flags.
EstadoVentana abierto() {
    EstadoVentana e;
    e.sinEsquema = false;
    e.comandos = true;
    e.guardar = true;
    return e;
}

// que labels failure messages; it cannot name a test because it contains spaces.
struct Caso {
    const char* que;
    EstadoVentana estado;
    std::vector<const char*> habilitados;
    std::vector<const char*> deshabilitados;
};

class EstadoComandosTabla : public ::testing::TestWithParam<Caso> {};

} // namespace

TEST_P(EstadoComandosTabla, HabilitaLoQueCorresponde) {
    const Caso& c = GetParam();
    const auto r = calcularEstado(c.estado);
    for (const char* n : c.habilitados) {
        // Each message names the case and the action, so a failure points to one cell of the
        // table.
        EXPECT_TRUE(r.de(n)) << c.que << ": " << n;
    }
    for (const char* n : c.deshabilitados) {
        EXPECT_FALSE(r.de(n)) << c.que << ": " << n;
    }
}

// gtest names must be letters, digits or underscores, so cases are named caso0 to caso6 by index.
INSTANTIATE_TEST_SUITE_P(
    Casos, EstadoComandosTabla,
    ::testing::Values(
        Caso{"sin esquema",
             sinEsquema(),
             {"imArchivo", "imAyuda", "imNuevo", "imAbrir", "imConfiguracion",
              "imConfigurarImpresora", "imSalir", "imIndice", "imAyudadeAuda", "imAcerca",
              "SbSalir", "SbNuevo", "SbAbrir", "sbPresupuestos"},
             {"imEdicion",  "imVer",           "imElemento",   "imProcesos",   "imGuardar",
              "imCerrar",   "imImprimir",      "imDeshacer",   "imCopiar",     "imZoomIn",
              "imResolver", "imAmplificador3", "imCombinador", "Mostrargrid1", "SbCerrar",
              "SbImprimir", "SbZoomIn",        "SbPuntero",    "SbAntena",     "SbToma",
              "tsCAD",      "sbTasalia"}},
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
                 // The lambda runs at once and builds a state from abierto, keeping the table a
                 // single expression.
                 auto e = abierto();
                 e.hayBloque = true;
                 e.deshacer = true;
                 return e;
             }(),
             {"imCortar", "imCopiar", "imBorrar", "SbCortar", "SbCopiar", "SbBorrar", "imDeshacer"},
             {"imPegar", "SbPegar"}},
        Caso{"con bloque copiado",
             [] {
                 auto e = abierto();
                 e.puedePegar = true;
                 return e;
             }(),
             {"imPegar", "SbPegar"},
             {"imCortar", "imCopiar", "imBorrar"}},
        // A tool runs: HabilitarComandos(false) with a schematic open.
        Caso{"herramienta",
             [] {
                 auto e = abierto();
                 e.comandos = false;
                 e.deshacer = true;
                 e.hayBloque = true;
                 return e;
             }(),
             {"SbSalir", "sbPresupuestos"},
             {"imArchivo", "imAyuda", "imEdicion", "imGuardar", "imDeshacer", "imSalir", "imIndice",
              "imAcerca", "imAmplificador3", "imCombinador", "imCopiar", "SbCerrar", "SbPuntero",
              "SbNuevo", "tsCAD"}},
        // A paste or zoom window waits for a point without switching the commands off.
        Caso{"esperando punto",
             [] {
                 auto e = abierto();
                 e.esperandoPunto = true;
                 e.deshacer = true;
                 e.tasalia = true;
                 return e;
             }(),
             {"SbSalir", "sbPresupuestos", "sbTasalia"},
             {"imArchivo", "imAyuda", "imGuardar", "imCerrar", "imDeshacer", "imSalir", "imPegar",
              "imZoomIn", "SbCerrar", "SbZoomIn", "SbPuntero", "tsCAD"}},
        Caso{"tasalia presente",
             [] {
                 // With no schematic, only sbTasalia is expected on; the empty list checks nothing
                 // off.
                 auto e = sinEsquema();
                 e.tasalia = true;
                 return e;
             }(),
             {"sbTasalia"},
             {}}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

TEST(EstadoComandos, UnItemSoloSeHabilitaConSuMenu) {
    // Whatever the flags, an item enabled inside a disabled menu would still fire its shortcut.
    for (int bits = 0; bits < 256; ++bits) {
        EstadoVentana e;
        e.sinEsquema = bits & 1;
        e.comandos = bits & 2;
        e.hayBloque = bits & 4;
        e.puedePegar = bits & 8;
        e.guardar = bits & 16;
        e.deshacer = bits & 32;
        e.tasalia = bits & 64;
        e.esperandoPunto = bits & 128;
        const auto r = calcularEstado(e);
        for (const auto& [item, menu] : vorn::MenuDeItem()) {
            if (r.de(item)) {
                EXPECT_TRUE(r.de(menu)) << item << " en estado " << bits;
            }
        }
        // The pointer is pressed exactly when commands run, and it can be released exactly when
        // they do not.
        EXPECT_EQ(r.punteroPulsado, e.comandos);
        EXPECT_EQ(r.punteroPuedeSoltarse, !e.comandos);
    }
}
