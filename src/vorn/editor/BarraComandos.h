#pragma once
// The main window's commands: the menus, the tool bar (PnButtons) and the table of handlers
// every menu item, button and the page tabs run by name. It holds the command state
// (EstadoComandos.h) and applies it to the items and buttons it made, then announces it
// (EstadoAplicado) for the controls it did not make: the page tabs and the palettes' pointer.
// What the document holds, and when a schematic is open, are left to the window, which changes
// the state through CambiarEstado.

#include "vorn/editor/EstadoComandos.h"

#include <QHash>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

namespace vorn {

struct DefinicionBoton;
struct DefinicionItem;

class BarraComandos : public QObject {
    Q_OBJECT
public:
    // A hint "tip|status": the first part is the tooltip, the second goes to the status bar.
    static void PonerPista(QWidget* w, const QString& pista);

    // The menus, on the window's menu bar.
    void CrearMenus(QMenuBar* barra);
    // The tool bar PnButtons, a child of padre.
    QWidget* CrearBarraHerramientas(QWidget* padre);
    // A button that runs the command of its item (or its own); despues runs once the command
    // has returned, however it ended.
    QToolButton* NuevoBoton(const DefinicionBoton& d, QWidget* padre,
                            std::function<void(QToolButton*)> despues = {});

    // The handler of a menu item (by objectName); buttons run the handler of their item. A
    // command is enabled only once it has a handler (EstadoComandos.h), so registering one is
    // what turns its item and buttons on. An unknown name throws std::logic_error.
    void PonerManejador(const QString& nombre, std::function<void()> manejador);
    bool TieneManejador(const QString& nombre) const { return mManejadores.contains(nombre); }
    // Runs a command's handler; a name that is unknown or has no handler throws
    // std::logic_error (the controls of such a command are disabled).
    void Ejecutar(const QString& nombre);
    // Items, buttons and the page tabs that have no handler.
    QStringList ComandosSinManejador() const;
    QAction* Accion(const QString& nombre) const;
    QToolButton* Boton(const QString& nombre) const;

    const EstadoVentana& Estado() const { return mEstado; }
    // Changes the state and applies it once.
    void CambiarEstado(const std::function<void(EstadoVentana&)>& cambio);
    // "&Guardar" and "Deshacer", switched by the schematic life cycle.
    void PonerGuardar(bool habilitado);
    void PonerDeshacer(bool habilitado);
    // Enables the menus, items and buttons as the state says, and announces the result.
    void AplicarEstado();

Q_SIGNALS:
    void EstadoAplicado(const EstadoComandos& estado);

protected:
    // F1 inside an open menu opens that menu's help topic.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void NuevoItem(const DefinicionItem& d);

    EstadoVentana mEstado;
    QHash<QString, QAction*> mAcciones;
    QHash<QString, QMenu*> mMenus;
    QHash<QString, QToolButton*> mBotones;
    QHash<QString, std::function<void()>> mManejadores;
};

} // namespace vorn
