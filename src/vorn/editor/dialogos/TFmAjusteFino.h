#pragma once
// "Ajuste Fino": a 3 x 3 pad that moves the selected block, or one element, by a step of 1 to 5
// millimetres per press (y grows upwards on the sheet). Each press moves at once; the centre
// button closes the pad.

#include <QDialog>
#include <cstdint>

class QSpinBox;
class QToolButton;

namespace vorn {

class TEsquema;
class TTablaPuntosConexion;

class TFmAjusteFino : public QDialog {
    Q_OBJECT
public:
    explicit TFmAjusteFino(QWidget* padre = nullptr);

    // What the pad moves: the block of the document's selection window (bloque), or the element
    // with that handle; the document is the main one, so its selection follows the moves.
    void Preparar(TEsquema& esquema, const TTablaPuntosConexion& puntos, bool bloque,
                  std::int32_t handle = 0);
    // From a property dialog of the main window: whether the pad can be opened there, and the pad
    // in element mode on that element, shown modally.
    static bool Disponible(QWidget* dialogo);
    static void AbrirElemento(QWidget* dialogo, TEsquema& esquema, std::int32_t handle);
    // Runs such a dialog modally. Its "Ajuste &Fino" ends the run with kAjusteFino: the pad then
    // moves the element with the dialog out of the way, and the dialog is run again. Returns the
    // dialog's last result.
    static constexpr int kAjusteFino = 2;
    static int EjecutarDialogo(QDialog& dialogo, TEsquema& esquema, std::int32_t handle);
    // One step; shows the error of a move that failed.
    void Desplazar(int dx, int dy);
    int Paso() const { return mPaso; }
    bool ModoBloque() const { return mBloque; }

private:
    QToolButton *SbUpLeft, *SbUp, *SbUpRight, *SbLeft, *SbOK, *SbRight, *SBDownLeft, *SbDown,
        *SbDownRight;
    QSpinBox* SEPaso;

    TEsquema* mEsquema = nullptr;
    const TTablaPuntosConexion* mPuntos = nullptr;
    bool mBloque = false;
    std::int32_t mHandle = 0;
    int mPaso = 1;
};

} // namespace vorn
