/*
 * Keeps a schematic's Conexiones table in step with its cable ends, in two steps that each run in
 * one transaction. ComprobarConectividad deletes the graph and clears Conectado. Unless the caller
 * says the schematic is already connected, it then checks each non-cable element against its
 * class's cable-end rule and turns the first failure into two error warnings. ConstruirGrafo
 * deletes the graph, sets Conectado, and writes rows derived from CabElems: cable to element at an
 * input point, element to cable at an output, an outlet row with Num -1, and each page input's
 * matching page output.
 */
#include "vorn/solver/Conectividad.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/solver/FilasEsquema.h"

#include <charconv>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace vorn {

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using plataforma::datos::Valor;

namespace {

// The few Elementos columns this step needs, separate from the model the solver loads.
struct Elemento {
    int id = 0;
    std::string clase;
    TClaseElemento tipo = TClaseElemento::Ninguno;
    std::string descr;
    int pagina = 0;
    std::string ref;
};

// One CabElems row: a cable's end on point toma of an element.
struct ExtremoCable {
    int cable = 0;
    int elemento = 0;
    int toma = 0;
};

// filtro is spliced into the SQL as text after the schematic condition, so it is either empty or a
// whole condition starting with AND.
std::vector<Elemento> LeerElementos(Conexion& bd, const std::string& codigo, const char* filtro) {
    Consulta q(bd, std::string("SELECT \"ID\", \"Clase\", \"Descr\", \"Pagina\", \"Ref\" FROM "
                               "\"Elementos\" WHERE \"Esquema\" = :Esquema") +
                       filtro + " ORDER BY \"ID\"");
    q.param("Esquema", codigo);
    std::vector<Elemento> r;
    while (q.siguiente()) {
        Elemento e;
        e.id = static_cast<int>(q.valor(0).comoEntero());
        e.clase = q.valor(1).comoTexto();
        e.tipo = ClaseDeCodigo(e.clase);
        e.descr = q.valor(2).comoTexto();
        e.pagina = static_cast<int>(q.valor(3).comoEntero());
        e.ref = q.valor(4).comoTexto();
        r.push_back(std::move(e));
    }
    return r;
}

// The schematic's cable ends in table order.
std::vector<ExtremoCable> LeerExtremos(Conexion& bd, const std::string& codigo) {
    Consulta q(bd, "SELECT \"IDCable\", \"IDElem\", \"Toma\" FROM \"CabElems\" WHERE "
                   "\"Esquema\" = :Esquema ORDER BY rowid");
    q.param("Esquema", codigo);
    std::vector<ExtremoCable> r;
    while (q.siguiente())
        r.push_back({static_cast<int>(q.valor(0).comoEntero()),
                     static_cast<int>(q.valor(1).comoEntero()),
                     static_cast<int>(q.valor(2).comoEntero())});
    return r;
}

// The schematic's graph deleted and every element's Conectado set to the value given; rows
// that already hold it are not rewritten.
void BorrarConexiones(Conexion& bd, const std::string& codigo, int conectado) {
    // IS NOT treats null as different from the value, so rows with a null Conectado are rewritten
    // too.
    BorrarFilasEsquema(bd, "Conexiones", codigo);
    Consulta(bd, "UPDATE \"Elementos\" SET \"Conectado\" = ?1 WHERE \"Esquema\" = ?2 AND "
                 "\"Conectado\" IS NOT ?1")
        .param(1, Valor(conectado))
        .param(2, Valor(codigo))
        .ejecutar();
}

// A connector's partner on the page its Ref names: same label, and a Ref naming the
// connector's own page.
bool BuscarPareja(const Elemento& conector, const std::vector<Elemento>& conectores,
                  const char* clasePareja) {
    // Example: a PO on page 2 with Ref "5" and Descr "A" has a partner only if a PI on page 5 has
    // Ref "2" and Descr "A". A Ref that is not a page number gives no partner.
    const int destino = PaginaDeReferencia(conector.ref);
    if (destino < 0) return false;
    const std::string propia = std::to_string(conector.pagina);
    for (const Elemento& otro : conectores)
        if (otro.clase == clasePareja && otro.pagina == destino && otro.ref == propia &&
            otro.descr == conector.descr)
            return true;
    return false;
}

// The first element that fails its class's rule; nullptr when all pass.
const Elemento* ComprobarElementos(const std::vector<Elemento>& elementos,
                                   const std::vector<Elemento>& conectores,
                                   const std::vector<ExtremoCable>& extremos,
                                   const TTablaPuntosConexion& puntos) {
    // TX and A always pass. CB, CF, BF and T need any cable end. PO and PI need one plus a
    // partner. Every other class needs an end on a point whose kind is not 1. Elements are checked
    // in the order given (ID order from LeerElementos), so the lowest failing ID is returned.
    std::unordered_map<int, std::vector<int>> tomas; // element -> points with a cable end
    for (const ExtremoCable& x : extremos) tomas[x.elemento].push_back(x.toma);
    for (const Elemento& e : elementos) {
        const auto it = tomas.find(e.id);
        const bool cableado = it != tomas.end();
        bool bien = true;
        switch (e.tipo) {
        case TClaseElemento::TX:
        case TClaseElemento::A:
            break;
        case TClaseElemento::CB:
        case TClaseElemento::CF:
        case TClaseElemento::BF:
        case TClaseElemento::T:
            bien = cableado;
            break;
        case TClaseElemento::PO:
            bien = cableado && BuscarPareja(e, conectores, "PI");
            break;
        case TClaseElemento::PI:
            bien = cableado && BuscarPareja(e, conectores, "PO");
            break;
        default: {
            // A cable end on a point of kind 1 (a tap output) alone does not feed the element.
            bien = false;
            if (cableado)
                for (int toma : it->second)
                    if (puntos.Punto(e.tipo, toma).Tipo != 1) bien = true;
        }
        }
        if (!bien) return &e;
    }
    return nullptr;
}

} // namespace

