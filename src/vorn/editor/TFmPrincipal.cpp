/*
 * The main window: a command bar with menus and toolbar, a message line, the two palettes on
 * either side of the drawing area, and a status bar. Commands reach their code through named
 * handlers registered with the command bar. State changes go through CambiarEstado, and the bar's
 * EstadoAplicado signal passes the applied state on to the page tabs and the palettes. Iniciar
 * runs the start-up sequence, then blocks in a local event loop that closeEvent quits. The
 * document, made of the table connection and the schematic, is created there and destroyed on
 * close or on destruction, schematic first.
 */
#include "vorn/editor/TFmPrincipal.h"

#include "plataforma/ui/Aplicacion.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/CambioFicheros.h"
#include "compartido/ui/TFmAcercade.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/informe/ImpresoraSesion.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/dialogos/TextosDialogos.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/RestosDatos.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace vorn {

using plataforma::ui::servicios;

TFmPrincipal::TFmPrincipal(ContextoConfiguracion& ctx, QWidget* padre)
    : QMainWindow(padre), mCtx(ctx) {
    setObjectName(QStringLiteral("FmPrincipal"));
    setWindowTitle(QString::fromUtf8(kTitulo));
    resize(1024, 740);

    auto* central = new QWidget(this);
    auto* caja = new QVBoxLayout(central);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    // The command bar comes first: the palettes hold a reference to it, and the drawing area takes
    // three of its actions.
    mComandos = std::make_unique<vorn::BarraComandos>();
    mComandos->CrearMenus(menuBar());
    caja->addWidget(mComandos->CrearBarraHerramientas(central));

    caja->addLayout(mBarraEstado.CrearLineaMensaje(central));

    auto* medio = new QHBoxLayout;
    medio->setSpacing(0);
    // Made before CrearAreaDibujo, whose EstadoAplicado handler calls mPaletas.
    mPaletas = std::make_unique<vorn::Paletas>(this, *mComandos);
    CrearAreaDibujo();
    medio->addWidget(mPaletas->PnHerramientas());
    medio->addWidget(mArea->PnCAD(), 1);
    medio->addWidget(mPaletas->PnElementos());
    caja->addLayout(medio, 1);
    setCentralWidget(central);
    mBarraEstado.CrearPaneles(statusBar());

    // These three checkable actions keep mOpciones in step through LeerMarcas whenever they
    // change.
    for (const char* marca : {"Mostrargrid1", "MostrarCajetin", "Alinear"}) {
        connect(Accion(QString::fromLatin1(marca)), &QAction::toggled, this,
                &TFmPrincipal::LeerMarcas);
    }
    RegistrarManejadores();

    // The state the window is built in; Iniciar sets the no-schematic state.
    mComandos->CambiarEstado([](EstadoVentana& e) {
        e.comandos = true;
        e.sinEsquema = true;
        e.guardar = false;
        e.deshacer = false;
    });
}

TFmPrincipal::~TFmPrincipal() {
    // The view lets go of the drawing before the document and the drawing go.
    mArea->OCXDbCAD()->PonerDibujo(nullptr);
    DestruirDocumento();
}

void TFmPrincipal::CrearAreaDibujo() {
    mArea = std::make_unique<vorn::AreaDibujo>(this, mBarraEstado, Accion("Mostrargrid1"),
                                               Accion("MostrarCajetin"), Accion("Alinear"));
    // The command bar applies the state to what it made; the tabs and the pointer follow.
    connect(mComandos.get(), &BarraComandos::EstadoAplicado, this, [this](const EstadoComandos& e) {
        // The tabs follow the state's tsCAD entry, and the palettes follow the whole state.
        mArea->tsCAD()->setEnabled(e.de("tsCAD"));
        mPaletas->AplicarEstado(e);
    });
    // While the view waits for a point, esperandoPunto is set in the state so that commands can
    // refuse to run.
    connect(mArea->OCXDbCAD(), &plataforma::cadvista::VistaCad::EsperandoPuntoCambiado, this,
            [this](bool esperando) {
                mComandos->CambiarEstado(
                    [esperando](EstadoVentana& e) { e.esperandoPunto = esperando; });
            });
    // A change of tab opens that page through the handler of "tsCAD". Without one the tabs are
    // disabled, and a change made by the program only shows which page is current.
    connect(mArea->tsCAD(), &QTabBar::currentChanged, this, [this] {
        if (mComandos->TieneManejador(QStringLiteral("tsCAD"))) {
            Ejecutar(QStringLiteral("tsCAD"));
        }
    });
}

