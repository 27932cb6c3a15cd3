#pragma once
// Money of the quotes program. Amounts are whole pesetas; euros exist only on screen and paper,
// as pesetas divided by the euro rate of the settings. Every rounding of a real amount to whole
// pesetas goes to the nearest integer with halves to the even neighbour, and the arithmetic that
// leads to it runs in long double, so 1795.5 x 3 gives 5386 and 50 % of 5 gives 2.

#include <cstdint>
#include <optional>
#include <string>

namespace presupuestos {

// Whole pesetas. Stored columns are 32-bit; sums are kept in 64 bits so they cannot overflow.
using Pesetas = std::int64_t;

// Nearest integer, halves to even, of an extended-precision real.
Pesetas RedondearPesetas(long double valor);

// Subtotal of a catalogue or other line of a quote: with no discount chosen, tarifa x cantidad;
// otherwise round(cantidad x (tarifa - dto x tarifa x 0.01)).
Pesetas SubtotalLinea(Pesetas tarifa, std::int32_t cantidad, std::optional<double> dtoVenta);

// Subtotal of an order line: (tarifa - round(tarifa x dtoCompra x 0.01)) x unidades.
// An empty purchase discount counts as none.
Pesetas SubtotalLineaPedido(Pesetas tarifa, std::optional<std::int32_t> dtoCompra,
                            std::int32_t unidades);

// Total of a labour line, round(horas x ptasHora); nullopt when the product does not fit the
// 32-bit column or is not a number.
std::optional<std::int32_t> TotalManoObra(double horas, std::int32_t ptasHora);

// The summary of a quote on screen. Every amount is whole pesetas except the tax, which keeps
// its fraction: the euro figures of the tax and of the total use it unrounded.
struct ResumenPresupuesto {
    Pesetas subtotal = 0;        // the five sums together
    Pesetas descuento = 0;       // round(percent x subtotal x 0.01); 0 with no global discount
    Pesetas base = 0;            // subtotal - descuento
    long double impuesto = 0;    // rate x base x 0.01, unrounded
    Pesetas impuestoPesetas = 0; // round(impuesto)
    Pesetas total = 0;           // impuestoPesetas + base
    long double totalSinRedondear = 0; // impuesto + base, for the euro figure of the total
};

struct SumasPresupuesto {
    Pesetas captacion = 0, cabecera = 0, distribucion = 0, manoObra = 0, otros = 0;
};

ResumenPresupuesto CalcularResumen(const SumasPresupuesto& sumas, std::optional<double> dtoGlobal,
                                   double tipoImpuesto);

// The figures of the printed quote: those of the screen's summary (CalcularResumen) under the
// printout's names, so both show the same totals, euros included.
struct TotalesImpresos {
    Pesetas materiales = 0;            // sections 1 to 3
    Pesetas subtotalMateriales = 0;    // materials + other lines
    Pesetas base = 0;                  // materials + labour + other lines
    Pesetas descuento = 0;             // round(dtoGlobal x base x 0.01)
    Pesetas subtotal = 0;              // base - descuento
    Pesetas impuesto = 0;              // round(rate x subtotal x 0.01)
    Pesetas total = 0;                 // subtotal + impuesto
    long double totalSinRedondear = 0; // subtotal + the unrounded tax: the euro total's source
};

TotalesImpresos CalcularTotalesImpresos(const SumasPresupuesto& sumas, double dtoGlobal,
                                        double tipoImpuesto);

// Printed order: tax rounded on the sum of the lines.
struct TotalesPedido {
    Pesetas base = 0, impuesto = 0, total = 0;
};
TotalesPedido CalcularTotalesPedido(Pesetas base, double tipoImpuesto);

// Euros of an amount in pesetas at the settings' rate (pesetas per euro); nullopt when the rate
// is 0, for then no euro figure is shown.
std::optional<long double> AEuros(long double pesetas, double tasaEuro);

// "#,##0": whole pesetas with thousands separators ("1,234,567", "-1,016").
std::string FormatoPesetas(Pesetas pesetas);
// "#,##0.00": euros and hours, two decimals ("6.11", "1,234.50").
std::string FormatoEuros(long double euros);
// "#,#0.00": discounts; the same text as euros.
std::string FormatoDescuento(long double porcentaje);
// The amount right-aligned in a cell of 22 characters: blanks before the text up to 22, none
// when the text is as long or longer.
std::string Alinear22(const std::string& texto);

// The cells of the quote summary: pesetas as "#,##0" and euros as "#,##0.00", each right-aligned
// in 22 characters; no euro cell when the rate is 0.
std::string CeldaPesetas(Pesetas pesetas);
std::optional<std::string> CeldaEuros(long double pesetas, double tasaEuro);

} // namespace presupuestos
