#pragma once
// Reads and writes of a schematic's own rows that the editor's commands need. Each runs its own
// statement and returns its default when the row is absent.

#include "vorn/modelo/CodigoEsquema.h"

#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Whether Esquemas holds the schematic's row.
bool ExisteEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);
// "[" + Cod + "] " + Descr; the code itself when the row is absent.
std::string TituloEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);
// Esquemas.Apaisado; false when the row is absent.
bool ApaisadoEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);
// Esquemas.Folio1 when primero, else Esquemas.Folio; empty when the row is absent.
std::string FondoEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                         bool primero);
// 2 when Esquemas.FI is set, 1 when not, 0 when the row is absent.
int TipoEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);
// Esquemas.Paginas; 1 when the row is absent.
int PaginasEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);
// Paginas := n and Conectado := conectado on the schematic's row; nothing when it is absent.
void GuardarPaginas(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, int n,
                    bool conectado);
// The page of the schematic's headend (the last "CB" row in table order); 0 when none.
int PaginaCabecera(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);
// Whether the schematic has a page input ("PI") on that page.
bool HayEntradaPagina(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, int pagina);
// Page 1's Paginas row of a converted or generated schematic: NDer 75, Modo "P" and the page
// type given, written into the first row of page 1 or appended when there is none.
void EscribirPrimeraPagina(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                           const std::string& tipo);
// Esquemas.FI := whether page 1 carries the satellite IF bands (its type is SMATV "F" or ICT
// "I"), kept so by every writer of page 1's row; nothing when either row is absent.
void ActualizarFIEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);
// Empties the block clipboard tables "Bloque" and "Bloque2" in one transaction.
void VaciarBloques(plataforma::datos::Conexion& bd);

} // namespace vorn
