/*
 * Checks a loaded Catalogo table by table and returns every fault found as a Spanish sentence;
 * nothing stops at the first fault. A private Comprobador runs the steps in a fixed order and
 * shares what each step builds. It first keeps the connection points in force, then checks
 * Familias and keeps their codes for Acabados. Next it checks Acabados and indexes them by
 * reference for the amplifier and loss checks, then Amplificadores, Atenuac and PuntosConexion.
 * Which outputs, and so which loss types, a class has comes from the points in force and from the
 * symbol pin table.
 */
#include "compartido/catalogo/ComprobacionCatalogo.h"

#include "compartido/catalogo/PatillasSimbolo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace compartido::catalogo {

namespace {

// The cable families of the cable check: "5" and "B" hold cables, "E" and "F" accept all of them.
bool EsFamiliaDeCable(char c) {
    return c == '5' || c == 'B' || c == 'E' || c == 'F';
}

// Classes whose outputs take their losses from Atenuac (the amplifier sets, the combiner, the
// headend, the page connectors and the pick-up elements have rules of their own or none).
bool EsClasePasiva(std::string_view c) {
    return c == "EQ" || c == "AT" || c == "CM" || c == "C4" || c == "PA" || c == "R2" ||
           c == "R3" || c == "R4" || c == "D1" || c == "D2" || c == "DF" || c == "D4" || c == "C" ||
           c == "CF" || c == "B" || c == "BF" || c == "T";
}

bool EsClaseDeToma(std::string_view c) {
    return c == "C" || c == "B" || c == "CF" || c == "BF" || c == "T";
}

// A pick-up element needs no cable (the connectivity check lets it stand alone), so its
// point at the foot of the mast may be missing.
bool PuntosOpcionales(std::string_view c) {
    return c == "A";
}

bool EsClaseAmplificador(std::string_view c) {
    return c == "AM" || c == "A2" || c == "A3";
}

std::string ListaBandas(const std::vector<int>& bandas) {
    std::string s;
    for (size_t i = 0; i < bandas.size(); ++i) {
        // Joins with commas and puts " y " before the last item: {0, 6, 7} gives "0, 6 y 7".
        if (i > 0) s += (i + 1 == bandas.size()) ? " y " : ", ";
        s += std::to_string(bandas[i]);
    }
    return s;
}

std::string Punto(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Characters of a UTF-8 text (the tables count characters, not bytes).
size_t Caracteres(const std::string& s) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "año" is
    // four bytes and three characters.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool ReferenciaValida(const std::string& ref) {
    // Accepts exactly four ASCII digits with a first digit other than 0. "1000" to "9999" pass;
    // "0123", "123" and "12a4" fail.
    if (ref.size() != 4) return false;
    for (char c : ref)
        if (c < '0' || c > '9') return false;
    return ref[0] != '0';
}

class Comprobador {
public:
    explicit Comprobador(const Catalogo& c) : mC(c) {}

    // The order matters. PrepararPuntos fills mPuntos for TiposNecesarios and ComprobarPuntos,
    // ComprobarFamilias leaves mFamilias for ComprobarAcabados, and ComprobarAcabados fills
    // mAcabados for the amplifier and loss checks.
    std::vector<std::string> Ejecutar() {
        PrepararPuntos();
        ComprobarFamilias();
        ComprobarAcabados();
        ComprobarAmplificadores();
        ComprobarAtenuaciones();
        ComprobarPuntos();
        // The list of faults is moved out rather than copied.
        return std::move(mFallos);
    }

private:
    void Fallo(std::string texto) { mFallos.push_back(std::move(texto)); }

    // The points in force: the last row of each class and number, as the program loads them.
    void PrepararPuntos() {
        // Numbers outside -1 to 6 are left out here; ComprobarPuntos reports them. A later row for
        // the same class and number overwrites the earlier one in the map.
        for (const auto& p : mC.puntos)
            if (p.num >= -1 && p.num <= 6) mPuntos[p.clase][p.num] = p;
    }

