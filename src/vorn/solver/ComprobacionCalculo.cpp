/*
 * Checks the results of a walk over the schematic against headend levels. Each walk row gives, per
 * element ID and output Num, a value per band plus a mask of the bands present. The level at that
 * point is the band's headend level minus that value, so a lower value means a stronger signal.
 * DerivarNiveles turns the worst outlet into headend levels for an automatic solve.
 * ComprobarNiveles runs three passes that set InformeCalculo flags and write into one Marcas, each
 * free to overwrite earlier colours; ComprobarCables and AvisarSaturaciones report separately into
 * InformeCalculo text.
 */
#include "vorn/solver/ComprobacionCalculo.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Redondeo.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/ResumenEsquema.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vorn::calculo {

using compartido::catalogo::Amplificador;

namespace {

// Whether a cable's reference belongs to the family named by a Cargas character: "5" and "B"
// are the families of the catalogue's cables (their own Cargas), "E" and "F" take both.
bool FamiliaAcepta(const Modelo& m, char familia, const std::string& cable) {
    // Example: a cable whose catalogue Cargas starts with 'B' is accepted by family 'B', 'E' or
    // 'F' and refused by '5'. A reference missing from the catalogue, not of class CC, or with
    // empty Cargas is refused by every family.
    const auto it = m.acabados.find(cable);
    if (it == m.acabados.end() || it->second.Clase != "CC" || it->second.Cargas.empty())
        return false;
    const char propia = it->second.Cargas[0];
    if (familia == 'E' || familia == 'F') return propia == '5' || propia == 'B';
    return (familia == '5' || familia == 'B') && propia == familia;
}

// Only these characters make a destination's Cargas set a condition in CableCompatible.
bool NombraFamilia(char c) {
    return c == '5' || c == 'B' || c == 'E' || c == 'F';
}

// The headend against the band maximum over every output, the outlets against the outlet
// window, each level rounded to two decimals.
void JuzgarNiveles(const Modelo& m, const FilasRecorrido& r, const ContextoCalculo& ctx,
                   const VectorBandas& niveles, Marcas& marcas, InformeCalculo& informe) {
    // For a CB element every output row is judged against NivelMaximoBanda. For an outlet only its
    // Num -1 row is judged, against an inclusive window. Example: headend 80 and value 20.004 give
    // 59.996, which is rounded to 60.00 before the comparison.
    const int error = IndicesColor[kColorError];
    for (const auto& [id, porNum] : r.resultados) {
        const Elemento* e = m.Buscar(id);
        if (!e) continue;
        if (e->Tipo == TClaseElemento::CB) {
            for (const auto& [num, f] : porNum)
                for (TBanda b = 0; b < kNumBandas; ++b)
                    if (f.Tiene(b) && compartido::RedondearDosDecimales(niveles[b] - f.v[b]) >
                                          NivelMaximoBanda(b)) {
                        informe.ErrorCabecera = true;
                        marcas.color[id] = error;
                    }
        } else if (EsToma(e->Tipo)) {
            // An outlet without a Num -1 row is not judged.
            const auto it = porNum.find(-1);
            if (it == porNum.end()) continue;
            for (TBanda b = 0; b < kNumBandas; ++b) {
                if (!it->second.Tiene(b)) continue;
                const double nivel =
                    compartido::RedondearDosDecimales(niveles[b] - it->second.v[b]);
                if (nivel < ctx.NivelTomaMin[b] || nivel > ctx.NivelTomaMax[b]) {
                    informe.ErrorTomas = true;
                    marcas.color[id] = error;
                }
            }
        }
    }
}

// Saturation: the output level of each module against its rated level, less the correction
// for the channels carried (none below two channels).
void MarcarSaturados(const Modelo& m, const FilasRecorrido& r, const VectorBandas& niveles,
                     Marcas& marcas, InformeCalculo& informe) {
    const int error = IndicesColor[kColorError];
    // Channel counts below two are raised to two, so the logarithm is of at least 1 and the
    // correction is at least 0. Example: 43 channels give 7.5 × log10(42) ≈ 12.17 dB off the rated
    // level.
    const int canales = std::max(m.canales, 2);
    const double correccion = 7.5 * std::log10(static_cast<double>(canales - 1));
    for (const auto& [id, e] : m.elementos) {
        if (e.Tipo != TClaseElemento::AM && e.Tipo != TClaseElemento::A2 &&
            e.Tipo != TClaseElemento::A3)
            continue;
        const auto ir = r.resultados.find(id);
        if (ir == r.resultados.end()) continue;
        // Per band, the strongest of its outputs.
        Fila salida;
        for (const auto& [num, f] : ir->second)
            for (TBanda b = 0; b < kNumBandas; ++b)
                if (f.Tiene(b) && (!salida.Tiene(b) || f.v[b] < salida.v[b])) {
                    salida.v[b] = f.v[b];
                    salida.mascara |= static_cast<std::uint8_t>(1u << b);
                }
        bool saturado = false;
        // Bands 0 to 5 are judged against the module named by Ref, and bands 6 and 7 against Ref2.
        // A reference without an amplifier row skips its bands.
        if (const Amplificador* a = m.Amplif(e.Ref))
            for (TBanda b = 0; b <= 5; ++b)
                if (salida.Tiene(b) && niveles[b] - salida.v[b] > a->vout - correccion)
                    saturado = true;
        if (const Amplificador* a = m.Amplif(e.Ajustes.Ref2))
            for (TBanda b = 6; b <= 7; ++b)
                if (salida.Tiene(b) && niveles[b] - salida.v[b] > a->vout - correccion)
                    saturado = true;
        if (saturado) {
            informe.Saturados = true;
            marcas.color[id] = error;
        }
    }
}

// Best and worst outlets: band V, then IF 2150; the later marks win.
void MarcarMaxMin(const Modelo& m, const FilasRecorrido& r, Marcas& marcas) {
    // Worst is the largest value (lowest level) and best the smallest; every outlet within kEmpate
    // of either is marked. The best pass runs after the worst pass, and band 7 after band 5. So a
    // sole outlet ends with "+", and band 7 marks replace band 5 marks.
    const auto tomas = SalidasToma(m, r);
    constexpr double kEmpate = 1e-6;
    struct Marca {
        TBanda banda;
        const char* peor;
        int colorPeor;
        int colorMejor;
    };
    for (const Marca& mk :
         {Marca{5, "-", IndicesColor[kColorPeorBandaV], IndicesColor[kColorMejorBandaV]},
          Marca{7, "\\", IndicesColor[kColorPeorFI], IndicesColor[kColorMejorFI]}}) {
        std::optional<double> peor, mejor;
        for (const auto& [e, f] : tomas)
            if (f->Tiene(mk.banda)) {
                const double v = f->v[mk.banda];
                if (!peor || v > *peor) peor = v;
                if (!mejor || v < *mejor) mejor = v;
            }
        // When no outlet carries the band, nothing is marked for it.
        if (!peor) continue;
        for (const auto& [e, f] : tomas)
            if (f->Tiene(mk.banda) && f->v[mk.banda] >= *peor - kEmpate) {
                marcas.maxMin[e->ID] = mk.peor;
                marcas.color[e->ID] = mk.colorPeor;
            }
        for (const auto& [e, f] : tomas)
            if (f->Tiene(mk.banda) && f->v[mk.banda] <= *mejor + kEmpate) {
                marcas.maxMin[e->ID] = "+";
                marcas.color[e->ID] = mk.colorMejor;
            }
    }
}

} // namespace

