#pragma once
// The quote list: every quote by number with its customer's name; from it the user creates,
// opens and deletes a quote. The main window creates it, shows it modally and frees it.

#include "presupuestos/formas/VentanaLista.h"

#include <cstdint>
#include <unordered_map>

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
    // The customer's name of a quote's code, from the names read in one pass and read again
    // whenever the customers table changed.
    plataforma::datos::Valor NombreCliente(const plataforma::datos::Valor& codCli);

    QAction* mImprimir = nullptr;
    std::unordered_map<std::int64_t, plataforma::datos::Valor> mNombres;
    std::uint64_t mVersionClientes = 0;
    std::uint64_t mEpocaClientes = 0;
    bool mNombresLeidos = false;
};

} // namespace presupuestos