    // The Atenuac types a product of a class must have: those of its outputs, and the outlet's.
    std::set<int> TiposNecesarios(const std::string& clase) const {
        std::set<int> tipos;
        // A cable has no points; its losses are looked up under type -1 alone.
        if (clase == "CC") {
            tipos.insert(-1);
            return tipos;
        }
        // Classes outside the passive list need no Atenuac rows at all, so their set comes back
        // empty.
        if (!EsClasePasiva(clase)) return tipos;
        auto it = mPuntos.find(clase);
        int tipoToma = -1;
        if (it != mPuntos.end()) {
            for (const auto& [num, p] : it->second) {
                if (num == -1) {
                    tipoToma = p.tipo; // the outlet edge reads the type of point -1
                    continue;
                }
                // Only output points with a non-negative type add a type. For D1 with points 1
                // (type 0), 2 (type 0) and 3 (type 1), point 1 is an input, so the set is {0, 1}.
                if (p.tipo >= 0 && !EsPuntoDeEntrada(clase, num)) tipos.insert(p.tipo);
            }
        }
        // An outlet class always needs the type of its point -1. If that point is missing,
        // tipoToma keeps its starting value and -1 is required.
        if (EsClaseDeToma(clase)) tipos.insert(tipoToma);
        return tipos;
    }

    void ComprobarFamilias() {
        std::set<int> vistas;
        for (const auto& f : mC.familias) {
            const std::string n = std::to_string(f.ref);
            // A code outside the range is still added to vistas below, so it can still satisfy the
            // parent test and the Acabados family test.
            if (f.ref < 1000 || f.ref > 9999)
                Fallo("Familias: el código " + n + " no está entre 1000 y 9999.");
            // insert fails on a repeated code, so every repeat after the first is reported.
            if (!vistas.insert(f.ref).second) Fallo("Familias: el código " + n + " está repetido.");
            if (f.denominacion.empty() || Caracteres(f.denominacion) > 24)
                Fallo("Familias: la familia " + n +
                      " debe tener una denominación de 1 a 24 caracteres.");
            // The sale discount is checked only when it is present; an empty one passes.
            if (f.dtoCompra < 0 || f.dtoCompra > 100 ||
                (f.dtoVenta && (*f.dtoVenta < 0 || *f.dtoVenta > 100)))
                Fallo("Familias: los descuentos de la familia " + n +
                      " deben estar entre 0 y 100.");
        }
        // The family tree hangs each code under the last code of the level above.
        for (const auto& f : mC.familias)
            for (int paso : {1000, 100, 10})
                if (f.ref % paso != 0 && !vistas.count(f.ref / paso * paso)) {
                    Fallo("Familias: la familia " + std::to_string(f.ref) +
                          " no tiene la familia " + std::to_string(f.ref / paso * paso) +
                          " por encima.");
                    break;
                }
        // Keeps every code seen, valid or not, for the family test in ComprobarAcabados.
        mFamilias = std::move(vistas);
    }

