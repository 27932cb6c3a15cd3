#pragma once
// The window of computed headend levels, shown beside the question whether to keep the stored
// ones after an automatic solve. The instance made at start-up is never shown: each automatic
// solve makes its own.

#include "vorn/solver/Bandas.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace vorn {

class TfmNivelesCalculados : public QWidget {
    Q_OBJECT
public:
    explicit TfmNivelesCalculados(QWidget* padre = nullptr);

    // One line per band carried: the return channel with its flag, bands I to V, and the two
    // IF bands with theirs.
    void Mostrar(const VectorBandas& niveles, const BandasPortadas& bandas);

protected:
    // Opens centred over the main window.
    void showEvent(QShowEvent* evento) override;

private:
    QLabel* mEtiqueta = nullptr;
    QPlainTextEdit* niveles = nullptr;
};

// A level with at most three decimals and no trailing zeros ("83.46", "66.6", "80", "-5.5").
QString TextoNivelCalculado(double valor);

} // namespace vorn
