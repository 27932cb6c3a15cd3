#pragma once
// The settings dialog: the installer's data, the tax kind and rates, the euro rate (shown only)
// and the default logo. It always closes through its checks and saves what it shows; a tax value
// missing from the registry shows empty here, so the user can enter it.

#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class TfmConfiguracion : public QDialog {
    Q_OBJECT
public:
    // conexion gives the data folder's tables to the sales-discount dialog when it is opened.
    explicit TfmConfiguracion(std::function<plataforma::datos::Conexion&()> conexion,
                              QWidget* padre = nullptr);
    ~TfmConfiguracion() override;

    // The copy of the settings read at creation (and saved at close).
    const TConfig& Config() const { return mConfig; }

    void buMasClick();
    void buDescuentosClick();
    void buCerrarClick();
    void done(int resultado) override;

private:
    void FormCreate();
    // The four close checks, each run even when an earlier one failed, each in its own words;
    // the focus then goes to the last box refused. True when all passed.
    bool FormCloseQuery();
    void FormClose();
    // The checks of the rate and logo boxes, run by their watchers (CajaValidada) when a box is
    // left.
    static bool ComprobarTasa(const QString& texto);
    bool ComprobarFichero(const QString& texto);

    std::function<plataforma::datos::Conexion&()> mConexion;
    TConfig mConfig;
    bool mFaltaEuro = false;
    QLineEdit* edNombre = nullptr;
    QLineEdit* edDireccion = nullptr;
    QLineEdit* edCiudad = nullptr;
    QLineEdit* edCP = nullptr;
    QLineEdit* edProvincia = nullptr;
    QLineEdit* edTelefono = nullptr;
    QLineEdit* edFax = nullptr;
    QLineEdit* edContacto = nullptr;
    QLineEdit* edCliente = nullptr;
    QButtonGroup* Impuesto = nullptr;
    QLineEdit* edIva = nullptr;
    QLineEdit* edIgic = nullptr;
    QLineEdit* edTipo = nullptr;
    QLineEdit* edFichero = nullptr;
    QPushButton* buMas = nullptr;
    QPushButton* buDescuentos = nullptr;
    QPushButton* buCerrar = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
    bool mCerrada = false;
};

} // namespace presupuestos
