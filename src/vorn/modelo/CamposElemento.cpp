/*
 * Checks and writes property-dialog fields into one Elementos row. EscribirCamposElemento first
 * turns each field's column into a quoted editable name, which fails before any read or write. It
 * then reads the row's class and current values to learn whether the row exists and whether a
 * column the connectivity walk reads will change. If one will, it marks the connections changed,
 * and only then runs one UPDATE with the fields in their given order.
 */
#include "vorn/modelo/CamposElemento.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/TablasEsquema.h"

#include <algorithm>
#include <optional>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// The column as Elementos declares it; the statement is built from that name only.
std::string ColumnaEditable(const std::string& columna) {
    // A column in the primary key matches no field here, so it falls through to the throw just as
    // an unknown name does; the name must also match the declared spelling exactly.
    const auto* tabla = DefinicionTablaVorn("Elementos");
    const auto& clave = tabla->clavePrimaria;
    const bool enClave = std::find(clave.begin(), clave.end(), columna) != clave.end();
    for (const auto& campo : tabla->campos)
        if (campo.nombre == columna && !enClave) return plataforma::datos::citar(campo.nombre);
    throw plataforma::Error("No se puede modificar ese dato del elemento.",
                            "columna de Elementos no editable: " + columna);
}

// Whether the fields give a column the walk reads another value; nothing when the row is absent.
std::optional<bool> CambiaConexion(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                                   std::int32_t id, const CamposElemento& campos,
                                   const std::vector<std::string>& columnas) {
    // The class comes first so that the values of the fields start at result column 1, in the
    // order of campos; with fields Descr and Ref, those are read as columns 1 and 2.
    std::string lista = "\"Clase\"";
    for (const std::string& c : columnas) lista += ", " + c;
    Consulta actual(bd, "SELECT " + lista +
                            " FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND "
                            "\"ID\" = ? ORDER BY rowid LIMIT 1");
    actual.param(1, Valor(codigo.Texto())).param(2, Valor(id));
    if (!actual.siguiente()) return std::nullopt;
    const std::string clase = actual.valor(0).comoTexto();
    for (std::size_t i = 0; i < campos.size(); ++i) {
        // Compared as the walk reads them: as texts.
        const std::string antes = actual.valor(static_cast<int>(i) + 1).comoTexto();
        // The class used is the one stored before the write; a change of Clase itself always
        // counts, since ColumnaDeConexion accepts Clase for any class.
        if (ColumnaDeConexion(clase, campos[i].Columna) && antes != campos[i].Dato.comoTexto())
            return true;
    }
    return false;
}

} // namespace

bool ColumnaDeConexion(std::string_view clase, std::string_view columna) noexcept {
    if (columna == "ID" || columna == "Clase") return true;
    const bool conector = clase == "PI" || clase == "PO";
    return conector && (columna == "Pagina" || columna == "Descr" || columna == "Ref");
}

bool EscribirCamposElemento(TEsquema& esquema, const CodigoEsquema& codigo, std::int32_t id,
                            const CamposElemento& campos) {
    std::vector<std::string> columnas;
    for (const CampoElemento& c : campos) columnas.push_back(ColumnaEditable(c.Columna));
    auto& bd = esquema.Tablas();
    const auto cambia = CambiaConexion(bd, codigo, id, campos, columnas);
    if (!cambia) return false;
    // The mark is set before the UPDATE runs, so it stands even if the write then fails.
    if (*cambia) esquema.ConexionesCambiadas();
    // An empty field list still reports the row as found, with no statement run.
    if (campos.empty()) return true;

    std::string asignaciones;
    for (const std::string& c : columnas)
        asignaciones += (asignaciones.empty() ? "" : ", ") + c + " = ?";
    Consulta q(bd, "UPDATE \"Elementos\" SET " + asignaciones +
                       " WHERE trim(\"Esquema\") = ? AND \"ID\" = ?");
    // Placeholders are numbered from 1 in field order, then the code and then the ID; with two
    // fields, the code is parameter 3 and the ID parameter 4.
    int n = 1;
    for (const CampoElemento& c : campos) q.param(n++, c.Dato);
    q.param(n, Valor(codigo.Texto()));
    q.param(n + 1, Valor(id));
    q.ejecutar();
    return true;
}

} // namespace vorn
