#pragma once
// What the printed quote and the printed order show, read from the tables in one step: the
// reports lay these out and run no query of their own. Amounts are priced as the editors price
// them: the quote at the catalogue's tariff (or an other line's own) less its sales discount,
// the order at tariff less its purchase discount.

#include "presupuestos/nucleo/Clientes.h"
#include "presupuestos/nucleo/Dinero.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class ConsultaCatalogo;

// A printed material line of a quote.
struct LineaImpresa {
    std::string ref, descripcion, canal1, canal2;
    std::int32_t cantidad = 0;
    Pesetas pvp = 0;
    std::optional<double> dto;
    Pesetas subtotal = 0;
};

struct LineaManoObraImpresa {
    std::string descripcion;
    double horas = 0;
    Pesetas ptasHora = 0, total = 0;
};

struct PresupuestoImpreso {
    std::optional<FichaCliente> cliente; // none without a customer or with one not on file
    std::optional<std::chrono::year_month_day> fecha;
    std::string textoCab, textoObs, textoPie, logotipo;
    double dtoGlobal = 0;
    // Capture, headend and distribution lines, then the other lines; each in print order.
    std::array<std::vector<LineaImpresa>, 4> grupos;
    std::vector<LineaManoObraImpresa> manoObra;

    bool HayMateriales() const;
    // Whether a line carries a discount other than 0 (an empty one is none).
    bool ConDescuento() const;
    SumasPresupuesto Sumas() const;
};

// Quote `numero` as printed; nullopt when there is no such quote. A malformed stored date raises
// plataforma::ErrorConversion.
std::optional<PresupuestoImpreso> LeerPresupuestoImpreso(plataforma::datos::Conexion& conexion,
                                                         const ConsultaCatalogo& catalogo,
                                                         int numero);

// A printed order line.
struct LineaPedidoImpresa {
    std::string ref, descripcion, canal1, canal2;
    Pesetas tarifa = 0;
    std::int32_t unidades = 0;
    std::optional<std::int32_t> dto;
    Pesetas subtotal = 0;
};

struct PedidoImpreso {
    std::string numeroPresupuesto; // "" without a quote
    std::optional<std::chrono::year_month_day> fecha;
    int modoEnvio = 0;
    std::string observaciones;
    std::vector<LineaPedidoImpresa> lineas;

    Pesetas Base() const;
};

// Order `numeroPedido` as printed; nullopt when there is no such order.
std::optional<PedidoImpreso> LeerPedidoImpreso(plataforma::datos::Conexion& conexion,
                                               const ConsultaCatalogo& catalogo,
                                               const std::string& numeroPedido);

} // namespace presupuestos
