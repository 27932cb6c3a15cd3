#pragma once
// The window of the update installer: borderless, centred, reading "ACTUALIZANDO". Its first
// showing runs the whole update, then it closes, which ends the program.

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
