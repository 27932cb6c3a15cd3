/*
 * Runs the solve command. Once the outlet-level dialog is accepted, it reloads the connection
 * points, finds the headend page and clears element colours. It then checks connectivity and
 * rebuilds the graph when needed, computes the levels, and refreshes references, warnings, results
 * and colours. Between runs the object keeps a database connection tied to the configured data
 * prefix, the connection-point table and the headend levels. FinComando resets the progress bar,
 * menus and message line however imResolverClick returns. The hour-glass travels down as an
 * optional, so the keep-levels question can end it before asking.
 */
#include "vorn/editor/ComandoResolver.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/TfmNivelesCalculados.h"
#include "vorn/editor/TfmResolucion.h"
#include "vorn/editor/dialogos/TFmConexOK.h"
#include "vorn/editor/dialogos/TfmNivelMinimo.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PreparacionCalculo.h"
#include "vorn/solver/Conectividad.h"

#include <QProgressBar>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

namespace ui = plataforma::ui;

namespace {

// Whatever way the command ends, the commands are left in the schematic-open state and the
// message line empty.
class FinComando {
public:
    explicit FinComando(TFmPrincipal& v) : mVentana(v) {}
    ~FinComando() {
        // The bar goes back to zero so that the next long operation starts from an empty bar.
        mVentana.BarraEstado().Progreso()->setValue(0);
        mVentana.HabilitarMenus(false);
        mVentana.BarraEstado().PonerMensaje(QString());
    }
    FinComando(const FinComando&) = delete;
    FinComando& operator=(const FinComando&) = delete;

private:
    TFmPrincipal& mVentana;
};

} // namespace

ResolverVentana::ResolverVentana(TFmPrincipal& ventana, ContextoConfiguracion& ctx,
                                 CicloEsquemaVentana& ciclo)
    : QObject(&ventana), mVentana(ventana), mCtx(ctx), mCiclo(ciclo) {
    setObjectName(QStringLiteral("Resolver"));
}

ResolverVentana::~ResolverVentana() = default;

plataforma::datos::Conexion& ResolverVentana::Bd() {
    // A connection is opened when none exists yet, or when the configured data prefix differs from
    // the one it was opened with. Later calls with the same prefix reuse it.
    if (!mBd || mPrefijoBd != mCtx.PrefijoDatos) {
        // The old connection is released before the new one is made, so the two are never open
        // together.
        mBd.reset();
        mBd = std::make_unique<plataforma::datos::Conexion>(mCtx.PrefijoDatos);
        mPrefijoBd = mCtx.PrefijoDatos;
    }
    return *mBd;
}

void ResolverVentana::imResolverClick() {
    TEsquema* esquema = mVentana.Esquema();
    if (!esquema || esquema->CodigoEsquema().empty()) return;
    FinComando fin(mVentana);
    mVentana.BarraEstado().PonerMensaje(QStringLiteral("Comprobando conectividad...."));
    // A results window left visible by an earlier solve is hidden while this one runs;
    // MostrarResultados shows it again at the end.
    if (TfmResolucion* r = fmResolucion(); r && r->isVisible()) r->hide();

    TfmNivelMinimo::Niveles niveles{};
    bool aceptado = false;
    {
        TfmNivelMinimo ventanaNiveles(mCtx.LimitesMin, mCtx.LimitesMax,
                                      mVentana.Contexto().NivelTomaMin,
                                      mVentana.Contexto().NivelTomaMax, &mVentana);
        ui::servicios().ejecutar(ventanaNiveles);
        aceptado = ventanaNiveles.LeerNiveles(niveles);
    }
    // Declining the dialog ends the command with nothing changed, though FinComando still resets
    // the status bar.
    if (!aceptado) return;
    const std::string codigo = esquema->CodigoEsquema();
    // The accepted levels go into the window context's minimum and maximum outlet levels, which
    // ResolverEsquema later copies into the calculation context.
    AplicarNiveles(niveles, mVentana.Contexto().NivelTomaMin, mVentana.Contexto().NivelTomaMax);

    // The optional is built in place so the hour-glass shows from here on; ResolverEsquema may end
    // it early before asking the user anything.
    std::optional<ui::CursorEspera> espera(std::in_place);
    // The connection points as the tables hold them now.
    CargarPuntosConexion(Bd(), mPuntos);
    int pagina = 0;
    // A zero result means no headend was found. Otherwise pagina now holds the page that is passed
    // on to the solve.
    if (LocalizarCabecera(Bd(), codigo, pagina) == 0) {
        ui::mostrarMensaje(QString::fromUtf8(kSinCabecera), QStringLiteral("ERROR"),
                           ui::Icono::Error);
        return;
    }
    QuitarColoresElementos(Bd(), codigo);
    esquema->Refrescar();

    const bool hayGrafo = TieneGrafoConexiones(Bd(), codigo);
    // With no stored graph the rebuild is forced. When a graph exists the user decides, and
    // answering No goes straight to the solve on the existing graph.
    const bool reconstruir =
        !hayGrafo ||
        ui::mostrarMensaje(QString::fromUtf8(kPreguntaConectividad), QStringLiteral("Confirm"),
                           ui::Icono::Pregunta, ui::BtSi | ui::BtNo) == ui::BtSi;
    if (reconstruir) {
        const std::vector<plataforma::Aviso> desconexion =
            ComprobarConectividad(Bd(), codigo, mPuntos, mVentana.Contexto().EsquemaConectado);
        // Any disconnection warning stops the command before the graph is rebuilt or the solve
        // runs.
        if (!desconexion.empty()) {
            ui::mostrarAvisos(desconexion);
            return;
        }
        QProgressBar* barra = mVentana.BarraEstado().Progreso();
        ConstruirGrafo(Bd(), codigo, [barra](int maximo, int posicion) {
            // The maximum is held at 1 or more, so a zero count from the builder still gives a
            // valid bar.
            barra->setMaximum(std::max(maximo, 1));
            barra->setValue(posicion);
        });
        // The confirmation box is created once as a child of the main window and reused on later
        // solves.
        if (!mConexOK) mConexOK = new TFmConexOK(&mVentana);
        ui::servicios().ejecutar(*mConexOK);
    }

    mVentana.BarraEstado().PonerMensaje(QStringLiteral("Resolviendo esquema...."));
    mVentana.repaint();
    ResolverEsquema(*esquema, pagina, espera);
}

