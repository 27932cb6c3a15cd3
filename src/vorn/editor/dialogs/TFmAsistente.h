#pragma once
// "Generación de Esquemas. Página n de 10": the wizard that describes the building to
// generate. It shows a ModeloAsistente and forwards the user's actions to it; "Cancelar" (and
// Escape) deletes the schematic the wizard was started for. A fresh form serves each run.

#include "vorn/generator/ModeloAsistente.h"
#include "vorn/model/CodigoEsquema.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TFmAsistente : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAyuda = 200;

    // The form preset from the block as it stands, with the indoor cables and the terminators
    // of the catalogue.
    TFmAsistente(plataforma::datos::Conexion& bd, ParametrosGeneracion& p,
                 QWidget* padre = nullptr);
    ~TFmAsistente() override;

    // Shows the wizard modally for the schematic codigo (the block is reset first, CableRef
    // from cableInt); true when it ended through "Finalizar" with the answers in the block.
    bool Ejecutar(const std::string& codigo, const std::string& cableInt);

    ModeloAsistente& Modelo() { return *mModelo; }
    // Status panel 0 of the main window.
    std::function<void(const QString&)> MostrarTipoInstalacion;

    // ---- Controls, for the tests' reach
    QStackedWidget* Paginas;
    QPushButton* BtAtras;
    QPushButton* BtSiguiente;
    QPushButton* BtCancelar;
    QRadioButton* RbMATV;
    QRadioButton* RbFI;
    QRadioButton* RbICT;
    QGroupBox* RgICT;
    QButtonGroup* GrupoICT;
    QComboBox* CBCable;
    QComboBox* CbRepart;
    QComboBox* cbRepartPaut;
    QSpinBox* SpBajantes;
    QLineEdit* EdCabRep;
    QLabel* LbTomasSerie;
    QTableWidget* SgBajante;
    QTableWidget* SgPlantas;
    QTableWidget* SgCable;
    QTableWidget* SgSalidas;
    QTableWidget* SgCableTomas;
    QTableWidget* sgDerivRegusr;
    QTableWidget* SgSalidasConmutador;
    std::array<QTableWidget*, 5> SgBaj{};
    std::array<QTableWidget*, 5> sgSalRepPaut{};
    std::array<QTableWidget*, 5> cableSalConm{};
    std::array<QComboBox*, 5> cbRefT{};

protected:
    // Escape is "Cancelar"; the window has no close box.
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;
    // F1 opens the wizard's help page.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    struct Rejilla;
    QTableWidget* NuevaRejilla(const char* nombre, std::string* celdas, int cuantas,
                               ModeloAsistente::Control control, int n);
    void Mostrar();
    void Siguiente();
    void Cancelar();

    plataforma::datos::Conexion& mBd;
    std::unique_ptr<ModeloAsistente> mModelo;
    std::optional<CodigoEsquema> mCodigo;
    std::vector<std::unique_ptr<Rejilla>> mRejillas;
    std::vector<QWidget*> mFilaDerivRegusr, mFilaConmutador, mTerminadores;
    std::array<std::vector<QWidget*>, 5> mFilasPaut, mFilasBaj;
    QWidget* mLbBajante = nullptr;
    QWidget* mLbNumBajantes = nullptr;
    QWidget* mLbMetrosPaut = nullptr;
    bool mActualizando = false;
    bool mTerminado = false;
};

} // namespace vorn
