#include "vorn/editor/TFmPrincipal.h"

#include "plataforma/ui/Aplicacion.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/CambioFicheros.h"
#include "compartido/ui/TFmAcercade.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/DefinicionMenus.h"
#include "vorn/editor/IconosPrincipal.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/RestosDatos.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace vorn {

namespace {

using plataforma::ui::servicios;

// A hint "tip|status": the first part is the tooltip, the second goes to the status bar.
void ponerPista(QWidget* w, const QString& pista) {
    const int barra = pista.indexOf(QLatin1Char('|'));
    w->setToolTip(barra < 0 ? pista : pista.left(barra));
    w->setStatusTip(barra < 0 ? pista : pista.mid(barra + 1));
}

} // namespace

TFmPrincipal::TFmPrincipal(ContextoConfiguracion& ctx, QWidget* padre)
    : QMainWindow(padre), mCtx(ctx) {
    setObjectName(QStringLiteral("FmPrincipal"));
    setWindowTitle(QString::fromUtf8(kTitulo));
    resize(1024, 740);

    auto* central = new QWidget(this);
    auto* caja = new QVBoxLayout(central);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    CrearMenus();
    CrearBarraHerramientas(central);
    caja->addWidget(findChild<QWidget*>(QStringLiteral("PnButtons")));

    caja->addLayout(mBarraEstado.CrearLineaMensaje(central));

    auto* medio = new QHBoxLayout;
    medio->setSpacing(0);
    CrearPaletas();
    CrearAreaDibujo();
    medio->addWidget(mPnHerramientas);
    medio->addWidget(mArea->PnCAD(), 1);
    medio->addWidget(mPnElementos);
    caja->addLayout(medio, 1);
    setCentralWidget(central);
    mBarraEstado.CrearPaneles(statusBar());

    for (const char* marca : {"Mostrargrid1", "MostrarCajetin", "Alinear"}) {
        connect(mAcciones.value(QString::fromLatin1(marca)), &QAction::toggled, this,
                &TFmPrincipal::LeerMarcas);
    }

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

    // The state the window is built in; Iniciar sets the no-schematic state.
    mEstado.comandos = true;
    mEstado.sinEsquema = true;
    mEstado.guardar = false;
    mEstado.deshacer = false;
    AplicarEstado();
}

TFmPrincipal::~TFmPrincipal() {
    // The view lets go of the drawing before the document and the drawing go.
    mArea->OCXDbCAD()->PonerDibujo(nullptr);
    DestruirDocumento();
}

