// One riser of an MATV or SMATV installation: a tap per floor down the trunk at x 115 and a
// row of outlets on each tap output, every cable placed before the outlet it leads to.
#include "vorn/generador/Colocador.h"

namespace vorn::generador {

namespace {

// A row of n outlets starting after the first cable, 15 mm apart, to the right (angle 90) or
// to the left (angle 270) at height y.
void FilaTomas(Colocador& c, int k, int n, const Polilinea& primero, bool derecha, int y) {
    for (int j = 1; j <= n; ++j) {
        if (j == 1) {
            c.Cable(c.P.MetrosToma[k], primero);
        } else if (derecha) {
            c.Cable(c.P.MetrosToma[k], {{103 + 15 * j, y}, {112 + 15 * j, y}});
        } else {
            c.Cable(c.P.MetrosToma[k], {{127 - 15 * j, y}, {118 - 15 * j, y}});
        }
        const int x = derecha ? 115 + 15 * j : 115 - 15 * j;
        c.Elemento(c.ClaseToma(j == n), "?", {}, derecha ? 90 : 270, x, y);
    }
}

} // namespace

void GenerarBajante(Colocador& c, int k) {
    ParametrosGeneracion& p = c.P;
    c.PreguntarCajaPaso(k);
    c.Pagina(k, p.TipoInstalacion == kInstalacionSMATV ? "F" : "M");
    if (k != 1) {
        c.Elemento(TClaseElemento::PI, "1", "Bj " + std::to_string(k), 0, 70, 250);
        c.Cable(0, {{74, 250}, {115, 250}, {115, 239}});
    }
    const auto& tomas = p.TomasSerie[k];
    for (int i = 1; i <= p.Plantas[k]; ++i) {
        const int y = 250 - 15 * i;
        c.Elemento(ClaseDerivadorPlanta(p, k, i), "?", {}, 0, 115, y);
        if (p.ClaseDerivador[k] == kClaseD2) {
            FilaTomas(c, k, tomas[1], {{119, y}, {127, y}}, true, y);
            FilaTomas(c, k, tomas[2], {{111, y}, {103, y}}, false, y);
        } else {
            const int u = y + 4, d = y - 4;
            // A tap used with three outputs leaves its lower left output free: the rows come
            // from outputs 1, 2 and 4 and that output gets the riser's terminator.
            const bool tres = p.SalidasDerivador[k] == 3;
            FilaTomas(c, k, tomas[1], {{119, y + 2}, {125, y + 2}, {125, u}, {127, u}}, true, u);
            FilaTomas(c, k, tomas[2], {{119, y - 2}, {125, y - 2}, {125, d}, {127, d}}, true, d);
            if (!tres)
                FilaTomas(c, k, tomas[3], {{111, y - 2}, {105, y - 2}, {105, d}, {103, d}}, false,
                          d);
            FilaTomas(c, k, tomas[4], {{111, y + 2}, {105, y + 2}, {105, u}, {103, u}}, false, u);
            if (tres) c.Terminador(k, 270, {101, y - 2}, 0, {{111, y - 2}, {103, y - 2}});
        }
        if (i < p.Plantas[k]) c.Cable(p.MetrosPlanta[k], {{115, y - 4}, {115, y - 11}});
        c.Regenerar();
    }
}

} // namespace vorn::generador
