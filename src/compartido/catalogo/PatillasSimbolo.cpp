/*
 * Gives, for the symbol classes that have pins, the pin ends where connectors attach, as offsets
 * with a role: input, output, through or derivation. The table is built once, on first use. Its
 * transparent comparator lets a string_view be looked up without building a string. kCodigos lists
 * the 28 class codes, and ClasesConPatillas is the subset of them that has pins, in kCodigos
 * order. EsPuntoDeEntrada applies the numbering rule for inputs: point 1 for every class but CB
 * and PI, and point 2 for the two-input classes.
 */
#include "compartido/catalogo/PatillasSimbolo.h"

#include <algorithm>
#include <array>
#include <map>

namespace compartido::catalogo {

namespace {

using P = PapelPatilla;

const std::map<std::string, std::vector<Patilla>, std::less<>>& Tabla() {
    // A function-local static is built on the first call, so no other static's initialisation can
    // see it empty.
    static const std::map<std::string, std::vector<Patilla>, std::less<>> tabla = {
        {"A", {{0, -4, P::Salida}}},
        {"CB", {{-2, -3, P::Salida}, {2, -3, P::Salida}}},
        {"AM", {{0, 4, P::Entrada}, {0, -4, P::Salida}}},
        {"A2", {{0, 4, P::Entrada}, {-2, -4, P::Salida}, {2, -4, P::Salida}}},
        {"A3", {{0, 4, P::Entrada}, {3, 1, P::Entrada}, {0, -4, P::Salida}}},
        {"CO", {{-2, 4, P::Entrada}, {2, 4, P::Entrada}, {0, -4, P::Salida}}},
        {"EQ", {{0, 4, P::Entrada}, {0, -4, P::Salida}}},
        {"AT", {{0, 4, P::Entrada}, {0, -4, P::Salida}}},
        {"CM", {{-2, 4, P::Entrada}, {2, 4, P::Entrada}, {0, -4, P::Salida}}},
        {"C4",
         {{-2, 4, P::Entrada},
          {2, 4, P::Entrada},
          {4, 2, P::Salida},
          {4, -2, P::Salida},
          {-4, -2, P::Salida},
          {-4, 2, P::Salida}}},
        {"PA", {{-2, 4, P::Entrada}, {2, 4, P::Entrada}, {0, -4, P::Salida}}},
        {"R2", {{0, 4, P::Entrada}, {-4, 0, P::Salida}, {4, 0, P::Salida}}},
        {"R3", {{0, 4, P::Entrada}, {-4, 0, P::Salida}, {-2, -4, P::Salida}, {2, -4, P::Salida}}},
        {"R4",
         {{0, 4, P::Entrada},
          {-4, 0, P::Salida},
          {-2, -4, P::Salida},
          {2, -4, P::Salida},
          {4, 0, P::Salida}}},
        {"D1", {{0, 4, P::Entrada}, {0, -4, P::Paso}, {-4, 0, P::Derivacion}}},
        {"D2",
         {{0, 4, P::Entrada}, {0, -4, P::Paso}, {4, 0, P::Derivacion}, {-4, 0, P::Derivacion}}},
        {"DF", {{0, 4, P::Entrada}, {4, 0, P::Derivacion}, {-4, 0, P::Derivacion}}},
        {"D4",
         {{0, 4, P::Entrada},
          {0, -4, P::Paso},
          {4, 2, P::Derivacion},
          {4, -2, P::Derivacion},
          {-4, -2, P::Derivacion},
          {-4, 2, P::Derivacion}}},
        {"C", {{0, 3, P::Entrada}, {0, -3, P::Paso}}},
        {"CF", {{0, 3, P::Entrada}}},
        {"B", {{0, 3, P::Entrada}, {0, -3, P::Paso}}},
        {"BF", {{0, 3, P::Entrada}}},
        {"T", {{0, 3, P::Entrada}}},
        {"PI", {{4, 0, P::Salida}}},
        {"PO", {{-4, 0, P::Entrada}}},
        {"TE", {{0, 2, P::Entrada}}},
    };
    return tabla;
}

// TX and CC are in this list but have no entry in the pin table.
constexpr std::array<std::string_view, 28> kCodigos = {
    "TX", "A",  "CB", "AM", "A2", "A3", "CO", "EQ", "AT", "CC", "CM", "C4", "PA", "R2",
    "R3", "R4", "D1", "D2", "DF", "D4", "C",  "CF", "B",  "BF", "T",  "PI", "PO", "TE"};

} // namespace

const std::vector<Patilla>& PatillasDeClase(std::string_view clase) {
    // Unknown classes get a reference to this empty vector, so callers test empty() without a null
    // check.
    static const std::vector<Patilla> ninguna;
    const auto& t = Tabla();
    auto it = t.find(clase);
    return it == t.end() ? ninguna : it->second;
}

const std::vector<std::string>& ClasesConPatillas() {
    // Built once; with the table shown it holds every code except TX and CC.
    static const std::vector<std::string> clases = [] {
        std::vector<std::string> v;
        for (auto c : kCodigos)
            if (!PatillasDeClase(c).empty()) v.emplace_back(c);
        return v;
    }();
    return clases;
}

bool EsCodigoDeClase(std::string_view clase) {
    // A linear search of the 28 codes; the comparison is case-sensitive.
    return std::find(kCodigos.begin(), kCodigos.end(), clase) != kCodigos.end();
}

bool EsClaseDeDosEntradas(std::string_view clase) {
    return clase == "C4" || clase == "CM" || clase == "PA" || clase == "A3" || clase == "CO";
}

bool EsPuntoDeEntrada(std::string_view clase, int num) {
    // Point 1 is the input of every class except CB and PI, whose pins are all outputs.
    if (num == 1) return clase != "CB" && clase != "PI";
    // Point 2 is an input only for C4, CM, PA, A3 and CO; for R2, D1 and the rest it is an output.
    return num == 2 && EsClaseDeDosEntradas(clase);
}

} // namespace compartido::catalogo