void TFmPrincipal::CrearMenus() {
    for (const auto& m : DefinicionMenus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.texto));
        menu->setObjectName(QString::fromLatin1(m.nombre));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.nombre));
        menu->setProperty("contextoAyuda", m.contextoAyuda);
        menu->installEventFilter(this);
        mMenus.insert(menu->objectName(), menu);
    }
    for (const auto& d : DefinicionItems()) {
        QMenu* menu = mMenus.value(QString::fromLatin1(d.menu));
        const QString nombre = QString::fromLatin1(d.nombre);
        if (nombre == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        if (d.submenu) {
            QMenu* sub = menu->addMenu(QString::fromUtf8(d.texto));
            sub->setObjectName(nombre);
            sub->menuAction()->setObjectName(nombre);
            mMenus.insert(nombre, sub);
            mAcciones.insert(nombre, sub->menuAction());
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(d.texto));
        a->setObjectName(nombre);
        a->setStatusTip(QString::fromUtf8(d.pista));
        a->setCheckable(d.marcable);
        a->setVisible(d.visible);
        if (*d.atajo != '\0') {
            a->setShortcut(QKeySequence(QString::fromLatin1(d.atajo)));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // A check mark changes only as its handler says, not on every trigger. A tool's item is
        // checked while the tool runs and unchecked when its handler returns, however it ended.
        const bool herramienta = QLatin1String(d.menu) == QLatin1String("imElemento");
        connect(a, &QAction::triggered, this, [this, a, nombre, herramienta] {
            if (a->isCheckable()) {
                a->setChecked(!a->isChecked());
            }
            Ejecutar(nombre);
            if (herramienta) {
                a->setChecked(false);
            }
        });
        mAcciones.insert(nombre, a);
    }
}

QToolButton* TFmPrincipal::NuevoBoton(const char* nombre, const char* pista, const char* icono,
                                      const char* item, QWidget* padre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    ponerPista(b, QString::fromUtf8(pista));
    b->setIcon(IconoBoton(QString::fromLatin1(icono)));
    b->setIconSize(QSize(kLadoIcono, kLadoIcono));
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    b->setFocusPolicy(Qt::NoFocus);
    const QString nombreBoton = b->objectName();
    const QString destino = *item != '\0' ? QString::fromLatin1(item) : nombreBoton;
    mItemDeBoton.insert(nombreBoton, destino);
    connect(b, &QToolButton::clicked, this, [this, b, destino] {
        Ejecutar(destino);
        SoltarHerramienta(b);
    });
    mBotones.insert(nombreBoton, b);
    return b;
}

void TFmPrincipal::CrearBarraHerramientas(QWidget* padre) {
    auto* pn = new QWidget(padre);
    pn->setObjectName(QStringLiteral("PnButtons"));
    pn->setFixedHeight(27);
    auto* fila = new QHBoxLayout(pn);
    fila->setContentsMargins(2, 1, 2, 1);
    fila->setSpacing(0);
    for (const auto& b : BotonesHerramientas()) {
        fila->addWidget(NuevoBoton(b.nombre, b.pista, b.icono, b.item, pn));
        const QString n = QString::fromLatin1(b.nombre);
        if (n == "SbSalir" || n == "SbImprimir" || n == "SbBorrar" || n == "SbResultados" ||
            n == "SbZoomOut" || n == "sbEdPagina" || n == "SbResolver") {
            fila->addSpacing(6);
        }
    }
    fila->addStretch(1);
    auto* logo = new QLabel(QStringLiteral("VORN"), pn);
    logo->setObjectName(QStringLiteral("ImLogo"));
    QFont f = logo->font();
    f.setBold(true);
    f.setItalic(true);
    logo->setFont(f);
    QPalette azul = logo->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    logo->setPalette(azul);
    fila->addWidget(logo);
}

void TFmPrincipal::CrearPaletas() {
    mGrupoPaleta = new QButtonGroup(this);
    auto paleta = [this](const char* nombre, const std::vector<DefinicionBoton>& botones) {
        auto* pn = new QWidget(this);
        pn->setObjectName(QString::fromLatin1(nombre));
        pn->setFixedWidth(29);
        auto* col = new QVBoxLayout(pn);
        col->setContentsMargins(2, 2, 2, 2);
        col->setSpacing(1);
        for (const auto& b : botones) {
            QToolButton* boton = NuevoBoton(b.nombre, b.pista, b.icono, b.item, pn);
            const QString n = boton->objectName();
            boton->setCheckable(true);
            // These three do not stay down.
            if (n == "SbAntena" || n == "SbConmutador4" || n == "SbCableR") {
                boton->setCheckable(false);
            } else {
                mGrupoPaleta->addButton(boton);
            }
            boton->setVisible(n != "SbToma");
            col->addWidget(boton);
        }
        col->addStretch(1);
        return pn;
    };
    mPnHerramientas = paleta("PnHerramientas", BotonesIzquierda());
    ponerPista(mPnHerramientas, QStringLiteral("Insertar texto|Insertar una etiqueta de texto"));
    mPnElementos = paleta("PnElementos", BotonesDerecha());
    // A right click on the two-output and the two-input amplifier opens that amplifier's page.
    for (const auto& [nombre, pagina] :
         {std::pair{"SbAmplificador2", "Amplificador dos salidas.htm"},
          std::pair{"SbAmplificador3", "Amplificador dos entradas.htm"}}) {
        QToolButton* boton = mBotones.value(QString::fromLatin1(nombre));
        boton->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(boton, &QWidget::customContextMenuRequested, this,
                [pagina] { servicios().abrirAyuda(QString::fromUtf8(pagina), 0); });
    }
    mPnHerramientas->hide();
    mPnElementos->hide();
}

void TFmPrincipal::CrearAreaDibujo() {
    mArea = std::make_unique<vorn::AreaDibujo>(this, mBarraEstado, mAcciones.value("Mostrargrid1"),
                                               mAcciones.value("MostrarCajetin"),
                                               mAcciones.value("Alinear"));
    connect(mArea->OCXDbCAD(), &plataforma::cadvista::VistaCad::EsperandoPuntoCambiado, this,
            [this](bool esperando) {
                mEstado.esperandoPunto = esperando;
                AplicarEstado();
            });
    // A change of tab opens that page through the handler of "tsCAD". Without one the tabs are
    // disabled, and a change made by the program only shows which page is current.
    connect(mArea->tsCAD(), &QTabBar::currentChanged, this, [this] {
        if (mManejadores.contains(QStringLiteral("tsCAD"))) {
            Ejecutar(QStringLiteral("tsCAD"));
        }
    });
}

// ---- Commands ---------------------------------------------------------------------------

void TFmPrincipal::PonerManejador(const QString& nombre, std::function<void()> manejador) {
    const std::string orden = nombre.toStdString();
    if (ComandosConocidos().count(orden) == 0 || !manejador) {
        throw std::logic_error("PonerManejador: orden desconocida o vacía: " + orden);
    }
    mManejadores.insert(nombre, std::move(manejador));
    mEstado.conManejador.insert(orden);
    AplicarEstado();
}

void TFmPrincipal::Ejecutar(const QString& nombre) {
    // Every control that runs a command is disabled while the command has no handler, so a
    // name that reaches here without one is a programming error.
    const auto it = mManejadores.constFind(nombre);
    if (it == mManejadores.constEnd()) {
        const std::string orden = nombre.toStdString();
        throw std::logic_error(ComandosConocidos().count(orden) > 0
                                   ? "Ejecutar: la orden no tiene manejador: " + orden
                                   : "Ejecutar: orden desconocida: " + orden);
    }
    const std::function<void()> manejador = *it; // a handler may replace itself
    manejador();
}

void TFmPrincipal::SoltarHerramienta(QToolButton* boton) {
    // A palette tool has ended or was refused: its button comes up and, with the commands on,
    // the pointer goes down again.
    if (!boton->isCheckable() || boton->objectName() == QLatin1String("SbPuntero")) {
        return;
    }
    mGrupoPaleta->setExclusive(false);
    boton->setChecked(false);
    AplicarEstado();
}

QStringList TFmPrincipal::ComandosSinManejador() const {
    QStringList r;
    for (const std::string& nombre : ComandosConocidos()) {
        if (mEstado.conManejador.count(OrdenDe(nombre)) == 0) {
            r << QString::fromStdString(nombre);
        }
    }
    r.sort();
    return r;
}

QAction* TFmPrincipal::Accion(const QString& nombre) const {
    if (QAction* a = mAcciones.value(nombre)) {
        return a;
    }
    QMenu* menu = mMenus.value(nombre);
    return menu != nullptr ? menu->menuAction() : nullptr;
}
QToolButton* TFmPrincipal::Boton(const QString& nombre) const {
    return mBotones.value(nombre);
}

void TFmPrincipal::HabilitarComandos(bool flag) {
    mEstado.comandos = flag;
    mEstado.hayBloque = mEsquema != nullptr && mEsquema->HayBloque;
    mEstado.puedePegar = mCiclo.PuedePegar ? mCiclo.PuedePegar() : false;
    AplicarEstado();
}

void TFmPrincipal::HabilitarMenus(bool flag) {
    mEstado.sinEsquema = flag;
    HabilitarComandos(!flag);
}

void TFmPrincipal::PonerGuardar(bool habilitado) {
    mEstado.guardar = habilitado;
    AplicarEstado();
}

void TFmPrincipal::PonerDeshacer(bool habilitado) {
    mEstado.deshacer = habilitado;
    AplicarEstado();
}

void TFmPrincipal::AplicarEstado() {
    const EstadoComandos e = calcularEstado(mEstado);
    for (auto it = mMenus.constBegin(); it != mMenus.constEnd(); ++it) {
        const auto h = e.habilitado.find(it.key().toStdString());
        if (h != e.habilitado.end()) {
            it.value()->menuAction()->setEnabled(h->second);
        }
    }
    for (auto it = mAcciones.constBegin(); it != mAcciones.constEnd(); ++it) {
        const auto h = e.habilitado.find(it.key().toStdString());
        if (h != e.habilitado.end()) {
            it.value()->setEnabled(h->second);
        }
    }
    for (auto it = mBotones.constBegin(); it != mBotones.constEnd(); ++it) {
        it.value()->setEnabled(e.de(it.key().toStdString()));
    }
    mArea->tsCAD()->setEnabled(e.de("tsCAD"));
    QToolButton* puntero = mBotones.value(QStringLiteral("SbPuntero"));
    mGrupoPaleta->setExclusive(false);
    if (e.punteroPulsado) {
        puntero->setChecked(true);
        for (auto* b : mGrupoPaleta->buttons()) {
            if (b != puntero) {
                b->setChecked(false);
            }
        }
    } else {
        puntero->setChecked(false);
    }
    mGrupoPaleta->setExclusive(!e.punteroPuedeSoltarse);
}

// ---- Start-up ---------------------------------------------------------------------------

QString TFmPrincipal::BaseInstalacion() const {
    // The data folder is the installation's "Db/" folder.
    const QString prefijo = QString::fromStdString(mCtx.PrefijoDatos);
    return prefijo.left(std::max<qsizetype>(0, prefijo.size() - 3));
}

bool TFmPrincipal::RecuperarEsquema(const std::string& finCorrecto, const std::string& dataPrefix) {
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
        reiniciar = catalogo::ReemplazaElPrograma(
            catalogo::RecuperarCambioInterrumpido(mCtx.PrefijoDatos), mCtx.ProgramaPropio);
    });
    if (reiniciar) {
        plataforma::ui::mostrarMensaje(QString::fromUtf8(catalogo::kVolverAIniciar),
                                       QString::fromUtf8(kTitulo),
                                       plataforma::ui::Icono::Informacion);
    }
    return reiniciar;
}

