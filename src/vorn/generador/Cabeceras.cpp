// The headend splitter stages and the direct feed of riser 1 when there is no splitter.
#include "vorn/generador/Colocador.h"

namespace vorn::generador {

namespace {

// Relies on the splitter code in Repartidor having the same numeric value as its TClaseElemento.
// Repartidor 0 never reaches here, because GenerarEsquema sends it to GenerarAlimentacionDirecta.
TClaseElemento ClaseRepartidor(int clase) {
    return static_cast<TClaseElemento>(clase);
}

// A riser's cable from the splitter and, beyond riser 1, its page output connector.
struct SalidaBajante {
    Polilinea cable;
    Punto conector;
};

// Riser 1 always takes the same route and gets no connector, so its empty Punto is never used. For
// 3 ways, riser 2 leaves by the y 243 route and riser 3 by the y 246 route. For 4 ways, risers 2,
// 3 and 4 use the 243, 246 and 250 routes. For example, ways 4 with k 3 gives a cable ending at
// 161,255 and a connector at 165,255.
SalidaBajante SalidaMATV(int ways, int k) {
    if (k == 1) return {{{111, 250}, {108, 250}, {108, 242}, {115, 242}, {115, 239}}, {}};
    if (ways == 2) return {{{119, 250}, {135, 250}, {135, 260}, {146, 260}}, {150, 260}};
    if (ways == 3) {
        if (k == 2)
            return {{{113, 246}, {113, 243}, {150, 243}, {150, 255}, {161, 255}}, {165, 255}};
        return {{{117, 246}, {135, 246}, {135, 260}, {146, 260}}, {150, 260}};
    }
    if (k == 2) return {{{113, 246}, {113, 243}, {165, 243}, {165, 250}, {176, 250}}, {180, 250}};
    if (k == 3) return {{{117, 246}, {150, 246}, {150, 255}, {161, 255}}, {165, 255}};
    return {{{119, 250}, {135, 250}, {135, 260}, {146, 260}}, {150, 260}};
}

} // namespace

// Places the splitter, its headend cable, then each riser's cable and, from riser 2 on, a page
// output connector with ref k. The outputs left without a riser then get terminators. Call order
// fixes the IDs, because each Elemento or Cable call takes the next one.
void GenerarCabecera(Colocador& c) {
    ParametrosGeneracion& p = c.P;
    const int ways = SalidasRepartidor(p.Repartidor);
    c.Elemento(ClaseRepartidor(p.Repartidor), "?", "R1", 0, 115, 250);
    c.Cable(p.MetrosCabecera, {{115, 257}, {115, 254}});
    for (int k = 1; k <= p.NumBajantes; ++k) {
        const SalidaBajante s = SalidaMATV(ways, k);
        c.Cable(p.MetrosBajante[k], s.cable);
        if (k > 1)
            c.Elemento(TClaseElemento::PO, std::to_string(k), "Bj " + std::to_string(k), 0,
                       s.conector.x, s.conector.y);
    }
    // The outputs left without a riser, the highest first.
    const int n = p.NumBajantes;
    // Each terminator cable starts where SalidaMATV routes the riser of that output. For example,
    // ways 4 with one riser terminates outputs 4, 3 and 2 in that order. The 4-way terminators get
    // length 0, while the 2- and 3-way ones get MetrosToma.
    if (ways == 2 && n == 1)
        c.Terminador(2, 90, {132, 250}, p.MetrosToma[1], {{119, 250}, {130, 250}});
    if (ways == 3) {
        if (n <= 2) c.Terminador(3, 90, {132, 246}, p.MetrosToma[1], {{117, 246}, {130, 246}});
        if (n == 1)
            c.Terminador(2, 90, {128, 243}, p.MetrosToma[2], {{113, 246}, {113, 243}, {126, 243}});
    }
    if (ways == 4) {
        if (n <= 3) c.Terminador(4, 90, {132, 250}, 0, {{119, 250}, {130, 250}});
        if (n <= 2) c.Terminador(3, 90, {132, 246}, 0, {{117, 246}, {130, 246}});
        if (n == 1) c.Terminador(2, 90, {128, 243}, 0, {{113, 246}, {113, 243}, {126, 243}});
    }
}

namespace {

struct SalidaICT {
    Polilinea a, b;
    Punto conectorA, conectorB;
};

// Gives two routes per riser: a from splitter R1A and b from R1B, with b shifted 45 units right of
// a. For riser 1, conm4 makes route a end at y 229 and route b start at y 239, instead of 235 and
// 243. These are the same points GenerarAlimentacionDirecta uses.
SalidaICT SalidaRedes(int ways, int k, bool conm4) {
    if (k == 1) {
        if (conm4)
            return {{{111, 250}, {108, 250}, {108, 242}, {112, 242}, {112, 229}},
                    {{122, 239}, {122, 243}, {146, 243}, {146, 250}, {156, 250}},
                    {},
                    {}};
        return {{{111, 250}, {108, 250}, {108, 242}, {112, 242}, {112, 235}},
                {{122, 243}, {146, 243}, {146, 250}, {156, 250}},
                {},
                {}};
    }
    if (ways == 2)
        return {{{119, 250}, {126, 250}}, {{164, 250}, {171, 250}}, {130, 250}, {175, 250}};
    if (k == 3)
        return {{{113, 246}, {113, 245}, {137, 245}, {137, 255}, {141, 255}},
                {{158, 246}, {158, 245}, {182, 245}, {182, 255}, {186, 255}},
                {145, 255},
                {190, 255}};
    if (k == 4)
        return {{{119, 250}, {122, 250}, {122, 260}, {126, 260}},
                {{164, 250}, {167, 250}, {167, 260}, {171, 260}},
                {130, 260},
                {175, 260}};
    // Riser 2 on the third outputs.
    if (ways == 3 || conm4)
        return {{{117, 246}, {124, 246}, {124, 250}, {126, 250}},
                {{162, 246}, {169, 246}, {169, 250}, {171, 250}},
                {130, 250},
                {175, 250}};
    // Reached only for ways 4 without conm4 and k 2. Its connectors sit 2 units further right than
    // in the case above.
    return {{{117, 246}, {126, 246}, {126, 250}, {128, 250}},
            {{162, 246}, {171, 246}, {171, 250}, {173, 250}},
            {132, 250},
            {177, 250}};
}

} // namespace

// Places two splitters, R1A and R1B, each fed by its own cable of length MetrosCabecera. Each
// riser then gets two cables, both of MetrosBajante[k], and from riser 2 on two connectors named
// "Bj kA" and "Bj kB".
void GenerarCabeceraICT(Colocador& c, bool conm4) {
    ParametrosGeneracion& p = c.P;
    const int ways = SalidasRepartidor(p.Repartidor);
    const TClaseElemento clase = ClaseRepartidor(p.Repartidor);
    c.Elemento(clase, "?", "R1A", 0, 115, 250);
    c.Cable(p.MetrosCabecera, {{115, 254}, {115, 257}});
    c.Elemento(clase, "?", "R1B", 0, 160, 250);
    c.Cable(p.MetrosCabecera, {{160, 254}, {160, 266}, {121, 266}, {121, 257}, {119, 257}});
    for (int k = 1; k <= p.NumBajantes; ++k) {
        const SalidaICT s = SalidaRedes(ways, k, conm4);
        const std::string bj = "Bj " + std::to_string(k);
        c.Cable(p.MetrosBajante[k], s.a);
        if (k > 1)
            c.Elemento(TClaseElemento::PO, std::to_string(k), bj + "A", 0, s.conectorA.x,
                       s.conectorA.y);
        c.Cable(p.MetrosBajante[k], s.b);
        if (k > 1)
            c.Elemento(TClaseElemento::PO, std::to_string(k), bj + "B", 0, s.conectorB.x,
                       s.conectorB.y);
    }
    const int n = p.NumBajantes;
    if (ways == 2 && n == 1) {
        c.Terminador(2, 90, {132, 250}, p.MetrosToma[1], {{119, 250}, {130, 250}});
        c.Terminador(2, 90, {177, 250}, p.MetrosToma[1], {{164, 250}, {175, 250}});
    }
    // Output 4 is left free by any count below 4. The terminators go right at the output, with a
    // one-unit cable.
    if (ways == 4 && n <= 3) {
        c.Terminador(4, 90, {122, 250}, 0, {{119, 250}, {120, 250}});
        c.Terminador(4, 90, {167, 250}, 0, {{164, 250}, {165, 250}});
    }
    // With at most two risers the third outputs are free. The B-side terminator is placed at angle
    // 0 above the output, not at 90.
    if (ways >= 3 && n <= 2) {
        c.Terminador(3, 90, {116, 243}, p.MetrosToma[2], {{113, 246}, {113, 243}, {114, 243}});
        c.Terminador(3, 0, {158, 241}, p.MetrosToma[2], {{158, 246}, {158, 243}});
    }
    // With only riser 1, the second outputs of both splitters are also terminated.
    if (ways >= 3 && n == 1) {
        c.Terminador(2, 90, {132, 246}, p.MetrosToma[1], {{117, 246}, {130, 246}});
        c.Terminador(2, 0, {162, 241}, p.MetrosToma[2], {{162, 246}, {162, 243}});
    }
}

// Used when there is no splitter. Each cable runs from the headend to the point where riser 1's
// route reaches the riser: 115,239 outside ICT. For ICT there are two cables, ending at route a's
// end and route b's start.
void GenerarAlimentacionDirecta(Colocador& c) {
    ParametrosGeneracion& p = c.P;
    if (p.TipoInstalacion != kInstalacionICT) {
        c.Cable(p.MetrosCabecera, {{115, 257}, {115, 239}});
        return;
    }
    // The same condition GenerarEsquema passes to GenerarCabeceraICT, decided only by riser 1's
    // tap class.
    const bool conm4 = p.TipoICT == kICTConmutadores4 && p.ClaseDerivador[1] == kClaseD4;
    c.Cable(p.MetrosCabecera, {{115, 257}, {112, 257}, {112, conm4 ? 229 : 235}});
    c.Cable(p.MetrosCabecera, {{119, 257}, {122, 257}, {122, conm4 ? 239 : 243}});
}

} // namespace vorn::generador