// ---- Commands ---------------------------------------------------------------------------

void TFmPrincipal::RegistrarManejadores() {
    PonerManejador(QStringLiteral("imSalir"), [this] { imSalirClick(); });
    PonerManejador(QStringLiteral("SbSalir"), [this] { SbSalirClick(); });
    PonerManejador(QStringLiteral("imAcerca"), [this] { imAcercaClick(); });
    PonerManejador(QStringLiteral("imZoomIn"), [this] { mArea->imZoomInClick(); });
    PonerManejador(QStringLiteral("imZoomOut"), [this] { mArea->imZoomOutClick(); });
    PonerManejador(QStringLiteral("imZoomNormal"), [this] { mArea->imZoomNormalClick(); });
    PonerManejador(QStringLiteral("imZoomZona"), [this] { mArea->imZoomZonaClick(); });
    PonerManejador(QStringLiteral("imOverview"), [this] { mArea->imOverviewClick(); });
    PonerManejador(QStringLiteral("imRefrescar"), [this] { mArea->imrefrescarClick(); });
    PonerManejador(QStringLiteral("Mostrargrid1"), [this] { mArea->Mostrargrid1Click(); });
    PonerManejador(QStringLiteral("MostrarCajetin"), [this] { mArea->MostrarCajetinClick(); });
    PonerManejador(QStringLiteral("Alinear"), [this] { mArea->AlinearClick(); });
    PonerManejador(QStringLiteral("imConfigurarImpresora"),
                   [this] { imConfigurarImpresoraClick(); });
    PonerManejador(QStringLiteral("imIndice"), [this] { imIndiceClick(); });
    PonerManejador(QStringLiteral("imAyudadeAuda"), [this] { imAyudadeAudaClick(); });
    PonerManejador(QStringLiteral("sbTasalia"), [this] { sbTasaliaClick(); });
    PonerManejador(QStringLiteral("sbPresupuestos"), [this] { sbPresupuestosClick(); });
}

void TFmPrincipal::PonerManejador(const QString& nombre, std::function<void()> manejador) {
    mComandos->PonerManejador(nombre, std::move(manejador));
}
void TFmPrincipal::Ejecutar(const QString& nombre) {
    mComandos->Ejecutar(nombre);
}
QAction* TFmPrincipal::Accion(const QString& nombre) const {
    return mComandos->Accion(nombre);
}
QToolButton* TFmPrincipal::Boton(const QString& nombre) const {
    return mComandos->Boton(nombre);
}

// hayBloque is false without a schematic, and puedePegar is false until the life cycle sets
// PuedePegar.
void TFmPrincipal::LeerDocumento(EstadoVentana& estado, bool comandos) const {
    estado.comandos = comandos;
    estado.hayBloque = mEsquema != nullptr && mEsquema->HayBloque;
    estado.puedePegar = mCiclo.PuedePegar ? mCiclo.PuedePegar() : false;
}

void TFmPrincipal::HabilitarComandos(bool flag) {
    mComandos->CambiarEstado([&](EstadoVentana& e) { LeerDocumento(e, flag); });
}

// flag true means no schematic is open and the commands are off; flag false means the reverse.
void TFmPrincipal::HabilitarMenus(bool flag) {
    mComandos->CambiarEstado([&](EstadoVentana& e) {
        e.sinEsquema = flag;
        LeerDocumento(e, !flag);
    });
}

// ---- Status bar -------------------------------------------------------------------------

void TFmPrincipal::MostrarHint(const QString& pista) {
    mBarraEstado.MostrarPista(pista);
}

void TFmPrincipal::MostrarTipoPagina() {
    // Page types 1 to 4 map to these names, so TipoPagina 3 shows SMATV. Any other value,
    // including 0 when no schematic exists, empties the panel.
    static const char* const kTipos[] = {"", "MATV", "SMATV", "SCATV", "ICT"};
    const int t = mEsquema != nullptr ? mEsquema->TipoPagina : 0;
    mBarraEstado.MostrarTipo(t >= 1 && t <= 4 ? QString::fromLatin1(kTipos[t]) : QString());
}

