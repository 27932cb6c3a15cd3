#pragma once
// A change of tab page, or of the current item of a list or tree, that a window allows only once
// its inputs are confirmed (ConfirmarEntradas, EntradaValidada.h).
//
// Qt changes the page or the item first and signals after. A check run there would show its
// message box inside Qt's signal, and a refusal would leave the window on the page or the item
// the person clicked, where what is typed next is stored. So the change is undone at once,
// silently, and made again from the event loop once the window's inputs are confirmed and
// `permitir` agrees (it may say why not); `cambiado` then runs. Code that moves the page or the
// item itself, with nothing to confirm, does it through Poner; in a window not shown, a move is
// checked at once.

#include <QObject>
#include <QPersistentModelIndex>
#include <QVariant>
#include <functional>

class QAbstractItemView;
class QTabWidget;

namespace plataforma::ui {

class CambioConfirmado : public QObject {
    Q_OBJECT
public:
    // Tab pages, by index.
    static CambioConfirmado& Vigilar(QTabWidget& pestanas, std::function<bool(int)> permitir,
                                     std::function<void(int)> cambiada);
    // The current item of a view.
    static CambioConfirmado& Vigilar(QAbstractItemView& vista,
                                     std::function<void(const QModelIndex&)> cambiado);
    // The watcher of a tab widget or a view; nullptr when its changes are not watched.
    static CambioConfirmado* De(const QObject& vigilado);

    // Moves to a page or an item without confirming anything; `cambiado` runs.
    void Poner(int pagina) { PonerValor(pagina); }
    void Poner(const QModelIndex& item) {
        PonerValor(QVariant::fromValue(QPersistentModelIndex(item)));
    }
    // Takes the page or the item shown now as the current one, after code moved it with the
    // signals blocked; `cambiado` does not run.
    void Tomar() { mActual = mLeer(); }

private:
    using Leer = std::function<QVariant()>;
    using Escribir = std::function<void(const QVariant&)>;
    using Permiso = std::function<bool(const QVariant&)>;
    using Aviso = std::function<void(const QVariant&)>;
    CambioConfirmado(QObject& vigilado, const QWidget& ventana, Leer leer, Escribir escribir,
                     Permiso permitir, Aviso cambiado);
    void AlCambiar();
    void Intentar();
    void PonerValor(const QVariant& valor);

    const QWidget& mVentana;
    Leer mLeer;
    Escribir mEscribir;
    Permiso mPermitir;
    Aviso mCambiado;
    QVariant mActual;
    QVariant mDestino;
    bool mInterno = false;
    bool mProgramado = false;
};

} // namespace plataforma::ui
