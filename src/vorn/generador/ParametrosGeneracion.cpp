/*
 * Resets the generation block. IniciarParametrosGeneracion builds a default block holding the
 * given cable reference, with every per-riser count and length set to 1, and keeps five fields of
 * the old block. InicializacionGenerador clears the block first, so those five also start from
 * their defaults. SalidasRepartidor turns a splitter class into its output count.
 */
#include "vorn/generador/ParametrosGeneracion.h"

namespace vorn {

void IniciarParametrosGeneracion(ParametrosGeneracion& p, const std::string& cableInt) {
    ParametrosGeneracion n;
    n.CableRef = cableInt;
    for (int k = 1; k <= kMaxBajantes; ++k) {
        n.Plantas[k] = 1;
        n.MetrosBajante[k] = n.MetrosPlanta[k] = n.MetrosToma[k] = 1;
        n.MetrosRegistroIzq[k] = n.MetrosRegistroDch[k] = 1;
        n.SalidasConmutador[k] = 1;
        for (int j = 1; j <= kMaxBajantes; ++j) {
            n.TomasSerie[k][j] = 1;
            n.MetrosPaut[j][k] = 1;
        }
    }
    n.RepartidorPaut = p.RepartidorPaut;
    n.SalidasDerivador = p.SalidasDerivador;
    n.Terminador = p.Terminador;
    n.MetrosConmutador = p.MetrosConmutador;
    n.TipoCajaPaso = p.TipoCajaPaso;
    p = std::move(n);
}

void InicializacionGenerador(ParametrosGeneracion& p, const std::string& cableInt) {
    p = ParametrosGeneracion{};
    IniciarParametrosGeneracion(p, cableInt);
}

int SalidasRepartidor(int clase) noexcept {
    switch (clase) {
    case kClaseR2:
        return 2;
    case kClaseR3:
        return 3;
    case kClaseR4:
        return 4;
    default:
        // Any other class, including none, counts as one output.
        return 1;
    }
}

} // namespace vorn
