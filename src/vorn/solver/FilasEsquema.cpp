#include "vorn/solver/FilasEsquema.h"

#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "platform/datos/DefinicionTabla.h"

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

void BorrarFilasEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo) {
    const std::string nombre = plataforma::datos::citar(tabla);
    // Both probes are served by the index that leads with Esquema; NULL codes count as others.
    const bool otros = Consulta(bd, "SELECT EXISTS (SELECT 1 FROM " + nombre +
                                        " WHERE \"Esquema\" < ?1) OR "
                                        "EXISTS (SELECT 1 FROM " +
                                        nombre +
                                        " WHERE \"Esquema\" > ?1) OR EXISTS "
                                        "(SELECT 1 FROM " +
                                        nombre + " WHERE \"Esquema\" IS NULL)")
                           .param(1, Valor(codigo))
                           .escalar()
                           .comoEntero() != 0;
    if (otros)
        Consulta(bd, "DELETE FROM " + nombre + " WHERE \"Esquema\" = ?1")
            .param(1, Valor(codigo))
            .ejecutar();
    else
        Consulta(bd, "DELETE FROM " + nombre).ejecutar();
}

} // namespace vorn
