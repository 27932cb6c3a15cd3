/*
 * Builds the definitions of the five catalogue tables and hands them out by reference. Each
 * Definicion function fills one function-local static the first time it is called, from small
 * helpers that each set one field's type. DefinicionesCatalogo copies the five into one static
 * vector in a fixed order. DefinicionCatalogo looks a table name up in that vector, and
 * CrearTablasCatalogo passes each definition to Conexion::crearTabla.
 */
#include "compartido/tablas/TablasCatalogo.h"

#include "plataforma/datos/Conexion.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace compartido::tablas {

using plataforma::datos::DefinicionCampo;
using plataforma::datos::DefinicionTabla;
using plataforma::datos::TipoCampo;

namespace {

// Fields are brace-initialised as name, type, size, required; only text fields carry a size, so
// every other helper passes 0.
DefinicionCampo texto(const char* n, int tamano, bool requerido = false) {
    return {n, TipoCampo::Texto, tamano, requerido};
}
DefinicionCampo entero16(const char* n, bool requerido = false) {
    return {n, TipoCampo::Entero16, 0, requerido};
}
// The 32-bit integer and real helpers take no required flag, so those fields may always be NULL.
DefinicionCampo entero(const char* n) {
    return {n, TipoCampo::Entero32, 0, false};
}
DefinicionCampo real(const char* n) {
    return {n, TipoCampo::Real, 0, false};
}
DefinicionCampo logico(const char* n, bool requerido = false) {
    return {n, TipoCampo::Logico, 0, requerido};
}

} // namespace

const DefinicionTabla& DefinicionAcabados() {
    // The braces hold the name, the fields in stored column order, the primary key columns, and
    // the named indexes with their columns.
    static const DefinicionTabla d{
        "Acabados",
        {texto("Ref", 4, true), logico("Activo", true), entero16("Familia"),
         texto("Denominacion", 24), real("Tarifa"), entero16("Canales"), real("Embalaje"),
         texto("Embellecedor", 4), texto("Clase", 2), logico("FI"), logico("MATV"),
         logico("Retorno"), logico("Exterior"), entero16("PlantaInicial"), entero16("PlantaFinal"),
         texto("Cargas", 4), real("Dto.Venta")},
        {"Ref"},
        {{"family", {"Familia"}}}};
    return d;
}

const DefinicionTabla& DefinicionFamilias() {
    static const DefinicionTabla d{"Familias",
                                   {entero16("Ref", true), texto("Denominacion", 24),
                                    entero16("DtoCompra"), entero16("DtoVenta")},
                                   {"Ref"},
                                   {}};
    return d;
}

const DefinicionTabla& DefinicionAmplificadores() {
    // The key list is empty, so several rows may share a Ref, and the row check finds no repeated
    // key here.
    static const DefinicionTabla d{
        "Amplificadores",
        {texto("Ref", 4), entero("Vout"), entero("GRet"), entero("GSCATV"), entero("GSCATV1"),
         entero("GModGan"), entero("GFI1"), entero("GFI11"), entero("GFI2"), entero("GFI21"),
         entero("Aten"), entero("Ecual"), entero("Preac"), entero("EcualFI"), logico("AnulaPreac")},
        {},
        {{"iRef", {"Ref"}}}};
    return d;
}

const DefinicionTabla& DefinicionAtenuac() {
    static const DefinicionTabla d{
        "Atenuac",
        {texto("Ref", 4), entero("Tipo"), entero("Banda"), real("Atenuacion")},
        {},
        {{"iRefTipo", {"Ref", "Tipo"}}}};
    return d;
}

const DefinicionTabla& DefinicionPuntosConexion() {
    static const DefinicionTabla d{
        "PuntosConexion",
        {entero("Num"), texto("Clase", 2), entero("Tipo"), entero("DespX"), entero("DespY")},
        {},
        {}};
    return d;
}

const std::vector<DefinicionTabla>& DefinicionesCatalogo() {
    // The vector holds copies of the five statics, so a pointer from DefinicionCatalogo points
    // into this vector. It stays valid because the vector is static and never changes.
    static const std::vector<DefinicionTabla> todas{DefinicionAcabados(), DefinicionFamilias(),
                                                    DefinicionAmplificadores(), DefinicionAtenuac(),
                                                    DefinicionPuntosConexion()};
    return todas;
}

const DefinicionTabla* DefinicionCatalogo(std::string_view nombre) {
    // Both sides are lowercased byte by byte, so "ACABADOS.db" and "acabados" name the same table.
    std::string n(nombre);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The suffix is dropped only when something comes before it: "Familias.DB" becomes "familias",
    // while ".db" alone stays as it is and matches no table.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, ".db") == 0) n.resize(n.size() - 3);
    for (const DefinicionTabla& d : DefinicionesCatalogo()) {
        std::string m = d.nombre;
        std::transform(m.begin(), m.end(), m.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (m == n) return &d;
    }
    return nullptr;
}

int CrearTablasCatalogo(plataforma::datos::Conexion& conexion) {
    int creadas = 0;
    // Only the calls where crearTabla answers true are counted, so a catalogue with every table
    // present returns 0.
    for (const DefinicionTabla& d : DefinicionesCatalogo())
        if (conexion.crearTabla(d)) ++creadas;
    return creadas;
}

} // namespace compartido::tablas
