#pragma once
// The main window of vorn: tool bar, red message line with the progress bar, the two element
// palettes, the drawing area (background picture, drawing control, page tabs) and the status
// bar with six panels. It owns the command state (see EstadoComandos.h) and routes every menu
// item and button to the handler registered under its name, so the tools, the schematic life
// cycle, the page commands and the solver plug in from their own files.
//
// Start-up (Iniciar) ends by showing the window and returns when it closes.

#include "vorn/editor/AreaDibujo.h"
#include "vorn/editor/BarraEstado.h"
#include "vorn/editor/EstadoComandos.h"
#include "vorn/modelo/ContextoEsquema.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QButtonGroup;
class QEventLoop;
class QLabel;
class QMenu;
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
    static constexpr char kFicheroAyuda[] = "AYUDADIBUJO.HLP";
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
    void HabilitarComandos(bool flag);
    void HabilitarMenus(bool flag);
    // "&Guardar" and "Deshacer", switched by the schematic life cycle.
    void PonerGuardar(bool habilitado);
    void PonerDeshacer(bool habilitado);
    const EstadoVentana& Estado() const { return mEstado; }
    // The handler of a menu item (by objectName); buttons run the handler of their item. A
    // command is enabled only once it has a handler (EstadoComandos.h), so registering one is
    // what turns its item and buttons on. An unknown name throws std::logic_error.
    void PonerManejador(const QString& nombre, std::function<void()> manejador);
    // Runs a command's handler; a name that is unknown or has no handler throws
    // std::logic_error (the controls of such a command are disabled).
    void Ejecutar(const QString& nombre);
    // Items, buttons and the page tabs that have no handler.
    QStringList ComandosSinManejador() const;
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
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearMenus();
    void CrearBarraHerramientas(QWidget* padre);
    void CrearPaletas();
    void CrearAreaDibujo();
    QToolButton* NuevoBoton(const char* nombre, const char* pista, const char* icono,
                            const char* item, QWidget* padre);
    void AplicarEstado();
    void SoltarHerramienta(QToolButton* boton);
    void LeerMarcas();

    // Steps of Iniciar.
    bool RecuperarEsquema(const std::string& finCorrecto, const std::string& dataPrefix);
    // Finishes or undoes an update a kill interrupted; true (the user told) when it replaced
    // this program's own file, which then must be started again.
    bool RecuperarActualizacion();
    void VaciarTablasBloque();
    QString BaseInstalacion() const;

    ContextoConfiguracion& mCtx;
    EstadoVentana mEstado;
    OpcionesVista mOpciones;
    vorn::ContextoEsquema mContexto;
    Ciclo mCiclo;
    TTablaPuntosConexion mPuntosConexion;
    vorn::BarraEstado mBarraEstado;
    // Before the document object, which draws on its drawing.
    std::unique_ptr<vorn::AreaDibujo> mArea;
    std::unique_ptr<plataforma::datos::Conexion> mTablas;
    std::unique_ptr<TEsquema> mEsquema;
    std::function<bool()> mCerrar;
    QStringList mPasos;
    bool mPistasALaVentana = false;
    QPointer<QEventLoop> mBucle;

    QHash<QString, QAction*> mAcciones;
    QHash<QString, QMenu*> mMenus;
    QHash<QString, QToolButton*> mBotones;
    QHash<QString, QString> mItemDeBoton;
    QHash<QString, std::function<void()>> mManejadores;
    QButtonGroup* mGrupoPaleta = nullptr;

    QWidget* mPnHerramientas = nullptr;
    QWidget* mPnElementos = nullptr;
};

} // namespace vorn
