#pragma once
// The free lead ends of every element symbol at angle 0, in sheet millimetres from the insertion
// point, with the part each plays. They are the places where cables meet an element: the symbols
// draw their leads to them, the generator puts its cable ends on them, and table PuntosConexion
// must put one connection point on each.

#include <string>
#include <string_view>
#include <vector>

namespace compartido::catalogo {

enum class PapelPatilla {
    Entrada,   // an input (the first or the second of a two-input kind)
    Salida,    // a main output
    Paso,      // the through output of a tap or a coupler
    Derivacion // a tap output of a tap or a coupler
};

struct Patilla {
    int x = 0;
    int y = 0;
    PapelPatilla papel = PapelPatilla::Salida;
};

// The lead ends of a class code; empty for a code with none ("TX", "CC", unknown codes).
const std::vector<Patilla>& PatillasDeClase(std::string_view clase);

// The class codes whose symbols have lead ends, in kind order.
const std::vector<std::string>& ClasesConPatillas();

// Every class code of an element kind, kind 1 to 28 ("TX" to "TE").
bool EsCodigoDeClase(std::string_view clase);

// Kinds with two inputs: for them point 2 is an input, elsewhere an output.
bool EsClaseDeDosEntradas(std::string_view clase);

// The part a point number plays in a kind: point 1 is the input (the output of the headend and
// of the page input connector), point 2 the second input of the two-input kinds, every other
// number an output.
bool EsPuntoDeEntrada(std::string_view clase, int num);

} // namespace compartido::catalogo
