#pragma once
// "Selección de fondos del esquema": the two background pictures the open schematic shows for the
// rest of the session (every page, and page 1). Created by "&Cambiar fondos", shown modally and
// read by its caller only when accepted: "Cancelar" changes nothing. Nothing is stored.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace vorn {

class TfmSelecFondos : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelecFondos(QWidget* padre = nullptr);

    // The chosen pictures: every page's, and page 1's.
    QString Fondo() const;
    QString Fondo1() const;

private:
    void Elegir(QLineEdit* destino);

    QLineEdit* edFondo;
    QLineEdit* edFondo1;
    QPushButton* BuFondo;
    QPushButton* BuFondo1;
    QPushButton* BuAceptar;
    QPushButton* BuCancelar;
};

} // namespace vorn
