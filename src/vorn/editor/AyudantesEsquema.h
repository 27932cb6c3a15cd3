#pragma once
// Small readers of a schematic's header row and of its elements, used by the main window.
// Each one runs its own statement on the alias and returns its default when the row is
// absent. Codes are compared trimmed and with regard to case.

#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// "[" + Cod + "] " + Descr; the code itself when the row is absent.
std::string TituloEsquema(plataforma::datos::Conexion& bd, const std::string& codigo);
// Esquemas.Apaisado; false when the row is absent.
bool ApaisadoEsquema(plataforma::datos::Conexion& bd, const std::string& codigo);
// Esquemas.Folio1 when primero, else Esquemas.Folio; empty when the row is absent.
std::string FondoEsquema(plataforma::datos::Conexion& bd, const std::string& codigo, bool primero);
// 2 when Esquemas.FI is set, 1 when not, 0 when the row is absent.
int TipoEsquema(plataforma::datos::Conexion& bd, const std::string& codigo);
// Esquemas.Paginas; 1 when the row is absent.
int PaginasEsquema(plataforma::datos::Conexion& bd, const std::string& codigo);
// Paginas := n and Conectado := conectado on the schematic's row; nothing when it is absent.
void GuardarPaginas(plataforma::datos::Conexion& bd, const std::string& codigo, int n,
                    bool conectado);
// The page of the schematic's headend (the last "CB" row in table order); 0 when none.
int PaginaCabecera(plataforma::datos::Conexion& bd, const std::string& codigo);
// Whether the schematic has a page input ("PI") on that page.
bool HayEntradaPagina(plataforma::datos::Conexion& bd, const std::string& codigo, int pagina);

} // namespace vorn
