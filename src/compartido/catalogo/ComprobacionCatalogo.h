#pragma once
// Vets a catalogue before it is used: the sample one at installation and in the tests, and a
// downloaded one before it replaces the installed tables. A catalogue that passes gives the
// solver, the generator and the quotes program everything they read from it: losses for every
// output of every product in every band it promises, amplifier data, cable families, connection
// points where the symbols and the generator expect them.

#include "compartido/catalogo/Catalogo.h"

#include <string>
#include <vector>

namespace compartido::catalogo {

// The faults found, one Spanish sentence each, in table order; empty when the catalogue is sound.
std::vector<std::string> ComprobarCatalogo(const Catalogo& catalogo);

} // namespace compartido::catalogo
