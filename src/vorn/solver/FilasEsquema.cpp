#include "vorn/solver/FilasEsquema.h"

#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "platform/datos/DefinicionTabla.h"

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

bool SoloFilasDeEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo) {
    const std::string nombre = plataforma::datos::citar(tabla);
    // NULL codes count as another schematic's.
    return Consulta(bd, "SELECT EXISTS (SELECT 1 FROM " + nombre +
                            " WHERE \"Esquema\" < ?1) OR "
                            "EXISTS (SELECT 1 FROM " +
                            nombre +
                            " WHERE \"Esquema\" > ?1) OR EXISTS "
                            "(SELECT 1 FROM " +
                            nombre + " WHERE \"Esquema\" IS NULL)")
               .param(1, Valor(codigo))
               .escalar()
               .comoEntero() == 0;
}

void BorrarFilasEsquema(plataforma::datos::Conexion& bd, const std::string& tabla,
                        const std::string& codigo) {
    const std::string nombre = plataforma::datos::citar(tabla);
    if (SoloFilasDeEsquema(bd, tabla, codigo))
        Consulta(bd, "DELETE FROM " + nombre).ejecutar();
    else
        Consulta(bd, "DELETE FROM " + nombre + " WHERE \"Esquema\" = ?1")
            .param(1, Valor(codigo))
            .ejecutar();
}

} // namespace vorn
