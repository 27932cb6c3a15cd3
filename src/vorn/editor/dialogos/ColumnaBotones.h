#pragma once
// The button column of the amplifier dialogs: accept, cancel, help, move, turn and delete.

class QDialog;
class QPushButton;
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

} // namespace vorn
