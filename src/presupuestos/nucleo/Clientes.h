#pragma once
// The customers file as the quote windows and the printed quote read it: the names shown in the
// quote list, a customer's postal and contact fields, and the quote that keeps a customer from
// being deleted.

#include "plataforma/datos/Valor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace plataforma::datos {
class Conexion;
class Tabla;
} // namespace plataforma::datos

namespace presupuestos {

// The stored name of every customer by code (a NULL name stays NULL); rows without a code are
// left out.
std::unordered_map<std::int64_t, plataforma::datos::Valor>
NombresClientes(plataforma::datos::Conexion& conexion);

// Gives a closed quotes table the calculated column "Cliente": the name of each quote's customer,
// NULL for a quote without one or with a code not in the file. The names are read in one pass,
// and again whenever the customers table changed.
void PonerColumnaCliente(plataforma::datos::Tabla& presupuestos);

// A customer's fields as stored, "" for an empty one.
struct FichaCliente {
    std::string nombre, direccion, ciudad, provincia, codigoPostal, telefono, fax;
};

// Customer codCli; nullopt for a NULL code or one not in the file.
std::optional<FichaCliente> LeerCliente(plataforma::datos::Conexion& conexion,
                                        const plataforma::datos::Valor& codCli);

// The lowest-numbered quote of customer codCli, if any: while one exists the customer stays.
std::optional<std::int64_t> PresupuestoDeCliente(plataforma::datos::Conexion& conexion,
                                                 const plataforma::datos::Valor& codCli);

} // namespace presupuestos
