// Headend levels and bill of materials of a stored schematic.
#include "vorn/modelo/ResumenEsquema.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Clases.h"

#include <cmath>
#include <cstdio>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// The Esquemas column names, indexed by band; they serve both as the SET targets and as the
// parameter names.
constexpr const char* kBandas[] = {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"};

// Rows of a (reference, class, name, amount) query, with the class name on the first row of
// each class.
std::vector<FilaMateriales> Filas(Consulta& q) {
    std::vector<FilaMateriales> filas;
    std::string claseAnterior;
    bool primera = true;
    while (q.siguiente()) {
        FilaMateriales f;
        f.Ref = q.valor(0).comoTexto();
        f.Clase = q.valor(1).comoTexto();
        f.Denominacion = q.valor(2).comoTexto();
        // A NULL aggregate, such as the SUM of cable lengths that are all NULL, counts as 0.
        f.Cantidad = q.valor(3).esNulo() ? 0 : q.valor(3).comoReal();
        // Rows come ordered by class, so each change of class marks the first row of that class
        // and only that row gets NombreClase.
        if (primera || f.Clase != claseAnterior) {
            f.NombreClase = NombreClase(ClaseDeCodigo(f.Clase));
        }
        claseAnterior = f.Clase;
        primera = false;
        filas.push_back(std::move(f));
    }
    return filas;
}

// The schematic's elements whose class passes the condition, grouped by reference and class with
// the catalogue name and an aggregate, in class and reference order.
std::vector<FilaMateriales> Materiales(plataforma::datos::Conexion& bd, const std::string& codigo,
                                       const char* agregado, const char* condicionClase) {
    // The aggregate and the class condition are pasted into the SQL text as given. The LEFT JOIN
    // keeps references missing from Acabados, whose Denominacion reads back as empty.
    Consulta q(bd, std::string("SELECT e.\"Ref\", e.\"Clase\", a.\"Denominacion\", ") + agregado +
                       " FROM \"Elementos\" e LEFT JOIN \"Acabados\" a ON a.\"Ref\" = e.\"Ref\" "
                       "WHERE e.\"Esquema\" = :cod AND e.\"Clase\" " +
                       condicionClase +
                       " GROUP BY e.\"Ref\", e.\"Clase\", a.\"Denominacion\" "
                       "ORDER BY e.\"Clase\", e.\"Ref\"");
    q.param("cod", Valor(codigo));
    return Filas(q);
}

} // namespace

double NivelMaximoBanda(int banda) {
    // The band is not range-checked: any band of 6 or more gets 106, and any lower band, negatives
    // included, gets 117.
    return banda >= 6 ? 106.0 : 117.0;
}

bool NivelAdmitido(int banda, double nivel) {
    // isfinite rejects NaN and the infinities. There is no lower bound, so negative levels are
    // accepted.
    return std::isfinite(nivel) && nivel <= NivelMaximoBanda(banda);
}

std::optional<NivelesBanda> LeerNivelesCabecera(plataforma::datos::Conexion& bd,
                                                const std::string& codigo) {
    // Both sides are trimmed, so padding in the stored Cod or in the code given does not prevent a
    // match.
    Consulta q(bd, "SELECT \"B0\",\"B1\",\"B2\",\"B3\",\"B4\",\"B5\",\"B6\",\"B7\" FROM "
                   "\"Esquemas\" WHERE trim(\"Cod\") = trim(:cod)");
    q.param("cod", Valor(codigo));
    if (!q.siguiente()) return std::nullopt;
    NivelesBanda n{};
    for (int b = 0; b < 8; ++b) n[b] = q.valor(b).esNulo() ? 0.0 : q.valor(b).comoReal();
    return n;
}

std::string TipoPrimeraPagina(plataforma::datos::Conexion& bd, const std::string& codigo) {
    Consulta q(bd, "SELECT \"Tipo\" FROM \"Paginas\" WHERE \"Esquema\" = :cod AND \"Numero\" = 1");
    q.param("cod", Valor(codigo));
    // Without a page 1, the type is empty, and BandasDeTipo then gives all eight bands.
    return q.siguiente() ? q.valor(0).comoTexto() : std::string();
}

std::vector<int> BandasDeTipo(const std::string& tipo) {
    if (tipo == "M") return {1, 2, 3, 4, 5};
    if (tipo == "S") return {0, 1, 2, 3, 4, 5};
    if (tipo == "F") return {1, 2, 3, 4, 5, 6, 7};
    return {0, 1, 2, 3, 4, 5, 6, 7};
}

bool GrabarNivelesCabecera(plataforma::datos::Conexion& bd, const std::string& codigo,
                           const NivelesBanda& niveles) {
    for (int b = 0; b < 8; ++b) {
        // Every band is checked before the SQL is built, so one bad level means nothing is
        // written.
        if (!NivelAdmitido(b, niveles[b])) return false;
    }
    std::string sql = "UPDATE \"Esquemas\" SET ";
    for (int b = 0; b < 8; ++b) {
        // Builds "B0" = :B0,"B1" = :B1 and so on through B7, matching the parameters bound below.
        sql += std::string(b ? "," : "") + "\"" + kBandas[b] + "\" = :" + kBandas[b];
    }
    sql += " WHERE trim(\"Cod\") = trim(:cod)";
    Consulta q(bd, sql);
    for (int b = 0; b < 8; ++b) q.param(kBandas[b], Valor(niveles[b]));
    q.param("cod", Valor(codigo));
    // The result is true even when no Esquemas row matched the code.
    q.ejecutar();
    return true;
}

std::vector<FilaMateriales> ListaElementos(plataforma::datos::Conexion& bd,
                                           const std::string& codigo) {
    // Page connectors, the headend and cables are left out; each group's amount is its number of
    // element rows.
    return Materiales(bd, codigo, "COUNT(*)", "NOT IN ('PO','PI','CB','CC')");
}

std::vector<FilaMateriales> ListaCables(plataforma::datos::Conexion& bd,
                                        const std::string& codigo) {
    return Materiales(bd, codigo, "SUM(e.\"Longitud\")", "= 'CC'");
}

std::string TotalElementos(const std::vector<FilaMateriales>& filas) {
    long long total = 0;
    // Each row's amount is truncated toward zero before summing, so a fractional amount such as
    // 2.7 adds 2.
    for (const auto& f : filas) total += static_cast<long long>(f.Cantidad);
    std::string digitos = std::to_string(total < 0 ? -total : total);
    std::string conMiles;
    for (std::size_t i = 0; i < digitos.size(); ++i) {
        // A comma goes before each group of three digits counted from the right, so 1234567
        // becomes "1,234,567".
        if (i > 0 && (digitos.size() - i) % 3 == 0) conMiles += ',';
        conMiles += digitos[i];
    }
    if (total < 0) conMiles.insert(0, "-");
    // Strings shorter than 19 characters are padded with spaces on the left; longer ones are
    // returned as they are.
    if (conMiles.size() < 19) conMiles.insert(0, 19 - conMiles.size(), ' ');
    return conMiles;
}

} // namespace vorn
