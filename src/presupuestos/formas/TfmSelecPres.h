#pragma once
// The quote list: every quote by number with its customer's name; from it the user creates,
// opens and deletes a quote. The main window creates it, shows it modally and frees it.

#include "presupuestos/formas/VentanaLista.h"

class QAction;

namespace presupuestos {

class TfmSelecPres : public VentanaLista {
    Q_OBJECT
public:
    explicit TfmSelecPres(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);

    plataforma::datos::Tabla& Presupuestos() { return mTabla; }

    void buCrearClick() override;
    void buEditarClick() override;
    void buBorrarClick() override;
    void buVistaPreliminarClick() override;

protected:
    void EstadoBotones() override;

private:
    QAction* mImprimir = nullptr;
};

} // namespace presupuestos
