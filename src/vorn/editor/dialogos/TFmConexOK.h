#pragma once
// "OK": the box that tells the user the connections are right and the solve starts. Made at
// its first use and kept while the program runs; each graph rebuild shows the same one.

#include <QDialog>

class QPushButton;

namespace vorn {

class TFmConexOK : public QDialog {
    Q_OBJECT
public:
    static constexpr char kTexto[] = "Conexiones correctas, ahora se resolverá el esquema.";

    explicit TFmConexOK(QWidget* padre = nullptr);

private:
    QPushButton* BtOK;
};

} // namespace vorn
