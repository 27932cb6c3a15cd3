/*
 * Reads and saves each page's settings row in Paginas, works out the notices a settings change
 * calls for, and adds or deletes pages of the open schematic. GuardarPagina is the shared write
 * path. AnadirPagina calls it after SumarPagina inside one Operacion, then builds and opens the
 * new page's drawing. BorrarPagina first renumbers in the database: the Esquemas count, Paginas
 * rows, elements, cables and page-connector targets through RefTrasBorrarPagina. It then sets
 * aside and renames the drawing files through the same Operacion. If anything throws, both put
 * NumPaginas and PaginaActual back in memory and rethrow.
 */
#include "vorn/modelo/Paginas.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/Operacion.h"

#include <charconv>
#include <filesystem>
#include <unordered_set>

namespace vorn {

namespace fs = std::filesystem;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

constexpr char kAvisoAsistido[] = "Las referencias de todos los elementos, excepto las de los "
                                  "derivadores deben ser elegidas antes de resolver el esquema";
constexpr char kAvisoTipo[] = "Este cambio afecta a las referencias introducidas anteriormente, "
                              "por lo que deben seleccionarse nuevamente.";
constexpr char kAvisoExterior[] = " Recuerde que en exterior no existen ciertos elementos.";

// Trims spaces only, not tabs or other blanks; an empty or all-space text gives an empty view,
// e.g. "  S " gives "S".
std::string_view SinBlancos(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// Binds the schematic code as parameter 1 and the page number as parameter 2. The statements
// passed here use ?1 and ?2, so one statement can name either several times, as the subqueries in
// BorrarPagina do.
void Ejecutar(plataforma::datos::Conexion& bd, const std::string& sql, const CodigoEsquema& codigo,
              int numero) {
    Consulta q(bd, sql);
    q.param(1, Valor(codigo.Texto())).param(2, Valor(numero)).ejecutar();
}

} // namespace

// Only the SCATV letter lets the stored flag count: ("F", true) gives false, ("S", true) gives
// true.
bool ExteriorEnVigor(std::string_view tipo, bool exterior) {
    return exterior && tipo == "S";
}

// Esquema is compared after trimming, so codes stored with padding still match. When there are
// duplicate rows, the earliest inserted wins. A null NDer reads as 0, not the 75 default of
// FilaPagina, and null flags read as false.
std::optional<FilaPagina> LeerFilaPagina(plataforma::datos::Conexion& bd,
                                         const CodigoEsquema& codigo, int numero) {
    Consulta q(bd, "SELECT \"Tipo\", \"Modo\", \"NDer\", \"PasoC\", \"Exterior\" FROM \"Paginas\" "
                   "WHERE trim(\"Esquema\") = ? AND \"Numero\" = ? ORDER BY rowid LIMIT 1");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(numero));
    if (!q.siguiente()) return std::nullopt;
    FilaPagina f;
    // Type and mode letters are trimmed so the comparisons with "S", "A" and the others hold for
    // padded stored values.
    f.Tipo = std::string(SinBlancos(q.valor(0).comoTexto()));
    f.Modo = std::string(SinBlancos(q.valor(1).comoTexto()));
    f.NDer = q.valor(2).esNulo() ? 0.0 : q.valor(2).comoReal();
    f.PasoC = !q.valor(3).esNulo() && q.valor(3).comoLogico();
    f.Exterior = !q.valor(4).esNulo() && q.valor(4).comoLogico();
    return f;
}

// The two kinds of notice are independent. Example: modoInicial "A", tipoInicial "M", Tipo "S",
// Exterior checked gives one notice, kAvisoTipo with the exterior reminder appended.
std::vector<std::string> AvisosCambioPagina(const CambioPagina& c) {
    std::vector<std::string> avisos;
    // Only a change from automatic to assisted warns; a new page, whose modoInicial is empty,
    // never does.
    if (c.fila.Modo == "A" && c.modoInicial == "P") avisos.emplace_back(kAvisoAsistido);
    const std::string& antes = c.tipoInicial;
    const std::string& ahora = c.fila.Tipo;
    // The switch to SMATV or ICT from SCATV or MATV warns. Other pairs, such as ICT to SMATV, do
    // not, and an empty tipoInicial never matches.
    if ((ahora == "F" || ahora == "I") && (antes == "S" || antes == "M")) {
        avisos.emplace_back(kAvisoTipo);
    } else if (ahora == "S" && (antes == "F" || antes == "M")) {
        // Here ahora is "S", so the reminder is added exactly when Exterior is checked.
        avisos.emplace_back(std::string(kAvisoTipo) +
                            (ExteriorEnVigor(ahora, c.fila.Exterior) ? kAvisoExterior : ""));
    }
    return avisos;
}