bool EsPuntoEntrada(TClaseElemento clase, int punto) noexcept {
    // Point 1 is an input for every class but CB and PI, unknown classes included. Point 2 is an
    // input only for the five listed classes, and higher points are always outputs.
    if (punto == 1) return clase != TClaseElemento::CB && clase != TClaseElemento::PI;
    if (punto == 2)
        return clase == TClaseElemento::C4 || clase == TClaseElemento::CM ||
               clase == TClaseElemento::PA || clase == TClaseElemento::A3 ||
               clase == TClaseElemento::CO;
    return false;
}

// Surrounding spaces are ignored, and the rest must be a whole non-negative decimal number.
// Examples: " 12 " gives 12; "12a", "-3", "" or all spaces give -1.
int PaginaDeReferencia(const std::string& ref) noexcept {
    const auto ini = ref.find_first_not_of(' ');
    if (ini == std::string::npos) return -1;
    const auto fin = ref.find_last_not_of(' ') + 1;
    int n = 0;
    const auto [resto, error] = std::from_chars(ref.data() + ini, ref.data() + fin, n);
    if (error != std::errc() || resto != ref.data() + fin || n < 0) return -1;
    return n;
}

std::vector<plataforma::Aviso> ComprobarConectividad(Conexion& bd, const std::string& codigo,
                                                     const TTablaPuntosConexion& puntos,
                                                     bool esquemaConectado) {
    const Elemento* fallo = nullptr;
    std::vector<Elemento> elementos;
    {
        Transaccion t(bd);
        BorrarConexiones(bd, codigo, 0);
        if (!esquemaConectado) {
            elementos = LeerElementos(bd, codigo, " AND \"Clase\" <> 'CC'");
            std::vector<Elemento> conectores;
            for (const Elemento& e : elementos)
                if (e.clase == "PI" || e.clase == "PO") conectores.push_back(e);
            fallo = ComprobarElementos(elementos, conectores, LeerExtremos(bd, codigo), puntos);
        }
        t.confirmar();
    }
    // No failure, including when the check was skipped, gives no warnings.
    if (!fallo) return {};
    using plataforma::IconoAviso;
    return {{"El elemento " + fallo->descr + " esta desconectado", "No hay conexión",
             IconoAviso::Error},
            {"No puede resolverse el esquema porque los elementos no están bien conectados.",
             "ERROR", IconoAviso::Error}};
}