void TFmPrincipal::HabilitarBotonesPresupuestos() {
    const QString base = BaseInstalacion();
    mEstado.tasalia = QFileInfo::exists(base + QStringLiteral("Bin/Tasalia"));
    // Like sbTasalia: a button that would start a missing program does nothing, so it is off.
    mEstado.presupuestos = QFileInfo::exists(base + QStringLiteral("Bin/presupuestos"));
    AplicarEstado();
}

void TFmPrincipal::VaciarTablasBloque() {
    plataforma::datos::Conexion bd(mCtx.PrefijoDatos);
    VaciarBloques(bd);
}

void TFmPrincipal::Iniciar() {
    namespace reg = plataforma::registro;
    mPasos.clear();
    std::string finCorrecto;
    std::string dataPrefix;
    {
        reg::Registro r(reg::Raiz::Usuarios, mCtx.FicheroRegistro);
        if (r.abrirClave(compartido::claves::Principal, true)) {
            finCorrecto = r.leerTexto(compartido::valores::FinCorrecto);
            dataPrefix = r.leerTexto(compartido::valores::DataPrefix);
        }
    }
    mPasos << QStringLiteral("LeerRegistro");

    plataforma::ui::protegido([&] { CargarPrefijoDatos(mCtx); });
    if (!mCtx.DirPrograma.empty()) {
        plataforma::ui::ponerDirectorioAyuda(QString::fromStdString(mCtx.DirPrograma) +
                                             QStringLiteral("/Ayuda"));
    }
    mPasos << QStringLiteral("CargarPrefijoDatos");

    // What a run killed half-way left in the data folder goes before anything reads it. A
    // second start never gets here, so no run of ours is using those entries. An update of the
    // catalogue a kill interrupted is finished or undone before any table is opened.
    if (!mCtx.PrefijoDatos.empty()) {
        if (RecuperarActualizacion()) {
            mPasos << QStringLiteral("Reiniciar");
            return;
        }
        plataforma::ui::protegido([&] {
            plataforma::datos::Conexion bd(mCtx.PrefijoDatos);
            LimpiarRestos(bd);
        });
    }
    mPasos << QStringLiteral("LimpiarRestos");

    bool recuperado = false;
    plataforma::ui::protegido([&] { recuperado = RecuperarEsquema(finCorrecto, dataPrefix); });
    mPasos << QStringLiteral("RecuperarEsquema");

    HabilitarBotonesPresupuestos();
    mPasos << QStringLiteral("BotonesPresupuestos");

    // The crash marker is emptied only when nothing is left to recover.
    if (recuperado) {
        plataforma::ui::protegido([&] {
            reg::Registro r(reg::Raiz::Usuarios, mCtx.FicheroRegistro);
            r.abrirClave(compartido::claves::Principal, true);
            r.escribirTexto(compartido::valores::FinCorrecto, "");
        });
    }
    mPasos << QStringLiteral("FinCorrecto");

    plataforma::ui::protegido([&] { VaciarTablasBloque(); });
    mPasos << QStringLiteral("VaciarBloque");

    mPnElementos->hide();
    mPnHerramientas->hide();
    plataforma::ui::protegido([&] { CrearDocumento(); });
    mPasos << QStringLiteral("CrearDocumento");

    mPistasALaVentana = true;
    for (int i = 0; i < BarraEstado::kPaneles; ++i) {
        mBarraEstado.PonerPanel(i, {});
    }
    MostrarTipoPagina();
    HabilitarMenus(true);
    mPasos << QStringLiteral("HabilitarMenus");

    plataforma::ui::protegido([&] { RecargarPuntosConexion(); });
    mPasos << QStringLiteral("CargarPuntosConexion");

    setWindowTitle(QString::fromUtf8(kTitulo));
    mArea->MostrarFondo();
    plataforma::ui::MostrarPrincipal(*this, plataforma::ui::Presentacion::Maximizada);
    mArea->PnCADResize();
    mPasos << QStringLiteral("Mostrar");
    QEventLoop bucle;
    mBucle = &bucle;
    bucle.exec();
    mBucle = nullptr;
}

