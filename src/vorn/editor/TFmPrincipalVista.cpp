// TFmPrincipal: status bar, message line, the schematic view and the view commands.
#include "vorn/editor/TFmPrincipal.h"

#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VentanaGeneral.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TamanoDibujo.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/FilasEsquema.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <exception>

namespace vorn {

namespace {

using plataforma::ui::servicios;

} // namespace

// ---- Status bar -------------------------------------------------------------------------

void TFmPrincipal::MostrarHint(const QString& pista) {
    mBarraEstado.PonerPanel(5, pista);
}

void TFmPrincipal::MostrarTipoPagina() {
    static const char* const kTipos[] = {"", "MATV", "SMATV", "SCATV", "ICT"};
    const int t = mEsquema != nullptr ? mEsquema->TipoPagina : 0;
    mBarraEstado.PonerPanel(0, t >= 1 && t <= 4 ? QString::fromLatin1(kTipos[t]) : QString());
}

void TFmPrincipal::MostrarNumeroPagina() {
    if (mEsquema == nullptr) {
        return;
    }
    mBarraEstado.PonerPanel(
        1, QStringLiteral("Pág. %1 de %2").arg(mEsquema->PaginaActual).arg(mEsquema->NumPaginas));
    // The tab change opens that page.
    mPestanas->setCurrentIndex(mEsquema->PaginaActual - 1);
}

void TFmPrincipal::MostrarTipoInstalacion(TFmPrincipal& ventana, const QString& texto) {
    ventana.BarraEstado().PonerPanel(0, texto);
}

void TFmPrincipal::MostrarPaginaGenerada(TFmPrincipal& ventana, int pagina) {
    ventana.BarraEstado().PonerPanel(1, QStringLiteral("Generando Pg. ") + QString::number(pagina));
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
        mDibujo->EndSession();
    } catch (...) {
        if (!fallo) fallo = std::current_exception();
    }
    mVista->hide();
    mImFondo->show();
    mPestanas->hide();
    mPnElementos->hide();
    mPnHerramientas->hide();
    for (int i = 0; i <= 4; ++i) {
        mBarraEstado.PonerPanel(i, {});
    }
    // No page is shown: panel 0 stays empty rather than naming the last page's type.
    HabilitarMenus(true);
    {
        // Emptying the tabs must not open a page.
        const QSignalBlocker bloqueo(mPestanas);
        mPestanas->setCurrentIndex(-1);
        while (mPestanas->count() > 0) {
            mPestanas->removeTab(mPestanas->count() - 1);
        }
    }
    if (mEsquema != nullptr) {
        mEsquema->Codigo.clear();
    }
    if (fallo) std::rethrow_exception(fallo);
}

// ---- View commands ----------------------------------------------------------------------

void TFmPrincipal::imZoomInClick() {
    mVista->ZoomCommand(1);
    mBarraEstado.MostrarZoom(mVista->Zoom());
    // Zooming in always ends with the grid hidden.
    mAcciones.value(QStringLiteral("Mostrargrid1"))->setChecked(true);
    Mostrargrid1Click();
}

void TFmPrincipal::imZoomOutClick() {
    mVista->ZoomCommand(-1);
    mBarraEstado.MostrarZoom(mVista->Zoom());
    mAcciones.value(QStringLiteral("Mostrargrid1"))->setChecked(true);
    Mostrargrid1Click();
}

void TFmPrincipal::imZoomNormalClick() {
    mVista->ZoomCommand(100);
    mBarraEstado.MostrarZoom(mVista->Zoom());
}

void TFmPrincipal::imZoomZonaClick() {
    mVista->ZoomCommand(2);
    mBarraEstado.MostrarZoom(mVista->Zoom());
}

void TFmPrincipal::imOverviewClick() {
    // Until the person places it, the overview opens over the drawing's top right corner, not
    // where a new window lands without a window manager: over the menus at the screen's corner.
    QWidget* ventana = mVista->VentanaGeneralCad();
    if (!ventana->testAttribute(Qt::WA_Moved)) {
        const QSize tam =
            ventana->testAttribute(Qt::WA_Resized) ? ventana->size() : ventana->sizeHint();
        constexpr int kMargen = 8;
        QPoint esquina = mPnCAD->mapToGlobal(
            QPoint(std::max(0, mPnCAD->width() - tam.width() - kMargen), kMargen));
        if (const QScreen* pantalla = screen()) {
            const QRect libre = pantalla->availableGeometry();
            esquina.setX(std::clamp(esquina.x(), libre.left(),
                                    std::max(libre.left(), libre.right() + 1 - tam.width())));
            esquina.setY(
                std::min(esquina.y(), std::max(libre.top(), libre.bottom() + 1 - tam.height())));
        }
        ventana->move(esquina);
    }
    mVista->Overview();
}

void TFmPrincipal::imrefrescarClick() {
    if (mEsquema != nullptr) {
        mEsquema->ActualizarReferencias();
        mEsquema->Refrescar();
        mEsquema->AplicarColores();
    } else {
        mVista->Refrescar();
    }
}

void TFmPrincipal::AlternarCapa(const QString& item, const char* capa) {
    QAction* a = mAcciones.value(item);
    if (a->isChecked()) {
        mDibujo->LayerOff(capa);
        a->setChecked(false);
    } else {
        mDibujo->LayerOn(capa);
        a->setChecked(true);
    }
    if (mEsquema != nullptr) {
        mEsquema->Refrescar();
        mEsquema->AplicarColores();
    } else {
        mVista->Refrescar();
    }
}

void TFmPrincipal::Mostrargrid1Click() {
    AlternarCapa(QStringLiteral("Mostrargrid1"), "GRID");
}
void TFmPrincipal::MostrarCajetinClick() {
    AlternarCapa(QStringLiteral("MostrarCajetin"), "CAJA");
}

void TFmPrincipal::AlinearClick() {
    QAction* a = mAcciones.value(QStringLiteral("Alinear"));
    a->setChecked(!a->isChecked());
}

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

void TFmPrincipal::OCXDbCADGrMove(double x, double y) {
    mBarraEstado.MostrarCoordenadas(x, y);
}

void TFmPrincipal::OCXDbCADRegen() {
    mBarraEstado.MostrarZoom(mVista->Zoom());
}

void TFmPrincipal::OCXDbCADViewChange() {
    const int altoPestanas = mPestanas->isHidden() ? 0 : mPestanas->sizeHint().height();
    const int disponible = mPnCAD->height() - altoPestanas;
    const TamanoControl t =
        TamanoControlDibujo(mVista->FactorZoom(), mEsquema != nullptr && mEsquema->Apaisado,
                            mPnCAD->width(), disponible);
    if (t.ancho > 0 && t.alto > 0) {
        mVista->resize(t.ancho, t.alto);
    }
}

void TFmPrincipal::PnCADResize() {
    const int altoPestanas = mPestanas->isHidden() ? 0 : mPestanas->sizeHint().height();
    const int disponible = std::max(0, mPnCAD->height() - altoPestanas);
    mVista->setGeometry(0, 0, mPnCAD->width(), disponible);
    mPestanas->setGeometry(0, disponible, mPnCAD->width(), altoPestanas);
    mImFondo->setGeometry(0, 0, mPnCAD->width(), mPnCAD->height());
    OCXDbCADViewChange();
}

} // namespace vorn
