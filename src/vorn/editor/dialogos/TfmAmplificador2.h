#pragma once
// "Diálogo de Amplificador con dos salidas": the modules and the attenuator of an amplifier set
// of class "A2". Both modules are chosen from the catalogue when the set is placed and shown
// here read-only; the grids show the gain the level solver computes at each output.

#include "vorn/editor/dialogos/DialogoAmplificador.h"

class QSlider;
class QTableWidget;

namespace vorn {

class TfmAmplificador2 : public DialogoAmplificador {
    Q_OBJECT
public:
    explicit TfmAmplificador2(QWidget* padre = nullptr);

private:
    void Cargar(const FilaAmplificador& fila) override;
    EdicionAmplificador Edicion() const override;
    void MostrarGanancias();

    QSlider* tbAten;
    QTableWidget* sgSCATV;
    QSlider* tbAtenFI;
    QTableWidget* sgFI;
};

} // namespace vorn
