/*
 * Builds the menus and tool buttons from the DefinicionMenus, DefinicionItems and
 * BotonesHerramientas tables. Every trigger is routed by name through Ejecutar to a handler set
 * with PonerManejador. Menus, actions and buttons are kept in maps keyed by name. AplicarEstado
 * recomputes enabling from EstadoVentana through calcularEstado and applies it to all three, so
 * each state change or new handler passes through it. Menus also carry a help context that F1
 * opens while the menu is open.
 */
#include "vorn/editor/BarraComandos.h"

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/DefinicionMenus.h"
#include "vorn/editor/IconosPrincipal.h"
#include "vorn/editor/dialogos/TextosDialogos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <stdexcept>

namespace vorn {

// Splits a hint of the form "short|long" at the first bar: the tooltip gets the part before it,
// the status tip the part after. Without a bar, both get the whole text. For example, "Zoom|Zooms
// in" gives the tooltip "Zoom".
void BarraComandos::PonerPista(QWidget* w, const QString& pista) {
    const int barra = pista.indexOf(QLatin1Char('|'));
    w->setToolTip(barra < 0 ? pista : pista.left(barra));
    w->setStatusTip(barra < 0 ? pista : pista.mid(barra + 1));
}

// ---- Building ---------------------------------------------------------------------------

void BarraComandos::CrearMenus(QMenuBar* barra) {
    for (const auto& m : DefinicionMenus()) {
        QMenu* menu = barra->addMenu(QString::fromUtf8(m.texto));
        menu->setObjectName(QString::fromLatin1(m.nombre));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.nombre));
        // eventFilter reads this on F1.
        menu->setProperty("contextoAyuda", m.contextoAyuda);
        menu->installEventFilter(this);
        mMenus.insert(menu->objectName(), menu);
    }
    // Items come after every top menu exists, in table order. A submenu's row must therefore
    // precede the items placed in it, since they look it up in mMenus.
    for (const auto& d : DefinicionItems()) {
        NuevoItem(d);
    }
}

void BarraComandos::NuevoItem(const DefinicionItem& d) {
    QMenu* menu = mMenus.value(QString::fromLatin1(d.menu));
    const QString nombre = QString::fromLatin1(d.nombre);
    // An item named "-" is a separator and gets no action.
    if (nombre == QLatin1String("-")) {
        menu->addSeparator();
        return;
    }
    if (d.submenu) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(d.texto));
        sub->setObjectName(nombre);
        sub->menuAction()->setObjectName(nombre);
        mMenus.insert(nombre, sub);
        // The submenu is registered in both maps under one name, so Accion finds it and
        // AplicarEstado reaches it.
        mAcciones.insert(nombre, sub->menuAction());
        return;
    }
    QAction* a = menu->addAction(QString::fromUtf8(d.texto));
    a->setObjectName(nombre);
    a->setStatusTip(QString::fromUtf8(d.pista));
    a->setCheckable(d.marcable);
    a->setVisible(d.visible);
    if (*d.atajo != '\0') {
        a->setShortcut(QKeySequence(QString::fromLatin1(d.atajo)));
        // The shortcut works anywhere in this window, including its child widgets.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // A check mark changes only as its handler says, not on every trigger. A tool's item is
    // checked while the tool runs and unchecked when its handler returns, however it ended.
    const bool herramienta = QLatin1String(d.menu) == QLatin1String("imElemento");
    connect(a, &QAction::triggered, this, [this, a, nombre, herramienta] {
        if (a->isCheckable()) {
            // Qt has already flipped a checkable action before triggered. Flipping it back leaves
            // the mark for the handler to set.
            a->setChecked(!a->isChecked());
        }
        Ejecutar(nombre);
        if (herramienta) {
            a->setChecked(false);
        }
    });
    mAcciones.insert(nombre, a);
}

QToolButton* BarraComandos::NuevoBoton(const DefinicionBoton& d, QWidget* padre,
                                       std::function<void(QToolButton*)> despues) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(d.nombre));
    PonerPista(b, QString::fromUtf8(d.pista));
    b->setIcon(IconoBoton(QString::fromLatin1(d.icono)));
    b->setIconSize(QSize(kLadoIcono, kLadoIcono));
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    b->setFocusPolicy(Qt::NoFocus);
    const QString nombreBoton = b->objectName();
    // A button with no item name runs the command named after itself.
    const QString destino = *d.item != '\0' ? QString::fromLatin1(d.item) : nombreBoton;
    connect(b, &QToolButton::clicked, this, [this, b, destino, despues = std::move(despues)] {
        Ejecutar(destino);
        if (despues) {
            // despues runs with the button only after the handler has returned.
            despues(b);
        }
    });
    mBotones.insert(nombreBoton, b);
    return b;
}

