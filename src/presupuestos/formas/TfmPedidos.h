#pragma once
// The order editor: the header of one order (PanelCabeceraPedido) with its installer's data,
// shipping mode and date, its lines with pack rounding (PaginaLineasPedido) and its observations
// (PaginaObservacionesPedido). Each of these owns its controls and handlers, and every change is
// stored at once; the window holds the EdicionPedido they work on, the tab widget and the bottom
// buttons, and wires them: it demands the number before another page is shown, copies a pending
// quote once a page is, confirms the pending inputs before the order is printed or closed, and
// prints. The order list and the quote editor create it, call EditarPedido and free it.

#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/nucleo/CatalogoTablas.h"

#include <QDialog>
#include <memory>
#include <string>

class QLayout;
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
class PanelCabeceraPedido;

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
    void buVistaPreliminarClick();
    void buImprimirClick();
    void buCerrarClick();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    // The constructor's steps: the pages in their tab order, the bottom buttons, the wiring.
    QWidget* CrearPaginas();
    QLayout* CrearBotones();
    void Conectar();
    bool NumeroParaImprimir();
    bool Cerrar();

    plataforma::datos::Conexion& mConexion;
    CatalogoTablas mCatalogo;
    std::unique_ptr<EdicionPedido> mEdicion;
    bool mCerrando = false;

    std::unique_ptr<PanelCabeceraPedido> mCabecera;
    QTabWidget* pcPedido = nullptr;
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
