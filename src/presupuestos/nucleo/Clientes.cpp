#include "presupuestos/nucleo/Clientes.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

namespace presupuestos {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

std::unordered_map<std::int64_t, Valor> NombresClientes(plataforma::datos::Conexion& conexion) {
    std::unordered_map<std::int64_t, Valor> nombres;
    Consulta q(conexion, "SELECT \"CodCli\", \"Nombre\" FROM " +
                             conexion.tabla("Clientes").nombreCalificado() +
                             " WHERE \"CodCli\" IS NOT NULL");
    while (q.siguiente()) nombres[q.valor(0).comoEntero()] = q.valor(1);
    return nombres;
}

std::optional<FichaCliente> LeerCliente(plataforma::datos::Conexion& conexion,
                                        const Valor& codCli) {
    if (codCli.esNulo()) return std::nullopt;
    Consulta q(conexion, "SELECT \"Nombre\", \"Direccion\", \"Ciudad\", \"Provincia\", "
                         "\"Codigo Postal\", \"Telefono\", \"Fax\" FROM " +
                             conexion.tabla("Clientes").nombreCalificado() +
                             " WHERE \"CodCli\" = :c");
    q.param("c", codCli);
    if (!q.siguiente()) return std::nullopt;
    return FichaCliente{q.valor(0).comoTexto(), q.valor(1).comoTexto(), q.valor(2).comoTexto(),
                        q.valor(3).comoTexto(), q.valor(4).comoTexto(), q.valor(5).comoTexto(),
                        q.valor(6).comoTexto()};
}

std::optional<std::int64_t> PresupuestoDeCliente(plataforma::datos::Conexion& conexion,
                                                 const Valor& codCli) {
    Consulta q(conexion, "SELECT \"Numero\" FROM " +
                             conexion.tabla("Presupuestos").nombreCalificado() +
                             " WHERE \"CodCli\" = :c ORDER BY \"Numero\"");
    q.param("c", codCli);
    if (!q.siguiente()) return std::nullopt;
    return q.valor(0).comoEntero();
}

} // namespace presupuestos