void GuardarPagina(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                   const CambioPagina& c) {
    // Only the assisted-to-automatic change rewrites AutoM; the reverse change leaves the elements
    // as they are.
    if (c.fila.Modo == "P" && c.modoInicial == "A") {
        Consulta q(bd, "UPDATE \"Elementos\" SET \"AutoM\" = 1 WHERE trim(\"Esquema\") = ? AND "
                       "coalesce(\"Clase\", '') NOT IN ('CB', 'CC', 'AM', 'A2', 'PI', 'PO')");
        q.param(1, Valor(codigo.Texto())).ejecutar();
    }

    const bool ict = c.fila.Tipo == "I";
    const bool scatv = c.fila.Tipo == "S";
    const bool exterior = ExteriorEnVigor(c.fila.Tipo, c.fila.Exterior);
    bool exteriorAntes = false;
    // fila stays 0 when the page has no row yet, and that is what selects the insert below.
    std::int64_t fila = 0;
    {
        Consulta q(bd, "SELECT rowid, \"Exterior\" FROM \"Paginas\" WHERE trim(\"Esquema\") = ? "
                       "AND \"Numero\" = ? ORDER BY rowid LIMIT 1");
        q.param(1, Valor(codigo.Texto())).param(2, Valor(c.numero));
        if (q.siguiente()) {
            fila = q.valor(0).comoEntero();
            exteriorAntes = !q.valor(1).esNulo() && q.valor(1).comoLogico();
        }
    }
    // A new page gets a bare row first, then the same UPDATE as an edited page fills it, so both
    // paths write the columns the same way.
    if (fila == 0) {
        Consulta q(bd, "INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\") VALUES (?, ?)");
        q.param(1, Valor(codigo.Texto())).param(2, Valor(c.numero)).ejecutar();
        fila = bd.ultimoIdInsertado();
    }
    // Exterior is SCATV's: the other types keep the stored flag, so a page that was exterior
    // when it left SCATV is not taken as newly exterior when it comes back.
    Consulta q(bd,
               "UPDATE \"Paginas\" SET \"NDer\" = ?, \"Modo\" = ?, \"Tipo\" = ?, \"PasoC\" = ?, "
               "\"Exterior\" = ? WHERE rowid = ?");
    // SCATV pages are always stored as assisted whatever Modo says. PasoC is stored true only for
    // ICT. The stored Exterior flag changes only on SCATV pages.
    q.param(1, Valor(c.fila.NDer))
        .param(2, Valor(scatv ? std::string("A") : c.fila.Modo))
        .param(3, Valor(c.fila.Tipo))
        .param(4, Valor(ict && c.fila.PasoC))
        .param(5, Valor(scatv ? exterior : exteriorAntes))
        .param(6, Valor(fila))
        .ejecutar();
    // A change to page 1 also refreshes the schematic through ActualizarFIEsquema; BorrarPagina
    // does the same when page 1 is deleted.
    if (c.numero == 1) ActualizarFIEsquema(bd, codigo);

    // Only the change to exterior resets references. With the flag stored false and the page now
    // SCATV with Exterior checked, references are reset; a page already stored exterior and saved
    // again leaves them alone.
    if (exterior && !exteriorAntes) {
        constexpr char kExcluidas[] =
            "coalesce(\"Clase\", '') NOT IN ('CC', 'TE', 'A2', 'D2', 'D4', 'R2', 'R3', 'EQ', "
            "'PI', 'PO')";
        // Handles belong to one page's drawing: only the open page's symbols are written here;
        // the others show their references when their page is opened.
        std::vector<std::int32_t> simbolos;
        {
            // Handles are collected in their own block, so this query is finished before the
            // UPDATE below changes Elementos. The IDOCX text is turned into a handle by
            // HexAEntero.
            Consulta s(bd, std::string("SELECT \"IDOCX\" FROM \"Elementos\" WHERE "
                                       "trim(\"Esquema\") = ? AND \"Pagina\" = ? AND ") +
                               kExcluidas);
            s.param(1, Valor(codigo.Texto()))
                .param(2, Valor(static_cast<int>(esquema.PaginaActual)));
            while (s.siguiente())
                simbolos.push_back(compartido::HexAEntero(s.valor(0).comoTexto()));
        }
        // '?' is a quoted SQL string, not a placeholder; the only bound parameter is the schematic
        // code. Unlike the SELECT above, this covers every page.
        Consulta u(bd, std::string("UPDATE \"Elementos\" SET \"Ref\" = '?' WHERE "
                                   "trim(\"Esquema\") = ? AND ") +
                           kExcluidas);
        u.param(1, Valor(codigo.Texto())).ejecutar();
        // Handles that are zero or negative get no attribute write.
        for (std::int32_t h : simbolos)
            if (h > 0) EscribirAtributo(esquema, h, "REF", "");
    }
}

