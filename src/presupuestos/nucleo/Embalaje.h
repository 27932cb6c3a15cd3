#pragma once
// Units to order of an order line: rounding up to whole packs of the catalogue's pack size, the
// questions asked when a reference new to the order is stored with units that do not fit its
// packs, and how the units of two lines with the same reference and channels add up when they
// become one line. Plain functions over numbers; the order editor shows what they decide.

#include <cstdint>
#include <optional>
#include <string>

namespace presupuestos {

// The pack size of a finish from its Embalaje column: the nearest whole number, halves to even.
// A missing size or one below 1 counts as a pack of 1, so rounding never loops or divides by 0.
std::int32_t TamanoEmbalaje(std::optional<double> embalaje);

// Units rounded up to whole packs: one whole pack when the pack holds the units (small and zero
// quantities included), else the smallest multiple of the pack that holds them.
std::int32_t AjustarEmbalaje(std::int32_t pack, std::int32_t unidades);

// What storing a line of a reference new to the order asks about its packs, with p the pack,
// n the units needed and u the units to order.
struct DecisionEmbalaje {
    enum class Tipo {
        Nada,       // the units fit
        Pregunta,   // Yes/No; Yes sets the units to order to `propuesta`
        Informacion // a message only; the units stay
    };
    Tipo tipo = Tipo::Nada;
    std::string texto;
    std::int32_t propuesta = 0;
};
DecisionEmbalaje ComprobarEmbalaje(std::int32_t pack, std::int32_t necesarias, std::int32_t aPedir);

// The units of a line and of a new line with the same reference and channels, once merged:
// the needed units add up; when rounding to packs applies and the line then needs more than
// it orders, it orders the whole packs that hold the need; without rounding the units to
// order add up as they are.
struct UnidadesLinea {
    std::int32_t necesarias = 0;
    std::int32_t aPedir = 0;
    bool operator==(const UnidadesLinea&) const = default;
};
UnidadesLinea FusionarUnidades(UnidadesLinea linea, UnidadesLinea nueva, std::int32_t pack,
                               bool redondear);

// A stored line whose needed units were raised while it was edited: when it now needs more
// than it orders, it orders the whole packs that hold the need.
UnidadesLinea CompletarEmbalaje(UnidadesLinea linea, std::int32_t pack);

} // namespace presupuestos
