#pragma once
// "Diálogo de Elemento": the catalogue reference, label and "Cálculo Automático" flag of a
// placed element that is neither an amplifier set, a cable nor a text; for the page connectors
// the page at the other end and the connection label. It also deletes the element with its
// cables, and returns 'M' or 'R' when the caller is to move or turn it (after saving).

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

namespace vorn {

class TEsquema;

class TFmElemento : public QDialog {
    Q_OBJECT
public:
    explicit TFmElemento(QWidget* padre = nullptr);

    // For an element just placed: it cannot be cancelled, moved, turned or deleted from here.
    char EditarNuevo(std::int32_t handle, TEsquema& esquema);
    // Prepares and shows the dialog; the action character ('M', 'R' or ' ').
    char Editar(std::int32_t handle, TEsquema& esquema);

    // The element was deleted from the dialog (the schematic is no longer known linked).
    bool Eliminado() const { return mEliminado; }

    void reject() override;

private:
    void LlenarReferencias();
    void MostrarClase(const QString& nombre);
    // Saves the edit (after its message when the page number is refused, the row is gone or the
    // write failed); false when nothing was saved.
    bool Guardar();
    // The check of a connector's page box: a whole number from 0 to the page count ("?" is 0),
    // put in `pagina` when given; otherwise says why and returns false.
    bool PaginaValida(const QString& caja, int* pagina = nullptr) const;
    void Eliminar();
    void Terminar(char accion);

    QLineEdit* EdClase;
    QLabel* LbRef;
    QComboBox* cbRef;
    QLabel* LbDescr;
    QLineEdit* EdDescr;
    QCheckBox* CBAutomatico;
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;
    QPushButton* BtAyuda;
    QPushButton* BtMover;
    QPushButton* BtRotar;
    QPushButton* BtEliminar;
    QPushButton* BtResultados;
    QPushButton* BtNiveles;
    QPushButton* BtAjuste;

    TEsquema* mEsquema = nullptr;
    std::int32_t mHandle = 0;
    std::int32_t mId = 0;
    char mAccion = ' ';
    bool mEliminado = false;
    bool mConector = false;
    std::string mClase;
    std::string mTipo, mModo;
    bool mExterior = false;
};

} // namespace vorn
