/*
 * Serves an element's property dialog. LeerDatosPagina reads a page's type, mode and exterior
 * flag, and LocalizarFila finds the element's row from its drawing handle. ReferenciasCatalogo
 * filters the active catalogue rows of the element's class through ReferenciaListada, checking
 * each against that page data. HayResultados tells whether the solver stored output for the
 * element. BorrarElementoConCables deletes the element, every cable tied to it and every row
 * naming any of them in one transaction; it gathers the handles of the cables on the current page
 * so that those symbols and the element's leave the drawing only after the commit.
 */
#include "vorn/modelo/FilaElemento.h"

#include "compartido/Numeros.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/modelo/Paginas.h"

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Rows naming an element or cable, which the solver and the cable links keep by ID.
void BorrarFilasQueNombran(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                           std::int32_t id) {
    // Each statement takes the code once and the ID twice, so one binding loop serves all three.
    // CabElems rows go whether the ID is the element or the cable of the link.
    for (const char* sql : {"DELETE FROM \"CabElems\" WHERE trim(\"Esquema\") = ? AND "
                            "(\"IDElem\" = ? OR \"IDCable\" = ?)",
                            "DELETE FROM \"Conexiones\" WHERE trim(\"Esquema\") = ? AND "
                            "(\"ID\" = ? OR \"IDConectado\" = ?)",
                            "DELETE FROM \"Resultado\" WHERE trim(\"Esquema\") = ? AND "
                            "(\"ID\" = ? OR \"ID\" = ?)"}) {
        Consulta q(bd, sql);
        q.param(1, Valor(codigo.Texto())).param(2, Valor(id)).param(3, Valor(id)).ejecutar();
    }
}

} // namespace

