#pragma once
// The header of the order editor: the number and the customer's name above the pages, and the
// page "Cabecera Pedido" with the installer's data, the contact, the order's quote, the shipping
// mode and the date. It checks what is typed there and hands it to EdicionPedido, and opens the
// customers window from the name. The window decides when a number is demanded, brings its line
// buttons up to date once the number is stored (NumeroGrabado) and shows the header page again
// once the customers window closes (ClientesCerrados).

#include <QObject>
#include <string>

class QComboBox;
class QEvent;
class QFormLayout;
class QLayout;
class QLineEdit;
class QWidget;

namespace presupuestos {

class EdicionPedido;

class PanelCabeceraPedido : public QObject {
    Q_OBJECT
public:
    // The row comes with CrearFila and the page with CrearPagina, in that order.
    PanelCabeceraPedido(QWidget& ventana, EdicionPedido& edicion);

    QLayout* CrearFila();
    QWidget* CrearPagina(QWidget* padre);

    // The order just opened by the editor: a new one has its number typed first; order
    // `numeroPedido` shows it fixed, with its shipping mode.
    void Mostrar(const std::string& numeroPedido);
    void EnfocarNumero();

    // Handlers, as the controls call them.
    void cbModoEnvioChange(int indice);
    void edNombreClienteClick();

Q_SIGNALS:
    void NumeroGrabado();
    void ClientesCerrados();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The steps of CrearPagina, top to bottom: the installer's data, then the order's own boxes.
    void CrearInstalador(QWidget* pagina, QFormLayout& filas);
    void CrearDatosPedido(QWidget* pagina, QFormLayout& filas);
    // The check of a new order's number, run by its watcher (CajaValidada) when the box is left
    // and by every path that stores the order: stores the number, true when taken.
    bool ComprobarNumero(const QString& texto);

    QWidget& mVentana;
    EdicionPedido& mEdicion;

    QLineEdit* edNumeroPedido = nullptr;
    QLineEdit* edNombreCliente = nullptr;
    QLineEdit* edContacto = nullptr;
    QLineEdit* edPresupuesto = nullptr;
    QComboBox* cbModoEnvio = nullptr;
    QLineEdit* edFecha = nullptr;
};

} // namespace presupuestos
