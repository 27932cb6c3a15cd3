/*
 * Builds the printed quote and the printed order from the tables. For a quote it reads the header
 * row, the catalogue lines in three sections, the other lines, the labour lines and the customer;
 * for an order it reads the header and its lines. Catalogue references are turned into text by
 * TextoReferencia and looked up through ConsultaCatalogo for description and tariff, then priced
 * with SubtotalLinea or SubtotalLineaPedido. The quote's four material groups live in an array
 * indexed 0 to 3, which Sumas maps onto the capture, headend, distribution and other totals.
 */
#include "presupuestos/nucleo/DatosInformes.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/nucleo/ReglasLineas.h"

namespace presupuestos {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Stored integers come back as 64-bit values and are narrowed to the 32-bit fields of the printed
// lines.
std::int32_t Entero(const Valor& v) {
    return static_cast<std::int32_t>(v.comoEntero());
}

// The catalogue lines of the three sections, read in one pass: each section in reference and
// channel order.
void LeerLineasCatalogo(plataforma::datos::Conexion& conexion, const ConsultaCatalogo& catalogo,
                        int numero, PresupuestoImpreso& p) {
    // The BETWEEN filter keeps Seccion in 1..3, so Seccion - 1 indexes grupos[0..2]; grupos[3] is
    // left for the other lines.
    Consulta q(conexion, "SELECT \"Seccion\", \"Ref\", \"Canal1\", \"Canal2\", \"Cantidad\", "
                         "\"DtoVenta\" FROM " +
                             conexion.tabla("PresupDet").nombreCalificado() +
                             " WHERE \"Numero\" = :n AND \"Seccion\" BETWEEN 1 AND 3 ORDER BY "
                             "\"Seccion\", \"Ref\", \"Canal1\", \"Canal2\"");
    q.param("n", numero);
    while (q.siguiente()) {
        LineaImpresa l;
        l.ref = TextoReferencia(Entero(q.valor(1)));
        // A reference that is not in the catalogue leaves the description empty and passes an
        // empty optional to PrecioCatalogo.
        const auto a = catalogo.Acabado(l.ref);
        if (a) l.descripcion = a->denominacion;
        l.canal1 = q.valor(2).comoTexto();
        l.canal2 = q.valor(3).comoTexto();
        l.cantidad = Entero(q.valor(4));
        // An empty discount stays empty, and SubtotalLinea then prices the line as plain tariff
        // times quantity.
        l.dto = q.valor(5).comoRealOpcional();
        l.pvp = PrecioCatalogo(a);
        l.subtotal = SubtotalLinea(l.pvp, l.cantidad, l.dto);
        // Example: Seccion 2 goes to grupos[1], the headend group.
        p.grupos[static_cast<std::size_t>(Entero(q.valor(0)) - 1)].push_back(std::move(l));
    }
}

void LeerOtrasLineas(plataforma::datos::Conexion& conexion, int numero, PresupuestoImpreso& p) {
    Consulta q(conexion, "SELECT \"Ref\", \"Descr\", \"Canal1\", \"Canal2\", \"Cantidad\", "
                         "\"DtoVenta\", \"Tarifa\" FROM " +
                             conexion.tabla("PresupOtros").nombreCalificado() +
                             " WHERE \"Numero\" = :n ORDER BY \"Ref\", \"Descr\", \"Canal1\", "
                             "\"Canal2\"");
    q.param("n", numero);
    while (q.siguiente()) {
        LineaImpresa l;
        // Other lines carry their own text reference, description and tariff instead of catalogue
        // data.
        l.ref = q.valor(0).comoTexto();
        l.descripcion = q.valor(1).comoTexto();
        l.canal1 = q.valor(2).comoTexto();
        l.canal2 = q.valor(3).comoTexto();
        l.cantidad = Entero(q.valor(4));
        l.dto = q.valor(5).comoRealOpcional();
        l.pvp = Entero(q.valor(6));
        l.subtotal = SubtotalLinea(l.pvp, l.cantidad, l.dto);
        p.grupos[3].push_back(std::move(l));
    }
}

void LeerManoObra(plataforma::datos::Conexion& conexion, int numero, PresupuestoImpreso& p) {
    Consulta q(conexion, "SELECT \"Descripcion\", \"Horas\", \"PtasHora\", \"Total\" FROM " +
                             conexion.tabla("ManoObra").nombreCalificado() +
                             " WHERE \"Numero\" = :n ORDER BY \"Linea\"");
    q.param("n", numero);
    while (q.siguiente())
        p.manoObra.push_back({q.valor(0).comoTexto(), q.valor(1).comoReal(), Entero(q.valor(2)),
                              Entero(q.valor(3))});
}

} // namespace