DatosPagina LeerDatosPagina(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                            std::int32_t pagina) {
    // Only the first Paginas row with that number (by rowid) is read. An absent page leaves the
    // defaults: empty Tipo and Modo, and Exterior false.
    Consulta q(bd, "SELECT \"Tipo\", \"Modo\", \"Exterior\" FROM \"Paginas\" WHERE "
                   "trim(\"Esquema\") = ? AND \"Numero\" = ? ORDER BY rowid LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    DatosPagina d;
    if (q.siguiente()) {
        d.Tipo = q.valor(0).comoTexto();
        d.Modo = q.valor(1).comoTexto();
        // The stored flag passes through ExteriorEnVigor together with the page type, so it counts
        // only where that function lets it.
        d.Exterior = ExteriorEnVigor(d.Tipo, q.valor(2).comoLogico());
    }
    return d;
}

std::optional<FilaElemento> LocalizarFila(plataforma::datos::Conexion& bd,
                                          const CodigoEsquema& codigo, std::int32_t pagina,
                                          std::int32_t handle) {
    if (handle <= 0) return std::nullopt;
    Consulta q(bd, "SELECT \"ID\", \"Descr\", \"Clase\", \"Ref\", \"Ref2\", \"AutoM\", "
                   "\"IDOCX\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND \"Pagina\" = ? "
                   "ORDER BY \"Esquema\", \"ID\"");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    // The first match in (Esquema, ID) order is returned; later rows with the same handle are
    // never seen.
    while (q.siguiente()) {
        // IDOCX is hexadecimal text; compared as the number it names.
        if (compartido::HexAEntero(q.valor(6).comoTexto()) != handle) continue;
        FilaElemento f;
        f.ID = Entero32(q.valor(0));
        f.Descr = q.valor(1).comoTexto();
        f.Clase = q.valor(2).comoTexto();
        f.Ref = q.valor(3).comoTexto();
        f.Ref2 = q.valor(4).comoTexto();
        f.AutoM = q.valor(5).comoLogico();
        return f;
    }
    return std::nullopt;
}

bool ReferenciaListada(const std::string& clase, const DatosPagina& pagina,
                       const BanderasCatalogo& fila) {
    // A class beginning with 'D' follows its own rule on both kinds of page.
    const bool derivador = !clase.empty() && clase[0] == 'D';
    // The catalogue-flag rule applies only on "P" pages, and not to class "TE" or to classes
    // beginning with 'R', which drop to the per-type rule below. An empty class counts as
    // catalogue.
    const bool catalogo = pagina.Modo == "P" && clase != "TE" && (clase.empty() || clase[0] != 'R');
    if (catalogo) {
        // A 'D' class is listed unless the page is "I" and the row has MATV and Retorno without
        // Fi. For example, Tipo "I" with MATV and Retorno true and Fi false is hidden; any other
        // combination is shown.
        if (derivador) return !(pagina.Tipo == "I" && fila.MATV && fila.Retorno && !fila.Fi);
        struct Banderas {
            bool fi, retorno, matv;
        };
        Banderas b{};
        // Each page type demands an exact triple of flags: "F" needs Fi and MATV without Retorno,
        // "M" needs MATV alone, "S" needs Retorno and MATV without Fi, and "I" needs all three. An
        // unknown type lists nothing, and the row's Exterior flag plays no part here.
        if (pagina.Tipo == "F")
            b = {true, false, true};
        else if (pagina.Tipo == "M")
            b = {false, false, true};
        else if (pagina.Tipo == "S")
            b = {false, true, true};
        else if (pagina.Tipo == "I")
            b = {true, true, true};
        else
            return false;
        return fila.Fi == b.fi && fila.Retorno == b.retorno && fila.MATV == b.matv;
    }
    // Outside the catalogue rule, 'D' classes are listed on every page.
    if (derivador) return true;
    // Here the flags are minimums rather than an exact match, so a row carrying extra flags still
    // shows.
    if (pagina.Tipo == "F") return fila.MATV && fila.Fi;
    if (pagina.Tipo == "M") return fila.MATV;
    // On an exterior "S" page only exterior rows pass. For example, page Exterior true and row
    // Exterior false is hidden, while a non-exterior page ignores the row's flag.
    if (pagina.Tipo == "S") return fila.MATV && fila.Retorno && (!pagina.Exterior || fila.Exterior);
    if (pagina.Tipo == "I") return fila.MATV && fila.Fi && fila.Retorno;
    return false;
}

std::vector<std::string> ReferenciasCatalogo(plataforma::datos::Conexion& bd,
                                             const std::string& clase, const DatosPagina& pagina) {
    // The SQL only narrows the rows to active ones of the class, in Ref order; the page filter
    // runs row by row below, and the result keeps that order.
    Consulta q(bd, "SELECT \"Ref\", \"FI\", \"Retorno\", \"MATV\", \"Exterior\" FROM "
                   "\"Acabados\" WHERE \"Activo\" AND \"Clase\" = ? ORDER BY \"Ref\"");
    q.param(1, Valor(clase));
    std::vector<std::string> refs;
    while (q.siguiente()) {
        const BanderasCatalogo b{q.valor(1).comoLogico(), q.valor(2).comoLogico(),
                                 q.valor(3).comoLogico(), q.valor(4).comoLogico()};
        if (ReferenciaListada(clase, pagina, b)) refs.push_back(q.valor(0).comoTexto());
    }
    return refs;
}

bool HayResultados(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo, std::int32_t id) {
    // LIMIT 1 makes this an existence test: finding one row makes siguiente true.
    Consulta q(bd, "SELECT 1 FROM \"Resultado\" WHERE trim(\"Esquema\") = ? AND \"ID\" = ? "
                   "LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(id));
    return q.siguiente();
}

void BorrarElementoConCables(TEsquema& esquema, plataforma::datos::Conexion& bd,
                             const CodigoEsquema& codigo, std::int32_t id, std::int32_t handle) {
    esquema.ConexionesCambiadas(); // also when it fails half-way
    std::vector<std::int32_t> simbolos;
    plataforma::datos::Transaccion t(bd);
    // The cables tied to the element that have both their rows.
    Consulta cables(bd, "SELECT DISTINCT e.\"ID\", e.\"IDOCX\", e.\"Pagina\" FROM \"CabElems\" "
                        "ce JOIN \"Elementos\" e ON trim(e.\"Esquema\") = trim(ce.\"Esquema\") "
                        "AND e.\"ID\" = ce.\"IDCable\" WHERE trim(ce.\"Esquema\") = ? AND "
                        "ce.\"IDElem\" = ? AND EXISTS (SELECT 1 FROM \"Cable\" c WHERE "
                        "trim(c.\"Esquema\") = ? AND c.\"ID\" = ce.\"IDCable\") ORDER BY 1");
    // Parameters 1 and 3 both carry the code, one for the outer filter and one for the EXISTS
    // subquery. Only cables with both an Elementos and a Cable row are picked up; the element's
    // own CabElems link to any other cable still goes below.
    cables.param(1, Valor(codigo.Texto())).param(2, Valor(id)).param(3, Valor(codigo.Texto()));
    std::vector<std::int32_t> idsCable;
    while (cables.siguiente()) {
        idsCable.push_back(Entero32(cables.valor(0)));
        // Only cables on the page on screen have a symbol to remove; cables on other pages lose
        // just their rows.
        if (cables.valor(2).comoEntero() == esquema.PaginaActual)
            simbolos.push_back(compartido::HexAEntero(cables.valor(1).comoTexto()));
    }
    // Each cable loses its Elementos and Cable rows, and then every CabElems, Conexiones and
    // Resultado row naming it, before the element's own rows go.
    for (std::int32_t cable : idsCable) {
        for (const char* sql :
             {"DELETE FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND "
              "\"ID\" = ?",
              "DELETE FROM \"Cable\" WHERE trim(\"Esquema\") = ? AND \"ID\" = ?"}) {
            Consulta q(bd, sql);
            q.param(1, Valor(codigo.Texto())).param(2, Valor(cable)).ejecutar();
        }
        BorrarFilasQueNombran(bd, codigo, cable);
    }
    Consulta e(bd, "DELETE FROM \"Elementos\" WHERE trim(\"Esquema\") = ? AND \"ID\" = ?");
    e.param(1, Valor(codigo.Texto())).param(2, Valor(id)).ejecutar();
    BorrarFilasQueNombran(bd, codigo, id);
    t.confirmar();
    // The element's handle joins the list last, and the symbols are removed only after the commit;
    // if a statement throws, no symbol leaves the drawing.
    simbolos.push_back(handle);
    for (std::int32_t h : simbolos) BorrarEntidad(esquema, h);
}

} // namespace vorn
