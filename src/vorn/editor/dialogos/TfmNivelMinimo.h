#pragma once
// "Niveles en las tomas": the outlet level window asked before each solve. Four rows of a
// minimum and a maximum box (return channel; bands I, III, IV and V; FM; IF), each bounded by
// the configured default window of the row's band and opened with the window in force.
//
// The accepted flag starts true: "&Aceptar" keeps it, "&Cancelar" clears it, and closing the
// window by its title bar leaves it as it is.

#include "vorn/modelo/Configuracion.h"

#include <QDialog>

class QSpinBox;
class QPushButton;

namespace vorn {

class TfmNivelMinimo : public QDialog {
    Q_OBJECT
public:
    // The band each row shows: 0, 1, 2 and 6.
    static constexpr int kBandaFila[4] = {0, 1, 2, 6};

    TfmNivelMinimo(const LimitesBanda& limitesMin, const LimitesBanda& limitesMax,
                   const LimitesBanda& nivelMin, const LimitesBanda& nivelMax,
                   QWidget* padre = nullptr);

    struct Niveles {
        int RetornoMin, I_VMin, FMMin, FIMin, RetornoMax, I_VMax, FMMax, FIMax;
    };
    // The eight boxes (a box whose text is not a whole number gives its minimum) and the
    // accepted flag as result.
    bool LeerNiveles(Niveles& n) const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QSpinBox* spRetornoMin;
    QSpinBox* spRetornoMax;
    QSpinBox* spI_VMin;
    QSpinBox* spI_VMax;
    QSpinBox* spFMMin;
    QSpinBox* spFMMax;
    QSpinBox* spFIMin;
    QSpinBox* spFIMax;
    QPushButton* buAceptar;
    QPushButton* BtCancelar;

    bool mAceptado = true;
};

// The window in force after an accepted window: rows to bands 0 | 1, 3, 4, 5 | 2 | 6, 7.
void AplicarNiveles(const TfmNivelMinimo::Niveles& n, LimitesBanda& nivelMin,
                    LimitesBanda& nivelMax);

} // namespace vorn