// Sorted by ID so every caller walks the outlets in the same order. The pointers refer into m and
// r and are valid only while those live.
std::vector<std::pair<const Elemento*, const Fila*>> SalidasToma(const Modelo& m,
                                                                 const FilasRecorrido& r) {
    std::vector<std::pair<const Elemento*, const Fila*>> tomas;
    for (const auto& [id, porNum] : r.resultados) {
        const Elemento* e = m.Buscar(id);
        const auto it = porNum.find(-1);
        if (e && EsToma(e->Tipo) && it != porNum.end()) tomas.emplace_back(e, &it->second);
    }
    std::sort(tomas.begin(), tomas.end(),
              [](const auto& x, const auto& y) { return x.first->ID < y.first->ID; });
    return tomas;
}

// menor and mayor span the bands present in any row of any element, not only outlets. With no
// results the loop does not run and ctx.NivelCabecera is returned whole. A band in range that no
// outlet carries gets just the outlet minimum. Example: worst outlet value 42.3 and minimum 47
// give 89.3.
VectorBandas DerivarNiveles(const Modelo& m, const FilasRecorrido& r, const ContextoCalculo& ctx,
                            const BandasPortadas& bandas) {
    VectorBandas niveles = ctx.NivelCabecera;
    int menor = kNumBandas, mayor = -1;
    for (const auto& [id, porNum] : r.resultados)
        for (const auto& [num, f] : porNum)
            for (TBanda b = 0; b < kNumBandas; ++b)
                if (f.Tiene(b)) {
                    menor = std::min(menor, b);
                    mayor = std::max(mayor, b);
                }
    const auto tomas = SalidasToma(m, r);
    for (TBanda b = menor; b <= mayor; ++b) {
        // IF bands keep the ctx level when the carried bands exclude IF.
        if (b >= 6 && !bandas.FI) continue;
        std::optional<double> peor;
        for (const auto& [e, f] : tomas)
            if (f->Tiene(b) && (!peor || f->v[b] > *peor)) peor = f->v[b];
        niveles[b] = compartido::RedondearDosDecimales(peor.value_or(0.0) + ctx.NivelTomaMin[b]);
    }
    return niveles;
}

