/*
 * Implements the line rules as plain functions. Each field rule reads typed text and returns an
 * Entrada, built by Asignacion (set a value, with nullopt emptying the field) or by Rechazo (a
 * notice and no value). The before-store rules complete or refuse whole lines and return a
 * Veredicto. They use ComprobarCanales for the channel count each finish takes and DescuentoVenta
 * for the default discount, and both read the ConsultaCatalogo.
 */
#include "presupuestos/nucleo/ReglasLineas.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"

#include <limits>

namespace presupuestos {

using plataforma::LeerEntero;
using plataforma::LeerReal;
using plataforma::Recortar;

namespace {

// The 16-bit range, -32768 to 32767, bounds order references, the quantities of other and order
// lines, and "Unidades a pedir".
constexpr std::int64_t kMinimoSmallint = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kMaximoSmallint = std::numeric_limits<std::int16_t>::max();

const char* const kError = "ERROR";
const char* const kAtencion = "ATENCIÓN";
const char* const kCanalesErroneos = "CANALES ERRÓNEOS";

// Values 1, 13-20 and anything from 70 up are refused as numeric channels.
bool EsCanalNumericoValido(std::int64_t n) {
    return (n >= 2 && n <= 12) || (n >= 21 && n <= 69);
}

// The second and third characters of a text: fewer when it is shorter, none below two.
std::string_view Caracteres2y3(std::string_view t) {
    // substr stops at the end of the text: "S05" gives "05", "S5" gives "5", and "X" gives "".
    return t.size() < 2 ? std::string_view() : t.substr(1, 2);
}

Aviso AvisoReferenciaRango(VentanaLineas v) {
    if (v == VentanaLineas::Pedido)
        return {"Referencia no válida. Las referencias están comprendidas entre 1000 y 9999, "
                "introduzca por favor una referencia en este rango",
                kError, IconoAviso::Aviso};
    return {"Referencia no válida. Las referencias están comprendidas entre 1000 y 9999. "
            "Por favor introduzca una referencia en ese rango.",
            kError, IconoAviso::Aviso};
}

Aviso AvisoCanalLinea() {
    return {"Los canales a especificar estarán comprendidos entre 2-12, 21-69 o S1-S38.",
            kCanalesErroneos, IconoAviso::Error};
}

Aviso AvisoCantidad() {
    return {"Cantidad no válida", kError, IconoAviso::Aviso};
}
Aviso AvisoDescuento() {
    return {"Descuento no válido", kError, IconoAviso::Aviso};
}
Aviso AvisoReferenciaDesconocida() {
    return {"Referencia no válida", kError, IconoAviso::Aviso};
}
Aviso AvisoAcabadoInactivo() {
    return {"Referencia no válida.El acabado no está activo.", kError, IconoAviso::Error};
}

// asignar stays false, so the caller keeps the old value and shows the notice.
template <class T>
Entrada<T> Rechazo(Aviso aviso) {
    Entrada<T> e;
    e.aviso = std::move(aviso);
    return e;
}

template <class T>
Entrada<T> Asignacion(std::optional<T> valor) {
    Entrada<T> e;
    e.asignar = true;
    e.valor = std::move(valor);
    return e;
}

} // namespace

Entrada<std::int32_t> ReglaReferencia(VentanaLineas ventana, std::string_view texto) {
    if (Recortar(texto).empty()) return Asignacion<std::int32_t>(std::nullopt);
    const auto n = LeerEntero(texto);
    // Order references accept the whole 16-bit range, 0 and negative numbers included, so "999" is
    // refused on a quote but accepted on an order.
    const bool valido = ventana == VentanaLineas::Pedido
                            ? n && *n >= kMinimoSmallint && *n <= kMaximoSmallint
                            : n && *n >= 1000 && *n <= 9999;
    if (!valido) return Rechazo<std::int32_t>(AvisoReferenciaRango(ventana));
    return Asignacion<std::int32_t>(static_cast<std::int32_t>(*n));
}

Entrada<std::string> ReglaCanal(VentanaLineas ventana, std::string_view texto,
                                bool referenciaDeCatalogo, bool sinCanales) {
    const std::string_view t = Recortar(texto);
    // On other lines whose reference is not a catalogue finish, the trimmed text is stored as it
    // is, empty text included.
    if (ventana == VentanaLineas::Otros && !referenciaDeCatalogo)
        return Asignacion<std::string>(std::string(t));
    if (t.empty()) {
        // A channel left on a finish that takes none could never be stored: it can be cleared.
        if (sinCanales) return Asignacion<std::string>(std::string());
        // Returning a default Entrada means no assignment and no notice.
        return {};
    }
    // Whole numbers are checked against the numeric channels: "7" is stored as "7", while "15" and
    // "-3" are refused.
    if (const auto n = LeerEntero(t)) {
        if (EsCanalNumericoValido(*n)) return Asignacion<std::string>(std::string(t));
        return Rechazo<std::string>(AvisoCanalLinea());
    }
    // Any other text is judged by its 2nd and 3rd characters. "S05" gives 5, which is in range, so
    // "S05" is stored. "X12" is stored as "S12", "S40" is refused, and "s7x" does nothing because
    // "7x" is no number.
    const std::string_view digitos = Caracteres2y3(t);
    const auto m = LeerEntero(digitos);
    if (!m) return {};
    if (*m >= 1 && *m <= 38) return Asignacion<std::string>("S" + std::string(digitos));
    return Rechazo<std::string>(AvisoCanalLinea());
}

namespace {

Entrada<std::int32_t> CantidadEnRango(std::string_view texto, std::int64_t minimo,
                                      std::int64_t maximo) {
    if (Recortar(texto).empty()) return Asignacion<std::int32_t>(std::nullopt);
    const auto n = LeerEntero(texto);
    // Both bounds are inclusive. A text that does not read as an integer is refused with the same
    // notice as an out-of-range one.
    if (!n || *n < minimo || *n > maximo) return Rechazo<std::int32_t>(AvisoCantidad());
    return Asignacion<std::int32_t>(static_cast<std::int32_t>(*n));
}

} // namespace

Entrada<std::int32_t> ReglaCantidad(VentanaLineas ventana, std::string_view texto) {
    switch (ventana) {
    case VentanaLineas::Presupuesto:
        return CantidadEnRango(texto, 1, 32700);
    case VentanaLineas::Cabecera:
        return CantidadEnRango(texto, 1, 32000);
    case VentanaLineas::Otros:
    case VentanaLineas::Pedido:
        // A quantity of nothing or less makes no sense on a line (a credit is a negative price).
        return CantidadEnRango(texto, 1, kMaximoSmallint);
    }
    return {};
}

Entrada<std::int32_t> ReglaUnidadesAPedir(std::string_view texto) {
    Entrada<std::int32_t> e = CantidadEnRango(texto, kMinimoSmallint, kMaximoSmallint);
    // A value of 0 or below, such as -5, is assigned as 1 and warns at the same time. An empty
    // text still empties the field, and a value outside the 16-bit range is refused.
    if (e.asignar && e.valor && *e.valor <= 0) {
        e.valor = 1;
        e.aviso = Aviso{"Cantidad no válida", kAtencion, IconoAviso::Aviso};
    }
    return e;
}

Entrada<double> ReglaDescuento(VentanaLineas ventana, std::string_view texto) {
    if (Recortar(texto).empty()) return Asignacion<double>(std::nullopt);
    // Every discount is a percentage from 0 to 100: above 100 a line would pay the customer.
    if (ventana == VentanaLineas::Pedido) {
        // An order discount must read as a whole number and is handed back as a real, so 15
        // becomes 15.0.
        const auto n = LeerEntero(texto);
        if (!n || *n < 0 || *n > 100) return Rechazo<double>(AvisoDescuento());
        return Asignacion<double>(static_cast<double>(*n));
    }
    const auto x = LeerReal(texto);
    if (!x || *x < 0 || *x > 100) return Rechazo<double>(AvisoDescuento());
    return Asignacion<double>(*x);
}

CanalExplorador ReglaCanalExplorador(std::string_view texto) {
    const std::string_view t = Recortar(texto);
    // The returned text is the typed text, blanks included. Only an empty box is replaced.
    CanalExplorador r{std::string(texto), std::nullopt};
    if (t.empty()) {
        r.texto = "2";
        return r;
    }
    const Aviso aviso{"Los canales a especificar estarán comprendidos entre 2-12, 21-69, S1-S38.",
                      "CANAL NO VÁLIDO", IconoAviso::Error};
    if (const auto n = LeerEntero(t)) {
        if (!EsCanalNumericoValido(*n)) r.aviso = aviso;
        return r;
    }
    // Unlike ReglaCanal, the two characters are trimmed before they are read.
    const std::string_view digitos = Recortar(Caracteres2y3(t));
    const auto m = LeerEntero(digitos);
    // A text that is not a number raises an error here instead of returning a notice.
    if (!m)
        throw plataforma::ErrorConversion("'" + std::string(digitos) +
                                              "' no es un valor entero válido",
                                          "canal del explorador: " + std::string(texto));
    if (*m < 1 || *m > 38) r.aviso = aviso;
    return r;
}

Pesetas PrecioCatalogo(const std::optional<FichaAcabado>& acabado) {
    // The tariff is rounded to whole pesetas. A missing finish or tariff gives 0.
    return acabado && acabado->tarifa ? RedondearPesetas(*acabado->tarifa) : 0;
}

std::string TextoReferencia(std::int32_t ref) {
    return std::to_string(ref);
}

std::optional<Aviso> ComprobarCanales(std::optional<std::int32_t> canales, std::string_view canal1,
                                      std::string_view canal2) {
    if (!canales) return std::nullopt;
    const bool vacio1 = Recortar(canal1).empty();
    const bool vacio2 = Recortar(canal2).empty();
    // A count of 0 allows no channel, 1 needs at least one channel and 2 needs both. Any other
    // count is not checked.
    switch (*canales) {
    case 0:
        if (!vacio1 || !vacio2)
            return Aviso{"Para la referencia elegida no se especifican canales.", kCanalesErroneos,
                         IconoAviso::Error};
        break;
    case 1:
        if (vacio1 && vacio2)
            return Aviso{"La referencia elegida es monocanal , por favor especifique el canal "
                         "que desee ",
                         kCanalesErroneos, IconoAviso::Error};
        break;
    case 2:
        if (vacio1 || vacio2)
            return Aviso{"Para la referencia elegida deben especificarse los dos canales que se "
                         "desean.",
                         kCanalesErroneos, IconoAviso::Error};
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<Aviso> ComprobarCanales(const std::string& ref, std::string_view canal1,
                                      std::string_view canal2, const ConsultaCatalogo& catalogo) {
    const auto acabado = catalogo.Acabado(std::string(Recortar(ref)));
    if (!acabado) return std::nullopt;
    // A finish with no channel count behaves as one whose count is not 0, 1 or 2.
    return ComprobarCanales(acabado->canales ? acabado->canales : std::optional<std::int32_t>(-1),
                            canal1, canal2);
}

double DescuentoVenta(std::int32_t ref, const ConsultaCatalogo& catalogo) {
    const auto acabado = catalogo.Acabado(TextoReferencia(ref));
    if (!acabado) return 0;
    if (acabado->dtoVenta) return *acabado->dtoVenta;
    if (!acabado->familia) return 0;
    const std::int32_t f = *acabado->familia;
    // The family code is cut with integer division. Family 4537 tries 4537, 4530, 4500 and 4000 in
    // turn, and family 7 tries 7 and then 0 three times. The first family found with a discount
    // wins.
    for (const std::int32_t codigo : {f, f / 10 * 10, f / 100 * 100, f / 1000 * 1000}) {
        const auto familia = catalogo.Familia(codigo);
        if (familia && familia->dtoVenta) return *familia->dtoVenta;
    }
    return 0;
}

Veredicto AntesDeGrabarLineaPresupuesto(LineaPresupuesto& linea, const ConsultaCatalogo& catalogo) {
    // The quantity is filled before any check, so it is set even when the line is refused.
    if (!linea.cantidad) linea.cantidad = 1;
    // A reference of 0 counts as no reference.
    if (!linea.ref || *linea.ref == 0)
        return {false, Aviso{"Es necesario introducir la referencia", kError, IconoAviso::Aviso}};
    const auto acabado = catalogo.Acabado(TextoReferencia(*linea.ref));
    if (!acabado) return {false, AvisoReferenciaDesconocida()};
    if (!acabado->activo) return {false, AvisoAcabadoInactivo()};
    // Only an empty discount is filled in. An explicit 0 stays.
    if (!linea.dtoVenta) linea.dtoVenta = DescuentoVenta(*linea.ref, catalogo);
    return {};
}

Veredicto AntesDeGrabarLineaOtros(LineaOtros& linea, const ConsultaCatalogo& catalogo) {
    if (Recortar(linea.ref).empty() && Recortar(linea.descr).empty())
        return {false, Aviso{"Es necesario introducir una referencia o una descripción ", kAtencion,
                             IconoAviso::Aviso}};
    // A reference that is not in the catalogue passes the channel check, because ComprobarCanales
    // returns nullopt for it.
    if (auto aviso = ComprobarCanales(linea.ref, linea.canal1, linea.canal2, catalogo))
        return {false, std::move(aviso)};
    return {};
}

Veredicto AntesDeGrabarLineaCabecera(LineaCabecera& linea, const ConsultaCatalogo& catalogo) {
    // The refusal carries no notice, so nothing is shown.
    if (!linea.ref) return {false, std::nullopt};
    if (!catalogo.Acabado(TextoReferencia(*linea.ref)))
        return {false, AvisoReferenciaDesconocida()};
    return {};
}

Veredicto AntesDeGrabarLineaPedido(LineaPedido& linea, const ConsultaCatalogo& catalogo) {
    if (!linea.ref) return {false, AvisoReferenciaDesconocida()};
    const auto acabado = catalogo.Acabado(TextoReferencia(*linea.ref));
    if (!acabado) return {false, AvisoReferenciaDesconocida()};
    if (!acabado->activo) return {false, AvisoAcabadoInactivo()};
    // A finish with no channel count becomes -1, which reaches the default case and passes.
    if (auto aviso =
            ComprobarCanales(acabado->canales ? acabado->canales : std::optional<std::int32_t>(-1),
                             linea.canal1, linea.canal2))
        return {false, std::move(aviso)};
    return {};
}

Aviso AvisoDuplicado(VentanaLineas ventana) {
    // Other lines show their own wording and icon. Every other window shows the
    // duplicate-reference warning.
    if (ventana == VentanaLineas::Otros) return {"Datos duplicados", kError, IconoAviso::Error};
    return {"Referencia duplicada", "¡¡ ATENCIÓN !!", IconoAviso::Aviso};
}

} // namespace presupuestos
