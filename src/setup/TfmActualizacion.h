#pragma once
// The window of the update installer, centred on the screen, reading "ACTUALIZANDO".

#include <QWidget>

namespace setup {

class TfmActualizacion : public QWidget {
    Q_OBJECT
public:
    explicit TfmActualizacion(QWidget* padre = nullptr);
};

} // namespace setup
