#pragma once
// "Guardar como...": asks for the code of a copy of a schematic. The result of the showing is
// 1 for "Aceptar" (with a code that passed the one code validator), 2 for "Cancelar" and 0 when
// the window was closed otherwise.

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace vorn {

class TfmGuardarComo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAceptar = 1;
    static constexpr int kCancelar = 2;

    explicit TfmGuardarComo(QWidget* padre = nullptr);

    // The code typed, trimmed (valid after a result of 1).
    std::string Nombre() const;

private:
    void AceptarClick();

    QLineEdit* edNombre;
    QPushButton* BuAceptar;
    QPushButton* BuCancelar;
};

} // namespace vorn
