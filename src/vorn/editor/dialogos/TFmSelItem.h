#pragma once
// "Lista de elementos": which of several entities under one point of the drawing the user
// means. One line per entity: its kind's name in a 30-character column, then its text, its
// "DESCR" attribute or its "NUM" attribute by kind.

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace vorn {

class TEsquema;

class TFmSelItem : public QDialog {
    Q_OBJECT
public:
    explicit TFmSelItem(QWidget* padre = nullptr);

    // The line of the entity with that handle.
    static QString Linea(TEsquema& esquema, std::int32_t handle);
    // Fills the list with the entities at (x, y), shows it and returns the chosen position from
    // 1; 0 when cancelled.
    int Elegir(TEsquema& esquema, double x, double y);

private:
    QListWidget* LbItems;
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;
};

} // namespace vorn