    void ComprobarAcabados() {
        std::set<std::string> refs;
        for (const auto& a : mC.acabados) {
            if (!refs.insert(a.ref).second)
                Fallo("Acabados: la referencia " + a.ref + " está repetida.");
            // emplace keeps the first product of a repeated reference. The pointers point into
            // mC.acabados, which is not changed during the check.
            mAcabados.emplace(a.ref, &a);
        }
        std::map<char, int> cablesPorFamilia;
        for (const auto& a : mC.acabados) {
            // A product without a reference is named by its denominación in the messages instead.
            const std::string r = a.ref.empty() ? "Acabados: el producto \"" + a.denominacion + "\""
                                                : "Acabados: la referencia " + a.ref;
            if (a.ref.empty())
                Fallo(r + " no tiene referencia.");
            else if (!ReferenciaValida(a.ref))
                Fallo(r + " no es un número entre 1000 y 9999.");
            if (a.denominacion.empty())
                Fallo(r + " no tiene denominación.");
            else if (Caracteres(a.denominacion) > 24)
                Fallo(r + " tiene una denominación de más de 24 caracteres.");
            if (!mFamilias.count(a.familia))
                Fallo(r + " pertenece a la familia " + std::to_string(a.familia) +
                      ", que no existe.");
            if (a.tarifa < 0 || a.embalaje <= 0)
                Fallo(r + " debe tener tarifa no negativa y embalaje mayor que cero.");
            if (a.canales < 0 || a.canales > 2)
                Fallo(r + " pide " + std::to_string(a.canales) + " canales; sólo caben 0, 1 o 2.");
            if (!a.embellecedor.empty() && !mAcabados.count(a.embellecedor))
                Fallo(r + " tiene el embellecedor " + a.embellecedor +
                      ", que no está en el catálogo.");
            // Accepted ranges are 0 to 0, or a start of 1 or more with an end not below it. Both 0
            // to 3 and 4 to 2 fail.
            if (a.plantaInicial < 0 || a.plantaFinal < a.plantaInicial ||
                (a.plantaInicial == 0 && a.plantaFinal != 0))
                Fallo(r + " tiene un margen de plantas no válido (" +
                      std::to_string(a.plantaInicial) + " a " + std::to_string(a.plantaFinal) +
                      ").");
            // A product without a class has nothing more to check in this loop.
            if (a.clase.empty()) continue;
            // Known codes that are not catalogue elements (TX, PI, PO) are rejected along with
            // unknown codes, and the product's other class checks are skipped.
            if (!EsCodigoDeClase(a.clase) || a.clase == "TX" || a.clase == "PI" ||
                a.clase == "PO") {
                Fallo(r + " tiene la clase \"" + a.clase +
                      "\", que no es la de un elemento de catálogo.");
                continue;
            }
            if (a.clase == "CC") {
                // Cables are counted under their first Cargas character whether active or not. An
                // inactive cable without a family is passed over silently.
                if (!a.cargas.empty() && (a.cargas[0] == '5' || a.cargas[0] == 'B'))
                    ++cablesPorFamilia[a.cargas[0]];
                else if (a.activo)
                    Fallo(r +
                          " es un cable activo sin familia de cable (\"5\" o \"B\" en Cargas).");
                continue;
            }
            const bool dosCaracteres = a.clase == "D2" || a.clase == "D4";
            const size_t necesarios = dosCaracteres ? 2 : 1;
            // D2 and D4 need two cable-family characters in Cargas, every other class one. "5x"
            // passes for a D1 but fails for a D2.
            bool bien = a.cargas.size() >= necesarios;
            for (size_t i = 0; bien && i < necesarios; ++i) bien = EsFamiliaDeCable(a.cargas[i]);
            if (!bien)
                Fallo(r +
                      (dosCaracteres
                           ? " necesita en Cargas dos caracteres que nombren familias de cable"
                           : " necesita en Cargas un primer carácter que nombre una familia de "
                             "cable") +
                      " (5, B, E o F); tiene \"" + a.cargas + "\".");
            // Looked up by a linear scan of Amplificadores for each amplifier product.
            if (EsClaseAmplificador(a.clase) && !TieneAmplificador(a.ref))
                Fallo(r + " es un amplificador sin fila en Amplificadores.");
            // The calculation narrows the IF bands behind an element whose product lacks FI.
            if ((a.clase == "A3" || a.clase == "CO") && !a.fi)
                Fallo(r + " es de la clase " + a.clase + " y no pasa la FI (FI).");
        }
        // Each of the two cable families needs at least one cable in Acabados, active or not;
        // operator[] gives 0 for a family never seen.
        for (char f : {'5', 'B'})
            if (cablesPorFamilia[f] == 0)
                Fallo(std::string("Acabados: la familia de cable \"") + f +
                      "\" no tiene ningún cable.");
        // The cable lists of the configuration, the cable dialog and the wizard, and the
        // wizard's terminator list.
        auto hay = [&](auto condicion) {
            // Only active products count for these three lists.
            return std::any_of(mC.acabados.begin(), mC.acabados.end(),
                               [&](const Acabado& a) { return a.activo && condicion(a); });
        };
        if (!hay([](const Acabado& a) { return a.clase == "CC" && !a.exterior; }))
            Fallo("Acabados: no hay ningún cable de interior activo.");
        if (!hay([](const Acabado& a) { return a.clase == "CC" && a.exterior; }))
            Fallo("Acabados: no hay ningún cable de exterior activo.");
        if (!hay([](const Acabado& a) { return a.clase == "TE"; }))
            Fallo("Acabados: no hay ningún elemento terminador (clase TE) activo.");
    }

