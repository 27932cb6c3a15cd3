/*
 * Reads and writes the amplifier rows of Elementos and reads the catalogue tables Amplificadores
 * and Acabados. LeerFilaAmplificador scans a page's rows for the one whose IDOCX handle matches,
 * and CamposAmplificador turns that row back into the columns a dialog writes. LeerModulo,
 * ModulosDeClase and ExisteReferencia answer the dialogs' catalogue lookups by reference or class.
 * Integer columns are read through Entero32 and flags through comoLogico.
 */
#include "vorn/modelo/FilaAmplificador.h"

#include "compartido/Numeros.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/LecturaValor.h"

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

std::optional<FilaAmplificador> LeerFilaAmplificador(plataforma::datos::Conexion& bd,
                                                     const CodigoEsquema& codigo,
                                                     std::int32_t pagina, std::int32_t handle) {
    // Handles of zero or below are refused before any query is run.
    if (handle <= 0) return std::nullopt;
    Consulta q(bd, "SELECT \"ID\", \"Descr\", \"Clase\", \"Ref\", \"Ref2\", \"Aten\", "
                   "\"AtenRet\", \"AtenFI\", \"Ecual\", \"EcualFI\", \"Preac\", \"AtenInsert\", "
                   "\"EcualInsert\", \"ModGan\", \"AutoM\", \"IDOCX\" FROM \"Elementos\" WHERE "
                   "trim(\"Esquema\") = ? AND \"Pagina\" = ? ORDER BY \"Esquema\", \"ID\"");
    q.param(1, Valor(codigo.Texto())).param(2, Valor(pagina));
    while (q.siguiente()) {
        // IDOCX holds the handle as hex text, so rows are matched in code after conversion; the
        // first match in ID order wins and any later duplicate is ignored.
        if (compartido::HexAEntero(q.valor(15).comoTexto()) != handle) continue;
        FilaAmplificador f;
        // Column indexes follow the SELECT list: 0 is ID and 15 is IDOCX.
        f.ID = Entero32(q.valor(0));
        f.Descr = q.valor(1).comoTexto();
        f.Clase = q.valor(2).comoTexto();
        f.Ref = q.valor(3).comoTexto();
        f.Ref2 = q.valor(4).comoTexto();
        f.Aten = Entero32(q.valor(5));
        f.AtenRet = Entero32(q.valor(6));
        f.AtenFI = Entero32(q.valor(7));
        f.Ecual = Entero32(q.valor(8));
        f.EcualFI = Entero32(q.valor(9));
        f.Preac = Entero32(q.valor(10));
        f.AtenInsert = q.valor(11).comoTexto();
        f.EcualInsert = q.valor(12).comoTexto();
        f.ModGan = q.valor(13).comoLogico();
        f.AutoM = q.valor(14).comoLogico();
        return f;
    }
    return std::nullopt;
}

CamposElemento CamposAmplificador(const FilaAmplificador& f) {
    // Every field of the row except ID, Clase and the handle, so a write leaves the row's identity
    // and class as they were.
    return {{"Descr", f.Descr},
            {"Ref", f.Ref},
            {"Ref2", f.Ref2},
            {"Aten", f.Aten},
            {"AtenRet", f.AtenRet},
            {"AtenFI", f.AtenFI},
            {"Ecual", f.Ecual},
            {"EcualFI", f.EcualFI},
            {"Preac", f.Preac},
            {"AtenInsert", f.AtenInsert},
            {"EcualInsert", f.EcualInsert},
            {"ModGan", f.ModGan},
            {"AutoM", f.AutoM}};
}

std::optional<compartido::catalogo::Amplificador> LeerModulo(plataforma::datos::Conexion& bd,
                                                             const std::string& ref) {
    Consulta q(bd, "SELECT \"Ref\", \"Vout\", \"GRet\", \"GSCATV\", \"GSCATV1\", \"GModGan\", "
                   "\"GFI1\", \"GFI11\", \"GFI2\", \"GFI21\", \"Aten\", \"Ecual\", \"Preac\", "
                   "\"EcualFI\", \"AnulaPreac\" FROM \"Amplificadores\" WHERE \"Ref\" = ? "
                   "ORDER BY rowid LIMIT 1");
    q.param(1, Valor(ref));
    // LIMIT 1 in rowid order picks the earliest row when a reference repeats; no row gives
    // nullopt.
    if (!q.siguiente()) return std::nullopt;
    compartido::catalogo::Amplificador a;
    a.ref = q.valor(0).comoTexto();
    a.vout = Entero32(q.valor(1));
    a.gRet = Entero32(q.valor(2));
    a.gScatv = Entero32(q.valor(3));
    a.gScatv1 = Entero32(q.valor(4));
    a.gModGan = Entero32(q.valor(5));
    a.gFi1 = Entero32(q.valor(6));
    a.gFi11 = Entero32(q.valor(7));
    a.gFi2 = Entero32(q.valor(8));
    a.gFi21 = Entero32(q.valor(9));
    a.aten = Entero32(q.valor(10));
    a.ecual = Entero32(q.valor(11));
    a.preac = Entero32(q.valor(12));
    a.ecualFi = Entero32(q.valor(13));
    a.anulaPreac = q.valor(14).comoLogico();
    return a;
}

std::vector<ModuloCatalogo> ModulosDeClase(plataforma::datos::Conexion& bd,
                                           const std::string& clase) {
    // Rows whose Activo is not true are left out.
    Consulta q(bd, "SELECT \"Ref\", \"FI\" FROM \"Acabados\" WHERE \"Activo\" AND \"Clase\" = ? "
                   "ORDER BY \"Ref\"");
    q.param(1, Valor(clase));
    std::vector<ModuloCatalogo> r;
    while (q.siguiente()) r.push_back({q.valor(0).comoTexto(), q.valor(1).comoLogico()});
    // Empty when the class has no active rows.
    return r;
}

bool ExisteReferencia(plataforma::datos::Conexion& bd, const std::string& ref) {
    // Checks Acabados without the Activo condition, so an inactive reference still counts as
    // existing.
    Consulta q(bd, "SELECT 1 FROM \"Acabados\" WHERE \"Ref\" = ? LIMIT 1");
    q.param(1, Valor(ref));
    return q.siguiente();
}

} // namespace vorn