bool CableCompatible(const Modelo& m, const std::string& cable, const Elemento& origen, int punto,
                     const Elemento* destino) {
    // The origin sets a condition only when it has a catalogue row. A Cargas string too short for
    // the chosen index refuses the cable.
    if (const auto it = m.acabados.find(origen.Ref); it != m.acabados.end()) {
        std::size_t i = 0;
        if (origen.Tipo == TClaseElemento::D2)
            i = punto == 3 ? 0 : 1;
        else if (origen.Tipo == TClaseElemento::D4)
            i = 1;
        const std::string& cargas = it->second.Cargas;
        if (i >= cargas.size() || !FamiliaAcepta(m, cargas[i], cable)) return false;
    }
    // With no destination, only the origin's condition counts.
    if (!destino) return true;
    const auto it = m.acabados.find(destino->Ref);
    if (it == m.acabados.end() || it->second.Cargas.empty() || !NombraFamilia(it->second.Cargas[0]))
        return true;
    return FamiliaAcepta(m, it->second.Cargas[0], cable);
}

// Cables are taken in ID order, so the report strings come out in that order.
void ComprobarCables(const Modelo& m, InformeCalculo& informe) {
    std::vector<const Elemento*> cables;
    for (const auto& [id, e] : m.elementos)
        if (e.Tipo == TClaseElemento::CC) cables.push_back(&e);
    std::sort(cables.begin(), cables.end(),
              [](const Elemento* x, const Elemento* y) { return x->ID < y->ID; });
    auto primera = [&m](int id) -> const Arista* {
        const auto it = m.aristas.find(id);
        return it == m.aristas.end() || it->second.empty() ? nullptr : &it->second.front();
    };
    for (const Elemento* k : cables) {
        // Its rows by descending Num: the feeding element's output, then its own row.
        struct FilaCable {
            int id, num, conectado;
        };
        std::vector<FilaCable> filas;
        if (const auto it = m.aristas.find(k->ID); it != m.aristas.end())
            for (const Arista& a : it->second) filas.push_back({k->ID, a.Num, a.IDConectado});
        if (const auto it = m.entrantes.find(k->ID); it != m.entrantes.end())
            for (const auto& [id, a] : it->second) filas.push_back({id, a.Num, a.IDConectado});
        // A cable with fewer than two rows lacks one of its ends and is skipped.
        if (filas.size() < 2) continue;
        // Rows sort by descending Num, then ascending ID and IDConectado. The feeding element's
        // row (Num = its output point) comes first, and the cable's own row, written with Num 0
        // when it feeds an input, comes second.
        std::sort(filas.begin(), filas.end(), [](const FilaCable& x, const FilaCable& y) {
            return std::tie(y.num, x.id, x.conectado) < std::tie(x.num, y.id, y.conectado);
        });
        // For a row owned by the cable, the other end is its IDConectado; for a row owned by
        // another element, the other end is that element.
        const int idA = filas[0].id == k->ID ? filas[0].conectado : filas[0].id;
        const int punto = filas[0].num;
        const int idB = filas[1].id == k->ID ? filas[1].conectado : filas[1].id;
        const Elemento* a = m.Buscar(idA);
        const Elemento* b = m.Buscar(idB);
        // A cable fed by a page input, or whose feeding element is not in the model, is not
        // checked.
        if (!a || a->Tipo == TClaseElemento::PI) continue;
        std::string cable = k->Ref;
        // Across a page output the check follows first rows: the output to its page input, that
        // input to the next cable k2, and k2 to the element c it reaches. A break in the chain
        // skips the cable. A k2 of another reference is reported in CablesPagina; otherwise c
        // becomes the destination.
        if (b && b->Tipo == TClaseElemento::PO) {
            const Arista* aPi = primera(b->ID);
            const Arista* aK2 = aPi ? primera(aPi->IDConectado) : nullptr;
            const Elemento* k2 = aK2 ? m.Buscar(aK2->IDConectado) : nullptr;
            const Arista* aC = k2 ? primera(k2->ID) : nullptr;
            if (!aC) continue;
            const Elemento* c = m.Buscar(aC->IDConectado);
            if (k2->Ref != cable) {
                informe.CablesPagina += a->Descr + " y " + (c ? c->Descr : std::string()) + " - ";
                continue;
            }
            b = c;
        }
        // A destination missing from the model leaves its side of the entry empty; each entry ends
        // with " - ".
        if (!CableCompatible(m, cable, *a, punto, b))
            informe.CablesIncompatibles +=
                a->Descr + " y " + (b ? b->Descr : std::string()) + " - ";
    }
}