    bool TieneAmplificador(const std::string& ref) const {
        for (const auto& a : mC.amplificadores)
            if (a.ref == ref) return true;
        return false;
    }

    void ComprobarAmplificadores() {
        std::set<std::string> vistas;
        for (const auto& a : mC.amplificadores) {
            const std::string r = "Amplificadores: la referencia " + a.ref;
            // Repeats are found in table order, so the message names the later rows.
            if (!vistas.insert(a.ref).second)
                Fallo(r + " está repetida; sólo se lee la primera fila.");
            // The reference must exist in Acabados and have an amplifier class there; the lookup
            // uses the first product of a repeated reference.
            auto it = mAcabados.find(a.ref);
            if (it == mAcabados.end())
                Fallo(r + " no está en Acabados.");
            else if (!EsClaseAmplificador(it->second->clase))
                Fallo(r + " no es de un amplificador en Acabados (clase \"" + it->second->clase +
                      "\").");
            if (a.vout <= 0)
                Fallo(r + " debe tener un nivel máximo de salida (Vout) mayor que cero.");
            // A maximum of 0 passes; only negative values fail.
            if (a.aten < 0 || a.ecual < 0 || a.preac < 0 || a.ecualFi < 0)
                Fallo(r + " tiene un máximo de atenuador, ecualizador o preacentuador negativo.");
        }
    }

