#pragma once
// "Diálogo de Amplificador": the modules and settings of an amplifier set of class "AM" (one
// input, one output) or "A3" (two inputs): the terrestrial (SCATV) module with its attenuator,
// equaliser, pre-emphasis and return attenuator, the insertable attenuator and equaliser of
// the one model that takes them, the IF module with its attenuator and equaliser, and the gain
// module. The grids show, as the settings change, the gain the level solver computes from them.
// "&Aceptar" stores the settings in the element's row and symbol; "&Mover" and "&Rotar"
// return 'M' or 'R' without storing.

#include "shared/catalogo/Catalogo.h"
#include "vorn/model/FilaAmplificador.h"

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace vorn {

class TEsquema;
struct AjustesAmplificador;
struct EdicionAmplificador;

class TfmAmplificador : public QDialog {
    Q_OBJECT
public:
    explicit TfmAmplificador(QWidget* padre = nullptr);
    ~TfmAmplificador() override;

    // For a set just placed: it cannot be cancelled, moved, turned or deleted from here.
    char EditarNuevo(std::int32_t handle, TEsquema& esquema);
    char Editar(std::int32_t handle, TEsquema& esquema);
    // The element was deleted from the dialog.
    bool Eliminado() const { return mEliminado; }

    // The settings as "&Aceptar" would store them now.
    AjustesAmplificador Ajustes() const;

    QLineEdit* EdClase;
    QLineEdit* EdDescr;
    QCheckBox* chMATV;
    QComboBox* cbRef;
    QCheckBox* chFI;
    QComboBox* cbRefFI;
    QCheckBox* chModGanancia;
    QPushButton* BtResultados;
    QPushButton* BtAjuste;
    QTabWidget* Pestanas;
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
    QPushButton* buAceptar;
    QPushButton* buCancelar;
    QPushButton* buAyuda;
    QPushButton* buMover;
    QPushButton* buRotar;
    QPushButton* buEliminar;

private:
    struct Deslizador;
    QSlider* NuevoDeslizador(const char* nombre, QWidget* padre, QWidget** columna);
    static int Ajuste(const QSlider* s);
    static void PonerMaximo(QSlider* s, int maximo);
    static void PonerAjuste(QSlider* s, int ajuste);

    void LlenarReferencias(const std::string& ref, const std::string& ref2);
    std::optional<compartido::catalogo::Amplificador> Modulo(const QComboBox* lista) const;
    std::optional<compartido::catalogo::Amplificador> Modulo(const std::string& ref) const;
    EdicionAmplificador Edicion() const;
    void AplicarReglas();
    void RangosSCATV();
    void MostrarGanancias();
    void MostrarGananciaFI();
    void EfectoEcualizador(int paso);
    void CambioRef();
    void CambioRefFI();
    void CambioMATV();
    void CambioFI();
    void Aceptar();
    void Eliminar();
    bool EsInsertable() const;
    bool EsCombinado(const QComboBox* lista) const;

    TEsquema* mEsquema = nullptr;
    std::int32_t mHandle = 0;
    std::int32_t mId = 0;
    FilaAmplificador mFila; // as read when the dialog opened
    char mAccion = ' ';
    bool mEliminado = false;
    bool mPaginaFI = false;
    bool mExterior = false;
    bool mA3 = false;
    bool mCargando = false; // the controls are being set from the row: no reactions
};

} // namespace vorn
