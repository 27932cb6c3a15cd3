#pragma once
// The button columns of the editing dialogs: accept, cancel, help, move, (turn) and delete.

#include <string_view>

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vorn {

// A push button of the dialog, found by its object name.
QPushButton* BotonDialogo(QWidget& dialogo, std::string_view nombre, const char* texto);

// "&Aceptar" (the default), "&Cancelar", "A&yuda", "&Mover", "&Rotar" (only when conRotar;
// otherwise nullptr) and "&Eliminar", named prefijo + "Aceptar" and so on, top to bottom in
// `columna` with the free space below. Cancel rejects and help opens topic contextoAyuda; the
// others are the dialog's own.
struct ColumnaBotones {
    QPushButton* aceptar;
    QPushButton* cancelar;
    QPushButton* ayuda;
    QPushButton* mover;
    QPushButton* rotar;
    QPushButton* eliminar;
    QVBoxLayout* columna;
};
ColumnaBotones CrearColumnaBotones(QDialog& dialogo, std::string_view prefijo, int contextoAyuda,
                                   bool conRotar);

// The amplifier dialogs' column (prefix "bu", with "&Rotar"), laid out beside `pestanas` as the
// dialog's layout. "&Mover" and "&Rotar" set `accion` to 'M' or 'R' and accept.
ColumnaBotones MontarColumnaBotones(QDialog& dialogo, QWidget* pestanas, int contextoAyuda,
                                    char& accion);

} // namespace vorn
