#pragma once
// The page "Pedido a realizar" of the order editor: the grid of the order's lines with "&Añadir",
// "E&ditar", "&Eliminar", "Acepta&r", "Ca&ncelar", "Aca&bados" (a finish chosen in the catalogue
// browser) and "Ca&beceras" (a headend template). The buttons follow the state of the lines, and
// every change of the lines goes to EdicionPedido; Tab in the last column stores the line and
// starts the next one, Enter stores it. The window has the buttons brought up to date
// (EstadoBotones) when the order's number is stored or a page is shown, and takes the focus to
// its pages once a line is accepted (LineaAceptada).

#include <QWidget>

class QLayout;
class QPushButton;

namespace presupuestos {

class EdicionPedido;
class RejillaTabla;

class PaginaLineasPedido : public QWidget {
    Q_OBJECT
public:
    PaginaLineasPedido(EdicionPedido& edicion, QWidget* padre);

    // The buttons as the order's number and lines allow.
    void EstadoBotones();
    // Deletes the grid, which watches the editor's lines: the window calls it before its editor
    // goes.
    void QuitarRejilla();

    // Handlers, as the controls call them.
    void buAnadirClick();
    void buEditarClick();
    void buEliminarClick();
    void buAceptarClick();
    void buCancelarClick();
    void buAcabadosClick();
    void buCabecerasClick();

Q_SIGNALS:
    void LineaAceptada();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The constructor's steps: the grid, the column of buttons, the wiring.
    QWidget* CrearRejilla();
    QLayout* CrearBotones();
    void Conectar();
    // Tab in the last column of a line in edit: stores it and starts the next one.
    void TabEnUltimaColumna();

    EdicionPedido& mEdicion;

    RejillaTabla* dbgLineas = nullptr;
    QPushButton* buAnadir = nullptr;
    QPushButton* buEditar = nullptr;
    QPushButton* buEliminar = nullptr;
    QPushButton* buAceptar = nullptr;
    QPushButton* buCancelar = nullptr;
    QPushButton* buAcabados = nullptr;
    QPushButton* buCabeceras = nullptr;
};

} // namespace presupuestos
