/*
 * Gives each element a floor by a depth-first walk from the last headend, then picks catalogue
 * references from m.candidatos by page type, floor and flags. ElegirReferencias reads the Planta
 * that AsignarPlantas leaves. ElegirDerivador instead matches a tap's loss in one band against the
 * level its page wants. ElegirReferencia and ElegirDerivador answer "?" for a page without a row
 * or of an unknown type.
 */
#include "vorn/solver/EleccionCalculo.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vorn::calculo {

namespace {

bool EmpiezaPor(const std::string& s, char c) {
    return !s.empty() && s[0] == c;
}

} // namespace

// As the count behind a node depends only on what lies behind it, each node is counted once. A
// loop counts as nothing behind (the walk rejects the schematic anyway).
void AsignarPlantas(Modelo& m, const TTablaPuntosConexion& puntos) {
    // Every element is reset first, so one the walk never reaches keeps 0 or 1; with
    // ultimaCabecera 0 nothing else happens.
    for (auto& [id, e] : m.elementos)
        e.Planta = e.Tipo == TClaseElemento::CB || e.Tipo == TClaseElemento::CC ? 0 : 1;
    if (m.ultimaCabecera == 0) return;
    struct Tramo {
        int nodo;
        const std::vector<Arista>* aristas;
        std::size_t siguiente = 0;
        int contador = 0;
    };
    std::unordered_map<int, int> hecho; // node -> its count
    std::unordered_set<int> enCamino;
    const std::vector<Arista> ninguna;
    auto aristasDe = [&](int n) {
        const auto it = m.aristas.find(n);
        return it == m.aristas.end() ? &ninguna : &it->second;
    };
    std::vector<Tramo> pila{{m.ultimaCabecera, aristasDe(m.ultimaCabecera)}};
    enCamino.insert(m.ultimaCabecera);
    // The count of the child just finished, applied to the node on top of the stack.
    auto aplicar = [&](Tramo& f, const Arista& a, int hijo) {
        // The four pass-through classes return just below and keep the child's count as it is;
        // with several children they keep the last one's.
        f.contador = hijo;
        const auto it = m.elementos.find(f.nodo);
        if (it == m.elementos.end()) return;
        Elemento& e = it->second;
        const TClaseElemento t = e.Tipo;
        if (t == TClaseElemento::CC || t == TClaseElemento::CB || t == TClaseElemento::PI ||
            t == TClaseElemento::PO)
            return;
        // On a 'D' class the point the edge leaves from decides: its Tipo 1 restarts the count at
        // 1, else a child with count 2 gives 3.
        if (EmpiezaPor(e.Clase, 'D'))
            f.contador = puntos.Punto(t, a.Num).Tipo == 1 ? 1 : f.contador + 1;
        else
            f.contador += 1;
        if (t == TClaseElemento::AM) f.contador = 1;
        // The node keeps its highest count: if a first edge gives 3 and a later one 2, Planta
        // stays 3 and the count is put back to 3, which the parent receives.
        if (e.Planta < f.contador)
            e.Planta = f.contador;
        else
            f.contador = e.Planta;
    };
    while (!pila.empty()) {
        Tramo& f = pila.back();
        if (f.siguiente >= f.aristas->size()) {
            const int n = f.nodo, c = f.contador;
            hecho[n] = c;
            enCamino.erase(n);
            pila.pop_back();
            if (!pila.empty()) {
                Tramo& padre = pila.back();
                // siguiente was advanced before the child was pushed, so siguiente - 1 is the edge
                // that led to it.
                aplicar(padre, (*padre.aristas)[padre.siguiente - 1], c);
            }
            continue;
        }
        const Arista& a = (*f.aristas)[f.siguiente++];
        const int hijo = a.IDConectado;
        if (const auto it = hecho.find(hijo); it != hecho.end()) {
            aplicar(f, a, it->second);
        } else if (enCamino.count(hijo) || hijo == 0) {
            aplicar(f, a, 0);
        } else {
            enCamino.insert(hijo);
            pila.push_back({hijo, aristasDe(hijo)});
        }
    }
}

bool PaginaAutomatica(const Modelo& m, int pagina) {
    const auto it = m.paginas.find(pagina);
    return it != m.paginas.end() && it->second.Modo == "P";
}

