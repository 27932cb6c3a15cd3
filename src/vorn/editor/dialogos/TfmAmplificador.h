#pragma once
// "Diálogo de Amplificador": the modules and settings of an amplifier set of class "AM" (one
// input, one output) or "A3" (two inputs): the terrestrial (SCATV) module with its attenuator,
// equaliser, pre-emphasis and return attenuator, the insertable attenuator and equaliser of
// the one model that takes them, the IF module with its attenuator and equaliser, and the gain
// module. The grids show, as the settings change, the gain the level solver computes from them.

#include "vorn/editor/dialogos/DialogoAmplificador.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;

namespace vorn {

class TfmAmplificador : public DialogoAmplificador {
    Q_OBJECT
public:
    explicit TfmAmplificador(QWidget* padre = nullptr);
    ~TfmAmplificador() override;

private:
    // Construction steps.
    void ConstruirSCATV();
    QWidget* ConstruirInsertables(QWidget* padre);
    void ConstruirFI();
    void Conectar();

    // Editar's steps.
    void Cargar(const FilaAmplificador& fila) override;
    void LlenarReferencias(const std::string& ref, const std::string& ref2);
    void CargarAjustes(const FilaAmplificador& fila);
    void CargarInsertables(const FilaAmplificador& fila);
    // Which controls can be used, from the check boxes, the modules chosen and the page.
    void AplicarReglas();

    EdicionAmplificador Edicion() const override;
    void RangosSCATV();
    void RangosFI(); // attenuator and equaliser ranges of the IF module
    void MostrarGanancias();
    void MostrarGananciaFI();
    void EfectoEcualizador(int paso);

    // Reactions.
    void CambioRef();
    void CambioRefFI();
    void CambioMATV();
    void CambioFI();
    void CambioPagina();
    void CambioAtenInsertable();
    void CambioEcualInsertable();

    bool EsInsertable() const;
    static bool EsCombinado(const QComboBox* lista);

    QCheckBox* chModGanancia;
    QStackedWidget* Notebook;
    QPushButton* buPagina;
    QSlider* tbAten;
    QSlider* tbEcual;
    QSlider* tbPreac;
    QSlider* tbAtenRet;
    QTableWidget* sgSCATV;
    QCheckBox* chAten;
    QComboBox* cbAten;
    QLabel* lbAtenIns;
    QCheckBox* chEcual;
    QComboBox* cbEcual;
    QLabel* lbEcualIns;
    QTableWidget* sgEcual;
    QSlider* tbAtenFI;
    QSlider* tbEcualFI;
    QTableWidget* sgFI;

    bool mA3 = false;
    bool mCargando = false; // the controls are being set from the row: no reactions
};

} // namespace vorn
