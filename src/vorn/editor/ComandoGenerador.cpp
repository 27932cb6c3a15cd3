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

void GeneradorVentana::Generar(TEsquema& e, ContextoEsquema& ctx) {
    ServiciosGeneracion servicios;
    servicios.PreguntarCajaPaso = [this] {
        TfmCPasoNorFin pregunta(&mVentana);
        return pregunta.Preguntar();
    };
    servicios.PaginaGenerada = [this](int pagina) {
        TFmPrincipal::MostrarPaginaGenerada(mVentana, pagina);
    };
    // The connection points as the catalogue holds them now: an update may have replaced them.
    TTablaPuntosConexion puntos;
    CargarPuntosConexion(e.Tablas(), puntos);
    const InformeGeneracion informe = GenerarEsquema(e, ctx, *mParametros, puntos, servicios);
    MostrarResultadoGeneracion(informe);
}

GeneradorVentana& InstalarGenerador(TFmPrincipal& ventana, ContextoConfiguracion& ctx,
                                    CicloEsquemaVentana& ciclo) {
    auto* generador = new GeneradorVentana(ventana, ctx);
    ciclo.EjecutarAsistente = [generador](plataforma::datos::Conexion& bd,
                                          const std::string& codigo) {
        return generador->EjecutarAsistente(bd, codigo);
    };
    ciclo.TipoAsistente = [generador] { return generador->TipoPrimeraPagina(); };
    ciclo.GenerarEsquema = [generador](TEsquema& e, ContextoEsquema& c) {
        generador->Generar(e, c);
    };
    return *generador;
}

} // namespace vorn