std::string ElegirReferencia(const Modelo& m, const std::string& clase, int planta, int pagina) {
    const auto ip = m.paginas.find(pagina);
    if (ip == m.paginas.end()) return "?";
    const std::string& tipo = ip->second.Tipo;
    const bool pasoC = ip->second.PasoC;
    // These are the flags a candidate must carry: MATV on every type, IF on "F" and "I", return on
    // "I" and "S".
    bool fi = false, mat = true, ret = false;
    if (tipo == "M") {
    } else if (tipo == "F") {
        fi = true;
    } else if (tipo == "I") {
        fi = ret = true;
    } else if (tipo == "S") {
        ret = true;
    } else {
        return "?";
    }
    // There is at most one rewrite for the page type, then the floor-1 ones, in turn: B on floor 1
    // of an "I" page becomes C, then CF; on an "F" page DF becomes D2 and keeps it.
    std::string w = clase;
    auto cambiar = [&w](const char* de, const char* a) {
        if (w == de) {
            w = a;
            return true;
        }
        return false;
    };
    if (tipo == "F") cambiar("DF", "D2") || cambiar("B", "C") || cambiar("BF", "CF");
    if (tipo == "I") cambiar("B", "C") || cambiar("BF", "CF");
    if (planta == 1) {
        if (tipo != "F") cambiar("D2", "DF");
        cambiar("C", "CF");
        cambiar("B", "BF");
    }
    // The 'R' test reads the class as given; the 'D' test reads the rewritten one.
    const bool repartidor = EmpiezaPor(clase, 'R');
    const bool derivador = EmpiezaPor(w, 'D');
    const bool ict = tipo == "I";
    for (const FlagsAcabado* c : m.candidatos) {
        if (c->Clase != w) continue;
        const bool libre = c->PlantaInicial == 0 && c->PlantaFinal == 0;
        const bool enMargen = c->PlantaInicial <= planta && planta <= c->PlantaFinal;
        const bool suelo = libre || enMargen;
        const bool cdc = pasoC == (c->Denominacion.find("C/dc") != std::string::npos);
        const bool banderas = c->FI == fi && c->MATV == mat && c->Retorno == ret;
        bool pasa = false;
        // 'R' classes need only the type's flags and the floor: MATV on "M", IF and MATV on "F",
        // all three otherwise.
        if (repartidor) {
            if (tipo == "M")
                pasa = c->MATV == mat && suelo;
            else if (tipo == "F")
                pasa = c->FI == fi && c->MATV == mat && suelo;
            else
                pasa = banderas && suelo;
        } else if (derivador) {
            // 'D' classes ignore the flags except on "I" pages. There a candidate with MATV and
            // return but no IF is refused, and the "C/dc" test must hold.
            pasa = ict ? suelo && !(!c->FI && c->MATV && c->Retorno) && cdc : suelo;
        } else {
            // On "I" pages a candidate with a floor range must also pass the "C/dc" test; one with
            // 0 to 0 suits any floor.
            pasa = ict ? banderas && (libre || (enMargen && cdc)) : banderas && suelo;
        }
        if (pasa) return c->Ref;
    }
    return "?";
}

void ElegirReferencias(Modelo& m, std::map<int, std::string>& elegidas) {
    std::vector<Elemento*> orden;
    for (auto& [id, e] : m.elementos) orden.push_back(&e);
    // Sorting gives ID order whatever order m.elementos keeps.
    std::sort(orden.begin(), orden.end(),
              [](const Elemento* x, const Elemento* y) { return x->ID < y->ID; });
    for (Elemento* e : orden) {
        const TClaseElemento t = e->Tipo;
        if (t == TClaseElemento::PI || t == TClaseElemento::PO || t == TClaseElemento::CB ||
            t == TClaseElemento::CC || !e->AutoM || !PaginaAutomatica(m, e->Pagina))
            continue;
        // Both Ref and Ajustes.Ref take the choice, "?" included.
        e->Ref = e->Ajustes.Ref = ElegirReferencia(m, e->Clase, e->Planta, e->Pagina);
        elegidas[e->ID] = e->Ref;
    }
}

std::string ElegirDerivador(const Modelo& m, const VectorBandas& nivelCabecera, const Elemento& e,
                            const VectorBandas& entrada) {
    const auto ip = m.paginas.find(e.Pagina);
    if (ip == m.paginas.end()) return "?";
    const Pagina& p = ip->second;
    TBanda b = 5;
    bool fi = false, ret = false;
    if (p.Tipo == "F") {
        b = 7;
        fi = true;
    } else if (p.Tipo == "I") {
        b = 7;
        fi = ret = true;
    } else if (p.Tipo == "S") {
        ret = true;
    } else if (p.Tipo != "M") {
        return "?";
    }
    const double x = nivelCabecera[b] - entrada[b];
    for (const FlagsAcabado* c : m.candidatos) {
        // A candidate must share the element's class and the page's Exterior and carry MATV, plus
        // IF and return where the page type sets them.
        if (c->Clase != e.Clase || c->Exterior != p.Exterior || !c->MATV || (fi && !c->FI) ||
            (ret && !c->Retorno))
            continue;
        const auto it = m.perdidaToma.find({c->Ref, b});
        if (it == m.perdidaToma.end()) continue;
        // x is the headend level minus the tap's input in band b. With x 30 and loss 12, NDer 17
        // gives |30 - 12 - 17| = 1 and matches, while NDer 20 gives 2 and does not.
        if (std::abs(x - it->second - p.NDer) < 2) return c->Ref;
    }
    return "?";
}

} // namespace vorn::calculo
