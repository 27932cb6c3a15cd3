/*
 * Reads and writes a schematic's header row in Esquemas, along with a few per-schematic facts from
 * Elementos and Paginas. Each reader builds a FilaEsquema that selects just the columns it needs
 * for the trimmed code and steps onto the one matching row; the reader then maps an absent row,
 * and usually a NULL, to its own default. EscribirPrimeraPagina updates or inserts page 1's
 * Paginas row and then calls ActualizarFIEsquema, which keeps Esquemas.FI in step with page 1's
 * type. VaciarBloques clears the two block tables under one transaction.
 */
#include "vorn/modelo/FilasEsquema.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"

#include <cstdint>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// The schematic's header row, positioned on it when found.
class FilaEsquema {
public:
    // The column list is pasted into the SQL text, and every caller here passes a literal list;
    // the code itself goes in as a bound parameter.
    FilaEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, const char* columnas)
        : mConsulta(bd, std::string("SELECT ") + columnas +
                            " FROM \"Esquemas\" WHERE trim(\"Cod\") = ? LIMIT 1") {
        mConsulta.param(1, Valor(codigo.Texto()));
        // The query is stepped once, here. valor then reads that row for as long as mConsulta
        // lives, and it is only meaningful when hay is true.
        mHay = mConsulta.siguiente();
    }
    bool hay() const { return mHay; }
    Valor valor(int columna) const { return mConsulta.valor(columna); }

private:
    Consulta mConsulta;
    bool mHay = false;
};

} // namespace

bool ExisteEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    // Selecting the constant 1 makes this a pure existence test.
    return FilaEsquema(bd, codigo, "1").hay();
}

std::string TituloEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    FilaEsquema f(bd, codigo, "\"Cod\", \"Descr\"");
    if (!f.hay()) return codigo.Texto();
    // For example, Cod "A1" and Descr "Planta" give "[A1] Planta". Cod is shown as stored, without
    // the trimming the lookup applies.
    return "[" + f.valor(0).comoTexto() + "] " + f.valor(1).comoTexto();
}

bool ApaisadoEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    FilaEsquema f(bd, codigo, "\"Apaisado\"");
    // A NULL Apaisado counts as false, the same as an absent row.
    return f.hay() && !f.valor(0).esNulo() && f.valor(0).comoLogico();
}

std::string FondoEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                         bool primero) {
    FilaEsquema f(bd, codigo, primero ? "\"Folio1\"" : "\"Folio\"");
    // A NULL column reads as empty, the same as an absent row.
    if (!f.hay() || f.valor(0).esNulo()) return {};
    return f.valor(0).comoTexto();
}

int TipoEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    FilaEsquema f(bd, codigo, "\"FI\"");
    if (!f.hay()) return 0;
    const Valor fi = f.valor(0);
    // A NULL FI counts as unset and gives 1; only a true flag gives 2.
    return !fi.esNulo() && fi.comoLogico() ? 2 : 1;
}

int PaginasEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    FilaEsquema f(bd, codigo, "\"Paginas\"");
    // A NULL count gives 1, the same as an absent row. A stored value is returned as it is, so a
    // stored 0 comes back as 0.
    if (!f.hay() || f.valor(0).esNulo()) return 1;
    return int(f.valor(0).comoEntero());
}

void GuardarPaginas(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, int n,
                    bool conectado) {
    Consulta q(bd, "UPDATE \"Esquemas\" SET \"Paginas\" = ?, \"Conectado\" = ? "
                   "WHERE trim(\"Cod\") = ?");
    // n is widened to 64 bits for binding. When the row is absent the UPDATE matches nothing and
    // no error follows.
    q.param(1, Valor(std::int64_t(n))).param(2, Valor(conectado)).param(3, Valor(codigo.Texto()));
    q.ejecutar();
}

int PaginaCabecera(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    Consulta q(bd, "SELECT \"Pagina\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? "
                   "AND \"Clase\" = 'CB' ORDER BY \"ID\"");
    q.param(1, Valor(codigo.Texto()));
    int pagina = 0;
    // Every CB row is read in ID order and the last one's page is kept, so with several of them
    // the highest ID decides; a NULL page on that row gives 0.
    while (q.siguiente()) {
        pagina = q.valor(0).esNulo() ? 0 : int(q.valor(0).comoEntero());
    }
    return pagina;
}

bool HayEntradaPagina(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, int pagina) {
    Consulta q(bd, "SELECT 1 FROM \"Elementos\" WHERE trim(\"Esquema\") = ? "
                   "AND \"Clase\" = 'PI' AND \"Pagina\" = ? LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(std::int64_t(pagina)));
    return q.siguiente();
}

void EscribirPrimeraPagina(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                           const std::string& tipo) {
    Consulta busca(bd, "SELECT rowid FROM \"Paginas\" WHERE trim(\"Esquema\") = ? "
                       "AND \"Numero\" = 1 ORDER BY rowid LIMIT 1");
    busca.param(1, Valor(codigo.Texto()));
    // The rowid of the first page-1 row pins the update to that single row, and any further page-1
    // rows are left as they are.
    if (busca.siguiente()) {
        const std::int64_t fila = busca.valor(0).comoEntero();
        Consulta q(
            bd,
            "UPDATE \"Paginas\" SET \"NDer\" = 75, \"Modo\" = 'P', \"Tipo\" = ? WHERE rowid = ?");
        q.param(1, Valor(tipo)).param(2, Valor(fila));
        q.ejecutar();
    } else {
        // With no page-1 row, one is appended with the same fixed NDer and Modo.
        Consulta q(
            bd, "INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", \"NDer\", \"Modo\", \"Tipo\") "
                "VALUES (?, 1, 75, 'P', ?)");
        q.param(1, Valor(codigo.Texto())).param(2, Valor(tipo));
        q.ejecutar();
    }
    // It runs after either branch so that Esquemas.FI reflects the type just written.
    ActualizarFIEsquema(bd, codigo);
}

void ActualizarFIEsquema(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    // ?1 is bound once and used three times. The subquery yields 1 when the type of page 1's first
    // row starts with F or I (for example "IC"), and 0 otherwise. The EXISTS guard leaves FI
    // unchanged when there is no page-1 row; without it, FI would be set to NULL.
    Consulta q(bd, "UPDATE \"Esquemas\" SET \"FI\" = (SELECT substr(\"Tipo\", 1, 1) IN ('F', "
                   "'I') FROM \"Paginas\" WHERE trim(\"Esquema\") = ?1 AND \"Numero\" = 1 ORDER "
                   "BY rowid LIMIT 1) WHERE trim(\"Cod\") = ?1 AND EXISTS (SELECT 1 FROM "
                   "\"Paginas\" WHERE trim(\"Esquema\") = ?1 AND \"Numero\" = 1)");
    q.param(1, Valor(codigo.Texto())).ejecutar();
}

void VaciarBloques(plataforma::datos::Conexion& bd) {
    // Both deletes sit inside one transaction that confirmar commits, so the two tables are
    // emptied together.
    plataforma::datos::Transaccion t(bd);
    bd.ejecutar("DELETE FROM \"Bloque\"");
    bd.ejecutar("DELETE FROM \"Bloque2\"");
    t.confirmar();
}

} // namespace vorn