void TFmPrincipal::RecargarPuntosConexion() {
    if (mTablas) {
        CargarPuntosConexion(*mTablas, mPuntosConexion);
    }
}

void TFmPrincipal::CrearDocumento() {
    mTablas = std::make_unique<plataforma::datos::Conexion>(mCtx.PrefijoDatos);
    const QColor fondo = palette().color(QPalette::Window);
    mEsquema = std::make_unique<TEsquema>(mArea->Dibujo(), *mTablas, mCtx, &mOpciones,
                                          plataforma::cad::ColorRGB{std::uint8_t(fondo.red()),
                                                                    std::uint8_t(fondo.green()),
                                                                    std::uint8_t(fondo.blue())});
    mEsquema->EnlazarConectado(&mContexto.EsquemaConectado);
    mArea->PonerEsquema(mEsquema.get());
}

void TFmPrincipal::DestruirDocumento() {
    mArea->PonerEsquema(nullptr);
    mEsquema.reset();
    mTablas.reset();
}

void TFmPrincipal::LeerMarcas() {
    mOpciones.MostrarGrid = mAcciones.value(QStringLiteral("Mostrargrid1"))->isChecked();
    mOpciones.MostrarCajetin = mAcciones.value(QStringLiteral("MostrarCajetin"))->isChecked();
    mOpciones.AlinearAGrid = mAcciones.value(QStringLiteral("Alinear"))->isChecked();
}

