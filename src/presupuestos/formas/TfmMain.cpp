/*
 * Runs the main window: a Proceso menu and a toolbar built from one table of commands, a Help
 * menu, and a painted background. The data folder's connection is created on the first command
 * that needs it. It is kept for the window's life and handed to each dialog, which each command
 * opens modally and frees when it returns. F1 on a highlighted Proceso item opens that command's
 * help topic through the menu's event filter. Closing by any route asks for confirmation in
 * closeEvent.
 */
#include "presupuestos/formas/TfmMain.h"

#include "presupuestos/formas/AvisosVentana.h"

#include "compartido/ConfiguracionRegional.h"
#include "compartido/ui/TFmAcercade.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "presupuestos/formas/ComandoProtegido.h"
#include "presupuestos/formas/TfmCabeceras.h"
#include "presupuestos/formas/TfmConfiguracion.h"
#include "presupuestos/formas/TfmSelecPed.h"
#include "presupuestos/formas/TfmSelecPres.h"
#include "presupuestos/nucleo/CatalogoTablas.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace presupuestos {

using plataforma::ui::Boton;
using plataforma::ui::Icono;

// Handed to the about dialog together with its line of text.
const QString TfmMain::kDireccionWeb = QStringLiteral("http://www.quorlan.es/");

namespace {

// Name of the property holding each Proceso item's help topic, written when the menu is built and
// read by eventFilter.
constexpr char kPropiedadContexto[] = "contextoAyuda";

// The background picture, drawn to fill the whole client area.
class Fondo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The gradient runs top to bottom. Ten rings, radii 40 to 364 in steps of 36, are centred
    // right of middle. The font sizes follow the height with floors of 20 and 12: an area 560 high
    // gives 40 and 20 points.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient degradado(0, 0, 0, height());
        degradado.setColorAt(0, QColor(24, 52, 104));
        degradado.setColorAt(1, QColor(112, 146, 196));
        p.fillRect(rect(), degradado);
        p.setRenderHint(QPainter::Antialiasing);
        // Rings of a reception dish, faintly, behind the title.
        p.setPen(QPen(QColor(255, 255, 255, 40), 3));
        const QPointF centro(width() * 0.78, height() * 0.62);
        for (int r = 40; r < 400; r += 36) p.drawEllipse(centro, r, r);
        QFont grande = font();
        grande.setPointSize(std::max(20, height() / 14));
        grande.setBold(true);
        p.setFont(grande);
        p.setPen(QColor(255, 255, 255, 220));
        p.drawText(rect().adjusted(40, 0, 0, -height() / 6), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("VORN 2.0"));
        QFont media = font();
        media.setPointSize(std::max(12, height() / 28));
        p.setFont(media);
        p.drawText(rect().adjusted(44, height() / 8, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Presupuestos y Pedidos"));
    }
};

} // namespace

