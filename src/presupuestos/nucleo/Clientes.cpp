/*
 * Reads the customers table for the quote windows: a code-to-name map, one customer's contact
 * fields, and the lowest quote number of a customer. NombresLeidos keeps the map that
 * NombresClientes builds and reloads it only after the connection reports a new version of
 * "Clientes" or a new epoch. PonerColumnaCliente gives one shared instance to the quotes table's
 * field-calculation callback, so every recalculated row looks up its name in the same map.
 */
#include "presupuestos/nucleo/Clientes.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Tabla.h"

#include <memory>

namespace presupuestos {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

std::unordered_map<std::int64_t, Valor> NombresClientes(plataforma::datos::Conexion& conexion) {
    std::unordered_map<std::int64_t, Valor> nombres;
    // Rows with a NULL code are filtered out in SQL so every key is an integer code; if a code
    // appeared twice, the later row's name would overwrite the earlier one in the map.
    Consulta q(conexion, "SELECT \"CodCli\", \"Nombre\" FROM " +
                             conexion.tabla("Clientes").nombreCalificado() +
                             " WHERE \"CodCli\" IS NOT NULL");
    while (q.siguiente()) nombres[q.valor(0).comoEntero()] = q.valor(1);
    return nombres;
}

namespace {

// The customers' names as last read, with the state of the table they were read from.
struct NombresLeidos {
    std::unordered_map<std::int64_t, Valor> nombres;
    // version and epoca hold conexion.versionTabla("Clientes") and conexion.epoca() as of the last
    // read; a change in either forces a reload.
    std::uint64_t version = 0;
    std::uint64_t epoca = 0;
    // The flag makes the first call load even when both counters still read 0.
    bool leidos = false;

    Valor De(plataforma::datos::Conexion& conexion, const Valor& codCli) {
        const std::uint64_t actual = conexion.versionTabla("Clientes");
        // The freshness check runs before the NULL test, so a call for a quote without a customer
        // still refreshes the map.
        if (!leidos || actual != version || conexion.epoca() != epoca) {
            nombres = NombresClientes(conexion);
            leidos = true;
            version = actual;
            epoca = conexion.epoca();
        }
        if (codCli.esNulo()) return Valor();
        const auto it = nombres.find(codCli.comoEntero());
        return it == nombres.end() ? Valor() : it->second;
    }
};

} // namespace

void PonerColumnaCliente(plataforma::datos::Tabla& presupuestos) {
    presupuestos.anadirCampoCalculado("Cliente");
    presupuestos.alCalcularCampos =
        [leidos = std::make_shared<NombresLeidos>()](plataforma::datos::Tabla& t) {
            t.ponerCampo("Cliente", leidos->De(t.conexion(), t.campo("CodCli")));
        };
}

std::optional<FichaCliente> LeerCliente(plataforma::datos::Conexion& conexion,
                                        const Valor& codCli) {
    // Under SQL rules "= :c" with NULL would match no row anyway; returning early skips the query.
    if (codCli.esNulo()) return std::nullopt;
    Consulta q(conexion, "SELECT \"Nombre\", \"Direccion\", \"Ciudad\", \"Provincia\", "
                         "\"Codigo Postal\", \"Telefono\", \"Fax\" FROM " +
                             conexion.tabla("Clientes").nombreCalificado() +
                             " WHERE \"CodCli\" = :c");
    q.param("c", codCli);
    // Only the first matching row is used.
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
