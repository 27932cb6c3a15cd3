#pragma once
// "Punto de Cable": the catalogue reference and the length in metres of a drawn cable, or its
// deletion with the links of its ends. Right after a cable is drawn it can only be accepted.

#include <QDialog>
#include <cstdint>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vorn {

class TEsquema;

class TFmCable : public QDialog {
    Q_OBJECT
public:
    // Its help topic, for F1 and "A&yuda".
    static constexpr int kAyuda = 510;

    explicit TFmCable(QWidget* padre = nullptr);

    char EditarNuevo(std::int32_t handle, TEsquema& esquema);
    // ' ' or 'M'; the zero character when the cable's row is not found.
    char Editar(std::int32_t handle, TEsquema& esquema);

    void reject() override;

private:
    // The check of the length box: true for a number not below 0 (an empty box becomes "0");
    // otherwise says why.
    bool LongitudValida(const QString& texto);
    // The cable's ID from its row; nothing, after saying so, when it has no row.
    std::optional<std::int32_t> IdCable();
    // Each shows what a failure throws and returns false.
    bool Guardar();
    void Eliminar();

    QLineEdit* EdLong;
    QComboBox* CbCable;
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;
    QPushButton* BtAyuda;
    QPushButton* BtMover;
    QPushButton* BtEliminar;

    TEsquema* mEsquema = nullptr;
    std::int32_t mHandle = 0;
    char mAccion = ' ';
};

} // namespace vorn