    // Walks Atenuac once, tracking runs: a run closes when a row's reference and type differ from
    // the previous row's. Rows for a key whose run has already closed are reported once and not
    // checked further. Then every classed product is checked, for each type its class needs,
    // against the bands it promises.
    void ComprobarAtenuaciones() {
        // Runs of one reference and type, in table order: the solver reads only the first one.
        std::map<std::pair<std::string, int>, std::set<int>> primeraSerie;
        std::set<std::pair<std::string, int>> cerradas;
        std::set<std::string> sinAcabado;
        std::pair<std::string, int> anterior{"", 0};
        bool hayAnterior = false;
        for (std::size_t i = 0; i < mC.atenuaciones.size(); ++i) {
            const auto& f = mC.atenuaciones[i];
            // A row without a reference does not update anterior, so it neither closes nor breaks
            // a run.
            if (f.ref.empty()) {
                Fallo("Atenuac: la fila " + std::to_string(i + 1) + " no tiene referencia.");
                continue;
            }
            const std::pair<std::string, int> clave{f.ref, f.tipo};
            const std::string r =
                "Atenuac: la referencia " + f.ref + ", tipo " + std::to_string(f.tipo);
            // Each unknown reference is reported once, however many rows it has.
            if (!mAcabados.count(f.ref) && sinAcabado.insert(f.ref).second)
                Fallo("Atenuac: la referencia " + f.ref + " no está en Acabados.");
            // For rows A/0, A/0, A/1, A/0, the third row closes A/0, and the fourth is then found
            // in cerradas and reported as separated.
            if (hayAnterior && clave != anterior) cerradas.insert(anterior);
            if (cerradas.count(clave)) {
                // mAvisadasPartidas keeps the separated-rows fault to one message per reference
                // and type.
                if (mAvisadasPartidas.insert(clave).second)
                    Fallo(r +
                          ", tiene filas separadas de las primeras; sólo se leen las primeras.");
            } else {
                // Bands run from 0 to 7; an out-of-range band is reported and not added to the
                // run's set.
                if (f.banda < 0 || f.banda > 7)
                    Fallo(r + ", tiene una fila de la banda " + std::to_string(f.banda) +
                          ", que no existe.");
                else if (!primeraSerie[clave].insert(f.banda).second)
                    Fallo(r + ", repite la banda " + std::to_string(f.banda) + ".");
                // isfinite also rejects NaN and the infinities, which a plain "< 0" would let
                // through.
                if (!std::isfinite(f.atenuacion) || f.atenuacion < 0)
                    Fallo(r + ", banda " + std::to_string(f.banda) +
                          ", tiene una pérdida negativa o no válida.");
            }
            anterior = clave;
            hayAnterior = true;
        }

        for (const auto& a : mC.acabados) {
            if (a.clase.empty()) continue;
            std::vector<int> bandas;
            // Every product must cover bands 1 to 5, plus 0 with retorno and 6 and 7 with fi; a
            // product with both needs all of 0 to 7.
            if (a.retorno) bandas.push_back(0);
            for (int b = 1; b <= 5; ++b) bandas.push_back(b);
            if (a.fi) {
                bandas.push_back(6);
                bandas.push_back(7);
            }
            // The same classed product is checked once for each type its class needs, so one
            // product can give several messages.
            for (int tipo : TiposNecesarios(a.clase)) {
                auto it = primeraSerie.find({a.ref, tipo});
                std::vector<int> faltan;
                for (int b : bandas)
                    if (it == primeraSerie.end() || !it->second.count(b)) faltan.push_back(b);
                if (faltan.empty()) continue;
                std::ostringstream s;
                // The plural forms are chosen by the number of missing bands: one band gives "le
                // falta la pérdida ... en la banda 6".
                s << "Atenuac: a la referencia " << a.ref << " (clase " << a.clase << ") le falta"
                  << (faltan.size() > 1 ? "n las pérdidas del tipo " : " la pérdida del tipo ")
                  << tipo << (faltan.size() > 1 ? " en las bandas " : " en la banda ")
                  << ListaBandas(faltan) << ".";
                Fallo(s.str());
            }
        }
    }