TfmMain::TfmMain(QWidget* padre) : QMainWindow(padre) {
    setObjectName("fmMain");
    setWindowTitle(QStringLiteral("VORN 2.0: Presupuestos y Pedidos"));
    resize(800, 600);

    auto* barra = new QStatusBar(this);
    setStatusBar(barra);

    // The commands of the window, in menu order. A command with no handler (nullptr) has no
    // window to open yet: its menu item and its button are created disabled. Giving it its
    // handler here is what enables both.
    struct Orden {
        const char* item;     // menu item of "&Proceso"
        const char* hintItem; // its status-bar hint
        const char* boton;    // objectName of its button
        const char* textoBoton;
        QStyle::StandardPixmap icono;
        const char* hintBoton;
        void (TfmMain::*manejador)();
        int contextoAyuda; // the topic F1 opens while the menu item is highlighted
    };
    // Each row yields one menu item and one button with the same handler, so both are enabled or
    // disabled together.
    const Orden ordenes[] = {
        {"&Presupuestos", "Activa la edición de presupuestos", "buPresupuestos", "Presupuestos",
         QStyle::SP_FileDialogDetailedView, "Presupuestos|Permite la edición de Presupuestos",
         &TfmMain::buPresupuestosClick, 1010},
        {"Pe&didos", "Activa la edición de pedidos", "buPedidos", "Pedidos",
         QStyle::SP_FileDialogListView, "Pedidos|Permite la edición de Pedidos",
         &TfmMain::buPedidosClick, 2010},
        {"Ca&beceras", "Da paso a la edición de cabeceras", "buCabeceras", "Cabeceras",
         QStyle::SP_DriveNetIcon, "Cabeceras|Permite la edición de Cabeceras",
         &TfmMain::buCabecerasClick, 3000},
        {"&Configuración", "Activa la pantalla de configuración", "buConfigurar", "Configuración",
         QStyle::SP_FileDialogInfoView, "Configuración|Permite editar la configuración",
         &TfmMain::buConfiguracionClick, 500},
    };

    // An action with no handler is added disabled; a null atajo leaves it with no shortcut.
    auto accion = [this](QMenu* menu, const QString& texto, const QString& hint,
                         void (TfmMain::*manejador)(), QKeySequence atajo = {}) {
        auto* a = menu->addAction(texto);
        a->setStatusTip(hint);
        if (!atajo.isEmpty()) a->setShortcut(atajo);
        if (manejador != nullptr)
            ConectarProtegido(a, &QAction::triggered, this, manejador);
        else
            a->setEnabled(false);
        return a;
    };
    QMenu* proceso = menuBar()->addMenu(QStringLiteral("&Proceso"));
    for (const Orden& o : ordenes) {
        // The separator is keyed on the handler: it goes before the configuration row only while
        // that row's handler is buConfiguracionClick.
        if (o.manejador == &TfmMain::buConfiguracionClick) proceso->addSeparator();
        QAction* a =
            accion(proceso, QString::fromUtf8(o.item), QString::fromUtf8(o.hintItem), o.manejador);
        a->setProperty(kPropiedadContexto, o.contextoAyuda);
    }
    // The filter goes on the Proceso menu only, so F1 in the Help menu always reaches its own
    // shortcut.
    proceso->installEventFilter(this);
    proceso->addSeparator();
    // Salir gets no help property, so in eventFilter its topic reads 0 and F1 there falls through
    // to the general topics.
    accion(proceso, QStringLiteral("&Salir"), QStringLiteral("Permite salir de la ejecución"),
           &TfmMain::buCerrarClick, QKeySequence(Qt::ALT | Qt::Key_F4));
    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    accion(ayuda, QStringLiteral("&Temas de Ayuda"), QStringLiteral("Ayuda"),
           &TfmMain::imTemasdeAyudaClick, QKeySequence(Qt::Key_F1));
    accion(ayuda, QStringLiteral("A&yuda sobre la ayuda"), QStringLiteral("Manejo de la ayuda"),
           &TfmMain::imAyudaSobreLaAyudaClick);
    ayuda->addSeparator();
    accion(ayuda, QStringLiteral("&Acerca de Vorn"), QStringLiteral("Información acerca del VORN"),
           &TfmMain::imAcercadeClick);

    auto* botones = new QToolBar(this);
    botones->setObjectName("pnBotones");
    botones->setMovable(false);
    botones->setFloatable(false);
    botones->setIconSize(QSize(20, 20));
    botones->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    botones->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, botones);
    // Buttons take no focus, so a click leaves the focus where it was. An empty hint sets none.
    auto boton = [&](const char* nombre, const QString& texto, QStyle::StandardPixmap icono,
                     const QString& hint, void (TfmMain::*manejador)()) {
        auto* b = new QToolButton(botones);
        b->setObjectName(nombre);
        b->setText(texto);
        b->setIcon(style()->standardIcon(icono));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFocusPolicy(Qt::NoFocus);
        if (!hint.isEmpty()) PonerHint(b, hint);
        if (manejador != nullptr)
            ConectarProtegido(b, &QToolButton::clicked, this, manejador);
        else
            b->setEnabled(false);
        botones->addWidget(b);
        return b;
    };
    boton("SpeedButton1", QString(), QStyle::SP_DialogCloseButton, QString(),
          &TfmMain::SpeedButton1Click);
    botones->addSeparator();
    for (const Orden& o : ordenes)
        boton(o.boton, QString::fromUtf8(o.textoBoton), o.icono, QString::fromUtf8(o.hintBoton),
              o.manejador);
    // The expanding spacer pushes the logo label to the right end of the bar.
    auto* hueco = new QWidget(botones);
    hueco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    botones->addWidget(hueco);
    auto* logo = new QLabel(QStringLiteral("<b><i>Quorlan</i></b>"), botones);
    logo->setObjectName("ImLogo");
    logo->setContentsMargins(8, 0, 12, 0);
    botones->addWidget(logo);

    // A 6-pixel strip sits under the bar, and the background takes all the remaining height.
    auto* centro = new QWidget(this);
    auto* capas = new QVBoxLayout(centro);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    auto* tira = new QLabel(centro); // the empty label strip under the button bar
    tira->setFixedHeight(6);
    capas->addWidget(tira);
    capas->addWidget(new Fondo(centro), 1);
    setCentralWidget(centro);

    FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::FormCreate() {
    mHint = std::make_unique<HintVentana>(statusBar());
    // The regional values go to the registry only, for programs started later.
    compartido::EscribirConfiguracionRegional(false);
}

