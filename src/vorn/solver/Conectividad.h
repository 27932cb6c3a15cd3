#pragma once
// The connectivity check and the connection graph of a schematic.
//
// The check makes sure that every element is joined to the network as its class requires and
// names the first one that is not; the graph (table Conexiones) is derived from the cable ends
// of CabElems: (A, p, K) output p of element A feeds cable K, (K, 0, B) cable K feeds element
// B, (B, -1, 0) outlet B ends its line, (PO, 0, PI) a page output connector continues at its
// page input connector. Both load what they need once and work in memory.

#include "plataforma/base/Aviso.h"
#include "vorn/modelo/PuntosConexion.h"

#include <functional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// The role of a connection point: point 1 is an input except on the headend and the page
// input connector; point 2 is an input on the two-input classes (CM, C4, PA, A3, CO); every
// other point is an output.
bool EsPuntoEntrada(TClaseElemento clase, int punto) noexcept;

// A page connector's Ref read as a page number: decimal digits, blanks around ignored;
// -1 when it is not one.
int PaginaDeReferencia(const std::string& ref) noexcept;

// Progress of a long step: maximum and position.
using AvanceProgreso = std::function<void(int maximo, int posicion)>;

// ComprobarConectividad: deletes the schematic's graph and clears Conectado on its elements
// (always), then, unless esquemaConectado says every cable end is known to be linked, checks
// every element other than cables in ID order. Returns no notice when the check passed; else
// the two notices for the window to show: the first failing element named in "El elemento X
// esta desconectado" ("No hay conexión"), then the general message ("ERROR"). Runs in one
// transaction.
std::vector<plataforma::Aviso> ComprobarConectividad(plataforma::datos::Conexion& bd,
                                                     const std::string& codigo,
                                                     const TTablaPuntosConexion& puntos,
                                                     bool esquemaConectado);

// The graph build, run after a passed check: replaces the schematic's Conexiones rows by the
// rows its cable ends give and marks every element Conectado. One transaction. Returns the
// number of rows written.
int ConstruirGrafo(plataforma::datos::Conexion& bd, const std::string& codigo,
                   const AvanceProgreso& avance = {});

} // namespace vorn
