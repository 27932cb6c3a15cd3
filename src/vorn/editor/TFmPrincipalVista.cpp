// TFmPrincipal: the page and hint panels, closing the view, help and the other programs.
#include "vorn/editor/TFmPrincipal.h"

#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/FilasEsquema.h"

#include <QTabBar>
#include <exception>

namespace vorn {

namespace {

using plataforma::ui::servicios;

} // namespace

// ---- Status bar -------------------------------------------------------------------------

void TFmPrincipal::MostrarHint(const QString& pista) {
    mBarraEstado.MostrarPista(pista);
}

void TFmPrincipal::MostrarTipoPagina() {
    static const char* const kTipos[] = {"", "MATV", "SMATV", "SCATV", "ICT"};
    const int t = mEsquema != nullptr ? mEsquema->TipoPagina : 0;
    mBarraEstado.MostrarTipo(t >= 1 && t <= 4 ? QString::fromLatin1(kTipos[t]) : QString());
}

void TFmPrincipal::MostrarNumeroPagina() {
    if (mEsquema == nullptr) {
        return;
    }
    mBarraEstado.MostrarPagina(mEsquema->PaginaActual, mEsquema->NumPaginas);
    // The tab change opens that page.
    mArea->tsCAD()->setCurrentIndex(mEsquema->PaginaActual - 1);
}

void TFmPrincipal::MostrarTipoInstalacion(TFmPrincipal& ventana, const QString& texto) {
    ventana.BarraEstado().MostrarTipo(texto);
}

void TFmPrincipal::MostrarPaginaGenerada(TFmPrincipal& ventana, int pagina) {
    ventana.BarraEstado().MostrarPaginaGenerada(pagina);
}

plataforma::cadvista::VistaCad* TFmPrincipal::OCXDbCAD() const {
    return mArea->OCXDbCAD();
}
QTabBar* TFmPrincipal::tsCAD() const {
    return mArea->tsCAD();
}

// ---- Closing the view -------------------------------------------------------------------

void TFmPrincipal::CerrarVista() {
    // The view closes in any case; the first failure to store the schematic is raised once it
    // has closed.
    std::exception_ptr fallo;
    if (mEsquema != nullptr) {
        mEsquema->QuitarSeleccion();
        // With no schematic open no row can match: the tables are not touched.
        if (!mEsquema->Codigo.empty()) {
            try {
                GuardarPaginas(*mTablas, CodigoEsquema(mEsquema->Codigo), mEsquema->NumPaginas,
                               mContexto.EsquemaConectado);
            } catch (...) {
                fallo = std::current_exception();
            }
        }
    }
    setWindowTitle(QString::fromUtf8(kTitulo));
    plataforma::ui::ponerTituloAplicacion(windowTitle());
    try {
        mArea->Dibujo().EndSession();
    } catch (...) {
        if (!fallo) fallo = std::current_exception();
    }
    mArea->MostrarFondo();
    mPaletas->Ocultar();
    for (int i = 0; i <= 4; ++i) {
        mBarraEstado.PonerPanel(i, {});
    }
    // No page is shown: panel 0 stays empty rather than naming the last page's type.
    HabilitarMenus(true);
    // Emptying the tabs must not open a page.
    mArea->VaciarPestanas();
    if (mEsquema != nullptr) {
        mEsquema->Codigo.clear();
    }
    if (fallo) std::rethrow_exception(fallo);
}

// ---- Help, printer and the suite's other programs ----------------------------------

void TFmPrincipal::imConfigurarImpresoraClick() {
    // The printer every later print of the session uses; nothing is stored past the session.
    plataforma::informe::ImpresoraDeSesion().Definir(this, QStringLiteral("Definir Impresora"));
}

void TFmPrincipal::imIndiceClick() {
    servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 0);
}

void TFmPrincipal::imAyudadeAudaClick() {
    // The help folder's page on using the help, the same in both programs.
    servicios().abrirAyuda(QStringLiteral("index.html"), 0);
}

void TFmPrincipal::sbTasaliaClick() {
    // A missing program starts nothing and shows nothing.
    servicios().iniciarPrograma(BaseInstalacion() + QStringLiteral("Bin/Tasalia"), true);
}

void TFmPrincipal::sbPresupuestosClick() {
    servicios().iniciarPrograma(BaseInstalacion() + QStringLiteral("Bin/presupuestos"), true);
}

} // namespace vorn
