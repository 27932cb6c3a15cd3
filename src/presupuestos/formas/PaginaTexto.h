#pragma once
// One text page of the quote editor (header, observations or footer): the text box with its font,
// size, bold, italic, underline and paste controls, kept in step with the box's format. The window
// fills the box when a quote opens, and reads its text and font to store and print them.

#include <QWidget>
#include <array>
#include <string>

class QComboBox;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace presupuestos {

class PaginaTexto : public QWidget {
    Q_OBJECT
public:
    // pagina: 0 header, 1 observations, 2 footer; each has its own control names and hints.
    PaginaTexto(int pagina, QWidget* padre);

    QTextEdit* Caja() const { return mCaja; }
    std::string Texto() const;
    // The fonts offered; the thirteenth is chosen when there are more than twelve.
    void CargarFuentes(const QStringList& nombres);

    // Handlers, as the controls call them.
    void Tamano(const QString& texto);
    void Fuentes(const QString& nombre);
    void Estilos(int tag, bool abajo);
    // The controls take the format at the box's cursor.
    void Cambiar();

private:
    void CrearControles();
    void CrearEstilos();
    void CrearCaja();
    void Conectar();

    const int mPagina;
    const QString mSufijo;
    QComboBox* mFuente = nullptr;
    QSpinBox* mTamano = nullptr;
    std::array<QToolButton*, 3> mEstilos{}; // bold, italic, underline
    QToolButton* mPegar = nullptr;
    QTextEdit* mCaja = nullptr;
    bool ActualizandoFormato = false;
};

} // namespace presupuestos
