#pragma once
// The catalogue tables shared by the three programs, each kept in a file of its own in the data
// folder ("Acabados.DB", ...): columns in their stored order, keys and named indexes. Both
// programs only read them, except "Dto.Venta" of Acabados, which the quotes program writes.

#include "plataforma/datos/DefinicionTabla.h"

#include <string_view>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace compartido::tablas {

// Acabados: the products. Key Ref; index "family" on Familia.
const plataforma::datos::DefinicionTabla& DefinicionAcabados();
// Familias: product families. Key Ref.
const plataforma::datos::DefinicionTabla& DefinicionFamilias();
// Amplificadores: amplifier data by reference (the first row of a Ref counts); index "iRef".
const plataforma::datos::DefinicionTabla& DefinicionAmplificadores();
// Atenuac: losses per reference, kind and band. No key: the rows of one Ref and Tipo follow
// each other in insertion order; index "iRefTipo" for look-ups.
const plataforma::datos::DefinicionTabla& DefinicionAtenuac();
// PuntosConexion: connection points of the element kinds. No key: insertion order.
const plataforma::datos::DefinicionTabla& DefinicionPuntosConexion();

// The five, in the order Acabados, Familias, Amplificadores, Atenuac, PuntosConexion.
const std::vector<plataforma::datos::DefinicionTabla>& DefinicionesCatalogo();
// The definition of a catalogue table named without regard to case (".DB" ignored); nullptr
// for any other name.
const plataforma::datos::DefinicionTabla* DefinicionCatalogo(std::string_view nombre);

// Creates the missing catalogue tables, each in its own empty file; existing ones are left as
// they are. Returns how many were created.
int CrearTablasCatalogo(plataforma::datos::Conexion& conexion);

} // namespace compartido::tablas
