#pragma once
// "Propiedades de la Página": a page's calculation mode (automatic or assisted), installation
// type, wanted level at the taps (assisted pages), and the ICT and SCATV flags ("Cajas C/dc",
// "Exterior"). It opens with the page's row, or for a new page with the previous page's settings
// (page 1: automatic MATV at 75). Accepting shows the notices the change calls for.

#include "vorn/modelo/Paginas.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorn {

class TEsquema;

class TFmPagina : public QDialog {
    Q_OBJECT
public:
    explicit TFmPagina(QWidget* padre = nullptr);

    // Shows the dialog for page n of the open schematic; true when it was accepted, the choice
    // then in Cambio(). Nothing is saved.
    bool Mostrar(TEsquema& esquema, int n);
    const CambioPagina& Cambio() const { return mCambio; }

    // Shows the dialog for page n and, when accepted, saves it (one operation) and refreshes
    // the view. True when accepted and saved.
    static bool Editar(TEsquema& esquema, int n, QWidget* padre = nullptr);

private:
    void Cargar(const FilaPagina& fila, bool conBanderas);
    void PonerModo(bool asistido);
    void PonerTipo(const std::string& tipo);
    std::string Tipo() const;
    // The check of the level box: a real number (an empty box becomes "0"); otherwise says why.
    bool NivelValido(const QString& texto);
    void Aceptar();

    QLineEdit* EdPagina;
    QRadioButton* RbAutomatico;
    QRadioButton* RbAsistido;
    QRadioButton* RbMATV;
    QRadioButton* RbSMATV;
    QRadioButton* RbICT;
    QRadioButton* RbSCATV;
    QLabel* LbNivel;
    QLineEdit* EdNivel;
    QCheckBox* chCorriente;
    QCheckBox* chExterior;
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;
    QPushButton* BtAyuda;

    CambioPagina mCambio;
    bool mAceptado = false;
};

} // namespace vorn