// Built from CarpetaDatos on the first call only; later calls return the same connection.
plataforma::datos::Conexion& TfmMain::Conexion() {
    if (!mConexion) mConexion = std::make_unique<plataforma::datos::Conexion>(CarpetaDatos());
    return *mConexion;
}

void TfmMain::buPresupuestosClick() {
    TfmSelecPres lista(Conexion(), this);
    plataforma::ui::servicios().ejecutar(lista);
}

void TfmMain::buPedidosClick() {
    TfmSelecPed lista(Conexion(), this);
    plataforma::ui::servicios().ejecutar(lista);
}

// Headers open through PrepararMantenimiento and then ElegirCabecera, not through ejecutar.
void TfmMain::buCabecerasClick() {
    TfmSelCabeceras lista(Conexion(), this);
    lista.PrepararMantenimiento();
    lista.ElegirCabecera();
}

void TfmMain::buConfiguracionClick() {
    // It is given a function, not the connection, so the connection is created only if that dialog
    // asks for it.
    TfmConfiguracion configuracion([this]() -> plataforma::datos::Conexion& { return Conexion(); },
                                   this);
    plataforma::ui::servicios().ejecutar(configuracion);
}

void TfmMain::buCerrarClick() {
    close();
}
void TfmMain::SpeedButton1Click() {
    close();
}

bool TfmMain::eventFilter(QObject* objeto, QEvent* evento) {
    // What a key or focus handler throws is shown, and the event goes no further.
    return RespuestaProtegida(true, [&] {
        // F1 on a highlighted menu item: that command's help topic.
        auto* menu = qobject_cast<QMenu*>(objeto);
        // Only F1 is taken over; an item with no topic (0) lets the key go on as usual.
        if (menu != nullptr && evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
            const QAction* activa = menu->activeAction();
            const int contexto =
                activa != nullptr ? activa->property(kPropiedadContexto).toInt() : 0;
            if (contexto != 0) {
                // The menu is closed before the help opens, and the key is consumed so the F1
                // shortcut does not also open the general topics.
                menu->close();
                plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda),
                                                       contexto);
                return true;
            }
        }
        return QMainWindow::eventFilter(objeto, evento);
    });
}

void TfmMain::imTemasdeAyudaClick() {
    plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda), 0);
}

void TfmMain::imAyudaSobreLaAyudaClick() {
    // The help folder's page on using the help, the same in both programs.
    plataforma::ui::servicios().abrirAyuda(QStringLiteral("index.html"), 0);
}

void TfmMain::imAcercadeClick() {
    compartido::TFmAcercade acercade(compartido::TFmAcercade::kLineaPresupuestos, kDireccionWeb,
                                     this);
    plataforma::ui::servicios().ejecutar(acercade);
}

bool TfmMain::FormCloseQuery() {
    // A "no" here keeps the window, and the application, open.
    return Preguntar(textos::kTerminarAplicacion);
}

void TfmMain::FormClose() {
    if (mHint) mHint->Quitar();
}

// Salir, the bar's close button and the window frame all arrive here through close().
void TfmMain::closeEvent(QCloseEvent* evento) {
    if (!FormCloseQuery()) {
        evento->ignore();
        return;
    }
    FormClose();
    evento->accept();
}

} // namespace presupuestos
