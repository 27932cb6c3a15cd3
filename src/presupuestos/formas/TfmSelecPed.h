#pragma once
// The order list: every order by number with the number of its quote; from it the user creates,
// opens, deletes and previews an order. The main window creates it, shows it modally and frees
// it.

#include "presupuestos/formas/VentanaLista.h"

namespace presupuestos {

class TfmSelecPed : public VentanaLista {
    Q_OBJECT
public:
    explicit TfmSelecPed(plataforma::datos::Conexion& conexion, QWidget* padre = nullptr);

    plataforma::datos::Tabla& Pedidos() { return mTabla; }

    void buCrearClick() override;
    void buEditarClick() override;
    void buBorrarClick() override;
    void buVistaPreliminarClick() override;
};

} // namespace presupuestos
