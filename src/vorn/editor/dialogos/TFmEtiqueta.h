#pragma once
// "Etiqueta de texto": the text and size of a free text label, for a new label (EditarNuevo,
// the caller places it) and for one on the page (Editar, which writes it back, deletes it or
// asks the caller to move it). The items of RgItem copy a snapshot of the page, date or
// schematic text into the edit; typing switches back to "Texto Libre".

#include <QDialog>
#include <QString>
#include <cstdint>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace vorn {

class TEsquema;

class TFmEtiqueta : public QDialog {
    Q_OBJECT
public:
    // Its help topic, for F1 and "A&yuda".
    static constexpr int kAyuda = 320;

    explicit TFmEtiqueta(QWidget* padre = nullptr);

    // Modal result: QDialog::Accepted for "&Aceptar". Texto() and Tamano() then hold the label.
    int EditarNuevo(TEsquema& esquema);
    // The action character: 'M' after "&Mover", ' ' otherwise.
    char Editar(std::int32_t handle, TEsquema& esquema);

    QString Texto() const;
    int Tamano() const; // 1 "Pequeño" .. 4 "Enorme"

private:
    QLineEdit* EdTexto;
    QButtonGroup* RgTamano;
    QButtonGroup* RgItem;
    QPushButton* BtAceptar;
    QPushButton* BtCancelar;
    QPushButton* BtAyuda;
    QPushButton* BtMover;
    QPushButton* BtEliminar;

    void Aceptar();
    void ElegirItem(int item);
    // Puts a text in EdTexto, saying so when it had to be cut to the box's width.
    void PonerTexto(const QString& texto);

    TEsquema* mEsquema = nullptr;
    std::int32_t mHandle = 0;
    bool mNueva = true;
    char mAccion = ' ';
};

} // namespace vorn
