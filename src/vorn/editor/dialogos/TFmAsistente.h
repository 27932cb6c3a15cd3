#pragma once
// "Generación de Esquemas. Página n de 10": the wizard that describes the building to
// generate. It shows a ModeloAsistente and forwards the user's actions to it; "Cancelar" (and
// Escape) deletes the schematic the wizard was started for. A fresh form serves each run.

#include "vorn/generador/ModeloAsistente.h"
#include "vorn/modelo/CodigoEsquema.h"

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

    // Status panel 0 of the main window.
    std::function<void(const QString&)> MostrarTipoInstalacion;

protected:
    // Escape is "Cancelar"; the window has no close box.
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;
    // F1 opens the wizard's help page.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    struct Rejilla;
    // The notebook's pages in order, then the buttons.
    void CrearPaginaInicial();
    void CrearPaginaTipo();
    void CrearPaginaCable();
    void CrearPaginaLongitudes();
    void CrearPaginaPlantas();
    void CrearPaginaPaut();
    void CrearPaginaTomas();
    void CrearPaginaTerminadores();
    void CrearPaginaConmutadores();
    void CrearPaginaFinal();
    void CrearBotones();
    QLabel* CrearImagen();
    QTableWidget* NuevaRejilla(const char* nombre, std::string* celdas, int cuantas,
                               ModeloAsistente::Control control, int n);
    void Mostrar();
    void MostrarAvisosModelo();
    void MostrarControles();
    void MostrarRejillas();
    void MostrarTerminadores();
    void Siguiente();
    void Cancelar();

    // The controls, named as their objectName (tests find them by it).
    QStackedWidget* Paginas = nullptr;
    QPushButton* BtAtras = nullptr;
    QPushButton* BtSiguiente = nullptr;
    QPushButton* BtCancelar = nullptr;
    QRadioButton* RbMATV = nullptr;
    QRadioButton* RbFI = nullptr;
    QRadioButton* RbICT = nullptr;
    QGroupBox* RgICT = nullptr;
    QButtonGroup* GrupoICT = nullptr;
    QComboBox* CBCable = nullptr;
    QComboBox* CbRepart = nullptr;
    QComboBox* cbRepartPaut = nullptr;
    QSpinBox* SpBajantes = nullptr;
    QLineEdit* EdCabRep = nullptr;
    QLabel* LbTomasSerie = nullptr;
    QTableWidget* SgBajante = nullptr;
    QTableWidget* SgPlantas = nullptr;
    QTableWidget* SgCable = nullptr;
    QTableWidget* SgSalidas = nullptr;
    QTableWidget* SgCableTomas = nullptr;
    QTableWidget* sgDerivRegusr = nullptr;
    QTableWidget* SgSalidasConmutador = nullptr;
    std::array<QTableWidget*, 5> SgBaj{};
    std::array<QTableWidget*, 5> sgSalRepPaut{};
    std::array<QTableWidget*, 5> cableSalConm{};
    std::array<QComboBox*, 5> cbRefT{};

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