bool PresupuestoImpreso::HayMateriales() const {
    for (const auto& g : grupos)
        if (!g.empty()) return true;
    return false;
}

bool PresupuestoImpreso::ConDescuento() const {
    for (const auto& g : grupos)
        for (const LineaImpresa& l : g)
            if (l.dto && *l.dto != 0) return true;
    return false;
}

SumasPresupuesto PresupuestoImpreso::Sumas() const {
    SumasPresupuesto s;
    // destino follows the order of grupos: capture, headend, distribution, other.
    Pesetas* destino[] = {&s.captacion, &s.cabecera, &s.distribucion, &s.otros};
    for (std::size_t g = 0; g < grupos.size(); ++g)
        for (const LineaImpresa& l : grupos[g]) *destino[g] += l.subtotal;
    for (const LineaManoObraImpresa& l : manoObra) s.manoObra += l.total;
    return s;
}

std::optional<PresupuestoImpreso> LeerPresupuestoImpreso(plataforma::datos::Conexion& conexion,
                                                         const ConsultaCatalogo& catalogo,
                                                         int numero) {
    Consulta cab(conexion, "SELECT \"CodCli\", \"Fecha\", \"TextoCab\", \"TextoObs\", "
                           "\"TextoPie\", \"DtoGlobal\", \"Logotipo\" FROM " +
                               conexion.tabla("Presupuestos").nombreCalificado() +
                               " WHERE \"Numero\" = :n");
    cab.param("n", numero);
    // Without a header row there is no quote, and none of its lines are read.
    if (!cab.siguiente()) return std::nullopt;
    PresupuestoImpreso p;
    p.fecha = cab.valor(1).comoFecha();
    p.textoCab = cab.valor(2).comoTexto();
    p.textoObs = cab.valor(3).comoTexto();
    p.textoPie = cab.valor(4).comoTexto();
    p.dtoGlobal = cab.valor(5).comoReal();
    p.logotipo = cab.valor(6).comoTexto();
    LeerLineasCatalogo(conexion, catalogo, numero, p);
    LeerOtrasLineas(conexion, numero, p);
    LeerManoObra(conexion, numero, p);
    // LeerCliente gives nullopt for a NULL or unknown CodCli, which leaves the printed quote
    // without a customer block.
    p.cliente = LeerCliente(conexion, cab.valor(0));
    return p;
}

Pesetas PedidoImpreso::Base() const {
    Pesetas base = 0;
    for (const LineaPedidoImpresa& l : lineas) base += l.subtotal;
    return base;
}

std::optional<PedidoImpreso> LeerPedidoImpreso(plataforma::datos::Conexion& conexion,
                                               const ConsultaCatalogo& catalogo,
                                               const std::string& numeroPedido) {
    Consulta cab(conexion, "SELECT \"NumeroPresupuesto\", \"Fecha\", \"ModoEnvio\", "
                           "\"Observaciones\" FROM " +
                               conexion.tabla("Pedidos").nombreCalificado() +
                               " WHERE \"NumeroPedido\" = :n");
    cab.param("n", numeroPedido);
    // Without a header row there is no order, and its lines are not read.
    if (!cab.siguiente()) return std::nullopt;
    PedidoImpreso p;
    p.numeroPresupuesto = cab.valor(0).comoTexto();
    p.fecha = cab.valor(1).comoFecha();
    p.modoEnvio = Entero(cab.valor(2));
    p.observaciones = cab.valor(3).comoTexto();

    Consulta q(conexion, "SELECT \"Ref\", \"Canal1\", \"Canal2\", \"Unidades a pedir\", "
                         "\"DtoCompra\" FROM " +
                             conexion.tabla("PediDet").nombreCalificado() +
                             " WHERE \"NumeroPedido\" = :n ORDER BY \"Ref\", \"Canal1\", "
                             "\"Canal2\"");
    q.param("n", numeroPedido);
    while (q.siguiente()) {
        LineaPedidoImpresa l;
        l.ref = TextoReferencia(Entero(q.valor(0)));
        const auto a = catalogo.Acabado(l.ref);
        if (a) l.descripcion = a->denominacion;
        l.tarifa = PrecioCatalogo(a);
        l.canal1 = q.valor(1).comoTexto();
        l.canal2 = q.valor(2).comoTexto();
        l.unidades = Entero(q.valor(3));
        // A discount with no stored value keeps the optional empty, and SubtotalLineaPedido then
        // applies none.
        if (const auto dto = q.valor(4).comoEnteroOpcional())
            l.dto = static_cast<std::int32_t>(*dto);
        // The argument order is tariff, discount, units, which differs from SubtotalLinea's order.
        l.subtotal = SubtotalLineaPedido(l.tarifa, l.dto, l.unidades);
        p.lineas.push_back(std::move(l));
    }
    return p;
}

} // namespace presupuestos
