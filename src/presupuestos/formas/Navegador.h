#pragma once
// The database navigator of the quotes program's grids: ten buttons (first, prior, next, last,
// insert, delete, edit, post, cancel, refresh) with their glyphs and hints. The window decides
// what each does. With a grid set, a button first stores the grid's open cell editor (Cancel
// drops it), and does nothing more when the value is refused; what a button's handler throws
// is shown, never thrown through Qt. After a row is added or opened for editing, the grid has
// the focus.

#include "presupuestos/nucleo/ReglasEnTabla.h"

#include <QWidget>
#include <functional>

namespace presupuestos {

class RejillaTabla;

enum class BotonNavegador {
    Primero,
    Anterior,
    Siguiente,
    Ultimo,
    Anadir,
    Borrar,
    Editar,
    Grabar,
    Cancelar,
    Refrescar
};

// The move among lines of one of the first four buttons.
MovimientoLinea MovimientoDe(BotonNavegador boton);

class Navegador : public QWidget {
    Q_OBJECT
public:
    Navegador(std::function<void(BotonNavegador)> pulsado, QWidget* padre = nullptr);

    // The grid whose cell editor the buttons finish first (none: nullptr).
    void PonerRejilla(RejillaTabla* rejilla) { mRejilla = rejilla; }
    RejillaTabla* Rejilla() const { return mRejilla; }

private:
    void Pulsado(BotonNavegador boton);

    std::function<void(BotonNavegador)> mPulsado;
    RejillaTabla* mRejilla = nullptr;
};

} // namespace presupuestos
