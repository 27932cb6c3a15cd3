#pragma once
// The order editor: one order, with its number, the installer's data, shipping mode and date, its
// lines with pack rounding, and its observations; every change is stored at once. The order list
// and the quote editor create it, call EditarPedido and free it.

#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/nucleo/CatalogoTablas.h"

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class EdicionPedido;
class PaginaLineasPedido;
class PaginaObservacionesPedido;

class TfmPedidos : public QDialog {
    Q_OBJECT
public:
    // Reads the settings: a tax or euro value missing from them raises its error, and the editor
    // is not created.
    explicit TfmPedidos(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmPedidos() override;

    // Set by the callers: whether the order on screen is new.
    bool PedidoNuevo = false;

    // Fills the editor and shows it modally: "-1" with a quote above 0 makes a new order from
    // that quote, "-1" with a negative quote a new order without one, "-1" with 0 nothing; any
    // other number opens that order.
    void EditarPedido(const std::string& numeroPedido, int numeroPresupuesto);

    EdicionPedido& Edicion() { return *mEdicion; }

    // Handlers, as the controls call them.
    bool pcPedidoChanging(int nueva);
    void cbModoEnvioChange(int indice);
    void edNombreClienteClick();
    void buVistaPreliminarClick();
    void buImprimirClick();
    void buCerrarClick();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* CrearCabecera();
    // The check of a new order's number, run by its watcher (CajaValidada) when the box is left
    // and by every path that stores the order: stores the number, true when taken.
    bool ComprobarNumero(const QString& texto);
    bool NumeroParaImprimir();
    bool Cerrar();

    plataforma::datos::Conexion& mConexion;
    CatalogoTablas mCatalogo;
    std::unique_ptr<EdicionPedido> mEdicion;
    bool mCerrando = false;

    QLineEdit* edNumeroPedido = nullptr;
    QLineEdit* edNombreCliente = nullptr;
    QTabWidget* pcPedido = nullptr;
    QLineEdit* edContacto = nullptr;
    QLineEdit* edPresupuesto = nullptr;
    QComboBox* cbModoEnvio = nullptr;
    QLineEdit* edFecha = nullptr;
    PaginaLineasPedido* mLineas = nullptr;
    PaginaObservacionesPedido* mObservaciones = nullptr;
    QPushButton* buCerrar = nullptr;
    QPushButton* buVistaPreliminar = nullptr;
    QPushButton* buImprimir = nullptr;
    QPushButton* buAyuda = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
};

} // namespace presupuestos