    void ComprobarPuntos() {
        std::set<std::pair<std::string, int>> vistos;
        for (const auto& p : mC.puntos) {
            const std::string r =
                "PuntosConexion: el punto " + std::to_string(p.num) + " de la clase " + p.clase;
            // Out-of-range numbers are reported and not checked further; PrepararPuntos already
            // left them out of mPuntos.
            if (p.num < -1 || p.num > 6) {
                Fallo(r + " está fuera de los números -1 a 6.");
                continue;
            }
            // A repeat is found in table order and reported, while mPuntos holds the last row.
            if (!vistos.insert({p.clase, p.num}).second)
                Fallo(r + " está repetido; sólo vale la última fila.");
            // A point on a class without pins is a fault only when its type is not negative; rows
            // of type -1 are allowed.
            if (PatillasDeClase(p.clase).empty() && p.tipo >= 0)
                Fallo(r + " es de una clase que no tiene puntos de conexión.");
        }

        // This pass sees only the points in force, one per class and number.
        for (const auto& [clase, puntos] : mPuntos) {
            const auto& patillas = PatillasDeClase(clase);
            if (patillas.empty()) continue;
            std::map<std::pair<int, int>, int> ocupados;
            for (const auto& [num, p] : puntos) {
                // Points of negative type are unused and take no position.
                if (p.tipo < 0) continue;
                const std::string r =
                    "PuntosConexion: el punto " + std::to_string(num) + " de la clase " + clase;
                // ocupados maps each position to the first point number there. It is filled before
                // the number checks below, so points 0 and -1 still claim their positions.
                auto [it, nuevo] = ocupados.emplace(std::pair{p.despX, p.despY}, num);
                if (!nuevo)
                    Fallo(r + " está en el mismo sitio que el punto " + std::to_string(it->second) +
                          ".");
                if (num == 0) {
                    Fallo(r + " no puede usarse: la comprobación de cables toma el número 0 por el "
                              "propio cable.");
                    continue;
                }
                if (num == -1) {
                    Fallo(r +
                          " debe tener el tipo -1: una toma no tiene un punto de conexión propio.");
                    continue;
                }
                const Patilla* pat = nullptr;
                for (const auto& x : patillas)
                    if (x.x == p.despX && x.y == p.despY) pat = &x;
                if (!pat) {
                    Fallo(r + ", en " + Punto(p.despX, p.despY) +
                          ", no está en el extremo de una patilla del símbolo.");
                    continue;
                }
                // The role comes from the point number through EsPuntoDeEntrada. Paso and
                // Derivacion pins count as outputs, so only Entrada pins match an input number.
                const bool entrada = EsPuntoDeEntrada(clase, num);
                if (entrada != (pat->papel == PapelPatilla::Entrada)) {
                    Fallo(r + ", en " + Punto(p.despX, p.despY) + ", es " +
                          (entrada ? "una entrada" : "una salida") +
                          " por su número, pero la patilla del símbolo es " +
                          (pat->papel == PapelPatilla::Entrada ? "una entrada." : "una salida."));
                    continue;
                }
                const bool derivacion = pat->papel == PapelPatilla::Derivacion;
                // Type 1 and derivation pins must go together both ways.
                if (derivacion && p.tipo != 1)
                    Fallo(r + " es una salida de derivación y debe ser del tipo 1.");
                if (!derivacion && p.tipo == 1)
                    Fallo(r + " es del tipo 1, reservado a las salidas de derivación.");
            }
            // Every pin needs a point in force at its position; class A is excused because its pin
            // may stand unused.
            for (const auto& pat : patillas)
                if (!ocupados.count({pat.x, pat.y}) && !PuntosOpcionales(clase))
                    Fallo("PuntosConexion: a la clase " + clase +
                          " le falta el punto de conexión en " + Punto(pat.x, pat.y) +
                          ", donde el símbolo y el generador ponen los cables.");
        }
        // The cable check reads the first Cargas character at point 3 of a two-output tap: the
        // through output.
        auto d2 = mPuntos.find("D2");
        // Only checked when D2 has points. A D2 with no points is reported by the loop below.
        if (d2 != mPuntos.end()) {
            auto p3 = d2->second.find(3);
            if (p3 == d2->second.end() || p3->second.tipo < 0 || p3->second.despX != 0 ||
                p3->second.despY != -4)
                Fallo("PuntosConexion: el punto 3 de la clase D2 debe ser la salida de paso (0, "
                      "-4).");
        }
        // Every class that has pins in the symbol table needs at least one row of points, except
        // class A.
        for (const auto& clase : ClasesConPatillas())
            if (!mPuntos.count(clase) && !PuntosOpcionales(clase))
                Fallo("PuntosConexion: la clase " + clase + " no tiene puntos de conexión.");
    }

    const Catalogo& mC;
    std::vector<std::string> mFallos;
    std::set<int> mFamilias;
    std::map<std::string, const Acabado*> mAcabados;
    std::map<std::string, std::map<int, PuntoConexion>> mPuntos;
    std::set<std::pair<std::string, int>> mAvisadasPartidas;
};

} // namespace

std::vector<std::string> ComprobarCatalogo(const Catalogo& catalogo) {
    // Each call builds a new Comprobador, so no state carries over from one catalogue to the next.
    return Comprobador(catalogo).Ejecutar();
}

} // namespace compartido::catalogo
