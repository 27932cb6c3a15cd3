/*
 * Each reader prepares one statement on Esquemas or Elementos, binds the trimmed code to :Esquema
 * and reads rows from it. FilaEsquema does this for the header readers, given only the column
 * list, and reads the first row. A row matches when the stored code, trimmed, equals the trimmed
 * argument under BINARY collation. Padding on either side is ignored, but case counts.
 */
#include "vorn/editor/AyudantesEsquema.h"

#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"

#include <algorithm>
#include <cctype>

namespace vorn {

using plataforma::datos::Consulta;

namespace {

// Strips isspace characters at both ends. All-blank text gives an empty string, which matches only
// codes that trim to empty.
std::string recortar(const std::string& s) {
    auto inicio =
        std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    auto fin = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) {
                   return std::isspace(c);
               }).base();
    return inicio < fin ? std::string(inicio, fin) : std::string();
}

// The schematic's header row, positioned on it when found.
class FilaEsquema {
public:
    FilaEsquema(plataforma::datos::Conexion& bd, const std::string& codigo, const char* columnas)
        : mConsulta(bd, std::string("SELECT ") + columnas +
                            " FROM \"Esquemas\" WHERE TRIM(\"Cod\") = :Esquema COLLATE BINARY") {
        mConsulta.param("Esquema", recortar(codigo));
        // Only the first matching row is read. hay() is false when none matched.
        mHay = mConsulta.siguiente();
    }
    bool hay() const { return mHay; }
    const Consulta& consulta() const { return mConsulta; }

private:
    Consulta mConsulta;
    bool mHay = false;
};

} // namespace

std::string TituloEsquema(plataforma::datos::Conexion& bd, const std::string& codigo) {
    FilaEsquema f(bd, codigo, "\"Cod\", \"Descr\"");
    if (!f.hay()) {
        return codigo;
    }
    // The bracketed code is the stored column as it is, not the argument.
    return "[" + f.consulta().valor(0).comoTexto() + "] " + f.consulta().valor(1).comoTexto();
}

bool ApaisadoEsquema(plataforma::datos::Conexion& bd, const std::string& codigo) {
    FilaEsquema f(bd, codigo, "\"Apaisado\"");
    // A NULL Apaisado counts as false.
    return f.hay() && !f.consulta().valor(0).esNulo() && f.consulta().valor(0).comoLogico();
}

std::string FondoEsquema(plataforma::datos::Conexion& bd, const std::string& codigo, bool primero) {
    FilaEsquema f(bd, codigo, primero ? "\"Folio1\"" : "\"Folio\"");
    if (!f.hay() || f.consulta().valor(0).esNulo()) {
        return {};
    }
    return f.consulta().valor(0).comoTexto();
}

int TipoEsquema(plataforma::datos::Conexion& bd, const std::string& codigo) {
    FilaEsquema f(bd, codigo, "\"FI\"");
    if (!f.hay()) {
        return 0;
    }
    const auto fi = f.consulta().valor(0);
    // A NULL FI counts as unset and gives 1.
    return !fi.esNulo() && fi.comoLogico() ? 2 : 1;
}

int PaginasEsquema(plataforma::datos::Conexion& bd, const std::string& codigo) {
    FilaEsquema f(bd, codigo, "\"Paginas\"");
    if (!f.hay() || f.consulta().valor(0).esNulo()) {
        // A NULL Paginas gives 1, the same as a missing row.
        return 1;
    }
    return int(f.consulta().valor(0).comoEntero());
}

void GuardarPaginas(plataforma::datos::Conexion& bd, const std::string& codigo, int n,
                    bool conectado) {
    Consulta q(bd, "UPDATE \"Esquemas\" SET \"Paginas\" = :N, \"Conectado\" = :C "
                   "WHERE TRIM(\"Cod\") = :Esquema COLLATE BINARY");
    q.param("N", std::int64_t(n));
    q.param("C", conectado);
    q.param("Esquema", recortar(codigo));
    q.ejecutar();
}

int PaginaCabecera(plataforma::datos::Conexion& bd, const std::string& codigo) {
    Consulta q(bd, "SELECT \"Pagina\" FROM \"Elementos\" WHERE TRIM(\"Esquema\") = :Esquema "
                   "COLLATE BINARY AND \"Clase\" = 'CB' ORDER BY \"ID\"");
    q.param("Esquema", recortar(codigo));
    int pagina = 0;
    // Each row overwrites the last, so the highest ID wins. Rows with IDs 3 on page 2 and 7 on
    // page 4 give 4. A NULL page on the last row gives 0.
    while (q.siguiente()) {
        pagina = q.valor(0).esNulo() ? 0 : int(q.valor(0).comoEntero());
    }
    return pagina;
}

bool HayEntradaPagina(plataforma::datos::Conexion& bd, const std::string& codigo, int pagina) {
    Consulta q(bd, "SELECT 1 FROM \"Elementos\" WHERE TRIM(\"Esquema\") = :Esquema COLLATE BINARY "
                   "AND \"Clase\" = 'PI' AND \"Pagina\" = :Pagina LIMIT 1");
    q.param("Esquema", recortar(codigo));
    q.param("Pagina", std::int64_t(pagina));
    // LIMIT 1: only existence is asked, so the first row answers.
    return q.siguiente();
}

} // namespace vorn
