#pragma once
// The customer window: the installer's customers listed, added, changed and deleted, each change
// stored as soon as its row is posted. The quote editor opens it to choose a quote's customer;
// the order editor only to keep the list. The caller creates it, calls ElegirCliente, frees it.

#include "presupuestos/formas/ConvenioHint.h"

#include "presupuestos/nucleo/EdicionClientes.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QStatusBar;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class Navegador;
class RejillaTabla;
enum class BotonNavegador;

class TfmSelClientes : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelClientes(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmSelClientes() override;

    // Shows the list at customer codCli (when above 0 and found) and returns the customer chosen
    // with "&Aceptar" (0 when there is none), or -1 when the window was cancelled.
    int ElegirCliente(int codCli);

    plataforma::datos::Tabla& Clientes() { return mEdicion.Clientes(); }
    int UltimoCodigo() const { return mEdicion.UltimoCodigo(); }
    void Pulsar(BotonNavegador boton);

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    EdicionClientes mEdicion;
    RejillaTabla* dbgClientes = nullptr;
    QPushButton* buAceptar = nullptr;
    QPushButton* buCancelar = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
};

} // namespace presupuestos
