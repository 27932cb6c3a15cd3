#pragma once
// The database navigator of the quotes program's grids: ten buttons (first, prior, next, last,
// insert, delete, edit, post, cancel, refresh) with their glyphs and hints. The window decides
// what each does.

#include <QWidget>
#include <functional>

namespace presupuestos {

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

class Navegador : public QWidget {
    Q_OBJECT
public:
    Navegador(std::function<void(BotonNavegador)> pulsado, QWidget* padre = nullptr);
};

} // namespace presupuestos
