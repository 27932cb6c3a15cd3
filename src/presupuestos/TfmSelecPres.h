#pragma once
// The quote list: every quote by number with its customer's name; from it the user creates,
// opens and deletes a quote. The main window creates it, shows it modally and frees it.

#include "presupuestos/ConvenioHint.h"

#include "plataforma/datos/Tabla.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <unordered_map>

class QAction;
class QPushButton;
class QStatusBar;

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class RejillaTabla;

class TfmSelecPres : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelecPres(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);
    ~TfmSelecPres() override;

    plataforma::datos::Tabla& Presupuestos() { return mPresup; }

    void buCrearClick();
    void buEditarClick();
    void buBorrarClick();
    void buVistaPreliminarClick();
    void buAyudaClick();

protected:
    void done(int resultado) override;

private:
    void Releer();
    void EstadoBotones();
    // The customer's name of a quote's code, from the names read in one pass and read again
    // whenever the customers table changed.
    plataforma::datos::Valor NombreCliente(const plataforma::datos::Valor& codCli);

    plataforma::datos::Conexion& mConexion;
    plataforma::datos::Tabla mPresup;
    RejillaTabla* dbgPresupuestos = nullptr;
    QPushButton* buCerrar = nullptr;
    QPushButton* buCrear = nullptr;
    QPushButton* buEditar = nullptr;
    QPushButton* buBorrar = nullptr;
    QPushButton* buVistaPreliminar = nullptr;
    QPushButton* buAyuda = nullptr;
    QAction* mImprimir = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;

    std::unordered_map<std::int64_t, plataforma::datos::Valor> mNombres;
    std::uint64_t mVersionClientes = 0;
    std::uint64_t mEpocaClientes = 0;
    bool mNombresLeidos = false;
};

} // namespace presupuestos
