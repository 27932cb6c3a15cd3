/*
 * Fills one calculation model for a schematic from the database in eight read passes, which Cargar
 * runs in a fixed order. Five passes read only rows of the schematic code given: its connected
 * elements, the connection rows (by source node and by the node fed), the pages, the cable ends,
 * and the stored headend levels with the channel count. Three passes read catalogue tables shared
 * by every schematic: finishes, amplifier modules and losses. Each pass fills its own members of
 * the model. Where a key repeats, the first row read is kept.
 */
#include "vorn/solver/CargaCalculo.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/modelo/Paginas.h"

namespace vorn::calculo {

using compartido::catalogo::Amplificador;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// Elements of the schematic with Conectado set, and its headends.
void CargarElementos(Conexion& bd, const std::string& codigo, Modelo& m) {
    // Rows are sorted by ID, so cabecera ends as the lowest-ID CB element and ultimaCabecera as
    // the highest; with CB elements 4 and 9, cabecera is 4 and ultimaCabecera is 9.
    Consulta q(bd,
               "SELECT \"ID\", \"Clase\", \"Descr\", \"Ref\", \"Pagina\", \"Longitud\", "
               "\"AutoM\", \"Ref2\", \"Aten\", \"AtenRet\", \"AtenFI\", \"Ecual\", "
               "\"EcualFI\", \"Preac\", \"AtenInsert\", \"EcualInsert\", \"Planta\", \"Color\", "
               "\"MaxMin\" FROM \"Elementos\" "
               "WHERE \"Esquema\" = :Esquema AND \"Conectado\" ORDER BY \"ID\"");
    q.param("Esquema", codigo);
    while (q.siguiente()) {
        Elemento e;
        e.ID = Entero32(q.valor(0));
        e.Clase = q.valor(1).comoTexto();
        // The class code text is kept and is also mapped to the enum that every later test of the
        // element's kind uses.
        e.Tipo = ClaseDeCodigo(e.Clase);
        e.Descr = q.valor(2).comoTexto();
        e.Ref = q.valor(3).comoTexto();
        e.Pagina = Entero32(q.valor(4));
        e.Longitud = q.valor(5).comoReal();
        e.AutoM = q.valor(6).comoLogico();
        AjustesAmplificador& a = e.Ajustes;
        // Ref is copied into the settings of every element; the other settings fields keep their
        // defaults for classes outside the four below.
        a.Ref = e.Ref;
        // The settings only amplifier sets and mixers are ever judged by.
        if (e.Tipo == TClaseElemento::AM || e.Tipo == TClaseElemento::A2 ||
            e.Tipo == TClaseElemento::A3 || e.Tipo == TClaseElemento::CO) {
            a.Ref2 = q.valor(7).comoTexto();
            a.Aten = Entero32(q.valor(8));
            a.AtenRet = Entero32(q.valor(9));
            a.AtenFI = Entero32(q.valor(10));
            a.Ecual = Entero32(q.valor(11));
            a.EcualFI = Entero32(q.valor(12));
            a.Preac = Entero32(q.valor(13));
            a.AtenInsert = q.valor(14).comoTexto();
            a.EcualInsert = q.valor(15).comoTexto();
        }
        // A second copy of the reference as read, kept apart from Ref.
        e.RefGuardada = e.Ref;
        // Planta and Color are taken only when the column holds an integer; a null or any other
        // type leaves the default. MaxMin is taken whenever it is not null.
        if (const Valor v = q.valor(16); v.tipo() == Valor::Tipo::Entero)
            e.PlantaGuardada = static_cast<int>(v.comoEntero());
        if (const Valor v = q.valor(17); v.tipo() == Valor::Tipo::Entero)
            e.ColorGuardado = static_cast<int>(v.comoEntero());
        if (const Valor v = q.valor(18); !v.esNulo()) e.MaxMinGuardado = v.comoTexto();
        if (m.cabecera == 0 && e.Tipo == TClaseElemento::CB) m.cabecera = e.ID;
        if (e.Tipo == TClaseElemento::CB) m.ultimaCabecera = e.ID;
        // Keyed by ID; emplace leaves an existing entry in place, so a repeated ID keeps its first
        // row.
        m.elementos.emplace(e.ID, std::move(e));
    }
}

// The connection graph, by node and by the node fed.
void CargarConexiones(Conexion& bd, const std::string& codigo, Modelo& m) {
    // The ORDER BY fixes each node's list in aristas in ascending Num, then ascending IDConectado.
    Consulta q(bd, "SELECT \"ID\", \"Num\", \"IDConectado\" FROM \"Conexiones\" WHERE "
                   "\"Esquema\" = :Esquema ORDER BY \"ID\", \"Num\", \"IDConectado\"");
    q.param("Esquema", codigo);
    while (q.siguiente()) {
        const Arista a{Entero32(q.valor(1)), Entero32(q.valor(2))};
        // Each row is stored twice: under its source ID in aristas, and under the fed node in
        // entrantes, paired with that source. numAristas counts the rows read.
        m.aristas[Entero32(q.valor(0))].push_back(a);
        m.entrantes[a.IDConectado].emplace_back(Entero32(q.valor(0)), a);
        ++m.numAristas;
    }
}

// The pages; a page number given twice keeps its first row.
void CargarPaginas(Conexion& bd, const std::string& codigo, Modelo& m) {
    Consulta q(bd, "SELECT \"Numero\", \"Tipo\", \"Modo\", \"PasoC\", \"Exterior\", \"NDer\" "
                   "FROM \"Paginas\" WHERE \"Esquema\" = :Esquema ORDER BY rowid");
    q.param("Esquema", codigo);
    while (q.siguiente()) {
        const std::string tipo = q.valor(1).comoTexto();
        // Table order (rowid) decides which duplicate comes first. The Exterior value kept is the
        // one ExteriorEnVigor derives from the page type and the stored flag.
        m.paginas.try_emplace(Entero32(q.valor(0)),
                              Pagina{tipo, q.valor(2).comoTexto(), q.valor(3).comoLogico(),
                                     ExteriorEnVigor(tipo, q.valor(4).comoLogico()),
                                     q.valor(5).comoReal()});
    }
}

// The cable ends: the point each cable reaches on an element, and their count.
void CargarExtremos(Conexion& bd, const std::string& codigo, Modelo& m) {
    Consulta q(bd, "SELECT \"IDElem\", \"IDCable\", \"Toma\" FROM \"CabElems\" WHERE "
                   "\"Esquema\" = :Esquema ORDER BY rowid");
    q.param("Esquema", codigo);
    while (q.siguiente()) {
        // tomas keeps the first point per (element, cable) pair, while extremos counts every row
        // of the element. Two rows for the same pair therefore give a count of 2 but store one
        // point.
        m.tomas.try_emplace(Par(Entero32(q.valor(0)), Entero32(q.valor(1))), Entero32(q.valor(2)));
        ++m.extremos[Entero32(q.valor(0))];
    }
}

// The stored headend levels and the channel count.
void CargarEsquema(Conexion& bd, const std::string& codigo, Modelo& m) {
    Consulta q(bd, "SELECT \"B0\", \"B1\", \"B2\", \"B3\", \"B4\", \"B5\", \"B6\", \"B7\", "
                   "\"Canales\" FROM \"Esquemas\" WHERE \"Cod\" = :Esquema");
    q.param("Esquema", codigo);
    // Without an Esquemas row, nivelesGuardados and canales keep their defaults. Column kNumBandas
    // is Canales, which follows the eight B columns.
    if (q.siguiente()) {
        for (int b = 0; b < kNumBandas; ++b) m.nivelesGuardados[b] = q.valor(b).comoReal();
        m.canales = Entero32(q.valor(kNumBandas));
    }
}

// The catalogue rows with a class; the active ones are the candidates of the choices.
void CargarAcabados(Conexion& bd, Modelo& m) {
    Consulta q(bd, "SELECT \"Ref\", \"Denominacion\", \"Clase\", \"Activo\", \"FI\", \"MATV\", "
                   "\"Retorno\", \"Exterior\", \"PlantaInicial\", \"PlantaFinal\", \"Cargas\" "
                   "FROM \"Acabados\" WHERE \"Clase\" IS NOT NULL AND \"Clase\" <> '' ORDER BY "
                   "\"Ref\"");
    while (q.siguiente()) {
        FlagsAcabado a;
        a.Ref = q.valor(0).comoTexto();
        a.Denominacion = q.valor(1).comoTexto();
        a.Clase = q.valor(2).comoTexto();
        a.Activo = q.valor(3).comoLogico();
        a.FI = q.valor(4).comoLogico();
        a.MATV = q.valor(5).comoLogico();
        a.Retorno = q.valor(6).comoLogico();
        a.Exterior = q.valor(7).comoLogico();
        a.PlantaInicial = Entero32(q.valor(8));
        a.PlantaFinal = Entero32(q.valor(9));
        a.Cargas = q.valor(10).comoTexto();
        // Only the first row of a Ref enters the map. For the active ones only, candidatos holds
        // pointers to the map's entries, in Ref order.
        const auto [it, nuevo] = m.acabados.try_emplace(a.Ref, std::move(a));
        if (nuevo && it->second.Activo) m.candidatos.push_back(&it->second);
    }
}

// The amplifier modules; a reference given twice keeps its first row.
void CargarAmplificadores(Conexion& bd, Modelo& m) {
    Consulta q(bd, "SELECT \"Ref\", \"Vout\", \"GRet\", \"GSCATV\", \"GSCATV1\", \"GFI1\", "
                   "\"GFI11\", \"GFI2\", \"GFI21\" FROM \"Amplificadores\" ORDER BY rowid");
    while (q.siguiente()) {
        Amplificador a;
        a.ref = q.valor(0).comoTexto();
        a.vout = Entero32(q.valor(1));
        a.gRet = Entero32(q.valor(2));
        a.gScatv = Entero32(q.valor(3));
        a.gScatv1 = Entero32(q.valor(4));
        a.gFi1 = Entero32(q.valor(5));
        a.gFi11 = Entero32(q.valor(6));
        a.gFi2 = Entero32(q.valor(7));
        a.gFi21 = Entero32(q.valor(8));
        // A repeated reference leaves the first module in place.
        m.amplificadores.try_emplace(a.ref, a);
    }
}

// The losses by (Ref, Tipo) and the outlet loss of each tap (Tipo 1) by band.
void CargarPerdidas(Conexion& bd, Modelo& m) {
    // The first run of rows of each (Ref, Tipo) in table order; a later run is not read.
    Consulta q(bd, "SELECT \"Ref\", \"Tipo\", \"Banda\", \"Atenuacion\" FROM \"Atenuac\" "
                   "ORDER BY rowid");
    // actual and enRun track the (Ref, Tipo) of the current run of consecutive rows. destino
    // points at that key's band vector only when this run created it.
    std::pair<std::string, int> actual;
    bool enRun = false;
    VectorBandas* destino = nullptr;
    while (q.siguiente()) {
        std::pair<std::string, int> clave{q.valor(0).comoTexto(), Entero32(q.valor(1))};
        // Example: rows (X,2), (X,2), (Y,1), (X,2). The first two fill X's vector and Y starts its
        // own. The fourth row starts a new run of X whose key already exists, so destino is null
        // and its band is dropped.
        if (!enRun || clave != actual) {
            const auto [it, nuevo] = m.perdidas.try_emplace(clave, VectorBandas{});
            destino = nuevo ? &it->second : nullptr;
            actual = std::move(clave);
            enRun = true;
        }
        const int banda = Entero32(q.valor(2));
        // Bands outside 0..kNumBandas-1 are not stored in perdidas.
        if (destino && banda >= 0 && banda < kNumBandas) (*destino)[banda] = q.valor(3).comoReal();
        // perdidaToma takes Tipo 1 rows from any run, not only the first, and keeps the first loss
        // per (Ref, band).
        if (actual.second == 1)
            m.perdidaToma.try_emplace({actual.first, banda}, q.valor(3).comoReal());
    }
}
} // namespace

// The passes write separate members of one model, so their order does not change the result. An
// unknown code leaves the schematic's collections empty, while the catalogue passes still load.
Modelo Cargar(Conexion& bd, const std::string& codigo) {
    Modelo m;
    CargarElementos(bd, codigo, m);
    CargarConexiones(bd, codigo, m);
    CargarPaginas(bd, codigo, m);
    CargarExtremos(bd, codigo, m);
    CargarEsquema(bd, codigo, m);
    CargarAcabados(bd, m);
    CargarAmplificadores(bd, m);
    CargarPerdidas(bd, m);
    return m;
}

} // namespace vorn::calculo
