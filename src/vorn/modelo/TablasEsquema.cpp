/*
 * Builds the definitions of the vorn tables once, as function-local statics, and gives them to the
 * data layer. Small helpers make one column each by type, and conBandas appends the eight band
 * columns. DefinicionTablaVorn finds a definition by name without regard to case, searching the
 * schematic list, then the scratch list, then TablaTemporal; AnchoColumna reads text widths
 * through it. CrearTablasVorn creates both lists inside one transaction, while CrearTablaTemporal
 * creates only TablaTemporal and opens no transaction of its own.
 */
#include "vorn/modelo/TablasEsquema.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Transaccion.h"

#include <algorithm>
#include <cctype>

namespace vorn {

using plataforma::datos::DefinicionCampo;
using plataforma::datos::DefinicionTabla;
using plataforma::datos::TipoCampo;

namespace {

// A text column; tamano is the width that AnchoColumna reports for it.
DefinicionCampo T(const char* n, int tamano, bool requerido = false) {
    return {n, TipoCampo::Texto, tamano, requerido};
}
// The non-text helpers always pass width 0; R, L and F columns are never required.
DefinicionCampo S(const char* n, bool requerido = false) {
    return {n, TipoCampo::Entero16, 0, requerido};
}
DefinicionCampo I(const char* n, bool requerido = false) {
    return {n, TipoCampo::Entero32, 0, requerido};
}
DefinicionCampo R(const char* n) {
    return {n, TipoCampo::Real, 0, false};
}
DefinicionCampo L(const char* n) {
    return {n, TipoCampo::Logico, 0, false};
}
DefinicionCampo F(const char* n) {
    return {n, TipoCampo::Fecha, 0, false};
}

// The schematic code column of every table but Esquemas.
DefinicionCampo codigo() {
    return T("Esquema", kAnchoCodigoEsquema, true);
}

// Takes the list by value and appends B0 to B7 after it, so the band columns always close the
// table. Paginas gets 7 columns plus 8 bands, 15 in all; Esquemas gets 13 plus 8, 21 in all.
std::vector<DefinicionCampo> conBandas(std::vector<DefinicionCampo> campos) {
    for (const char* b : {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"}) campos.push_back(R(b));
    return campos;
}

// Lowers byte by byte. The cast to unsigned char keeps bytes above 127 out of the negative range,
// where tolower is undefined.
std::string minusculas(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

} // namespace

// Built on the first call, and the same reference is returned on every call. Each entry gives the
// name, the columns, a key column list (empty for Paginas, Cable and CabElems) and named index
// column lists. Resultado's key of Esquema, ID, Num and Banda matches one row per element output
// and band.
const std::vector<DefinicionTabla>& TablasEsquema() {
    static const std::vector<DefinicionTabla> tablas{
        {"Esquemas",
         conBandas({T("Cod", kAnchoCodigoEsquema, true), T("Descr", 30), L("FI"), S("Canales"),
                    F("FechaCreacion"), F("FechaModificacion"), S("Paginas", true), T("Autor", 8),
                    T("Revisor", 8), L("Apaisado"), T("Folio", 255), T("Folio1", 255),
                    L("Conectado")}),
         {"Cod"},
         {{"iDescr", {"Descr"}},
          {"iFechaCreacion", {"FechaCreacion"}},
          {"iFechaModificacion", {"FechaModificacion"}}}},
        {"Paginas",
         conBandas({codigo(), I("Numero"), T("Tipo", 1), T("Modo", 1), L("Exterior"), L("PasoC"),
                    R("NDer")}),
         {},
         {{"EsqNum", {"Esquema", "Numero"}}}},
        {"Elementos",
         {codigo(),        I("ID", true), T("Descr", 10),     T("Clase", 2),       L("AutoM"),
          T("Ref", 4),     I("Pagina"),   I("PosX"),          I("PosY"),           I("Angulo"),
          R("Longitud"),   I("Planta"),   T("IDOCX", 10),     L("Conectado"),      I("Color"),
          T("Ref2", 4),    I("Aten"),     I("AtenRet"),       I("AtenFI"),         I("Ecual"),
          I("EcualFI"),    I("Preac"),    T("AtenInsert", 4), T("EcualInsert", 4), L("ModGan"),
          L("AnulaPreac"), T("MaxMin", 1)},
         {"Esquema", "ID"},
         {{"esqocxpag", {"Esquema", "IDOCX", "Pagina"}}}},
        {"Cable",
         {codigo(), I("ID"), I("Pagina"), I("Pos1X"), I("Pos1Y"), I("Pos2X"), I("Pos2Y")},
         {},
         {{"EsqID", {"Esquema", "ID"}}}},
        {"CabElems",
         {codigo(), I("IDElem"), I("IDCable"), I("Toma"), I("PuntaCable")},
         {},
         {{"indexEsqIdelToma", {"Esquema", "IDElem", "Toma"}},
          {"EsqIDCable", {"Esquema", "IDCable"}}}},
        {"Conexiones",
         {codigo(), I("ID", true), I("Num", true), I("IDConectado", true)},
         {"Esquema", "ID", "Num", "IDConectado"},
         {{"EsqID", {"Esquema", "ID"}}}},
        {"Resultado",
         {codigo(), I("ID", true), I("Num", true), I("Banda", true), R("Atenuacion")},
         {"Esquema", "ID", "Num", "Banda"},
         {}},
    };
    return tablas;
}

// The two lambdas stamp out tables that share a shape. Bloque3 and Bloque4 have CabElems' columns,
// but with no key or index and a schematic code that is not required. CorrespEls and CorrespCabs
// pair IdOld with IdNew and are indexed on IdOld.
const std::vector<DefinicionTabla>& TablasTrabajo() {
    auto enlaces = [](const char* nombre) {
        return DefinicionTabla{nombre,
                               {T("Esquema", kAnchoCodigoEsquema), I("IDElem"), I("IDCable"),
                                I("Toma"), I("PuntaCable")},
                               {},
                               {}};
    };
    auto correspondencias = [](const char* nombre) {
        return DefinicionTabla{nombre, {I("IdOld"), I("IdNew")}, {}, {{"indidold", {"IdOld"}}}};
    };
    static const std::vector<DefinicionTabla> tablas{
        {"Bloque",
         {I("ID"), T("Descr", 10), T("Clase", 2), L("AutoM"), T("Ref", 4), I("PosX"), I("PosY"),
          I("Angulo"), R("Longitud"), T("Ref2", 4), I("Aten"), I("AtenRet"), I("AtenFI"),
          I("Ecual"), I("EcualFI"), I("Preac")},
         {},
         {}},
        {"Bloque2",
         {I("ID"), T("Tipo", 1), I("Sec"), I("Pos1X"), I("Pos1Y"), I("Pos2X"), I("Pos2Y")},
         {},
         {}},
        enlaces("Bloque3"),
        enlaces("Bloque4"),
        correspondencias("CorrespEls"),
        correspondencias("CorrespCabs"),
        // Handles, plain or prefixed "PO"/"BO": 10 hexadecimal digits at most plus the prefix.
        {"idstemp", {T("IDOCX", 12, true)}, {"IDOCX"}, {}},
    };
    return tablas;
}

// Kept out of both lists, so CrearTablasVorn never creates it and DefinicionTablaVorn checks it
// last.
const DefinicionTabla& DefinicionTablaTemporal() {
    static const DefinicionTabla d{"TablaTemporal",
                                   {{"cod", TipoCampo::Autoincremento, 0, false},
                                    T("a", 12),
                                    T("b", 12),
                                    T("c", 12),
                                    T("d", 12),
                                    T("e", 12),
                                    T("f", 12),
                                    T("g", 12),
                                    T("h", 12),
                                    T("i", 12)},
                                   {"cod"},
                                   {}};
    return d;
}

// The result points into static storage and stays valid for the program's lifetime. The first
// match wins, in list order.
const DefinicionTabla* DefinicionTablaVorn(std::string_view nombre) {
    std::string n = minusculas(nombre);
    // Strips one trailing ".db" only when something comes before it. "Elementos.DB" becomes
    // "elementos" and matches Elementos. ".db" alone is kept and matches nothing.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, ".db") == 0) n.resize(n.size() - 3);
    for (const auto* lista : {&TablasEsquema(), &TablasTrabajo()})
        for (const DefinicionTabla& d : *lista)
            if (minusculas(d.nombre) == n) return &d;
    if (minusculas(DefinicionTablaTemporal().nombre) == n) return &DefinicionTablaTemporal();
    return nullptr;
}

// The table name is matched without regard to case, but the column name must match exactly.
// ("elementos.db", "Ref") gives 4. ("Elementos", "PosX") gives 0 because it is an integer column,
// and "ref" gives 0 because the case differs.
int AnchoColumna(std::string_view tabla, std::string_view columna) {
    if (const DefinicionTabla* d = DefinicionTablaVorn(tabla))
        for (const auto& c : d->campos)
            if (c.nombre == columna) return c.tipo == TipoCampo::Texto ? c.tamano : 0;
    return 0;
}

// confirmar is reached only after every table has been tried; an exception from crearTabla leaves
// the transaction unconfirmed.
int CrearTablasVorn(plataforma::datos::Conexion& conexion) {
    // All in DbAppl.db, so one transaction covers them: all are created or none.
    plataforma::datos::Transaccion transaccion(conexion);
    int creadas = 0;
    for (const auto* lista : {&TablasEsquema(), &TablasTrabajo()})
        for (const DefinicionTabla& d : *lista)
            if (conexion.crearTabla(d)) ++creadas;
    transaccion.confirmar();
    return creadas;
}

void CrearTablaTemporal(plataforma::datos::Conexion& conexion) {
    // The result of crearTabla is dropped, so the caller cannot tell whether the table was
    // created.
    conexion.crearTabla(DefinicionTablaTemporal());
}

} // namespace vorn
