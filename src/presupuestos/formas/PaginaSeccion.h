#pragma once
// One catalogue section page of the quote editor (1 reception, 2 headend, 3 distribution): the
// navigator and grid of the section's lines, "?" that adds a finish chosen in the catalogue
// browser, the section's subtotal and "Ca&beceras" that adds a headend template. Every change of
// the lines goes to EdicionPresupuesto. The window switches the section shown with its pages,
// shows the new totals when the page says they changed (TotalesCambiados) and has its pending
// inputs confirmed before a line is stored.

#include <QWidget>

class QLayout;
class QLineEdit;

namespace presupuestos {

class EdicionPresupuesto;
class Navegador;
class RejillaTabla;
class TfmPresup;
enum class BotonNavegador;

class PaginaSeccion : public QWidget {
    Q_OBJECT
public:
    PaginaSeccion(int seccion, EdicionPresupuesto& edicion, TfmPresup& ventana, QWidget* padre);

    void MostrarSubtotal();
    // Deletes the grid, which watches the editor's lines: the window calls it before its editor
    // goes.
    void QuitarRejilla();

    // Handlers, as the controls call them.
    void PulsadoNavegador(BotonNavegador boton);
    void GrabarLinea();
    void BorrarLinea();
    void buElementosClick();
    void buCabecerasClick();

Q_SIGNALS:
    void TotalesCambiados();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The rows of the page, top to bottom.
    QLayout* CrearArriba();
    QWidget* CrearRejilla();
    QLayout* CrearPie();

    const int mSeccion;
    EdicionPresupuesto& mEdicion;
    TfmPresup& mVentana;
    Navegador* mNavegador = nullptr;
    RejillaTabla* mRejilla = nullptr;
    QLineEdit* mSubtotal = nullptr;
};

} // namespace presupuestos
