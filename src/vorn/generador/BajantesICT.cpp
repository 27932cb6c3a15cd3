// The risers of an ICT installation, two networks side by side (A on the trunk at x 112, B at
// x 122): one-output switches or double outlets, user access points with their optional
// splitters, and four-output switches.
#include "vorn/generador/Colocador.h"

#include <array>

namespace vorn::generador {

namespace {

using K = TClaseElemento;

// The heights of floor i: y0 between the two taps, tap A at yA, tap B at yB.
struct Planta {
    int y0, yA, yB;
};

// Floor i of the two-tap layout, 15 apart: for i = 1, y0 = 235, tap A at 231 and tap B at 239;
// each later floor is 15 lower in y.
Planta PlantaICT(int i) {
    const int y0 = 250 - 15 * i;
    return {y0, y0 - 4, y0 + 4};
}

// Four-output switches on four-output taps take a pitch of 21.
Planta PlantaConm4(int i) {
    // For i = 1, yA = 225, y0 = 230 and yB = 235, so the taps are 10 apart here instead of 8.
    const int yA = 246 - 21 * i;
    return {yA + 5, yA, yA + 10};
}

// Page k of the riser, its two page inputs (beyond riser 1) ending at the first floor's tap
// inputs, then the pass-box question.
void PaginaICT(Colocador& c, int k, Planta primera) {
    c.Pagina(k, "I");
    // Riser 1 has no page inputs. Each cable ends at its tap's input, 4 above the tap: with
    // PlantaICT(1), A's cable ends at (112, 235) and B's at (122, 243).
    if (k != 1) {
        const std::string bj = "Bj " + std::to_string(k);
        c.Elemento(K::PI, "1", bj + "A", 0, 60, 250);
        c.Cable(0, {{64, 250}, {112, 250}, {112, primera.yA + 4}});
        c.Elemento(K::PI, "1", bj + "B", 0, 80, 260);
        c.Cable(0, {{84, 260}, {122, 260}, {122, primera.yB + 4}});
    }
    c.PreguntarCajaPaso(k);
}

// Both taps of a floor take the same class, chosen per riser and floor by ClaseDerivadorPlanta.
void Derivadores(Colocador& c, int k, int i, Planta pl) {
    const TClaseElemento clase = ClaseDerivadorPlanta(c.P, k, i);
    c.Elemento(clase, "?", {}, 0, 112, pl.yA);
    c.Elemento(clase, "?", {}, 0, 122, pl.yB);
}

// Runs each tap's output (4 below it) down to the next floor's tap input. With paso 15 and yA =
// 231, the cable goes from 227 to 220, and floor 2's tap A at 216 has its input at 220. paso has
// to match the pitch of the Planta function used, or the cable misses the next tap.
void Troncales(Colocador& c, int k, Planta pl, int paso) {
    const double metros = c.P.MetrosPlanta[k];
    c.Cable(metros, {{112, pl.yA - 4}, {112, pl.yA + 4 - paso}});
    c.Cable(metros, {{122, pl.yB - 4}, {122, pl.yB + 4 - paso}});
}

// True when the riser uses four-output taps; otherwise the code draws the two-output layout.
bool Cuatro(const ParametrosGeneracion& p, int k) {
    return p.ClaseDerivador[k] == kClaseD4;
}

// A three-output riser closes the taps' (+4, -2) outputs.
bool CierraTres(const ParametrosGeneracion& p, int k) {
    // Besides three outputs, switch 4 must have outlets (TomasSerie[k][4] > 0), so the terminators
    // appear only alongside that switch.
    return Cuatro(p, k) && p.SalidasDerivador[k] == 3 && p.TomasSerie[k][4] > 0;
}

void TerminadoresTres(Colocador& c, int k, Planta pl, double metros) {
    // Closes B's output at (126, yB - 2) and A's output at (116, yA - 2), which switch 3 would use
    // on a four-output tap. Both terminators get the given metres.
    c.Terminador(k, 90, {132, pl.yA + 2}, metros, {{126, pl.yB - 2}, {130, pl.yA + 2}});
    c.Terminador(k, 90, {122, pl.yA - 2}, metros, {{116, pl.yA - 2}, {120, pl.yA - 2}});
}

// A dwelling's switch (or user access point) m, fed from tap output m of both networks.
struct Conmutador {
    // Tap output number, 1 to 4, which also indexes TomasSerie[k] for that switch's outlet count.
    int m = 0;
    int x = 0, y = 0;
    // True for switches at x 132 drawn at angle 90, false for those at x 102 at angle 270.
    bool derecha = false;
};

// Places the switches of the floor with their input cables (and the three-output
// terminators); returns them in the order placed.
std::vector<Conmutador> Conmutadores(Colocador& c, int k, Planta pl, TClaseElemento clase) {
    const ParametrosGeneracion& p = c.P;
    const auto& t = p.TomasSerie[k];
    const double izq = p.MetrosRegistroIzq[k], dch = p.MetrosRegistroDch[k];
    const int yA = pl.yA, yB = pl.yB, y0 = pl.y0;
    std::vector<Conmutador> puestos;
    // Places the element, then its input cable from each network, and records it for the row
    // functions. Both cables take the side's metres (MetrosRegistroIzq or MetrosRegistroDch).
    auto poner = [&](int m, int x, int y, bool derecha, double metros, const Polilinea& c1,
                     const Polilinea& c2) {
        c.Elemento(clase, "?", {}, derecha ? 90 : 270, x, y);
        c.Cable(metros, c1);
        c.Cable(metros, c2);
        puestos.push_back({m, x, y, derecha});
    };
    // Two-output taps: switch 1 at x 102 is fed from the outputs at x 108 (A) and 118 (B), and
    // switch 2 at x 132 from x 116 (A) and 126 (B). A switch is placed only when its row has
    // outlets.
    if (!Cuatro(p, k)) {
        if (t[1] > 0)
            poner(1, 102, y0, false, izq, {{106, y0 + 2}, {106, yB}, {118, yB}},
                  {{106, y0 - 2}, {106, yA}, {108, yA}});
        if (t[2] > 0)
            poner(2, 132, y0, true, dch, {{116, yA}, {128, yA}, {128, y0 - 2}},
                  {{126, yB}, {128, yB}, {128, y0 + 2}});
        return puestos;
    }
    const int salidas = p.SalidasDerivador[k];
    // Four-output taps: switches 1 and 4 sit at yB and switches 2 and 3 at yA. Switch 3 needs all
    // four tap outputs, and switch 4 needs at least three.
    if (t[1] > 0)
        poner(1, 102, yB, false, izq, {{106, yB + 2}, {118, yB + 2}},
              {{106, yB - 2}, {108, yA + 2}});
    if (t[2] > 0)
        poner(2, 102, yA, false, izq, {{106, yA + 2}, {108, yB - 2}, {118, yB - 2}},
              {{106, yA - 2}, {108, yA - 2}});
    if (t[3] > 0 && salidas == 4)
        poner(3, 132, yA, true, dch, {{128, yA - 2}, {116, yA - 2}},
              {{128, yA + 2}, {126, yB - 2}});
    if (t[4] > 0 && salidas >= 3)
        poner(4, 132, yB, true, dch, {{126, yB + 2}, {128, yB + 2}},
              {{116, yA + 2}, {126, yA + 2}, {128, yB - 2}});
    if (CierraTres(p, k)) TerminadoresTres(c, k, pl, dch);
    return puestos;
}

// The row of outlets of a switch (or user access point) output, 15 mm apart, each outlet
// before its cable.
void FilaConmutador(Colocador& c, int k, const Conmutador& s) {
    // Outlets run 15 apart from the switch. For a right switch at x 132, outlet 1 is at 148 with
    // its cable from 133 to 145, and outlet 2 is at 163 with its cable from 148 to 160. Every
    // cable is listed low x first.
    const int n = c.P.TomasSerie[k][s.m];
    for (int j = 1; j <= n; ++j) {
        // ClaseToma is told whether this is the row's last outlet (j == n).
        const TClaseElemento clase = c.ClaseToma(j == n);
        if (s.derecha) {
            c.Elemento(clase, "?", {}, 90, s.x + 1 + 15 * j, s.y);
            c.Cable(c.P.MetrosToma[k], {{s.x - 11 + 15 * j, s.y}, {s.x - 2 + 15 * j, s.y}});
        } else {
            c.Elemento(clase, "?", {}, 270, s.x - 1 - 15 * j, s.y);
            c.Cable(c.P.MetrosToma[k], {{s.x + 2 - 15 * j, s.y}, {s.x + 11 - 15 * j, s.y}});
        }
    }
}

// ---- Double outlets

struct FilaDoble {
    // Right rows step +15 in x at angle 90; left rows step -15 at angle 270.
    bool derecha;
    Punto a1, b1;             // outlets of position 1
    Polilinea cableA, cableB; // first cables
};

void FilasDobles(Colocador& c, int k, Planta pl) {
    const ParametrosGeneracion& p = c.P;
    const auto& t = p.TomasSerie[k];
    const int yA = pl.yA, yB = pl.yB;
    std::vector<std::pair<int, FilaDoble>> filas;
    // Both rows are always listed. A row whose TomasSerie count is 0 draws nothing, because its
    // loop does not run.
    if (!Cuatro(p, k)) {
        filas.push_back(
            {1, {false, {101, yA}, {101, yB}, {{104, yA}, {108, yA}}, {{104, yB}, {118, yB}}}});
        filas.push_back(
            {2, {true, {133, yA}, {133, yB}, {{116, yA}, {130, yA}}, {{126, yB}, {130, yB}}}});
    } else {
        const int salidas = p.SalidasDerivador[k];
        // Four-output taps: rows 1 and 2 go left and rows 3 and 4 go right. Network A's outlet and
        // network B's outlet sit at different y and x, so a row's two chains of outlets run in
        // parallel.
        filas.push_back({1,
                         {false,
                          {101, yA - 2},
                          {97, yA + 2},
                          {{104, yA - 2}, {108, yA - 2}},
                          {{100, yA + 2}, {104, yA + 2}, {108, yB - 2}, {118, yB - 2}}}});
        filas.push_back({2,
                         {false,
                          {101, yB - 2},
                          {97, yB + 2},
                          {{104, yB - 2}, {108, yA + 2}},
                          {{100, yB + 2}, {118, yB + 2}}}});
        // Row 3 uses the fourth tap output, so it is drawn only when all four are used; row 4
        // needs at least three.
        if (salidas == 4)
            filas.push_back({3,
                             {true,
                              {133, yA - 2},
                              {136, yA + 2},
                              {{116, yA - 2}, {130, yA - 2}},
                              {{126, yB - 2}, {130, yA + 2}, {133, yA + 2}}}});
        if (salidas >= 3)
            filas.push_back({4,
                             {true,
                              {133, yB - 2},
                              {136, yB + 2},
                              {{116, yA + 2}, {126, yA + 2}, {130, yB - 2}},
                              {{126, yB + 2}, {133, yB + 2}}}});
    }
    const double metros = p.MetrosToma[k];
    for (const auto& [m, f] : filas) {
        const int n = t[m];
        const int paso = f.derecha ? 15 : -15;
        // For each position j, both outlets are placed before their cables. j = 1 gets the
        // prepared first cables, and later positions get a short link back to the previous outlet.
        for (int j = 1; j <= n; ++j) {
            const int dx = paso * (j - 1);
            const TClaseElemento clase = c.ClaseToma(j == n);
            const int angulo = f.derecha ? 90 : 270;
            c.Elemento(clase, "?", {}, angulo, f.a1.x + dx, f.a1.y);
            c.Elemento(clase, "?", {}, angulo, f.b1.x + dx, f.b1.y);
            if (j == 1) {
                c.Cable(metros, f.cableA);
                c.Cable(metros, f.cableB);
                continue;
            }
            // From the outlet's input back to the previous outlet's output, low x first.
            for (const Punto& o : {Punto{f.a1.x + dx, f.a1.y}, Punto{f.b1.x + dx, f.b1.y}}) {
                if (f.derecha)
                    c.Cable(metros, {{o.x - 12, o.y}, {o.x - 3, o.y}});
                else
                    c.Cable(metros, {{o.x + 3, o.y}, {o.x + 12, o.y}});
            }
        }
    }
    // Same closing as for switches, but the terminators take the outlet metres rather than the
    // right-side register metres.
    if (CierraTres(p, k)) TerminadoresTres(c, k, pl, metros);
}

} // namespace

// dobles picks double-outlet rows taken straight from the taps; otherwise each floor gets switches
// of class CM with one outlet row each. Per floor the order is taps, rows, trunk down to the next
// floor (all floors but the last), then Regenerar.
void GenerarBajanteICT(Colocador& c, int k, bool dobles) {
    ParametrosGeneracion& p = c.P;
    PaginaICT(c, k, PlantaICT(1));
    for (int i = 1; i <= p.Plantas[k]; ++i) {
        const Planta pl = PlantaICT(i);
        Derivadores(c, k, i, pl);
        if (dobles) {
            FilasDobles(c, k, pl);
        } else {
            for (const Conmutador& s : Conmutadores(c, k, pl, K::CM)) FilaConmutador(c, k, s);
        }
        if (i < p.Plantas[k]) Troncales(c, k, pl, 15);
        c.Regenerar();
    }
}

// ---- User access points

namespace {

// One splitter output: the first cable and the first outlet's position.
struct SalidaReparto {
    // NumeroSalida maps this letter to a splitter output number.
    char salida; // 'a' to 'd'
    Polilinea cable;
    Punto toma;
};

struct Reparto {
    // The tap output, and so the access point, this splitter follows. It also selects the outlet
    // count in TomasSerie[k].
    int m;
    // Splitter position; its input is 4 toward the access point. For example, (92, y) takes the
    // link from the point's output at 98.
    Punto en;
    bool derecha;
    // Link from the access point's output to the splitter's input, placed with 0 metres.
    Polilinea enlace;
    std::array<SalidaReparto, 4> salidas; // a, b, c, d
};

// The splitter after each user access point drawn, as the tap's outputs place them.
std::vector<Reparto> Repartos(const std::vector<Conmutador>& puntos, bool cuatro) {
    std::vector<Reparto> r;
    for (const Conmutador& s : puntos) {
        const int y = s.y;
        // Two-output taps: a left splitter at x 92 or a right one at x 142, chosen by side alone.
        // Four-output taps pick a fixed layout per access point number, because points 1 to 4 sit
        // at different x and y.
        if (!cuatro) {
            if (!s.derecha)
                r.push_back({s.m,
                             {92, y},
                             false,
                             {{98, y}, {96, y}},
                             {{{'a', {{92, y + 4}, {87, y + 4}}, {84, y + 4}},
                               {'b', {{88, y + 2}, {81, y + 1}}, {78, y + 1}},
                               {'c', {{88, y - 2}, {76, y - 2}}, {73, y - 2}},
                               {'d', {{92, y - 4}, {92, y - 6}, {81, y - 6}}, {78, y - 6}}}}});
            else
                r.push_back({s.m,
                             {142, y},
                             true,
                             {{136, y}, {138, y}},
                             {{{'a', {{142, y - 4}, {142, y - 6}, {153, y - 6}}, {156, y - 6}},
                               {'b', {{146, y - 2}, {156, y - 2}}, {159, y - 2}},
                               {'c', {{146, y + 2}, {151, y + 1}}, {154, y + 1}},
                               {'d', {{142, y + 4}, {147, y + 4}}, {150, y + 4}}}}});
            continue;
        }
        switch (s.m) {
        case 1: // y = yB
            r.push_back({1,
                         {89, y},
                         false,
                         {{98, y}, {93, y}},
                         {{{'a', {{89, y + 4}, {83, y + 5}}, {80, y + 5}},
                           {'b', {{85, y + 2}, {73, y + 3}}, {70, y + 3}},
                           {'c', {{85, y - 2}, {83, y + 1}}, {80, y + 1}},
                           {'d', {{89, y - 4}, {73, y - 1}}, {70, y - 1}}}}});
            break;
        case 2: // y = yA
            r.push_back({2,
                         {91, y},
                         false,
                         {{98, y}, {95, y}},
                         {{{'a', {{91, y + 4}, {83, y + 3}}, {80, y + 3}},
                           {'b', {{87, y + 2}, {73, y + 1}}, {70, y + 1}},
                           {'c', {{87, y - 2}, {83, y - 1}}, {80, y - 1}},
                           {'d', {{91, y - 4}, {73, y - 3}}, {70, y - 3}}}}});
            break;
        case 3: // y = yA
            r.push_back({3,
                         {147, y},
                         true,
                         {{136, y}, {143, y}},
                         {{{'a', {{147, y - 4}, {167, y - 3}}, {170, y - 3}},
                           {'b', {{151, y - 2}, {157, y - 1}}, {160, y - 1}},
                           {'c', {{151, y + 2}, {167, y + 1}}, {170, y + 1}},
                           {'d', {{147, y + 4}, {157, y + 3}}, {160, y + 3}}}}});
            break;
        default: // 4, y = yB
            r.push_back({4,
                         {145, y},
                         true,
                         {{136, y}, {141, y}},
                         {{{'a', {{145, y - 4}, {167, y - 1}}, {170, y - 1}},
                           {'b', {{149, y - 2}, {157, y + 1}}, {160, y + 1}},
                           {'c', {{149, y + 2}, {167, y + 3}}, {170, y + 3}},
                           {'d', {{145, y + 4}, {157, y + 5}}, {160, y + 5}}}}});
            break;
        }
    }
    return r;
}

// The splitter's output number (the index of MetrosPaut) of an output letter; 0 when the
// splitter has no such output.
int NumeroSalida(int clase, char salida) {
    // Example: for R3, 'c' gives 'c' - 'a' + 1 = 3 and 'd' gives 0. For R2, only 'a' (1) and 'd'
    // (2) exist. Any other class maps a to d onto 1 to 4.
    if (clase == kClaseR2) return salida == 'a' ? 1 : salida == 'd' ? 2 : 0;
    if (clase == kClaseR3) return salida == 'd' ? 0 : salida - 'a' + 1;
    return salida - 'a' + 1;
}

// The order in which a splitter's rows are drawn.
const char* OrdenFilas(const Reparto& r, int clase, bool cuatro) {
    // Left splitters always go a to d. Letters with no output are skipped later by NumeroSalida,
    // so a left R2 draws only a and d.
    if (!r.derecha) return "abcd";
    if (cuatro) return "dcba";
    if (clase == kClaseR2) return "da";
    if (clase == kClaseR3) return "abc";
    return "dbca";
}

void FilasReparto(Colocador& c, int k, const Reparto& r, bool cuatro) {
    const ParametrosGeneracion& p = c.P;
    const int n = p.TomasSerie[k][r.m];
    // Outlet pitch along a splitter row is 17 on four-output taps. On two-output taps it is 12 to
    // the right and 15 to the left.
    const int paso = cuatro ? (r.derecha ? 17 : -17) : (r.derecha ? 12 : -15);
    for (const char* o = OrdenFilas(r, p.RepartidorPaut, cuatro); *o; ++o) {
        const int s = NumeroSalida(p.RepartidorPaut, *o);
        if (s == 0) continue;
        // The letter indexes the splitter's layout directly ('a' is 0). The output number s only
        // chooses the first cable's metres in MetrosPaut[s][k].
        const SalidaReparto& sal = r.salidas[*o - 'a'];
        for (int j = 1; j <= n; ++j) {
            const int x = sal.toma.x + paso * (j - 1);
            const int y = sal.toma.y;
            c.Elemento(c.ClaseToma(j == n), "?", {}, r.derecha ? 90 : 270, x, y);
            if (j == 1) {
                c.Cable(p.MetrosPaut[s][k], sal.cable);
                continue;
            }
            // Example, a two-output left row whose first outlet is at 84: outlet 2 is at 69,
            // anterior is 84, the cable is built from 81 to 72 and swapped to run 72 to 81. On
            // four-output taps the left cable stays from 81 to 72.
            const int anterior = x - paso;
            // Two-output taps: left rows from this input, right rows from the previous
            // output; four-output taps always from the previous output.
            Punto desde = r.derecha ? Punto{anterior + 3, y} : Punto{anterior - 3, y};
            Punto hasta = r.derecha ? Punto{x - 3, y} : Punto{x + 3, y};
            if (!cuatro && !r.derecha) std::swap(desde, hasta);
            c.Cable(p.MetrosToma[k], {desde, hasta});
        }
    }
}

} // namespace

// Floors as in GenerarBajanteICT, with user access points (class PA) in place of switches.
// RepartidorPaut 0 draws outlet rows straight from the points. Any other value is used as the
// splitter's element class, and each point gets a splitter whose outputs carry the rows.
void GenerarBajantePaut(Colocador& c, int k) {
    ParametrosGeneracion& p = c.P;
    PaginaICT(c, k, PlantaICT(1));
    const bool cuatro = Cuatro(p, k);
    for (int i = 1; i <= p.Plantas[k]; ++i) {
        const Planta pl = PlantaICT(i);
        Derivadores(c, k, i, pl);
        const std::vector<Conmutador> puntos = Conmutadores(c, k, pl, K::PA);
        if (p.RepartidorPaut == 0) {
            for (const Conmutador& s : puntos) FilaConmutador(c, k, s);
        } else {
            const std::vector<Reparto> repartos = Repartos(puntos, cuatro);
            const auto clase = static_cast<TClaseElemento>(p.RepartidorPaut);
            // Each splitter is named after the user access point it follows.
            const int primero = p.ContadorPaut - static_cast<int>(puntos.size()) + 1;
            // All splitters are placed first, then all links, then every row.
            for (std::size_t r = 0; r < repartos.size(); ++r)
                c.Elemento(clase, "?", "R" + std::to_string(primero + static_cast<int>(r)),
                           repartos[r].derecha ? 90 : 270, repartos[r].en.x, repartos[r].en.y);
            for (const Reparto& r : repartos) c.Cable(0, r.enlace);
            for (const Reparto& r : repartos) FilasReparto(c, k, r, cuatro);
        }
        if (i < p.Plantas[k]) Troncales(c, k, pl, 15);
        c.Regenerar();
    }
}

// ---- Four-output switches

namespace {

struct PrimeraFila {
    Polilinea cable;
    Punto toma;
};

// The first cable and first outlet of switch output o (1 to 4) of a switch at (x, y).
PrimeraFila PrimeraFilaConm4(const Conmutador& s, bool cuatro, int o) {
    // Two-output taps: the four outputs alternate between two columns, 20 and 10 from the switch
    // on the left (18 and 8 on the right), at y offsets -6, -2, +2 and +6.
    const int x = s.x, y = s.y;
    if (!cuatro) {
        if (!s.derecha) {
            switch (o) {
            case 1:
                return {{{x + 2, y - 4}, {x + 2, y - 6}, {x - 17, y - 6}}, {x - 20, y - 6}};
            case 2:
                return {{{x - 2, y - 4}, {x - 4, y - 4}, {x - 4, y - 2}, {x - 7, y - 2}},
                        {x - 10, y - 2}};
            case 3:
                return {{{x - 2, y + 4}, {x - 4, y + 4}, {x - 4, y + 2}, {x - 17, y + 2}},
                        {x - 20, y + 2}};
            default:
                return {{{x + 2, y + 4}, {x + 2, y + 6}, {x - 7, y + 6}}, {x - 10, y + 6}};
            }
        }
        switch (o) {
        case 1:
            return {{{x - 2, y - 4}, {x - 2, y - 6}, {x + 15, y - 6}}, {x + 18, y - 6}};
        case 2:
            return {{{x + 2, y - 4}, {x + 4, y - 4}, {x + 4, y - 2}, {x + 5, y - 2}},
                    {x + 8, y - 2}};
        case 3:
            return {{{x + 2, y + 4}, {x + 4, y + 4}, {x + 4, y + 2}, {x + 15, y + 2}},
                    {x + 18, y + 2}};
        default:
            return {{{x - 2, y + 4}, {x - 2, y + 6}, {x + 5, y + 6}}, {x + 8, y + 6}};
        }
    }
    // Four-output taps: columns 18 and 8 from the switch, at y offsets -4, -2, 0 and +2, with
    // outputs 1 and 3 in the outer column.
    if (!s.derecha) {
        switch (o) {
        case 1:
            return {
                {{x + 2, y - 4}, {x - 1, y - 4}, {x - 1, y - 5}, {x - 15, y - 5}, {x - 15, y - 4}},
                {x - 18, y - 4}};
        case 2:
            return {{{x - 2, y - 4}, {x - 4, y - 4}, {x - 5, y - 2}}, {x - 8, y - 2}};
        case 3:
            return {{{x + 2, y + 4}, {x - 1, y + 4}, {x - 1, y + 5}, {x - 15, y + 5}, {x - 15, y}},
                    {x - 18, y}};
        default:
            return {{{x - 2, y + 4}, {x - 5, y + 4}, {x - 5, y + 2}}, {x - 8, y + 2}};
        }
    }
    switch (o) {
    case 1:
        return {{{x - 2, y - 4}, {x + 1, y - 4}, {x + 1, y - 5}, {x + 15, y - 5}, {x + 15, y - 4}},
                {x + 18, y - 4}};
    case 2:
        return {{{x + 2, y - 4}, {x + 4, y - 4}, {x + 5, y - 2}}, {x + 8, y - 2}};
    case 3:
        return {{{x - 2, y + 4}, {x + 1, y + 4}, {x + 1, y + 5}, {x + 15, y + 5}, {x + 15, y}},
                {x + 18, y}};
    default:
        return {{{x + 2, y + 4}, {x + 5, y + 4}, {x + 5, y + 2}}, {x + 8, y + 2}};
    }
}

void FilasConm4(Colocador& c, int k, const Conmutador& s, bool cuatro) {
    const ParametrosGeneracion& p = c.P;
    const int n = p.TomasSerie[k][s.m];
    // Number of switch outputs in use, read per switch number m. Outputs above it get terminators
    // instead of rows.
    const int activas = p.SalidasConmutador[s.m];
    // Mirrors a left switch's x about the switch for a right one.
    auto x = [&](int dx) { return s.derecha ? s.x - dx : s.x + dx; };
    const int angulo = s.derecha ? 90 : 270;

    // Indexed by output number 1 to 4; slot 0 stays unused. Every active output's first cable is
    // placed before any outlet, using MetrosConmutador[o][k].
    std::array<PrimeraFila, 5> primeras;
    for (int o = 1; o <= activas; ++o) {
        primeras[o] = PrimeraFilaConm4(s, cuatro, o);
        c.Cable(p.MetrosConmutador[o][k], primeras[o].cable);
    }
    // The inactive outputs, by the point each closes on a left switch.
    struct Cierre {
        int salida;
        Polilinea cable;
        Punto en;
    };
    const int y = s.y;
    // The middle entry is output 3 on four-output taps and output 4 otherwise, and it ends at
    // (x(-17), y). Terminators are placed with 0 metres.
    const Cierre cierres[] = {
        {2, {{x(-2), y - 4}, {x(-5), y - 4}, {x(-5), y - 2}}, {x(-7), y - 2}},
        {cuatro ? 3 : 4,
         {{x(2), y + 4}, {x(-1), y + 4}, {x(-1), y + 5}, {x(-15), y + 5}, {x(-15), y}},
         {x(-17), y}},
        {cuatro ? 4 : 3, {{x(-2), y + 4}, {x(-5), y + 4}, {x(-5), y + 2}}, {x(-7), y + 2}},
    };
    for (const Cierre& ci : cierres)
        if (ci.salida > activas) c.Terminador(k, angulo, ci.en, 0, ci.cable);

    const int paso = s.derecha ? 17 : -17;
    // Positions go in the outer loop and outputs in the inner one, so column j of every active
    // output is placed before column j + 1. Each cable runs from this outlet's output to the next
    // outlet's input before that outlet exists. On the left, tx = x - 18 gives a cable from x - 21
    // to x - 32.
    for (int j = 1; j <= n; ++j) {
        for (int o = 1; o <= activas; ++o) {
            const int tx = primeras[o].toma.x + paso * (j - 1);
            const int ty = primeras[o].toma.y;
            c.Elemento(c.ClaseToma(j == n), "?", {}, angulo, tx, ty);
            if (j < n) {
                const int salida = s.derecha ? tx + 3 : tx - 3;
                const int entrada = s.derecha ? tx + paso - 3 : tx + paso + 3;
                c.Cable(p.MetrosToma[k], {{salida, ty}, {entrada, ty}});
            }
        }
    }
}

} // namespace

// Four-output taps use PlantaConm4, so the trunk step must be 21 to reach the next floor's tap
// inputs. Two-output taps keep PlantaICT and 15. Switches are of class C4.
void GenerarBajanteConm4(Colocador& c, int k) {
    ParametrosGeneracion& p = c.P;
    const bool cuatro = Cuatro(p, k);
    auto planta = [&](int i) { return cuatro ? PlantaConm4(i) : PlantaICT(i); };
    PaginaICT(c, k, planta(1));
    for (int i = 1; i <= p.Plantas[k]; ++i) {
        const Planta pl = planta(i);
        Derivadores(c, k, i, pl);
        std::vector<Conmutador> conmutadores = Conmutadores(c, k, pl, K::C4);
        if (cuatro) {
            // Rows of switches 1, 4, 2, 3.
            std::vector<Conmutador> orden;
            for (int m : {1, 4, 2, 3})
                for (const Conmutador& s : conmutadores)
                    if (s.m == m) orden.push_back(s);
            conmutadores = std::move(orden);
        }
        for (const Conmutador& s : conmutadores) FilasConm4(c, k, s, cuatro);
        if (i < p.Plantas[k]) Troncales(c, k, pl, cuatro ? 21 : 15);
        c.Regenerar();
    }
}

} // namespace vorn::generador
