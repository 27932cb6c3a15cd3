/*
 * Reads single catalogue records and the data folder. Acabado and Familia each run a one-row
 * parameterised query on the connection's qualified table name and copy the columns into a record.
 * Nullable numbers become empty optionals rather than zeros, and a missing row gives no record.
 * CarpetaDatos reads the DataPrefix value from the registry and throws when it is absent or empty.
 */
#include "presupuestos/nucleo/CatalogoTablas.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"

namespace presupuestos {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// A null stays empty rather than becoming 0, so "no value" and 0 remain different to callers.
std::optional<std::int32_t> Entero(const Valor& v) {
    if (v.esNulo()) return std::nullopt;
    return static_cast<std::int32_t>(v.comoEntero());
}

std::optional<double> Real(const Valor& v) {
    if (v.esNulo()) return std::nullopt;
    return v.comoReal();
}

} // namespace

std::optional<FichaAcabado> CatalogoTablas::Acabado(const std::string& ref) const {
    // The names are double-quoted because some contain a dot or mixed case, and the reference is
    // bound as a parameter rather than pasted into the text.
    Consulta q(mConexion, "SELECT \"Ref\", \"Activo\", \"Familia\", \"Denominacion\", \"Tarifa\", "
                          "\"Canales\", \"Embalaje\", \"Dto.Venta\" FROM " +
                              mConexion.tabla("Acabados").nombreCalificado() +
                              " WHERE \"Ref\" = :Ref");
    q.param("Ref", ref);
    // No row means no record; only the first row is read.
    if (!q.siguiente()) return std::nullopt;
    FichaAcabado a;
    a.ref = q.valor(0).comoTexto();
    // Activo is not null-checked; a null gets whatever comoLogico gives.
    a.activo = q.valor(1).comoLogico();
    a.familia = Entero(q.valor(2));
    a.denominacion = q.valor(3).comoTexto();
    a.tarifa = Real(q.valor(4));
    a.canales = Entero(q.valor(5));
    a.embalaje = Real(q.valor(6));
    a.dtoVenta = Real(q.valor(7));
    return a;
}

std::optional<FichaFamilia> CatalogoTablas::Familia(std::int32_t ref) const {
    Consulta q(mConexion, "SELECT \"Ref\", \"Denominacion\", \"DtoCompra\", \"DtoVenta\" FROM " +
                              mConexion.tabla("Familias").nombreCalificado() +
                              " WHERE \"Ref\" = :Ref");
    q.param("Ref", ref);
    if (!q.siguiente()) return std::nullopt;
    FichaFamilia f;
    // Ref is read without a null check, since the row was found by it.
    f.ref = static_cast<std::int32_t>(q.valor(0).comoEntero());
    f.denominacion = q.valor(1).comoTexto();
    f.dtoCompra = Entero(q.valor(2));
    f.dtoVenta = Entero(q.valor(3));
    return f;
}

std::filesystem::path CarpetaDatos(const std::filesystem::path& ficheroRegistro) {
    using plataforma::registro::Raiz;
    // An empty path falls back to the default registry file.
    plataforma::registro::Registro reg(Raiz::Usuarios, ficheroRegistro.empty()
                                                           ? plataforma::registro::ficheroRegistro()
                                                           : ficheroRegistro);
    std::string prefijo;
    if (reg.abrirClave(compartido::claves::Principal, false))
        prefijo = reg.leerTexto(compartido::valores::DataPrefix);
    // A key that cannot be opened and an empty value both leave prefijo empty and end in the same
    // error.
    if (prefijo.empty())
        throw plataforma::ErrorRegistro(
            "No está definida la carpeta de datos del programa (valor \"DataPrefix\"). "
            "Vuelva a ejecutar la instalación.",
            std::string(compartido::claves::Principal) + "\\DataPrefix");
    return std::filesystem::path(prefijo);
}

} // namespace presupuestos
