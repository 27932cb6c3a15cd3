#pragma once
// The main window of the quotes program: the commands of quotes, orders, headend templates and
// settings, help and the About box, over a background picture. It lives from start to end;
// every other window is created by its command, shown modally and freed. It opens the tables of
// the data folder when a command first needs them.

#include "presupuestos/formas/ConvenioHint.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QToolButton;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* padre = nullptr);
    ~TfmMain() override;

    // The tables of the alias "DbAppl", opened at first use on the registry's data folder.
    plataforma::datos::Conexion& Conexion();

    void buPresupuestosClick();
    void buPedidosClick();
    void buCabecerasClick();
    void buConfiguracionClick();
    void buCerrarClick();
    void SpeedButton1Click();
    void imTemasdeAyudaClick();
    void imAyudaSobreLaAyudaClick();
    void imAcercadeClick();
    // The close question; true when the window may close.
    bool FormCloseQuery();

    // The maker's web address shown by the About box.
    static const QString kDireccionWeb;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void FormClose();

    std::unique_ptr<HintVentana> mHint;
    std::unique_ptr<plataforma::datos::Conexion> mConexion;
};

} // namespace presupuestos
