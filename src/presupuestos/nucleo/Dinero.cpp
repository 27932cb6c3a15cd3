/*
 * Handles money in whole pesetas and its display: line subtotals with sales or purchase discount,
 * labour totals kept within 32 bits, the quote summary with global discount and tax, order totals,
 * conversion to euros, and text with "," thousands separators right-aligned in 22-character cells.
 * Intermediate products are computed in long double and brought back to pesetas through
 * plataforma::Redondear, so rounding happens at fixed steps: per line, on the discount and on the
 * tax.
 */
#include "presupuestos/nucleo/Dinero.h"

#include "plataforma/base/Redondeo.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace presupuestos {

namespace {

constexpr long double kCentesima = 0.01L;

// Inserts "," every three digits of the integer part of a plain decimal text.
std::string ConSeparadores(const std::string& texto) {
    std::string signo, entero, resto;
    std::size_t i = 0;
    if (!texto.empty() && texto[0] == '-') {
        signo = "-";
        i = 1;
    }
    const std::size_t punto = texto.find('.', i);
    entero = texto.substr(i, punto == std::string::npos ? std::string::npos : punto - i);
    if (punto != std::string::npos) resto = texto.substr(punto);
    std::string agrupado;
    const std::size_t n = entero.size();
    for (std::size_t k = 0; k < n; ++k) {
        agrupado += entero[k];
        // quedan counts the digits to the right; a comma follows each digit that has a multiple of
        // three remaining, never the last digit.
        const std::size_t quedan = n - k - 1;
        if (quedan > 0 && quedan % 3 == 0) agrupado += ',';
    }
    // "-0.00" reads as zero.
    if (signo == "-" && agrupado.find_first_not_of("0,") == std::string::npos &&
        resto.find_first_not_of(".0") == std::string::npos)
        signo.clear();
    return signo + agrupado + resto;
}

} // namespace

Pesetas RedondearPesetas(long double valor) {
    return plataforma::Redondear(valor);
}

Pesetas SubtotalLinea(Pesetas tarifa, std::int32_t cantidad, std::optional<double> dtoVenta) {
    // Without a discount there is no rounding: tariff times quantity exactly.
    if (!dtoVenta) return tarifa * cantidad;
    const long double t = static_cast<long double>(tarifa);
    // The discount comes off the unit price and the line is rounded only once, at the end. With
    // tariff 999, a 10% discount and quantity 3, the unit is 899.1 and the total is 2697.3 before
    // rounding.
    const long double unidad = t - static_cast<long double>(*dtoVenta) * t * kCentesima;
    return RedondearPesetas(static_cast<long double>(cantidad) * unidad);
}

Pesetas SubtotalLineaPedido(Pesetas tarifa, std::optional<std::int32_t> dtoCompra,
                            std::int32_t unidades) {
    const long double t = static_cast<long double>(tarifa);
    // Here the per-unit discount is rounded to pesetas before the units multiply it. With tariff
    // 999 and 10%, it is 99.9 that gets rounded, unlike SubtotalLinea.
    const Pesetas descuento =
        dtoCompra ? RedondearPesetas(t * static_cast<long double>(*dtoCompra) * kCentesima) : 0;
    return (tarifa - descuento) * unidades;
}

std::optional<std::int32_t> TotalManoObra(double horas, std::int32_t ptasHora) {
    const long double producto = static_cast<long double>(horas) * ptasHora;
    // Far beyond 32 bits already: no rounding needed to refuse it.
    if (!std::isfinite(producto) || std::fabs(producto) > 0x1p40L) return std::nullopt;
    const std::int64_t redondeado = plataforma::Redondear(producto);
    // Rounding can still land just outside the int32 range; such a total gives nullopt.
    if (redondeado < std::numeric_limits<std::int32_t>::min() ||
        redondeado > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(redondeado);
}

ResumenPresupuesto CalcularResumen(const SumasPresupuesto& sumas, std::optional<double> dtoGlobal,
                                   double tipoImpuesto) {
    ResumenPresupuesto r;
    r.subtotal =
        sumas.captacion + sumas.distribucion + sumas.cabecera + sumas.manoObra + sumas.otros;
    // Without a global discount, descuento keeps its default and base equals subtotal.
    if (dtoGlobal)
        r.descuento = RedondearPesetas(static_cast<long double>(*dtoGlobal) *
                                       static_cast<long double>(r.subtotal) * kCentesima);
    r.base = r.subtotal - r.descuento;
    // The unrounded tax is kept for totalSinRedondear, while total adds the rounded one. Example:
    // a base of 10000 at 16 gives 1600.
    r.impuesto =
        static_cast<long double>(tipoImpuesto) * static_cast<long double>(r.base) * kCentesima;
    r.impuestoPesetas = RedondearPesetas(r.impuesto);
    r.total = r.impuestoPesetas + r.base;
    r.totalSinRedondear = r.impuesto + static_cast<long double>(r.base);
    return r;
}

TotalesImpresos CalcularTotalesImpresos(const SumasPresupuesto& sumas, double dtoGlobal,
                                        double tipoImpuesto) {
    // The same figures as the screen's summary, named as the printout names them.
    const ResumenPresupuesto r = CalcularResumen(sumas, dtoGlobal, tipoImpuesto);
    TotalesImpresos t;
    // Materials are the three catalogue sections; other lines join only in subtotalMateriales, and
    // labour appears only in base.
    t.materiales = sumas.captacion + sumas.cabecera + sumas.distribucion;
    t.subtotalMateriales = t.materiales + sumas.otros;
    t.base = r.subtotal;
    t.descuento = r.descuento;
    t.subtotal = r.base;
    t.impuesto = r.impuestoPesetas;
    t.total = r.total;
    t.totalSinRedondear = r.totalSinRedondear;
    return t;
}

TotalesPedido CalcularTotalesPedido(Pesetas base, double tipoImpuesto) {
    TotalesPedido t;
    t.base = base;
    t.impuesto = RedondearPesetas(static_cast<long double>(tipoImpuesto) *
                                  static_cast<long double>(base) * kCentesima);
    t.total = t.base + t.impuesto;
    return t;
}

std::optional<long double> AEuros(long double pesetas, double tasaEuro) {
    // A zero rate gives nullopt instead of dividing by zero, and CeldaEuros then has no cell.
    if (tasaEuro == 0) return std::nullopt;
    return pesetas / static_cast<long double>(tasaEuro);
}

std::string FormatoPesetas(Pesetas pesetas) {
    return ConSeparadores(std::to_string(pesetas));
}

std::string FormatoEuros(long double euros) {
    // printf rounds the exact binary value to two decimals; a tie goes to the even digit.
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.2Lf", euros);
    return ConSeparadores(texto);
}

std::string FormatoDescuento(long double porcentaje) {
    // Percentages use the same two-decimal form with separators: 12.5 becomes "12.50".
    return FormatoEuros(porcentaje);
}

std::string Alinear22(const std::string& texto) {
    constexpr std::size_t ancho = 22;
    // Texts of 22 characters or more are returned whole, not cut.
    return texto.size() >= ancho ? texto : std::string(ancho - texto.size(), ' ') + texto;
}

std::string CeldaPesetas(Pesetas pesetas) {
    return Alinear22(FormatoPesetas(pesetas));
}

std::optional<std::string> CeldaEuros(long double pesetas, double tasaEuro) {
    const auto euros = AEuros(pesetas, tasaEuro);
    if (!euros) return std::nullopt;
    return Alinear22(FormatoEuros(*euros));
}

} // namespace presupuestos
