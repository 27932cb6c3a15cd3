#pragma once
// Field rules of the lines of quotes, templates and orders: what a typed reference, channel,
// quantity or discount becomes, and what is checked before a line is stored. Each rule is a plain
// function over values and a catalogue look-up; the windows show the Aviso it returns and keep
// or store the value as the result says.

#include "plataforma/base/Aviso.h"
#include "presupuestos/nucleo/Dinero.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace presupuestos {

// The windows whose lines follow these rules; each has its own message texts.
enum class VentanaLineas {
    Presupuesto, // catalogue lines of a quote (PresupDet)
    Otros,       // other lines of a quote (PresupOtros)
    Cabecera,    // lines of a headend template (CabeceraDet)
    Pedido       // lines of an order (PediDet)
};

// A message box of a single OK button: the notice every layer hands to its window.
using plataforma::Aviso;
using plataforma::IconoAviso;

// What a typed text does to a field: nothing (asignar false, no aviso), refused with a message
// (asignar false, aviso), or a new value (asignar true; nullopt empties the field). "Unidades a
// pedir" may assign and warn at once.
template <class T>
struct Entrada {
    bool asignar = false;
    std::optional<T> valor;
    std::optional<Aviso> aviso;
};

// Reference typed in a line. Quote and template lines take 1000 to 9999; order lines take any
// small integer (a reference unknown to the catalogue is refused when the line is stored).
// Other lines hold free text and have no reference rule. An empty text empties the field.
Entrada<std::int32_t> ReglaReferencia(VentanaLineas ventana, std::string_view texto);

// Channel typed in Canal1 or Canal2. Empty text leaves the field as it is, except on a line
// whose finish takes no channels (sinCanales), where it empties the field; 2-12 and 21-69 are
// stored as typed; any other text whose second and third characters are 1-38 is stored as "S"
// and those two characters; when they are not a number nothing happens. On other lines whose
// reference is not a catalogue finish (referenciaDeCatalogo false) the text is stored as typed.
// Blanks around the typed text are dropped.
Entrada<std::string> ReglaCanal(VentanaLineas ventana, std::string_view texto,
                                bool referenciaDeCatalogo = true, bool sinCanales = false);

// Quantity typed: "Cantidad" of quote (1-32700), template (1-32000) and other lines (1-32767), or
// "Unidades necesarias" of order lines (1-32767).
Entrada<std::int32_t> ReglaCantidad(VentanaLineas ventana, std::string_view texto);
// "Unidades a pedir": a small integer; one not above 0 becomes 1 with its own message.
Entrada<std::int32_t> ReglaUnidadesAPedir(std::string_view texto);
// Sales discount of quote and other lines (a real 0-100), purchase discount of order lines (a
// whole number 0-100, given back as a real).
Entrada<double> ReglaDescuento(VentanaLineas ventana, std::string_view texto);

// The channel boxes of the catalogue browser when left: the new text of the box and the message,
// if any. Empty gives "2"; a refused value keeps its text and the box gets the focus back. A
// text whose second and third characters are not a number raises plataforma::ErrorConversion.
struct CanalExplorador {
    std::string texto;
    std::optional<Aviso> aviso;
};
CanalExplorador ReglaCanalExplorador(std::string_view texto);

// What the line rules need of a finish in the catalogue.
struct FichaAcabado {
    std::string ref; // 4 characters
    bool activo = false;
    std::optional<std::int32_t> familia;
    std::string denominacion;
    std::optional<double> tarifa;
    std::optional<std::int32_t> canales;
    std::optional<double> embalaje;
    std::optional<double> dtoVenta; // the finish's own default sales discount; empty: none
};

struct FichaFamilia {
    std::int32_t ref = 0;
    std::string denominacion;
    std::optional<std::int32_t> dtoCompra;
    std::optional<std::int32_t> dtoVenta; // empty: the family has no default discount
};

// Catalogue look-ups (Acabados by its text key, Familias by code).
class ConsultaCatalogo {
public:
    virtual ~ConsultaCatalogo() = default;
    virtual std::optional<FichaAcabado> Acabado(const std::string& ref) const = 0;
    virtual std::optional<FichaFamilia> Familia(std::int32_t ref) const = 0;
};

// The catalogue price of a finish in whole pesetas; 0 for a finish not in the catalogue or
// without a price.
Pesetas PrecioCatalogo(const std::optional<FichaAcabado>& acabado);

// The text key of a reference kept as a number in the detail tables.
std::string TextoReferencia(std::int32_t ref);

// Channel-count rule on the number of channels of the finish (nullopt when the reference is not
// in the catalogue: accepted). Channels are trimmed first. nullopt when accepted.
std::optional<Aviso> ComprobarCanales(std::optional<std::int32_t> canales, std::string_view canal1,
                                      std::string_view canal2);
// The same on the catalogue: the reference as text, looked up in Acabados.
std::optional<Aviso> ComprobarCanales(const std::string& ref, std::string_view canal1,
                                      std::string_view canal2, const ConsultaCatalogo& catalogo);

// Default sales discount of a reference, percent: the finish's own "Dto.Venta" when it has one,
// else the first of its family cut to units, tens, hundreds and thousands that exists with a
// discount, else 0. A reference not in the catalogue gives 0.
double DescuentoVenta(std::int32_t ref, const ConsultaCatalogo& catalogo);

// The lines as their before-store rules see them. Empty channels are "" (never NULL).
struct LineaPresupuesto {
    std::optional<std::int32_t> ref;
    std::optional<std::int32_t> cantidad;
    std::optional<double> dtoVenta;
    std::string canal1, canal2;
};
struct LineaOtros {
    std::string ref; // catalogue reference as text, or any text of a free item
    std::string descr;
    std::optional<std::int32_t> cantidad;
    std::optional<double> dtoVenta;
    std::string canal1, canal2;
};
struct LineaCabecera {
    std::optional<std::int32_t> ref;
    std::optional<std::int32_t> cantidad;
    std::string canal1, canal2;
};
struct LineaPedido {
    std::optional<std::int32_t> ref;
    std::string canal1, canal2;
};

// The verdict of a before-store rule: store (possibly after the rule completed the line), or
// refuse, with the message to show (a refusal without message is silent).
struct Veredicto {
    bool grabar = true;
    std::optional<Aviso> aviso;
};

// Quote lines: empty quantity becomes 1; a reference is required, known and active; an empty
// discount gets DescuentoVenta. Channels are not counted here.
Veredicto AntesDeGrabarLineaPresupuesto(LineaPresupuesto& linea, const ConsultaCatalogo& catalogo);
// Other lines: a reference or a description is required; a catalogue reference must carry the
// channels its finish takes.
Veredicto AntesDeGrabarLineaOtros(LineaOtros& linea, const ConsultaCatalogo& catalogo);
// Template lines: an empty reference is refused without message; it must be in the catalogue.
Veredicto AntesDeGrabarLineaCabecera(LineaCabecera& linea, const ConsultaCatalogo& catalogo);
// Order lines: the reference must be a known, active finish with the channels it takes. A
// reference 0 or empty is refused as unknown.
Veredicto AntesDeGrabarLineaPedido(LineaPedido& linea, const ConsultaCatalogo& catalogo);

// The message of a store refused by the table (duplicate key) in each window.
Aviso AvisoDuplicado(VentanaLineas ventana);

} // namespace presupuestos