// The two counters are saved before the Operacion, so the catch can restore them. Confirmar is the
// last step, so a throw anywhere before it leaves the operation unconfirmed.
void AnadirPagina(TEsquema& esquema, plataforma::datos::Conexion& bd, const CodigoEsquema& codigo,
                  const CambioPagina& cambio) {
    const auto numPaginas = esquema.NumPaginas;
    const auto paginaActual = esquema.PaginaActual;
    try {
        Operacion operacion(bd, esquema.Dibujo);
        // SumarPagina comes first, so GuardarPagina and the drawing steps see the new count; n is
        // read after it.
        esquema.SumarPagina();
        GuardarPagina(esquema, bd, codigo, cambio);
        const int n = esquema.NumPaginas;
        esquema.QuitarSeleccion();
        esquema.PrepararPaginaNueva(n);
        // The new page is opened before the grid and title block are drawn, so they go into its
        // drawing.
        esquema.IrAPagina(n);
        if (esquema.Apaisado) {
            esquema.DibujarRejillaApaisada();
            esquema.DibujarCajetinApaisado();
        } else {
            esquema.DibujarRejillaVertical();
            esquema.DibujarCajetinVertical();
        }
        const OpcionesVista* o = esquema.Opciones();
        // With no options, the GRID and CAJA layers are left as the drawing routines set them.
        if (o != nullptr && o->MostrarGrid) esquema.Dibujo->LayerOn("GRID");
        if (o != nullptr && o->MostrarCajetin) esquema.Dibujo->LayerOn("CAJA");
        esquema.Refrescar();
        operacion.Confirmar();
    } catch (...) {
        // Only the in-memory counters are restored here; the rows and the drawing are left to the
        // unconfirmed Operacion, and the exception is rethrown unchanged.
        esquema.NumPaginas = numPaginas;
        esquema.PaginaActual = paginaActual;
        throw;
    }
}

// Example with p = 3: "3" gives "0", " 5 " gives "4", "2", "12a", "-1" and "" stay as they are. A
// kept ref comes back with its spaces, while a changed one comes back trimmed.
std::string RefTrasBorrarPagina(std::string_view ref, int p) {
    const std::string_view t = SinBlancos(ref);
    // A leading 0 or ? means no target page, such as the "0" an earlier deletion left, so "07" is
    // kept too.
    if (t.empty() || t.front() == '0' || t.front() == '?') return std::string(ref);
    int n = 0;
    const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), n);
    // A text that is not a page number is no target: it stays as it is.
    if (error != std::errc() || fin != t.data() + t.size()) return std::string(ref);
    if (n == p) return "0";
    if (n > p) return std::to_string(n - 1);
    return std::string(ref);
}