void ResolverVentana::ResolverEsquema(TEsquema& esquema, int paginaCabecera,
                                      std::optional<ui::CursorEspera>& espera) {
    const std::string codigo = esquema.CodigoEsquema();
    ContextoCalculo ctx;
    ctx.NivelTomaMin = mVentana.Contexto().NivelTomaMin;
    ctx.NivelTomaMax = mVentana.Contexto().NivelTomaMax;
    ctx.NivelCabecera = mNivelCabecera;
    // Working on a copy means the default question below is added for this run only, and Etapas
    // stays as the caller set it.
    EtapasCalculo etapas = Etapas;
    if (!etapas.MantenerNiveles)
        etapas.MantenerNiveles = [this, &espera](const VectorBandas& niveles,
                                                 const BandasPortadas& bandas) {
            // The hour-glass ends before the levels window and the question appear.
            espera.reset();
            // Made for this question only, and gone with it.
            auto ventana = std::make_unique<TfmNivelesCalculados>(&mVentana);
            ventana->Mostrar(niveles, bandas);
            ventana->show();
            // The question opens beside the levels it asks about.
            ui::Mensaje pregunta;
            pregunta.texto = QString::fromUtf8(kPreguntaMantener);
            pregunta.titulo = QStringLiteral("Confirm");
            pregunta.icono = ui::Icono::Pregunta;
            pregunta.botones = ui::BtSi | ui::BtNo;
            pregunta.junto = ventana.get();
            // Only Sí gives true. No, or closing the box, means the stored headend levels are not
            // kept.
            const bool mantener = ui::servicios().mensaje(pregunta) == ui::BtSi;
            ventana->close();
            return mantener;
        };
    const InformeCalculo resultado =
        CalcularNiveles(Bd(), codigo, paginaCabecera, mPuntos, ctx, etapas);
    // The headend levels that the calculation leaves in ctx are kept for the next solve and for
    // NivelCabecera().
    mNivelCabecera = ctx.NivelCabecera;
    // This ends the hour-glass if the question has not already ended it; resetting an empty
    // optional does nothing.
    espera.reset();

    esquema.ActualizarReferencias();
    esquema.Refrescar();
    ui::mostrarAvisos(AvisosCalculo(resultado));
    // InstalarResultados sets this callback; left empty, the solve ends without showing the
    // results window.
    if (MostrarResultados) MostrarResultados(codigo);
    esquema.AplicarColores();
}

ResolverVentana& InstalarResolver(TFmPrincipal& ventana, ContextoConfiguracion& ctx,
                                  CicloEsquemaVentana& ciclo) {
    // The object is parented to the window, which deletes it, so the raw pointer the handler
    // captures stays valid as long as the window exists.
    auto* resolver = new ResolverVentana(ventana, ctx, ciclo);
    ventana.PonerManejador(QStringLiteral("imResolver"),
                           [resolver] { resolver->imResolverClick(); });
    return *resolver;
}

} // namespace vorn
