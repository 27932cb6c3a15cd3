#pragma once
// The button columns of the editing dialogs: accept, cancel, help, move, (turn) and delete.

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vorn {

struct ColumnaBotones {
    QPushButton* aceptar;
    QPushButton* cancelar;
    QPushButton* ayuda;
    QPushButton* mover;
    QPushButton* rotar;
    QPushButton* eliminar;
};

// Lays the column out beside `pestanas` as the dialog's layout. Cancel, help and the move and
// turn buttons are wired here ("&Mover" and "&Rotar" set `accion` to 'M' or 'R' and accept);
// accept and delete are the dialog's own.
ColumnaBotones MontarColumnaBotones(QDialog& dialogo, QWidget* pestanas, int contextoAyuda,
                                    char& accion);

// A push button of the dialog, found by its object name.
QPushButton* BotonDialogo(QWidget& dialogo, const char* nombre, const char* texto);

// The column of the element, cable and text dialogs, named Bt*: "&Aceptar" (the default),
// "&Cancelar", "A&yuda", "&Mover", "&Rotar" (only when conRotar; otherwise nullptr) and
// "&Eliminar", top to bottom in `columna` with the free space below. Cancel rejects and help
// opens topic contextoAyuda; the others are the dialog's own.
struct BotonesEdicion {
    QPushButton* aceptar;
    QPushButton* cancelar;
    QPushButton* ayuda;
    QPushButton* mover;
    QPushButton* rotar;
    QPushButton* eliminar;
    QVBoxLayout* columna;
};
BotonesEdicion CrearBotonesEdicion(QDialog& dialogo, int contextoAyuda, bool conRotar = false);

} // namespace vorn
