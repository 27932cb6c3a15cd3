// F1 in the program's windows: the topic of the focused control's own help context, else the
// window's.
#include "comun/Hijo.h"
#include "presupuestos/comun/EntornoFormas.h"
#include "presupuestos/formas/TfmConfiguracion.h"
#include "presupuestos/formas/TfmPedidos.h"
#include "presupuestos/formas/TfmPresup.h"
#include "presupuestos/formas/TfmSelecPed.h"
#include "presupuestos/formas/TfmSelecPres.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"

#include <QShortcut>

#include <functional>
#include <memory>

namespace presupuestos {
namespace {

using Fabrica = std::function<std::unique_ptr<QWidget>(plataforma::datos::Conexion&)>;

// One case names the window for the trace, the factory that builds it, the control to focus and
// the help context number expected.
struct CasoAyuda {
    const char* ventana;
    Fabrica crear;
    const char* control;
    int contexto;
};

// Suits windows whose constructor takes the connection directly.
template <class T>
Fabrica Crear() {
    return [](plataforma::datos::Conexion& bd) { return std::make_unique<T>(bd); };
}

// TfmConfiguracion takes a function that returns the connection. The lambda captures bd by
// reference, so the connection must outlive the window; the fixture's connection does.
Fabrica CrearConfiguracion() {
    return [](plataforma::datos::Conexion& bd) {
        return std::make_unique<TfmConfiguracion>(
            [&bd]() -> plataforma::datos::Conexion& { return bd; });
    };
}

// Default settings are stored so windows that read them on opening can be built.
class AyudaF1 : public prueba::EntornoFormas {
protected:
    void SetUp() override {
        EntornoFormas::SetUp();
        GrabarConfigPresupuestos(TConfig{});
    }
};

TEST_F(AyudaF1, AbreElContextoDelControlConElFocoOElDeLaVentana) {
    const CasoAyuda casos[] = {
        {"TfmPresup", Crear<TfmPresup>(), "buImprimir", 104},
        {"TfmPresup", Crear<TfmPresup>(), "buVistaPreliminar", 103},
        {"TfmPresup", Crear<TfmPresup>(), "cbEstado", 10},
        {"TfmPresup", Crear<TfmPresup>(), "edDtoGlobal", 70},
        {"TfmPresup", Crear<TfmPresup>(), "buCerrar", 1000},
        {"TfmSelecPres", Crear<TfmSelecPres>(), "buCrear", 10},
        {"TfmSelecPres", Crear<TfmSelecPres>(), "buEditar", 101},
        {"TfmSelecPres", Crear<TfmSelecPres>(), "buBorrar", 102},
        {"TfmSelecPres", Crear<TfmSelecPres>(), "buVistaPreliminar", 103},
        {"TfmSelecPres", Crear<TfmSelecPres>(), "buAyuda", 100},
        {"TfmSelecPed", Crear<TfmSelecPed>(), "buCrear", 2002},
        {"TfmSelecPed", Crear<TfmSelecPed>(), "buEditar", 2003},
        {"TfmSelecPed", Crear<TfmSelecPed>(), "buBorrar", 2004},
        {"TfmSelecPed", Crear<TfmSelecPed>(), "buVistaPreliminar", 2001},
        {"TfmSelecPed", Crear<TfmSelecPed>(), "buAyuda", 2006},
        {"TfmPedidos", Crear<TfmPedidos>(), "buImprimir", 2005},
        {"TfmPedidos", Crear<TfmPedidos>(), "buCerrar", 2000},
        {"TfmConfiguracion", CrearConfiguracion(), "buDescuentos", 4001},
    };
    // Each case builds a fresh window, enables and focuses the control, and fires the F1 shortcut.
    // Exactly one help call must follow, on AYUDAPRESPED.HLP with the expected context.
    for (const CasoAyuda& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + "." + c.control);
        // Earlier cases' calls are cleared, so the count of 1 covers this case only.
        ui->olvidar();
        const auto ventana = c.crear(Bd());
        auto* control = pruebas::Hijo<QWidget>(*ventana, c.control);
        control->setEnabled(true); // list buttons wait for a row
        control->setFocus();
        auto* f1 = pruebas::Hijo<QShortcut>(*ventana, "atajoAyuda");
        // Emitting activated directly skips key delivery, so only the choice of help context is
        // exercised.
        Q_EMIT f1->activated();
        const auto ayuda = ui->llamadas("ayuda");
        ASSERT_EQ(ayuda.size(), 1u);
        EXPECT_EQ(ayuda[0].detalle, "AYUDAPRESPED.HLP");
        EXPECT_EQ(ayuda[0].numero, c.contexto);
    }
}

} // namespace
} // namespace presupuestos
