#pragma once
// The tables that only the quotes program keeps, in DbAppl.db: quotes and their catalogue,
// labour and other lines, customers, headend templates and their lines, orders and their lines.
// Money is whole pesetas; channels are text of up to 3 characters where "" means none and is
// never stored as NULL, so two lines that differ only in an empty channel are the same key.

#include "plataforma/datos/DefinicionTabla.h"

#include <string>
#include <string_view>
#include <vector>

namespace plataforma::datos {
class Conexion;
class Valor;
} // namespace plataforma::datos

namespace presupuestos {

// Presupuestos, PresupDet, ManoObra, PresupOtros, Clientes, Cabeceras, CabeceraDet, Pedidos,
// PediDet, with their keys and named indexes.
const std::vector<plataforma::datos::DefinicionTabla>& DefinicionesTablasPresupuestos();

// Creates the tables that are missing (an existing table and its rows are left alone) and the
// triggers that keep empty channels as "".
void CrearTablasPresupuestos(plataforma::datos::Conexion& conexion);

// Deletes the rows of `tabla` whose field `campo` holds `valor`. A caller deleting in several
// tables holds one transaction around the deletes.
void BorrarFilas(plataforma::datos::Conexion& conexion, std::string_view tabla,
                 std::string_view campo, const plataforma::datos::Valor& valor);

// Quote states, Estado 1 to 7 ("Sin Definir" ... "Finalizado"); "" outside that range.
std::string NombreEstado(int estado);
// Sections of catalogue lines, 1 "Captación", 2 "Cabecera", 3 "Distribución"; "" otherwise.
std::string NombreSeccion(int seccion);
// Shipping modes of orders, 1 "Correo" ... 4 "Otros"; "" otherwise.
std::string NombreModoEnvio(int modo);

} // namespace presupuestos
