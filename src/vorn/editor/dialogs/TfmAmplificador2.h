#pragma once
// "Diálogo de Amplificador con dos salidas": the modules and the attenuator of an amplifier set
// of class "A2". Both modules are chosen from the catalogue when the set is placed and shown
// here read-only; the grids show the gain the level solver computes at each output.
// "&Aceptar" stores the settings in the element's row and symbol; "&Mover" and "&Rotar"
// return 'M' or 'R' without storing.

#include "shared/catalogo/Catalogo.h"
#include "vorn/model/FilaAmplificador.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class QLabel;

namespace vorn {

class TEsquema;
struct AjustesAmplificador;
struct EdicionAmplificador;

class TfmAmplificador2 : public QDialog {
    Q_OBJECT
public:
    explicit TfmAmplificador2(QWidget* padre = nullptr);

    char EditarNuevo(std::int32_t handle, TEsquema& esquema);
    char Editar(std::int32_t handle, TEsquema& esquema);
    bool Eliminado() const { return mEliminado; }
    AjustesAmplificador Ajustes() const;

    QLineEdit* EdClase;
    QLineEdit* EdDescr;
    QCheckBox* chMATV;
    QComboBox* cbRef;
    QCheckBox* chFI;
    QComboBox* cbRefFI;
    QPushButton* BtResultados;
    QPushButton* BtAjuste;
    QTabWidget* Pestanas;
    QSlider* tbAten;
    QLabel* lbAten;
    QLabel* lbMaxAten;
    QTableWidget* sgSCATV;
    QSlider* tbAtenFI;
    QTableWidget* sgFI;
    QPushButton* buAceptar;
    QPushButton* buCancelar;
    QPushButton* buAyuda;
    QPushButton* buMover;
    QPushButton* buRotar;
    QPushButton* buEliminar;

private:
    std::optional<compartido::catalogo::Amplificador> Modulo(const QComboBox* lista) const;
    EdicionAmplificador Edicion() const;
    void MostrarGanancias();
    void Aceptar();
    void Eliminar();

    TEsquema* mEsquema = nullptr;
    std::int32_t mHandle = 0;
    std::int32_t mId = 0;
    FilaAmplificador mFila; // as read when the dialog opened
    char mAccion = ' ';
    bool mEliminado = false;
    bool mPaginaFI = false;
};

} // namespace vorn