int ConstruirGrafo(Conexion& bd, const std::string& codigo, const AvanceProgreso& avance) {
    Transaccion t(bd);
    BorrarConexiones(bd, codigo, 1);

    const std::vector<Elemento> elementos = LeerElementos(bd, codigo, "");
    std::unordered_map<int, const Elemento*> porId;
    for (const Elemento& e : elementos) porId.emplace(e.id, &e);
    std::vector<const Elemento*> salidasPagina; // PO in ID order
    for (const Elemento& e : elementos)
        if (e.tipo == TClaseElemento::PO) salidasPagina.push_back(&e);
    const std::vector<ExtremoCable> extremos = LeerExtremos(bd, codigo);

    // Each row once, in key order: the table and its indexes are then filled from the end.
    std::set<std::tuple<int, int, int>> filas;
    auto agregar = [&](int id, int num, int conectado) { filas.emplace(id, num, conectado); };
    const int total = static_cast<int>(extremos.size());
    int hechos = 0;
    // Example: cable 30 on point 1 of a T gives (30, 0, T's ID), and cable 31 on point 1 of a CB
    // gives (CB's ID, 1, 31). An end on an element that was not read gets class Ninguno, so its
    // point 1 is taken as an input.
    for (const ExtremoCable& x : extremos) {
        const auto it = porId.find(x.elemento);
        const Elemento* e = it == porId.end() ? nullptr : it->second;
        const TClaseElemento tipo = e ? e->tipo : TClaseElemento::Ninguno;
        if (EsPuntoEntrada(tipo, x.toma))
            agregar(x.cable, 0, x.elemento);
        else
            agregar(x.elemento, x.toma, x.cable);
        // Each CF, BF or T cabled on point 1 gets a row with Num -1 and IDConectado 0; the set
        // keeps only one however many such ends it has.
        if (x.toma == 1 &&
            (tipo == TClaseElemento::CF || tipo == TClaseElemento::BF || tipo == TClaseElemento::T))
            agregar(x.elemento, -1, 0);
        // A PI cabled on point 1 is fed by the first PO, in ID order, whose Ref names the PI's
        // page and whose Descr matches. e is non-null here, since the PI class came from it.
        if (x.toma == 1 && tipo == TClaseElemento::PI)
            for (const Elemento* po : salidasPagina)
                if (PaginaDeReferencia(po->ref) == e->pagina && po->descr == e->descr) {
                    agregar(po->id, 0, e->id);
                    break;
                }
        // Progress is reported every 256 ends and at the last one, against the total number of
        // ends.
        if (avance && (++hechos % 256 == 0 || hechos == total)) avance(total, hechos);
    }

    // Rows are inserted in the set's key order, and INSERT OR IGNORE skips any row already
    // present.
    InsercionPorLotes insertar(bd, "INSERT OR IGNORE", "Conexiones", {"ID", "Num", "IDConectado"},
                               codigo);
    for (const auto& [id, num, conectado] : filas)
        insertar.Agregar({Valor(id), Valor(num), Valor(conectado)});
    insertar.Terminar();
    t.confirmar();
    // After the commit, a last call reports the total with zero done.
    if (avance) avance(total, 0);
    // The count is of the distinct rows built.
    return static_cast<int>(filas.size());
}

} // namespace vorn
