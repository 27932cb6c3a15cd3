/*
 * Shows the results of a solve. MostrarResultados fills the shared results window with the
 * schematic's tables and the window's outlet limits, centring it only when it opens.
 * InstalarResultados makes sure that window exists and gives the solver a callback that shows it.
 * It also registers the menu handler, which turns away schematics that have no results yet.
 */
#include "vorn/editor/ComandoResultados.h"

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/CentrarVentana.h"
#include "vorn/editor/ComandoResolver.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/TfmResolucion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/ResultadosEsquema.h"

namespace vorn {

namespace ui = plataforma::ui;

void MostrarResultados(TFmPrincipal& ventana, const std::string& codigo) {
    TfmResolucion* resultados = fmResolucion();
    // With no results window or no document there is nothing to show, and nothing is reported.
    if (resultados == nullptr || ventana.Esquema() == nullptr) return;
    // It opens over the main window; once open it stays where the user put it.
    if (!resultados->isVisible()) CentrarVentana(*resultados, &ventana);
    resultados->Mostrar(ventana.Esquema()->Tablas(), codigo, ventana.Contexto().NivelTomaMin,
                        ventana.Contexto().NivelTomaMax, ventana.BarraEstado().Progreso());
}

void InstalarResultados(TFmPrincipal& ventana, ResolverVentana& resolver) {
    if (fmResolucion() == nullptr) {
        auto* propia = new TfmResolucion(&ventana);
        ponerFmResolucion(propia);
        // When the window is destroyed the shared pointer is cleared, but only if it still points
        // at this window and not at one installed later.
        QObject::connect(propia, &QObject::destroyed, [propia] {
            if (fmResolucion() == propia) ponerFmResolucion(nullptr);
        });
    }
    // The solver calls this at the end of each solve with the code of the schematic it solved.
    resolver.MostrarResultados = [&ventana](const std::string& codigo) {
        MostrarResultados(ventana, codigo);
    };
    // imResultadosClick
    ventana.PonerManejador(QStringLiteral("imResultados"), [&ventana] {
        TEsquema* esquema = ventana.Esquema();
        if (esquema == nullptr || esquema->CodigoEsquema().empty()) return;
        // A schematic with no stored results gets a notice instead of an empty window.
        if (!TieneResultados(esquema->Tablas(), esquema->CodigoEsquema())) {
            ui::mostrarMensaje(QString::fromUtf8(kSinResultados), QStringLiteral("!Atención!"),
                               ui::Icono::Informacion);
            return;
        }
        MostrarResultados(ventana, esquema->CodigoEsquema());
    });
}

} // namespace vorn
