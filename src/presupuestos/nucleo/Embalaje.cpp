/*
 * Works out order quantities against packaging. It derives a pack size from a stored value, rounds
 * a need up to whole packs, checks a typed quantity and answers with a question and its proposal
 * or with a notice, and gives the units of a line that grows. Results are capped at the int16
 * maximum so a line can store them.
 */
#include "presupuestos/nucleo/Embalaje.h"

#include "plataforma/base/Redondeo.h"

#include <cmath>
#include <limits>

namespace presupuestos {

namespace {

// Units are small integers in the tables: a rounding never goes beyond what a line can store.
constexpr std::int64_t kMaxUnidades = std::numeric_limits<std::int16_t>::max();

// Caps only from above; a negative value passes unchanged.
std::int32_t Acotar(std::int64_t v) {
    return static_cast<std::int32_t>(v > kMaxUnidades ? kMaxUnidades : v);
}

} // namespace

std::int32_t TamanoEmbalaje(std::optional<double> embalaje) {
    // No value, a non-finite one or one below 0.5 means single units; a value at or above the cap
    // gives the cap.
    if (!embalaje || !std::isfinite(*embalaje) || *embalaje < 0.5) return 1;
    if (*embalaje >= static_cast<double>(kMaxUnidades)) return Acotar(kMaxUnidades);
    const std::int64_t p = plataforma::Redondear(*embalaje);
    return p < 1 ? 1 : Acotar(p);
}

std::int32_t AjustarEmbalaje(std::int32_t pack, std::int32_t unidades) {
    const std::int64_t p = pack < 1 ? 1 : pack;
    // A pack at least as large as the need is ordered as one pack; otherwise the need goes up to
    // whole packs: pack 6 and need 14 give (14+5)/6*6 = 18.
    if (p >= unidades) return static_cast<std::int32_t>(p);
    return Acotar((static_cast<std::int64_t>(unidades) + p - 1) / p * p);
}

DecisionEmbalaje ComprobarEmbalaje(std::int32_t pack, std::int32_t necesarias,
                                   std::int32_t aPedir) {
    const std::int32_t p = pack < 1 ? 1 : pack;
    const std::int32_t n = necesarias;
    const std::int32_t u = aPedir;
    const auto pregunta = [](std::int32_t propuesta) {
        return DecisionEmbalaje{DecisionEmbalaje::Tipo::Pregunta,
                                "El nº de unidades a pedir no se ajusta al embalaje.¿ Desea "
                                "usted cambiarlo por " +
                                    std::to_string(propuesta) + " ?",
                                propuesta};
    };
    // Pack above the need, e.g. pack 10 and need 4: 7 asks for 10, 10 is accepted, 30 only notes
    // that 10 would do, and 25 asks for 10.
    if (p > n) {
        if (u < p) return pregunta(p);
        if (u == p) return {};
        if (u % p == 0)
            return {DecisionEmbalaje::Tipo::Informacion,
                    "El nº de unidades a pedir se ajusta a varios embalajes, pero sería "
                    "suficiente con pedir " +
                        std::to_string(p) + " unidades.",
                    0};
        // More than one pack and not whole packs: the question offers the one pack that holds
        // the need, and that is what Yes orders.
        return pregunta(p);
    }
    // A pack equal to the need accepts any quantity; otherwise pack 6 and need 14 propose 18
    // unless 18 was typed.
    if (p == n) return {};
    const std::int32_t r = AjustarEmbalaje(p, n);
    if (r == u) return {};
    return {DecisionEmbalaje::Tipo::Pregunta,
            "El nº de unidades a pedir que se ajusta a las  unidades por embalaje y a la "
            "cantidad necesaria es  " +
                std::to_string(r) + " .¿ Desea usted cambiarlo ?",
            r};
}

UnidadesLinea FusionarUnidades(UnidadesLinea linea, UnidadesLinea nueva, std::int32_t pack,
                               bool redondear) {
    UnidadesLinea r;
    r.necesarias = Acotar(static_cast<std::int64_t>(linea.necesarias) + nueva.necesarias);
    if (!redondear) {
        r.aPedir = Acotar(static_cast<std::int64_t>(linea.aPedir) + nueva.aPedir);
        return r;
    }
    // When rounding, the added quantity to order is ignored: a line of 6 of 6 plus a need of 5 at
    // pack 6 gives need 11 and 12 to order.
    r.aPedir = linea.aPedir;
    return CompletarEmbalaje(r, pack);
}

UnidadesLinea CompletarEmbalaje(UnidadesLinea linea, std::int32_t pack) {
    // Only raises the quantity to order, never lowers it.
    if (linea.necesarias > linea.aPedir) linea.aPedir = AjustarEmbalaje(pack, linea.necesarias);
    return linea;
}

} // namespace presupuestos
