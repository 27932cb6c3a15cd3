#pragma once
// The main window of vorn. Its panels own their controls: the command bar (menus, tool bar,
// handlers and the command state), the two element palettes, the drawing area (background
// picture, drawing control, page tabs) and the status line (message line, progress bar, six
// panels). The window wires them together and keeps what goes with the open schematic: the
// document object, its context and the connection points; and the start-up and close.
//
// Start-up (Iniciar) ends by showing the window and returns when it closes.

#include "vorn/editor/AreaDibujo.h"
#include "vorn/editor/BarraComandos.h"
#include "vorn/editor/BarraEstado.h"
#include "vorn/editor/EstadoComandos.h"
#include "vorn/editor/Paletas.h"
#include "vorn/modelo/ContextoEsquema.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QEventLoop;
class QTabBar;
class QToolButton;

namespace plataforma::cadvista {
class VistaCad;
}
namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TFmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    static constexpr char kTitulo[] = "VORN 2.0";

    explicit TFmPrincipal(ContextoConfiguracion& ctx, QWidget* padre = nullptr);
    ~TFmPrincipal() override;

    // ---- Start-up and close -------------------------------------------------------------
    // Reads the crash marker, loads the data folder, recovers, sets up the window and shows it
    // maximised; returns when it has closed.
    void Iniciar();
    // The steps Iniciar ran, in order (for the start-up log and tests).
    const QStringList& PasosInicio() const { return mPasos; }
    bool FormCloseQuery();
    void FormClose();
    void imSalirClick();
    void SbSalirClick();
    void imAcercaClick();

    // The schematic life cycle's close question (Yes/No close the schematic, Cancel keeps it).
    void PonerCerrar(std::function<bool()> cerrar) { mCerrar = std::move(cerrar); }

    // ---- Commands -----------------------------------------------------------------------
    vorn::BarraComandos& BarraComandos() { return *mComandos; }
    vorn::Paletas& Paletas() { return *mPaletas; }
    // The document commands on or off, with the selection window and the block clipboard as
    // they are now.
    void HabilitarComandos(bool flag);
    // flag true: no schematic is open; then HabilitarComandos(not flag).
    void HabilitarMenus(bool flag);
    // Registering handlers and running commands by name, and finding a command's item or
    // button, as the command bar does; the tools, the life cycle and the tests use them.
    void PonerManejador(const QString& nombre, std::function<void()> manejador);
    void Ejecutar(const QString& nombre);
    QAction* Accion(const QString& nombre) const;
    QToolButton* Boton(const QString& nombre) const;

    // ---- Status bar and message line ---------------------------------------------------
    vorn::BarraEstado& BarraEstado() { return mBarraEstado; }
    // Panel 5: the application's current hint.
    void MostrarHint(const QString& pista);
    // Panel 0: the current page's type.
    void MostrarTipoPagina();
    // Panel 1: the current page and the page count; the tabs follow (a change opens the page).
    void MostrarNumeroPagina();
    // Panel 0 while the wizard runs, and panel 1 while the generator draws.
    static void MostrarTipoInstalacion(TFmPrincipal& ventana, const QString& texto);
    static void MostrarPaginaGenerada(TFmPrincipal& ventana, int pagina);

    // ---- The view ----------------------------------------------------------------------
    vorn::AreaDibujo& AreaDibujo() { return *mArea; }
    // The drawing control and the page tabs, which most of the editor reaches.
    plataforma::cadvista::VistaCad* OCXDbCAD() const;
    QTabBar* tsCAD() const;
    void CerrarVista();
    void imConfigurarImpresoraClick();
    void imIndiceClick();
    void imAyudadeAudaClick();
    void sbTasaliaClick();
    void sbPresupuestosClick();
    // Step of Iniciar: enables sbTasalia and sbPresupuestos when their programs exist in the
    // installation's Bin folder.
    void HabilitarBotonesPresupuestos();

    // The document object: built on the drawing control by Iniciar, destroyed when the window
    // closes; nullptr outside that span.
    TEsquema* Esquema() const { return mEsquema.get(); }
    void CrearDocumento();
    void DestruirDocumento();
    // The view-menu check marks the document object reads.
    const OpcionesVista& Opciones() const { return mOpciones; }
    // The state that goes with the open schematic (connected flag, outlet level window).
    vorn::ContextoEsquema& Contexto() { return mContexto; }
    // The connection points of every element kind, loaded at start-up and again after a
    // catalogue update (RecargarPuntosConexion).
    const TTablaPuntosConexion& TablaPuntosConexion() const { return mPuntosConexion; }
    void RecargarPuntosConexion();

    // Steps that belong to the schematic life cycle and the block clipboard; set by those
    // parts. Without them nothing is recovered or pasted.
    struct Ciclo {
        // Crash recovery: given "FinCorrecto" and "DataPrefix", restores the schematic; false
        // when it could not, so the crash marker is kept for the next start.
        std::function<bool(const std::string&, const std::string&)> RecuperarEsquema;
        // The block clipboard table "Bloque" holds rows.
        std::function<bool()> PuedePegar;
    };
    Ciclo& CicloEsquema() { return mCiclo; }

protected:
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CrearAreaDibujo();
    void RegistrarManejadores();
    // What the document holds now, for the command state.
    void LeerDocumento(EstadoVentana& estado, bool comandos) const;
    void LeerMarcas();

    // Steps of Iniciar.
    // The crash marker "FinCorrecto" and the data folder the crashed run used.
    void LeerMarcaFallo(std::string& finCorrecto, std::string& dataPrefix) const;
    void BorrarMarcaFallo() const;
    // Loads the data folder and points the help at the installation.
    void CargarDatos();
    // Clears what a killed run left; false when an update recovered this program's own file.
    bool LimpiarDatos();
    // Empty panels, hints to the window and the no-schematic state.
    void PrepararSinEsquema();
    void MostrarVentana();
    bool RecuperarEsquema(const std::string& finCorrecto, const std::string& dataPrefix);
    // Finishes or undoes an update a kill interrupted; true (the user told) when it replaced
    // this program's own file, which then must be started again.
    bool RecuperarActualizacion();
    void VaciarTablasBloque();
    QString BaseInstalacion() const;

    ContextoConfiguracion& mCtx;
    OpcionesVista mOpciones;
    vorn::ContextoEsquema mContexto;
    Ciclo mCiclo;
    TTablaPuntosConexion mPuntosConexion;
    vorn::BarraEstado mBarraEstado;
    std::unique_ptr<vorn::BarraComandos> mComandos;
    std::unique_ptr<vorn::Paletas> mPaletas;
    // Before the document object, which draws on its drawing.
    std::unique_ptr<vorn::AreaDibujo> mArea;
    std::unique_ptr<plataforma::datos::Conexion> mTablas;
    std::unique_ptr<TEsquema> mEsquema;
    std::function<bool()> mCerrar;
    QStringList mPasos;
    bool mPistasALaVentana = false;
    QPointer<QEventLoop> mBucle;
};

} // namespace vorn