ResultadoBorradoPagina BorrarPagina(TEsquema& esquema, plataforma::datos::Conexion& bd,
                                    const CodigoEsquema& codigo, int p) {
    const int total = esquema.NumPaginas;
    // With one page or none, nothing is touched and no Operacion is opened.
    if (total < 2) return ResultadoBorradoPagina::UltimaPagina;
    const auto paginaActual = esquema.PaginaActual;
    try {
        Operacion operacion(bd, esquema.Dibujo);
        esquema.QuitarSeleccion();
        {
            Consulta q(bd, "UPDATE \"Esquemas\" SET \"Paginas\" = ? WHERE trim(\"Cod\") = ?");
            q.param(1, Valor(total - 1)).param(2, Valor(codigo.Texto()));
            // No row updated means the code has no Esquemas row. Returning here drops the
            // Operacion unconfirmed; only the selection has been cleared so far.
            if (q.ejecutar() == 0) return ResultadoBorradoPagina::SinEsquema;
        }

        // Page rows: the page goes, the later ones move down in two steps, so the (schematic,
        // number) index never holds two equal numbers on the way.
        Ejecutar(bd, "DELETE FROM \"Paginas\" WHERE trim(\"Esquema\") = ?1 AND \"Numero\" = ?2",
                 codigo, p);
        // Example, p = 2 of 4: row 2 is deleted, rows 3 and 4 become -2 and -3, then the next
        // statement makes them 2 and 3.
        Ejecutar(bd,
                 "UPDATE \"Paginas\" SET \"Numero\" = -(\"Numero\" - 1) WHERE "
                 "trim(\"Esquema\") = ?1 AND \"Numero\" > ?2",
                 codigo, p);
        {
            Consulta q(bd, "UPDATE \"Paginas\" SET \"Numero\" = -\"Numero\" WHERE "
                           "trim(\"Esquema\") = ? AND \"Numero\" < 0");
            q.param(1, Valor(codigo.Texto())).ejecutar();
        }
        if (p == 1) ActualizarFIEsquema(bd, codigo); // page 2 became page 1

        // The page's elements and cables, with every row that names them.
        const std::string enPagina = "SELECT \"ID\" FROM \"Elementos\" WHERE trim(\"Esquema\") = "
                                     "?1 AND \"Pagina\" = ?2";
        // The order matters. Dependent tables are cleared while page p's Elementos rows still
        // exist for the enPagina subquery; then those rows go, and only after that are later
        // pages' elements and cables moved down, so no moved row is taken for page p.
        for (const std::string& sql : {
                 "DELETE FROM \"Cable\" WHERE trim(\"Esquema\") = ?1 AND \"ID\" IN (" + enPagina +
                     ")",
                 "DELETE FROM \"CabElems\" WHERE trim(\"Esquema\") = ?1 AND (\"IDElem\" IN (" +
                     enPagina + ") OR \"IDCable\" IN (" + enPagina + "))",
                 "DELETE FROM \"Conexiones\" WHERE trim(\"Esquema\") = ?1 AND (\"ID\" IN (" +
                     enPagina + ") OR \"IDConectado\" IN (" + enPagina + "))",
                 "DELETE FROM \"Resultado\" WHERE trim(\"Esquema\") = ?1 AND \"ID\" IN (" +
                     enPagina + ")",
                 std::string("DELETE FROM \"Elementos\" WHERE trim(\"Esquema\") = ?1 AND "
                             "\"Pagina\" = ?2"),
                 std::string("UPDATE \"Elementos\" SET \"Pagina\" = \"Pagina\" - 1 WHERE "
                             "trim(\"Esquema\") = ?1 AND \"Pagina\" > ?2"),
                 std::string("UPDATE \"Cable\" SET \"Pagina\" = \"Pagina\" - 1 WHERE "
                             "trim(\"Esquema\") = ?1 AND \"Pagina\" > ?2"),
             })
            Ejecutar(bd, sql, codigo, p);

        // Page connectors name their target page in Ref.
        {
            // New refs are gathered during the SELECT and written after it, so rows are not
            // updated while the query is reading them.
            std::vector<std::pair<std::int64_t, std::string>> cambios;
            Consulta q(bd, "SELECT rowid, \"Ref\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? "
                           "AND \"Clase\" IN ('PI', 'PO')");
            q.param(1, Valor(codigo.Texto()));
            while (q.siguiente()) {
                const std::string ref = q.valor(1).comoTexto();
                // Only connectors whose text actually changes are written back.
                std::string nueva = RefTrasBorrarPagina(ref, p);
                if (nueva != ref) cambios.emplace_back(q.valor(0).comoEntero(), std::move(nueva));
            }
            for (const auto& [fila, ref] : cambios) {
                Consulta u(bd, "UPDATE \"Elementos\" SET \"Ref\" = ? WHERE rowid = ?");
                u.param(1, Valor(ref)).param(2, Valor(fila)).ejecutar();
            }
        }

        // Drawing files: the page's own go, the later ones take the names of the page before.
        // Every other page is on disk; the open one (page p) is dropped.
        plataforma::cad::Dibujo& d = *esquema.Dibujo;
        d.DescartarDibujo();
        for (const char* ext : {".DBF", ".NDX"}) {
            // Page p's files are handed to the Operacion with Apartar instead of being removed
            // here; a missing file is skipped.
            const fs::path f = esquema.FicheroPagina(p) + ext;
            if (fs::exists(f)) operacion.Apartar(f);
        }
        // Ascending order frees each name before the next page takes it. With p = 2 of 4, page 3's
        // files take page 2's names, then page 4's take page 3's.
        for (int q = p + 1; q <= total; ++q)
            for (const char* ext : {".DBF", ".NDX"}) {
                const fs::path de = esquema.FicheroPagina(q) + ext;
                if (fs::exists(de)) operacion.Mover(de, esquema.FicheroPagina(q - 1) + ext);
            }

        esquema.PonerNumPaginas(total - 1);
        esquema.PaginaActual = 0; // whichever page opens, it is another drawing
        // Opens page p while it still exists, otherwise the new last page: deleting page 4 of 4
        // opens page 3.
        esquema.IrAPagina(p > total - 1 ? total - 1 : p);
        operacion.Confirmar();
    } catch (...) {
        // Puts the in-memory count and current page back; rows and files are left to the
        // unconfirmed Operacion before the rethrow.
        esquema.PonerNumPaginas(total);
        esquema.PaginaActual = paginaActual;
        throw;
    }
    // Reached only after Confirmar has run.
    return ResultadoBorradoPagina::Borrada;
}

} // namespace vorn
