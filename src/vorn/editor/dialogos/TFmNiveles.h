#pragma once
// "Niveles de Señal": the headend output level of each band in the schematic's row, the rows
// shown by the type of its page 1. Nothing is written unless "&Aceptar" succeeds.

#include "vorn/modelo/ResumenEsquema.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TFmNiveles : public QDialog {
    Q_OBJECT
public:
    explicit TFmNiveles(plataforma::datos::Conexion& bd, QWidget* padre = nullptr);

    // Shows the levels of the schematic modally; false when it has no row.
    bool Editar(const std::string& codigo);

private:
    void Preparar(const std::string& tipo);
    void BtAceptarClick();

    std::array<QLabel*, 8> Titulos;
    std::array<QLineEdit*, 8> Niveles; // by band
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;

    plataforma::datos::Conexion& mBd;
    std::string mCodigo;
    NivelesBanda mValores{};
};

} // namespace vorn
