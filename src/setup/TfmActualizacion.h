#pragma once
// The window of the update installer: borderless, centred, reading "ACTUALIZANDO". Its first
// showing runs the whole update, then it closes and says so with terminada(); the program ends
// there (the window is a tool window, whose closing alone would not end it).

#include "setup/Actualizador.h"

#include <QWidget>

#include <optional>

class QLabel;
class QTimer;

namespace setup {

class TfmActualizacion : public QWidget {
    Q_OBJECT
public:
    explicit TfmActualizacion(EntornoActualizacion entorno, QWidget* padre = nullptr);

    // The outcome of the run, once it ran.
    std::optional<ResultadoActualizacion> resultado() const { return mResultado; }

Q_SIGNALS:
    // The run is over, whatever its outcome, and the window is closed.
    void terminada();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    void Animar();

    EntornoActualizacion mEntorno;
    QLabel* mTexto;
    QTimer* mAnimacion;
    int mPaso = 0;
    bool mMostrada = false;
    std::optional<ResultadoActualizacion> mResultado;
};

} // namespace setup