QWidget* BarraComandos::CrearBarraHerramientas(QWidget* padre) {
    auto* pn = new QWidget(padre);
    pn->setObjectName(QStringLiteral("PnButtons"));
    pn->setFixedHeight(27);
    auto* fila = new QHBoxLayout(pn);
    fila->setContentsMargins(2, 1, 2, 1);
    fila->setSpacing(0);
    for (const auto& b : BotonesHerramientas()) {
        fila->addWidget(NuevoBoton(b, pn));
        const QString n = QString::fromLatin1(b.nombre);
        if (n == "SbSalir" || n == "SbImprimir" || n == "SbBorrar" || n == "SbResultados" ||
            n == "SbZoomOut" || n == "sbEdPagina" || n == "SbResolver") {
            // These buttons end a group, so a 6-pixel gap follows each one.
            fila->addSpacing(6);
        }
    }
    // The stretch pushes the logo to the right end.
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
    return pn;
}

// ---- Handlers ---------------------------------------------------------------------------

void BarraComandos::PonerManejador(const QString& nombre, std::function<void()> manejador) {
    const std::string orden = nombre.toStdString();
    // An unknown name or an empty function throws when the handler is set, not when the command is
    // clicked.
    if (ComandosConocidos().count(orden) == 0 || !manejador) {
        throw std::logic_error("PonerManejador: orden desconocida o vacía: " + orden);
    }
    // Setting a name again replaces its earlier handler.
    mManejadores.insert(nombre, std::move(manejador));
    // calcularEstado sees the name as handled, and AplicarEstado then enables its controls.
    mEstado.conManejador.insert(orden);
    AplicarEstado();
}

void BarraComandos::Ejecutar(const QString& nombre) {
    // Every control that runs a command is disabled while the command has no handler, so a
    // name that reaches here without one is a programming error.
    const auto it = mManejadores.constFind(nombre);
    if (it == mManejadores.constEnd()) {
        const std::string orden = nombre.toStdString();
        throw std::logic_error(ComandosConocidos().count(orden) > 0
                                   ? "Ejecutar: la orden no tiene manejador: " + orden
                                   : "Ejecutar: orden desconocida: " + orden);
    }
    // Running a copy keeps the callable alive if PonerManejador replaces it during the call.
    const std::function<void()> manejador = *it; // a handler may replace itself
    manejador();
}

QStringList BarraComandos::ComandosSinManejador() const {
    QStringList r;
    for (const std::string& nombre : ComandosConocidos()) {
        if (mEstado.conManejador.count(OrdenDe(nombre)) == 0) {
            r << QString::fromStdString(nombre);
        }
    }
    // The result is sorted, whatever the order of ComandosConocidos.
    r.sort();
    return r;
}

QAction* BarraComandos::Accion(const QString& nombre) const {
    // Looks in the action map first, then falls back to a menu's own action. An unknown name gives
    // nullptr.
    if (QAction* a = mAcciones.value(nombre)) {
        return a;
    }
    QMenu* menu = mMenus.value(nombre);
    return menu != nullptr ? menu->menuAction() : nullptr;
}
QToolButton* BarraComandos::Boton(const QString& nombre) const {
    return mBotones.value(nombre);
}

// ---- State ------------------------------------------------------------------------------

void BarraComandos::CambiarEstado(const std::function<void(EstadoVentana&)>& cambio) {
    // Every change is applied at once, so the controls never lag behind mEstado.
    cambio(mEstado);
    AplicarEstado();
}

void BarraComandos::PonerGuardar(bool habilitado) {
    mEstado.guardar = habilitado;
    AplicarEstado();
}

void BarraComandos::PonerDeshacer(bool habilitado) {
    mEstado.deshacer = habilitado;
    AplicarEstado();
}

void BarraComandos::AplicarEstado() {
    const EstadoComandos e = calcularEstado(mEstado);
    for (auto it = mMenus.constBegin(); it != mMenus.constEnd(); ++it) {
        const auto h = e.habilitado.find(it.key().toStdString());
        // Menus and actions absent from the computed map keep their current enabling.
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
        // Every button is set through e.de, with no lookup of its own.
        it.value()->setEnabled(e.de(it.key().toStdString()));
    }
    // The signal is emitted after all controls are updated.
    Q_EMIT EstadoAplicado(e);
}

bool BarraComandos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        // F1 inside an open menu: that menu's help topic.
        if (auto* menu = qobject_cast<QMenu*>(objeto)) {
            const int contexto = menu->property("contextoAyuda").toInt();
            // Context 0 means the menu has no help topic, so the key goes on to it.
            if (contexto != 0) {
                menu->close();
                plataforma::ui::servicios().abrirAyuda(QString::fromLatin1(kFicheroAyuda),
                                                       contexto);
                // Returning true consumes the key once help has opened.
                return true;
            }
        }
    }
    return QObject::eventFilter(objeto, evento);
}

} // namespace vorn
