/*
 * Connects the generation wizard and the schematic generator to the schematic life cycle.
 * InstalarGenerador creates one GeneradorVentana and points the cycle's EjecutarAsistente,
 * TipoAsistente, PreguntasGeneracion and GenerarEsquema at its methods. They all share one
 * parameter block: the wizard fills it, TipoPrimeraPagina reads its installation type, and
 * PreguntarCajasPaso reads its number of risers. Answers asked before New's operation opens wait
 * in mCajasPaso until Generar uses them.
 */
#include "vorn/editor/ComandoGenerador.h"

#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmAsistente.h"
#include "vorn/editor/dialogos/TfmCPasoNorFin.h"
#include "vorn/generador/Generador.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include "plataforma/ui/ServiciosUI.h"

#include <utility>

namespace vorn {

GeneradorVentana::GeneradorVentana(TFmPrincipal& ventana, ContextoConfiguracion& ctx)
    : QObject(&ventana), mVentana(ventana), mCtx(ctx),
      mParametros(std::make_unique<ParametrosGeneracion>()) {
    // The block's start values; the wizard resets it again from the configuration at each run.
    std::string cableInt;
    plataforma::ui::protegido([&] { cableInt = LeerConfiguracion(mCtx).CableInt; });
    InicializacionGenerador(*mParametros, cableInt);
}

GeneradorVentana::~GeneradorVentana() = default;

bool GeneradorVentana::EjecutarAsistente(plataforma::datos::Conexion& bd,
                                         const std::string& codigo) {
    const std::string cableInt = LeerConfiguracion(mCtx).CableInt;
    TFmAsistente asistente(bd, *mParametros, &mVentana);
    asistente.MostrarTipoInstalacion = [this](const QString& t) {
        TFmPrincipal::MostrarTipoInstalacion(mVentana, t);
    };
    return asistente.Ejecutar(codigo, cableInt);
}

// SMATV maps to "F", ICT to "I", and every other type to "M". These are the codes the cycle's
// TipoAsistente is meant to return.
std::string GeneradorVentana::TipoPrimeraPagina() const {
    switch (mParametros->TipoInstalacion) {
    case kInstalacionSMATV:
        return "F";
    case kInstalacionICT:
        return "I";
    default:
        return "M";
    }
}

void GeneradorVentana::PreguntarCajasPaso() {
    mCajasPaso.clear();
    // One question per riser, numbered from 1. With NumBajantes at 0 or below nothing is asked, so
    // Generar will ask as it goes.
    for (int k = 1; k <= mParametros->NumBajantes; ++k) {
        TfmCPasoNorFin pregunta(k, &mVentana);
        mCajasPaso.push_back(pregunta.Preguntar());
    }
}

std::function<void()> GeneradorVentana::Generar(TEsquema& e, ContextoEsquema& ctx) {
    // The answers serve this generation only, whether it ends well or not.
    std::deque<bool> respuestas = std::exchange(mCajasPaso, {});
    ServiciosGeneracion servicios;
    servicios.PreguntarCajaPaso = [this, &respuestas](int bajante) {
        // A generation run without the questions asked first asks them as it goes.
        if (respuestas.empty()) {
            TfmCPasoNorFin pregunta(bajante, &mVentana);
            return pregunta.Preguntar();
        }
        // Answers are used in call order and the riser number is ignored. With {true, false}
        // queued, call one gets true, call two gets false, and call three opens the dialog.
        const bool normales = respuestas.front();
        respuestas.pop_front();
        return normales;
    };
    servicios.PaginaGenerada = [this](int pagina) {
        TFmPrincipal::MostrarPaginaGenerada(mVentana, pagina);
    };
    // The connection points as the catalogue holds them now: an update may have replaced them.
    TTablaPuntosConexion puntos;
    CargarPuntosConexion(e.Tablas(), puntos);
    const InformeGeneracion informe = GenerarEsquema(e, ctx, *mParametros, puntos, servicios);
    // The report is captured by value, so the message appears only when the caller runs the
    // returned function after its operation commits.
    return [informe] { plataforma::ui::mostrarAviso(AvisoGeneracion(informe)); };
}

GeneradorVentana& InstalarGenerador(TFmPrincipal& ventana, ContextoConfiguracion& ctx,
                                    CicloEsquemaVentana& ciclo) {
    // The window is the QObject parent and deletes it; the lambdas below keep a raw pointer that
    // relies on that lifetime.
    auto* generador = new GeneradorVentana(ventana, ctx);
    ciclo.EjecutarAsistente = [generador](plataforma::datos::Conexion& bd,
                                          const std::string& codigo) {
        return generador->EjecutarAsistente(bd, codigo);
    };
    ciclo.TipoAsistente = [generador] { return generador->TipoPrimeraPagina(); };
    ciclo.PreguntasGeneracion = [generador] { generador->PreguntarCajasPaso(); };
    ciclo.GenerarEsquema = [generador](TEsquema& e, ContextoEsquema& c) {
        return generador->Generar(e, c);
    };
    return *generador;
}

} // namespace vorn