// ---- Close ------------------------------------------------------------------------------

bool TFmPrincipal::FormCloseQuery() {
    // Refused with no message while a tool, a move or any point input runs.
    if (!calcularEstado(mEstado).de("imArchivo")) {
        return false;
    }
    if (mEsquema != nullptr && !mEsquema->Codigo.empty()) {
        return mCerrar ? mCerrar() : false;
    }
    return plataforma::ui::mostrarMensaje(
               QStringLiteral("¿Desea Ud. terminar la ejecución de la aplicación?"),
               QStringLiteral("Salir de VORN 2.0"), plataforma::ui::Icono::Pregunta,
               plataforma::ui::BtSi | plataforma::ui::BtNo) == plataforma::ui::BtSi;
}

void TFmPrincipal::FormClose() {
    plataforma::ui::protegido([&] { VaciarTablasBloque(); });
    plataforma::ui::protegido([&] { CerrarVista(); });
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
    if (evento->type() == QEvent::StatusTip) {
        if (mPistasALaVentana) {
            MostrarHint(static_cast<QStatusTipEvent*>(evento)->tip());
        }
        return true;
    }
    return QMainWindow::event(evento);
}

bool TFmPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        // F1 inside an open menu: that menu's help topic.
        if (auto* menu = qobject_cast<QMenu*>(objeto)) {
            const int contexto = menu->property("contextoAyuda").toInt();
            if (contexto != 0) {
                menu->close();
                servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), contexto);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

} // namespace vorn