// The passes run in this order, so an outlet given the error colour that is also best or worst
// ends with the best or worst colour. The informe flags stay set.
Marcas ComprobarNiveles(const Modelo& m, const FilasRecorrido& r, const ContextoCalculo& ctx,
                        const VectorBandas& niveles, InformeCalculo& informe) {
    Marcas marcas;
    JuzgarNiveles(m, r, ctx, niveles, marcas, informe);
    MarcarSaturados(m, r, niveles, marcas, informe);
    MarcarMaxMin(m, r, marcas);
    return marcas;
}

void AvisarSaturaciones(const Modelo& m, const FilasRecorrido& r, const VectorBandas& niveles,
                        InformeCalculo& informe) {
    // One entry per amplifier output of the walk. The break stops at the first saturated band, so
    // each entry adds at most one warning.
    for (const FilasRecorrido::SalidaAmplificador& s : r.salidasAmplificador) {
        const Amplificador* ref = m.Amplif(s.e->Ref);
        const Amplificador* ref2 = m.Amplif(s.e->Ajustes.Ref2);
        for (TBanda b = 0; b < kNumBandas; ++b) {
            if (!s.bandas.Porta(b)) continue;
            // Headend levels are rounded to whole dB, and, unlike MarcarSaturados, no channel
            // correction is taken off the rated level.
            const double nivel =
                static_cast<double>(plataforma::Redondear(niveles[b])) - s.salida[b];
            if (b <= 5 && ref && nivel > ref->vout) {
                informe.Saturaciones.push_back("El amplificador " + s.e->Descr +
                                               " está saturado en SCATV");
                break;
            }
            if (b >= 6 && ref2 && nivel > ref2->vout) {
                informe.Saturaciones.push_back("El amplificador " + s.e->Descr +
                                               " está saturado en FI");
                break;
            }
        }
    }
}

} // namespace vorn::calculo
