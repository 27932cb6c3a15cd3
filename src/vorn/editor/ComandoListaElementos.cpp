#include "vorn/editor/ComandoListaElementos.h"

#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmListaElementos.h"
#include "vorn/modelo/Esquema.h"

namespace vorn {

void InstalarListaElementos(TFmPrincipal& ventana) {
    // imElementosClick: the window lives for one showing.
    ventana.PonerManejador(QStringLiteral("imElementos"), [&ventana] {
        if (ventana.Esquema() == nullptr) return; // before the start-up built the document
        TFmListaElementos lista(ventana.Esquema()->Tablas(), &ventana);
        lista.Mostrar(ventana.Esquema()->Codigo);
    });
}

} // namespace vorn
