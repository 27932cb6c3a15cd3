#pragma once
// The page "M.Obra/Otros" of the quote editor: the labour lines' grid with "&Editar", "A&ñadir",
// "B&orrar", "Acepta&r" and "Cance&lar" and their subtotal, and the other lines' grid with "?" (a
// finish chosen in the catalogue browser), its own five buttons and their subtotal. The buttons
// follow the state of the lines, and every change of the lines goes to EdicionPresupuesto. The
// window calls Entrar when the page is shown and PuedeSalir before another one is, and shows the
// new totals when the page says they changed (TotalesCambiados).

#include <QWidget>

class QLayout;
class QLineEdit;
class QPushButton;

namespace presupuestos {

class EdicionPresupuesto;
class RejillaTabla;

class PaginaManoObraOtros : public QWidget {
    Q_OBJECT
public:
    PaginaManoObraOtros(EdicionPresupuesto& edicion, QWidget* padre);

    // The page shown: its buttons as the quote's lines allow.
    void Entrar();
    // False while a labour or other line is being typed, after saying which "Acepta&r" to press
    // first and taking the focus to it.
    bool PuedeSalir();
    void MostrarSubtotales();
    // Deletes the grids, which watch the editor's tables: the window calls it before its editor
    // goes.
    void QuitarRejillas();

    // Handlers, as the controls call them.
    void buAnadirManoObraClick();
    void buEdManoObraClick();
    void buBorrarManoObraClick();
    void buAceptarManoObraClick();
    void buCancelarManoObraClick();
    void buOtrosAnadirClick();
    void buEdOtrosClick();
    void buBorrarOtrosClick();
    void buOtrosAceptarClick();
    void buOtrosCancelarClick();
    void buElementosClick();

Q_SIGNALS:
    void TotalesCambiados();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The constructor's steps: each group box with its grid, its footer and its buttons.
    QWidget* CrearManoObra();
    QLayout* CrearBotonesManoObra(QWidget* grupoMO);
    QWidget* CrearOtros();
    QLayout* CrearPieOtros(QWidget* grupo);
    QLayout* CrearBotonesOtros(QWidget* grupoOt);
    void Conectar();
    void EstadoBotonesOtros();

    EdicionPresupuesto& mEdicion;

    RejillaTabla* grManoObra = nullptr;
    QLineEdit* edSubtotalManoObra = nullptr;
    QPushButton* buEdManoObra = nullptr;
    QPushButton* buAnadirManoObra = nullptr;
    QPushButton* buBorrarManoObra = nullptr;
    QPushButton* buAceptarManoObra = nullptr;
    QPushButton* buCancelarManoObra = nullptr;
    RejillaTabla* grOtros = nullptr;
    QLineEdit* edSubtotalOtros = nullptr;
    QPushButton* buEdOtros = nullptr;
    QPushButton* buOtrosAnadir = nullptr;
    QPushButton* buBorrarOtros = nullptr;
    QPushButton* buOtrosAceptar = nullptr;
    QPushButton* buOtrosCancelar = nullptr;
};

} // namespace presupuestos