void TFmPrincipal::MostrarNumeroPagina() {
    if (mEsquema == nullptr) {
        return;
    }
    // Pages are numbered from 1 and tabs from 0, so page 1 is tab 0. Qt emits currentChanged only
    // when the index actually changes, so re-showing the current page opens nothing.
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
        // The selection is cleared before the pages are stored.
        mEsquema->QuitarSeleccion();
        // With no schematic open no row can match: the tables are not touched.
        if (!mEsquema->Codigo.empty()) {
            try {
                // Any exception is kept rather than raised, so the session still ends and the
                // window is still reset.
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
    // Status panels 0 to 4 are emptied.
    for (int i = 0; i <= 4; ++i) {
        mBarraEstado.PonerPanel(i, {});
    }
    // No page is shown: panel 0 stays empty rather than naming the last page's type.
    HabilitarMenus(true);
    // Emptying the tabs must not open a page.
    mArea->VaciarPestanas();
    if (mEsquema != nullptr) {
        // The code is cleared last, because the save above needs it. Afterwards FormCloseQuery
        // sees no open schematic.
        mEsquema->Codigo.clear();
    }
    // Raised only after every step of the close has run.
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

// ---- Start-up ---------------------------------------------------------------------------

QString TFmPrincipal::BaseInstalacion() const {
    // The data folder is the installation's "Db/" folder.
    const QString prefijo = QString::fromStdString(mCtx.PrefijoDatos);
    // The last three characters, the data folder's "Db/", are dropped: "base/Db/" becomes "base/".
    // A prefix shorter than three characters gives an empty string.
    return prefijo.left(std::max<qsizetype>(0, prefijo.size() - 3));
}

bool TFmPrincipal::RecuperarEsquema(const std::string& finCorrecto, const std::string& dataPrefix) {
    // An empty marker means nothing is left to recover.
    if (finCorrecto.empty()) {
        return true;
    }
    if (!mCiclo.RecuperarEsquema) {
        return false; // without the life cycle nothing is restored, and the marker stays
    }
    return mCiclo.RecuperarEsquema(finCorrecto, dataPrefix);
}

bool TFmPrincipal::RecuperarActualizacion() {
    namespace catalogo = compartido::catalogo;
    bool reiniciar = false;
    plataforma::ui::protegido([&] {
        // Any leftover catalogue change is finished or undone. A true result means that change
        // replaced this program, which must start again.
        reiniciar = catalogo::ReemplazaElPrograma(
            catalogo::RecuperarCambioInterrumpido(mCtx.PrefijoDatos), mCtx.ProgramaPropio);
    });
    if (reiniciar) {
        plataforma::ui::mostrarMensaje(QString::fromUtf8(catalogo::kVolverAIniciar),
                                       QString::fromUtf8(kTitulo),
                                       plataforma::ui::Icono::Informacion);
    }
    // A true result makes LimpiarDatos return false, and Iniciar stops before showing the window.
    return reiniciar;
}

void TFmPrincipal::HabilitarBotonesPresupuestos() {
    const QString base = BaseInstalacion();
    mComandos->CambiarEstado([&base](EstadoVentana& e) {
        // The buttons are checked once, at start-up, against the files as they are then.
        e.tasalia = QFileInfo::exists(base + QStringLiteral("Bin/Tasalia"));
        // Like sbTasalia: a button that would start a missing program does nothing, so it is
        // off.
        e.presupuestos = QFileInfo::exists(base + QStringLiteral("Bin/presupuestos"));
    });
}

void TFmPrincipal::VaciarTablasBloque() {
    // Opens its own short-lived connection, separate from mTablas. This runs both before the
    // document exists and when closing.
    plataforma::datos::Conexion bd(mCtx.PrefijoDatos);
    VaciarBloques(bd);
}

void TFmPrincipal::LeerMarcaFallo(std::string& finCorrecto, std::string& dataPrefix) const {
    namespace reg = plataforma::registro;
    reg::Registro r(reg::Raiz::Usuarios, mCtx.FicheroRegistro);
    // When the key cannot be opened, both strings keep the values the caller passed, which are
    // empty from Iniciar.
    if (r.abrirClave(compartido::claves::Principal, true)) {
        finCorrecto = r.leerTexto(compartido::valores::FinCorrecto);
        dataPrefix = r.leerTexto(compartido::valores::DataPrefix);
    }
}

void TFmPrincipal::BorrarMarcaFallo() const {
    namespace reg = plataforma::registro;
    reg::Registro r(reg::Raiz::Usuarios, mCtx.FicheroRegistro);
    r.abrirClave(compartido::claves::Principal, true);
    // Writes an empty FinCorrecto, which later starts read as nothing to recover. The result of
    // opening the key is not checked.
    r.escribirTexto(compartido::valores::FinCorrecto, "");
}

void TFmPrincipal::CargarDatos() {
    plataforma::ui::protegido([&] { CargarPrefijoDatos(mCtx); });
    // The help folder is set only when the program folder is known.
    if (!mCtx.DirPrograma.empty()) {
        plataforma::ui::ponerDirectorioAyuda(QString::fromStdString(mCtx.DirPrograma) +
                                             QStringLiteral("/Ayuda"));
    }
}

bool TFmPrincipal::LimpiarDatos() {
    // What a run killed half-way left in the data folder goes before anything reads it. A
    // second start never gets here, so no run of ours is using those entries. An update of the
    // catalogue a kill interrupted is finished or undone before any table is opened.
    if (mCtx.PrefijoDatos.empty()) {
        // Without a data prefix there is nothing to clean and no catalogue to recover, so start-up
        // goes on.
        return true;
    }
    if (RecuperarActualizacion()) {
        return false;
    }
    plataforma::ui::protegido([&] {
        plataforma::datos::Conexion bd(mCtx.PrefijoDatos);
        LimpiarRestos(bd);
    });
    return true;
}

void TFmPrincipal::PrepararSinEsquema() {
    // Status tips reach the message line only from here on; before this, event() swallows them.
    mPistasALaVentana = true;
    for (int i = 0; i < BarraEstado::kPaneles; ++i) {
        mBarraEstado.PonerPanel(i, {});
    }
    MostrarTipoPagina();
    HabilitarMenus(true);
}

void TFmPrincipal::MostrarVentana() {
    setWindowTitle(QString::fromUtf8(kTitulo));
    mArea->MostrarFondo();
    plataforma::ui::MostrarPrincipal(*this, plataforma::ui::Presentacion::Maximizada);
    // Resized after the window is shown maximised, so the drawing panel gets its final size.
    mArea->PnCADResize();
}

void TFmPrincipal::Iniciar() {
    mPasos.clear();
    std::string finCorrecto;
    std::string dataPrefix;
    LeerMarcaFallo(finCorrecto, dataPrefix);
    mPasos << QStringLiteral("LeerRegistro");
    CargarDatos();
    mPasos << QStringLiteral("CargarPrefijoDatos");
    // A restart stops Iniciar before the window shows and without entering the loop below, so the
    // caller regains control at once.
    if (!LimpiarDatos()) {
        mPasos << QStringLiteral("Reiniciar");
        return;
    }
    mPasos << QStringLiteral("LimpiarRestos");
    bool recuperado = false;
    plataforma::ui::protegido([&] { recuperado = RecuperarEsquema(finCorrecto, dataPrefix); });
    mPasos << QStringLiteral("RecuperarEsquema");
    HabilitarBotonesPresupuestos();
    mPasos << QStringLiteral("BotonesPresupuestos");
    // The crash marker is emptied only when nothing is left to recover.
    if (recuperado) {
        plataforma::ui::protegido([&] { BorrarMarcaFallo(); });
    }
    mPasos << QStringLiteral("FinCorrecto");
    // Block tables are emptied before the document and its connection are created.
    plataforma::ui::protegido([&] { VaciarTablasBloque(); });
    mPasos << QStringLiteral("VaciarBloque");
    mPaletas->Ocultar();
    plataforma::ui::protegido([&] { CrearDocumento(); });
    mPasos << QStringLiteral("CrearDocumento");
    PrepararSinEsquema();
    mPasos << QStringLiteral("HabilitarMenus");
    plataforma::ui::protegido([&] { RecargarPuntosConexion(); });
    mPasos << QStringLiteral("CargarPuntosConexion");
    MostrarVentana();
    mPasos << QStringLiteral("Mostrar");
    // A local loop: mBucle lets closeEvent quit it, so Iniciar returns only once the close has
    // been accepted.
    QEventLoop bucle;
    mBucle = &bucle;
    bucle.exec();
    mBucle = nullptr;
}

void TFmPrincipal::RecargarPuntosConexion() {
    // mTablas is empty if CrearDocumento did not finish, and then no points are loaded.
    if (mTablas) {
        CargarPuntosConexion(*mTablas, mPuntosConexion);
    }
}

void TFmPrincipal::CrearDocumento() {
    // The tables come first because TEsquema keeps a reference to them. The window's background
    // colour is passed on as RGB bytes.
    mTablas = std::make_unique<plataforma::datos::Conexion>(mCtx.PrefijoDatos);
    const QColor fondo = palette().color(QPalette::Window);
    mEsquema = std::make_unique<TEsquema>(mArea->Dibujo(), *mTablas, mCtx, &mOpciones,
                                          plataforma::cad::ColorRGB{std::uint8_t(fondo.red()),
                                                                    std::uint8_t(fondo.green()),
                                                                    std::uint8_t(fondo.blue())});
    // Points at a member of this window, which outlives mEsquema.
    mEsquema->EnlazarConectado(&mContexto.EsquemaConectado);
    mArea->PonerEsquema(mEsquema.get());
}

void TFmPrincipal::DestruirDocumento() {
    // The reverse of CrearDocumento: the area lets go first, then the schematic goes before the
    // tables it refers to.
    mArea->PonerEsquema(nullptr);
    mEsquema.reset();
    mTablas.reset();
}

void TFmPrincipal::LeerMarcas() {
    mOpciones.MostrarGrid = Accion(QStringLiteral("Mostrargrid1"))->isChecked();
    mOpciones.MostrarCajetin = Accion(QStringLiteral("MostrarCajetin"))->isChecked();
    mOpciones.AlinearAGrid = Accion(QStringLiteral("Alinear"))->isChecked();
}

// ---- Close ------------------------------------------------------------------------------

bool TFmPrincipal::FormCloseQuery() {
    // Refused with no message while a tool, a move or any point input runs.
    if (!calcularEstado(mComandos->Estado()).de("imArchivo")) {
        return false;
    }
    if (mEsquema != nullptr && !mEsquema->Codigo.empty()) {
        // With a schematic open, the life cycle's mCerrar decides; without one, the close is
        // refused.
        return mCerrar ? mCerrar() : false;
    }
    // With no schematic open, only a Yes answer lets the window close.
    return plataforma::ui::mostrarMensaje(
               QStringLiteral("¿Desea Ud. terminar la ejecución de la aplicación?"),
               QStringLiteral("Salir de VORN 2.0"), plataforma::ui::Icono::Pregunta,
               plataforma::ui::BtSi | plataforma::ui::BtNo) == plataforma::ui::BtSi;
}

void TFmPrincipal::FormClose() {
    plataforma::ui::protegido([&] { VaciarTablasBloque(); });
    plataforma::ui::protegido([&] { CerrarVista(); });
    // The area is hidden before the document goes, which DestruirDocumento does last.
    mArea->OcultarAlCerrar();
    DestruirDocumento();
    // The help window, a window of the program, goes with the application object.
}

void TFmPrincipal::closeEvent(QCloseEvent* evento) {
    if (!FormCloseQuery()) {
        evento->ignore();
        return;
    }
    FormClose();
    evento->accept();
    // Quitting the loop lets Iniciar return, and with it TFmLogo::Arrancar.
    if (mBucle) {
        mBucle->quit();
    }
}

void TFmPrincipal::imSalirClick() {
    close();
}
void TFmPrincipal::SbSalirClick() {
    close();
}

void TFmPrincipal::imAcercaClick() {
    compartido::TFmAcercade acerca(compartido::TFmAcercade::kLineaVorn, {}, this);
    servicios().ejecutar(acerca);
}

bool TFmPrincipal::event(QEvent* evento) {
    // Status tips are always consumed, so QMainWindow never shows them in its own status bar. They
    // reach the message line only after PrepararSinEsquema.
    if (evento->type() == QEvent::StatusTip) {
        if (mPistasALaVentana) {
            MostrarHint(static_cast<QStatusTipEvent*>(evento)->tip());
        }
        return true;
    }
    return QMainWindow::event(evento);
}

} // namespace vorn
