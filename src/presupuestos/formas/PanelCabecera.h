#pragma once
// The header of the quote editor: the number and the customer's name above the pages, and the
// page "Datos generales" with the date, state, global discount, logo and the customer's address
// boxes. It checks what is typed there and hands it to EdicionPresupuesto, and opens the customers
// window to choose the quote's customer. The window decides when a number is demanded, shows the
// new totals when told (TotalesCambiados), shows the logo chosen (LogotipoCambiado) and takes the
// focus back to its pages once the customers window closes (ClientesCerrados).

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class QComboBox;
class QEvent;
class QGridLayout;
class QLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace presupuestos {

class EdicionPresupuesto;
class TfmPresup;

class PanelCabecera : public QObject {
    Q_OBJECT
public:
    // Creates the number and name boxes in the window; their row comes with CrearFila and the
    // page with CrearPagina, in that order.
    PanelCabecera(TfmPresup& ventana, EdicionPresupuesto& edicion);

    QLayout* CrearFila();
    QWidget* CrearPagina(QWidget* padre);

    // A new quote: the number is typed first.
    void Nuevo();
    // The header of quote `numero`, just opened by the editor.
    void Mostrar(std::int32_t numero);
    void PonerLogotipoPorDefecto();
    QString Logotipo() const;
    // Whether the number box holds the stored number of the quote.
    bool HayNumero() const;
    void EnfocarNumero();

    // Handlers, as the controls call them.
    void edNombreEnter();
    void cbEstadoChange(int indice);
    void edDtoGlobalEnter();
    void buDialogoClick();

Q_SIGNALS:
    void TotalesCambiados();
    void LogotipoCambiado(const QString& ruta);
    void ClientesCerrados();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The steps of CrearPagina, top to bottom.
    void CrearFechaEstadoDescuento(QWidget* pagina, QGridLayout& rejilla);
    void CrearLogotipo(QWidget* pagina, QGridLayout& rejilla);
    QWidget* CrearDatosCliente(QWidget* pagina);
    void Vigilar();
    // The checks of the boxes, run by their watchers (CajaValidada) when a box is left and by
    // every path that stores the header: true when the text is taken.
    bool ComprobarNumero(const QString& texto);
    bool ComprobarFecha(const QString& texto);
    bool ComprobarDtoGlobal(const QString& texto);
    bool ComprobarLogotipo(const QString& ruta);
    // Shows a stored value in a watched box, taken as accepted.
    static void PonerCaja(QLineEdit* caja, const QString& texto);
    void MostrarCliente();

    TfmPresup& mVentana;
    EdicionPresupuesto& mEdicion;

    QLineEdit* edPresupuesto = nullptr;
    QLineEdit* edNombre = nullptr;
    QLineEdit* edFecha = nullptr;
    QComboBox* cbEstado = nullptr;
    QLineEdit* edDtoGlobal = nullptr;
    QLineEdit* edLogotipo = nullptr;
    QToolButton* buDialogo = nullptr;
    std::array<QLineEdit*, 6> mCliente{}; // Direccion, C.P., Ciudad, Provincia, Telefono, Fax
};

} // namespace presupuestos
