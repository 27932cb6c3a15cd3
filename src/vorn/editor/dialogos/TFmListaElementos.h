#pragma once
// "Lista de Elementos": the bill of materials of a schematic, elements by class and reference
// with their count, cables by reference with their total length, and the number of elements.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TFmListaElementos : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAyuda = 140;

    explicit TFmListaElementos(plataforma::datos::Conexion& bd, QWidget* padre = nullptr);

    // Fills both grids for the schematic and shows the window modally.
    void Mostrar(const std::string& codigo);
    // Fills the grids without showing the window.
    void Cargar(const std::string& codigo);

private:
    QTableWidget* DgrElementos;
    QTableWidget* gridCables;
    QLineEdit* EdTotal;
    QPushButton* BtAceptar;
    QPushButton* BtAyuda;

    plataforma::datos::Conexion& mBd;
};

} // namespace vorn
