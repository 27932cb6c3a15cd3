#include "vorn/solver/Calculo.h"

#include "platform/base/Error.h"
#include "platform/base/Redondeo.h"
#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "platform/datos/Transaccion.h"
#include "platform/ui/ServiciosUI.h"
#include "shared/catalogo/Catalogo.h"
#include "vorn/solver/Conectividad.h"
#include "vorn/solver/Ganancia.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

using compartido::catalogo::Amplificador;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using plataforma::datos::Valor;
using Reloj = std::chrono::steady_clock;

namespace {

struct Arista {
    int Num = 0;
    int IDConectado = 0;
};

struct Elemento : ElementoCalculo {
    AjustesAmplificador Ajustes;
};

struct Pagina {
    std::string Tipo;
    std::string Modo;
};

struct FlagsAcabado {
    bool FI = false;
    bool Retorno = false;
};

// The rows of one element output: a value per band and which bands have one.
struct Fila {
    VectorBandas v{};
    std::uint8_t mascara = 0;
    bool Tiene(TBanda b) const noexcept { return mascara & (1u << b); }
};

std::uint64_t Par(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

// Everything the walk reads, loaded once.
struct Modelo {
    std::unordered_map<int, Elemento> elementos;
    int cabecera = 0; // first "CB" by ID
    std::unordered_map<int, std::vector<Arista>> aristas;
    std::size_t numAristas = 0;
    std::unordered_map<int, Pagina> paginas;
    std::unordered_map<std::string, FlagsAcabado> acabados;
    std::unordered_map<std::string, Amplificador> amplificadores;
    std::map<std::pair<std::string, int>, VectorBandas> perdidas; // first run of (Ref, Tipo)
    std::unordered_map<std::uint64_t, int> tomas;                 // (element, cable) -> Toma
    std::unordered_map<int, int> extremos;                        // element -> cable ends
    VectorBandas nivelesGuardados{};                              // Esquemas.B0..B7

    const Elemento* Buscar(int id) const {
        const auto it = elementos.find(id);
        return it == elementos.end() ? nullptr : &it->second;
    }
    const Amplificador* Amplif(const std::string& ref) const {
        const auto it = amplificadores.find(ref);
        return it == amplificadores.end() ? nullptr : &it->second;
    }
    const VectorBandas* Perdida(const std::string& ref, int tipo) const {
        const auto it = perdidas.find({ref, tipo});
        return it == perdidas.end() ? nullptr : &it->second;
    }
};

int Entero(const Consulta& q, int i) {
    return static_cast<int>(q.valor(i).comoEntero());
}

Modelo Cargar(Conexion& bd, const std::string& codigo) {
    Modelo m;
    {
        Consulta q(bd, "SELECT \"ID\", \"Clase\", \"Descr\", \"Ref\", \"Pagina\", \"Longitud\", "
                       "\"AutoM\", \"Ref2\", \"Aten\", \"AtenRet\", \"AtenFI\", \"Ecual\", "
                       "\"EcualFI\", \"Preac\", \"AtenInsert\", \"EcualInsert\" FROM \"Elementos\" "
                       "WHERE \"Esquema\" = :Esquema AND \"Conectado\" ORDER BY \"ID\"");
        q.param("Esquema", codigo);
        while (q.siguiente()) {
            Elemento e;
            e.ID = Entero(q, 0);
            e.Clase = q.valor(1).comoTexto();
            e.Tipo = ClaseDeCodigo(e.Clase);
            e.Descr = q.valor(2).comoTexto();
            e.Ref = q.valor(3).comoTexto();
            e.Pagina = Entero(q, 4);
            e.Longitud = q.valor(5).comoReal();
            e.AutoM = q.valor(6).comoLogico();
            AjustesAmplificador& a = e.Ajustes;
            a.Ref = e.Ref;
            a.Ref2 = q.valor(7).comoTexto();
            a.Aten = Entero(q, 8);
            a.AtenRet = Entero(q, 9);
            a.AtenFI = Entero(q, 10);
            a.Ecual = Entero(q, 11);
            a.EcualFI = Entero(q, 12);
            a.Preac = Entero(q, 13);
            a.AtenInsert = q.valor(14).comoTexto();
            a.EcualInsert = q.valor(15).comoTexto();
            if (m.cabecera == 0 && e.Tipo == TClaseElemento::CB) m.cabecera = e.ID;
            m.elementos.emplace(e.ID, std::move(e));
        }
    }
    {
        Consulta q(bd, "SELECT \"ID\", \"Num\", \"IDConectado\" FROM \"Conexiones\" WHERE "
                       "\"Esquema\" = :Esquema ORDER BY \"ID\", \"Num\", \"IDConectado\"");
        q.param("Esquema", codigo);
        while (q.siguiente()) {
            m.aristas[Entero(q, 0)].push_back({Entero(q, 1), Entero(q, 2)});
            ++m.numAristas;
        }
    }
    {
        Consulta q(bd, "SELECT \"Numero\", \"Tipo\", \"Modo\" FROM \"Paginas\" WHERE \"Esquema\" = "
                       ":Esquema ORDER BY rowid");
        q.param("Esquema", codigo);
        while (q.siguiente())
            m.paginas.try_emplace(Entero(q, 0),
                                  Pagina{q.valor(1).comoTexto(), q.valor(2).comoTexto()});
    }
    {
        Consulta q(bd, "SELECT \"IDElem\", \"IDCable\", \"Toma\" FROM \"CabElems\" WHERE "
                       "\"Esquema\" = :Esquema ORDER BY rowid");
        q.param("Esquema", codigo);
        while (q.siguiente()) {
            m.tomas.try_emplace(Par(Entero(q, 0), Entero(q, 1)), Entero(q, 2));
            ++m.extremos[Entero(q, 0)];
        }
    }
    {
        Consulta q(bd, "SELECT \"B0\", \"B1\", \"B2\", \"B3\", \"B4\", \"B5\", \"B6\", \"B7\" "
                       "FROM \"Esquemas\" WHERE \"Cod\" = :Esquema");
        q.param("Esquema", codigo);
        if (q.siguiente())
            for (int b = 0; b < kNumBandas; ++b) m.nivelesGuardados[b] = q.valor(b).comoReal();
    }
    {
        Consulta q(bd, "SELECT \"Ref\", \"FI\", \"Retorno\" FROM \"Acabados\" WHERE \"Clase\" IS "
                       "NOT NULL AND \"Clase\" <> '' ORDER BY \"Ref\"");
        while (q.siguiente())
            m.acabados.try_emplace(q.valor(0).comoTexto(),
                                   FlagsAcabado{q.valor(1).comoLogico(), q.valor(2).comoLogico()});
    }
    {
        Consulta q(bd, "SELECT \"Ref\", \"Vout\", \"GRet\", \"GSCATV\", \"GSCATV1\", \"GFI1\", "
                       "\"GFI11\", \"GFI2\", \"GFI21\" FROM \"Amplificadores\" ORDER BY rowid");
        while (q.siguiente()) {
            Amplificador a;
            a.ref = q.valor(0).comoTexto();
            a.vout = Entero(q, 1);
            a.gRet = Entero(q, 2);
            a.gScatv = Entero(q, 3);
            a.gScatv1 = Entero(q, 4);
            a.gFi1 = Entero(q, 5);
            a.gFi11 = Entero(q, 6);
            a.gFi2 = Entero(q, 7);
            a.gFi21 = Entero(q, 8);
            m.amplificadores.try_emplace(a.ref, a);
        }
    }
    {
        // The first run of rows of each (Ref, Tipo) in table order; a later run is not read.
        Consulta q(bd, "SELECT \"Ref\", \"Tipo\", \"Banda\", \"Atenuacion\" FROM \"Atenuac\" "
                       "ORDER BY rowid");
        std::pair<std::string, int> actual;
        bool enRun = false;
        VectorBandas* destino = nullptr;
        while (q.siguiente()) {
            std::pair<std::string, int> clave{q.valor(0).comoTexto(), Entero(q, 1)};
            if (!enRun || clave != actual) {
                const auto [it, nuevo] = m.perdidas.try_emplace(clave, VectorBandas{});
                destino = nuevo ? &it->second : nullptr;
                actual = std::move(clave);
                enRun = true;
            }
            const int banda = Entero(q, 2);
            if (destino && banda >= 0 && banda < kNumBandas)
                (*destino)[banda] = q.valor(3).comoReal();
        }
    }
    return m;
}

bool EsDerivador(TClaseElemento t) {
    return t == TClaseElemento::D2 || t == TClaseElemento::D4 || t == TClaseElemento::DF;
}

bool EsConmutador(TClaseElemento t) {
    return t == TClaseElemento::CM || t == TClaseElemento::C4 || t == TClaseElemento::PA;
}

enum class Marco { Cabecera, Nodo, Traspaso };

struct Visita {
    Marco tipo = Marco::Nodo;
    int nodo = 0;
    int previo = 0;
    VectorBandas entrada{};
    BandasPortadas bandas;
    bool asistido = false;
    Elemento* e = nullptr;
    const std::vector<Arista>* aristas = nullptr;
    std::size_t siguiente = 0;
};

// One node to visit next: reached from previo with this vector and these flags.
struct Hijo {
    Marco tipo = Marco::Nodo;
    int nodo = 0;
    int previo = 0;
    VectorBandas entrada{};
    BandasPortadas bandas;
    bool asistido = false;
};

class Recorrido {
public:
    Recorrido(Modelo& m, const TTablaPuntosConexion& puntos, const EtapasCalculo& etapas,
              InformeCalculo& informe)
        : m(m), puntos(puntos), etapas(etapas), informe(informe) {
        // Revisits are legitimate (two-input elements, switches fed twice), but a schematic
        // that needs more than this many visits per element is cascading them without end.
        limiteVisitas = 64 * (m.elementos.size() + m.numAristas) + 4096;
    }

    void Desde(int cabecera, const BandasPortadas& bandas, bool asistido) {
        Hijo h;
        h.tipo = Marco::Cabecera;
        h.nodo = cabecera;
        h.bandas = bandas;
        h.asistido = asistido;
        Ejecutar(h);
    }

    std::unordered_map<int, std::map<int, Fila>> resultados; // ID -> Num -> row
    std::map<int, Fila> nivelesPagina;                       // Paginas.B0..B7
    std::map<int, std::string> referenciasElegidas;          // Elementos.Ref written

private:
    void Ejecutar(const Hijo& inicio) {
        std::vector<Visita> pila;
        pila.push_back(Entrar(inicio));
        while (!pila.empty()) {
            Visita& v = pila.back();
            if (v.siguiente >= v.aristas->size()) {
                if (--enCamino[v.nodo] == 0) enCamino.erase(v.nodo);
                pila.pop_back();
                continue;
            }
            const Arista a = (*v.aristas)[v.siguiente++];
            if (std::optional<Hijo> h = Procesar(v, a)) pila.push_back(Entrar(*h));
        }
    }

    Visita Entrar(const Hijo& h) {
        if (++informe.Visitas > static_cast<long long>(limiteVisitas))
            throw plataforma::Error(
                "No puede resolverse el esquema: hay demasiados elementos de dos entradas "
                "encadenados y el cálculo no termina.");
        if (enCamino.count(h.nodo)) {
            const Elemento* e = m.Buscar(h.nodo);
            throw plataforma::Error("No puede resolverse el esquema: la señal vuelve al elemento " +
                                        (e ? e->Descr : std::to_string(h.nodo)) +
                                        " por un lazo de conexiones.",
                                    "ID " + std::to_string(h.nodo));
        }
        ++enCamino[h.nodo];
        Visita v;
        v.tipo = h.tipo;
        v.nodo = h.nodo;
        v.previo = h.previo;
        v.entrada = h.entrada;
        v.bandas = h.bandas;
        v.asistido = h.asistido;
        const auto it = m.elementos.find(h.nodo);
        v.e = it == m.elementos.end() ? nullptr : &it->second;
        const auto ia = m.aristas.find(h.nodo);
        v.aristas = ia == m.aristas.end() ? &sinAristas : &ia->second;
        if (!v.e) {
            // Not in the calculation (Conectado false): no class, reference "?", no output.
            v.aristas = &sinAristas;
            return v;
        }
        if (v.tipo != Marco::Nodo) return v;
        const TClaseElemento t = v.e->Tipo;
        if (t == TClaseElemento::PI) {
            const auto ip = m.paginas.find(v.e->Pagina);
            const std::string tipo = ip == m.paginas.end() ? std::string() : ip->second.Tipo;
            v.bandas.FI = v.bandas.FI && (tipo == "F" || tipo == "I");
            v.bandas.Retorno = v.bandas.Retorno && (tipo == "I" || tipo == "S");
        } else if (t != TClaseElemento::PO && t != TClaseElemento::AM && t != TClaseElemento::A2 &&
                   v.e->Ref != "?") {
            Estrechar(v, v.e->Ref);
        }
        return v;
    }

    // Narrows the flags by the catalogue entry of a reference.
    void Estrechar(Visita& v, const std::string& ref) {
        const auto it = m.acabados.find(ref);
        if (it == m.acabados.end()) {
            v.bandas.FI = v.bandas.Retorno = false;
            FaltaCatalogo(*v.e, ref);
            return;
        }
        v.bandas.FI = v.bandas.FI && it->second.FI;
        if (v.asistido && v.e->Tipo == TClaseElemento::C4)
            v.bandas.Retorno = false;
        else
            v.bandas.Retorno = v.bandas.Retorno && it->second.Retorno;
    }

    void FaltaCatalogo(const Elemento& e, const std::string& ref) {
        if (sinCatalogo.insert(Par(e.ID, 0)).second)
            informe.SinCatalogo.push_back(e.Descr + " (" + ref + ")");
    }

    void Agregar(int id, int num, const VectorBandas& v, const BandasPortadas& bandas) {
        Fila& f = resultados[id][num];
        for (TBanda b = 0; b < kNumBandas; ++b)
            if (bandas.Porta(b)) {
                f.v[b] = v[b];
                f.mascara |= static_cast<std::uint8_t>(1u << b);
            }
    }

    std::optional<double> Guardado(int id, int num, TBanda b) const {
        const auto it = resultados.find(id);
        if (it == resultados.end()) return std::nullopt;
        const auto in = it->second.find(num);
        if (in == it->second.end() || !in->second.Tiene(b)) return std::nullopt;
        return in->second.v[b];
    }

    // Per band, the value of the row with the highest Num that has the band.
    Fila LeerResultados(int id) const {
        Fila r;
        const auto it = resultados.find(id);
        if (it == resultados.end()) return r;
        for (const auto& [num, f] : it->second)
            for (TBanda b = 0; b < kNumBandas; ++b)
                if (f.Tiene(b)) {
                    r.v[b] = f.v[b];
                    r.mascara |= static_cast<std::uint8_t>(1u << b);
                }
        return r;
    }

    // A switch keeps what an earlier visit or an earlier output of this visit stored whenever
    // the new vector is lower in some band up to the last band of its stored rows.
    void ReglaConmutador(int id, VectorBandas& out, const BandasPortadas& bandas) const {
        const auto it = resultados.find(id);
        if (it == resultados.end() || it->second.empty()) return;
        const Fila s = LeerResultados(id);
        const Fila& ultima = it->second.rbegin()->second;
        int l = 0;
        for (TBanda b = 0; b < kNumBandas; ++b)
            if (ultima.Tiene(b)) l = b;
        bool menor = false;
        for (TBanda b = 0; b <= l; ++b)
            if (s.Tiene(b) && bandas.Porta(b) && out[b] < s.v[b]) menor = true;
        if (!menor) return;
        for (TBanda b = 0; b <= l; ++b)
            if (s.Tiene(b)) out[b] = s.v[b];
    }

    void Saturacion(const Elemento& e, const VectorBandas& out, const BandasPortadas& bandas) {
        const Amplificador* ref = m.Amplif(e.Ref);
        const Amplificador* ref2 = m.Amplif(e.Ajustes.Ref2);
        for (TBanda b = 0; b < kNumBandas; ++b) {
            if (!bandas.Porta(b)) continue;
            const double nivel =
                static_cast<double>(plataforma::Redondear(m.nivelesGuardados[b])) - out[b];
            if (b <= 5 && ref && nivel > ref->vout) {
                informe.Saturaciones.push_back("El amplificador " + e.Descr +
                                               " está saturado en SCATV");
                return;
            }
            if (b >= 6 && ref2 && nivel > ref2->vout) {
                informe.Saturaciones.push_back("El amplificador " + e.Descr +
                                               " está saturado en FI");
                return;
            }
        }
    }

    // The amplifier modules of a set, noting a reference that names no catalogue row.
    const Amplificador* Modulo(const Elemento& e, const std::string& ref) {
        if (!HayModulo(ref)) return nullptr;
        const Amplificador* a = m.Amplif(ref);
        if (!a) FaltaCatalogo(e, ref);
        return a;
    }

    // Output of a passive element at point p; nullopt when its loss rows are missing.
    std::optional<VectorBandas> Pasivo(const Elemento& e, int p, const VectorBandas& in) {
        const int tipo = puntos.Punto(e.Tipo, p).Tipo;
        const VectorBandas* perdida = m.Perdida(e.Ref, tipo);
        if (!perdida) {
            FaltaCatalogo(e, e.Ref);
            return std::nullopt;
        }
        VectorBandas out = in;
        for (TBanda b = 0; b < kNumBandas; ++b) out[b] += (*perdida)[b];
        return out;
    }

    std::optional<Hijo> Procesar(Visita& v, const Arista& a) {
        Hijo h;
        h.nodo = a.IDConectado;
        h.previo = v.nodo;
        h.asistido = v.asistido;
        if (v.tipo == Marco::Cabecera) {
            Agregar(v.nodo, a.Num, VectorBandas{}, v.bandas);
            h.bandas = v.bandas;
            return h;
        }
        if (v.tipo == Marco::Traspaso) {
            Agregar(v.nodo, a.Num, v.entrada, v.bandas);
            h.entrada = v.entrada;
            h.bandas = v.bandas;
            h.asistido = false;
            return h;
        }
        Elemento& e = *v.e;
        const TClaseElemento t = e.Tipo;
        if (v.asistido && EsDerivador(t) && e.AutoM && etapas.ElegirDerivador) {
            if (std::optional<std::string> ref = etapas.ElegirDerivador(e, v.entrada)) {
                e.Ref = e.Ajustes.Ref = *ref;
                referenciasElegidas[e.ID] = *ref;
                if (*ref != "?") Estrechar(v, *ref);
            }
        }
        if (e.Ref == "?" && t != TClaseElemento::AM && t != TClaseElemento::A2) return std::nullopt;

        const VectorBandas& in = v.entrada;
        VectorBandas out = in;
        int num = a.Num;
        switch (t) {
        case TClaseElemento::CC: {
            const VectorBandas* perdida = m.Perdida(e.Ref, -1);
            if (!perdida) {
                FaltaCatalogo(e, e.Ref);
                return std::nullopt;
            }
            for (TBanda b = 0; b < kNumBandas; ++b) out[b] = in[b] + e.Longitud * (*perdida)[b];
            num = -1;
            break;
        }
        case TClaseElemento::AM: {
            const VectorBandas g =
                GananciaAmplificador(e.Ajustes, Modulo(e, e.Ref), Modulo(e, e.Ajustes.Ref2));
            for (TBanda b = 0; b < kNumBandas; ++b) out[b] = in[b] - g[b];
            Saturacion(e, out, v.bandas);
            break;
        }
        case TClaseElemento::A2: {
            const VectorBandas g = GananciaAmplificador2(e.Ajustes, Modulo(e, e.Ref),
                                                         Modulo(e, e.Ajustes.Ref2), a.Num);
            for (TBanda b = 0; b < kNumBandas; ++b) out[b] = in[b] - g[b];
            Saturacion(e, out, v.bandas);
            break;
        }
        case TClaseElemento::A3:
        case TClaseElemento::CO: {
            const auto it = m.tomas.find(Par(e.ID, v.previo));
            const int llegada = it == m.tomas.end() ? 0 : it->second;
            const bool mezclador = t == TClaseElemento::CO;
            auto guardado = [&](TBanda b) { return Guardado(e.ID, 3, b).value_or(0.0); };
            if (llegada == 2) {
                for (TBanda b = 0; b <= 5; ++b) out[b] = in[b] + (mezclador ? 2.0 : 1.5);
                for (TBanda b = 6; b <= 7; ++b) out[b] = guardado(b);
            } else if (mezclador) {
                for (TBanda b = 6; b <= 7; ++b) out[b] = in[b] + 1.5;
                for (TBanda b = 0; b <= 5; ++b)
                    out[b] = static_cast<double>(plataforma::Redondear(guardado(b)));
            } else {
                const VectorBandas g =
                    GananciaAmplificador(e.Ajustes, m.Amplif(e.Ref), Modulo(e, e.Ajustes.Ref2));
                for (TBanda b = 6; b <= 7; ++b) out[b] = in[b] - g[b];
                for (TBanda b = 0; b <= 5; ++b) out[b] = guardado(b);
            }
            if (mezclador) {
                const auto ie = m.extremos.find(e.ID);
                if (ie == m.extremos.end() || ie->second < 3) out[6] = out[7] = 80.0;
            } else {
                Saturacion(e, out, v.bandas);
            }
            num = 3;
            break;
        }
        case TClaseElemento::PO:
            return Salida(v, a);
        case TClaseElemento::PI:
            num = 1;
            break;
        case TClaseElemento::C:
        case TClaseElemento::B:
            if (const VectorBandas* toma = m.Perdida(e.Ref, -1)) {
                VectorBandas o = in;
                for (TBanda b = 0; b < kNumBandas; ++b) o[b] += (*toma)[b];
                Agregar(e.ID, -1, o, v.bandas);
            } else {
                FaltaCatalogo(e, e.Ref);
            }
            [[fallthrough]];
        default: {
            std::optional<VectorBandas> o = Pasivo(e, a.Num, in);
            if (!o) return std::nullopt;
            out = *o;
            if (EsConmutador(t)) ReglaConmutador(e.ID, out, v.bandas);
        }
        }
        Agregar(e.ID, num, out, v.bandas);
        if (a.IDConectado == 0) return std::nullopt; // an outlet ends its line
        h.entrada = out;
        h.bandas = v.bandas;
        return h;
    }

    // A page output connector: no loss; its page keeps the vector. The assisted walk hands a
    // line that enters an automatic page over to the automatic walk.
    std::optional<Hijo> Salida(Visita& v, const Arista& a) {
        const Elemento& e = *v.e;
        Agregar(e.ID, 1, v.entrada, v.bandas);
        Fila& pagina = nivelesPagina[e.Pagina];
        for (TBanda b = 0; b < kNumBandas; ++b)
            if (v.bandas.Porta(b)) {
                pagina.v[b] = v.entrada[b];
                pagina.mascara |= static_cast<std::uint8_t>(1u << b);
            }
        Hijo h;
        h.nodo = a.IDConectado;
        h.previo = e.ID;
        h.entrada = v.entrada;
        h.bandas = v.bandas;
        h.asistido = v.asistido;
        if (!v.asistido) return h;
        const int destino = PaginaDeReferencia(e.Ref);
        if (destino < 0)
            throw plataforma::Error("No puede resolverse el esquema: el conector " + e.Descr +
                                        " no indica un número de página.",
                                    "Ref '" + e.Ref + "'");
        const auto ip = m.paginas.find(destino);
        if (ip == m.paginas.end() || ip->second.Modo != "P") return h;
        // Continued behind the connector in automatic mode, from what the connector stored.
        if (etapas.AntesDeAutomatico) etapas.AntesDeAutomatico(destino, e.ID);
        const std::vector<Arista>& propias = *v.aristas;
        const Fila f = LeerResultados(e.ID);
        h.tipo = Marco::Traspaso;
        h.nodo = propias.front().IDConectado;
        h.entrada = f.v;
        h.bandas.Retorno = f.Tiene(0);
        h.bandas.FI = f.Tiene(6) || f.Tiene(7);
        h.asistido = false;
        return h;
    }

    Modelo& m;
    const TTablaPuntosConexion& puntos;
    const EtapasCalculo& etapas;
    InformeCalculo& informe;
    std::size_t limiteVisitas = 0;
    std::unordered_map<int, int> enCamino;
    std::unordered_set<std::uint64_t> sinCatalogo;
    const std::vector<Arista> sinAristas;
};

void Escribir(Conexion& bd, const std::string& codigo, const Recorrido& r,
              InformeCalculo& informe) {
    Consulta(bd, "DELETE FROM \"Resultado\" WHERE \"Esquema\" = :Esquema")
        .param("Esquema", codigo)
        .ejecutar();
    struct FilaSql {
        int id, num, banda;
        double valor;
    };
    std::vector<FilaSql> filas;
    for (const auto& [id, porNum] : r.resultados)
        for (const auto& [num, f] : porNum)
            for (TBanda b = 0; b < kNumBandas; ++b)
                if (f.Tiene(b)) filas.push_back({id, num, b, f.v[b]});
    std::sort(filas.begin(), filas.end(), [](const FilaSql& x, const FilaSql& y) {
        return std::tie(x.id, x.num, x.banda) < std::tie(y.id, y.num, y.banda);
    });
    constexpr std::size_t kPorSentencia = 100;
    std::unique_ptr<Consulta> llena;
    for (std::size_t i = 0; i < filas.size(); i += kPorSentencia) {
        const std::size_t n = std::min(kPorSentencia, filas.size() - i);
        std::unique_ptr<Consulta> parcial;
        Consulta* q = nullptr;
        auto sql = [&] {
            std::string s = "INSERT INTO \"Resultado\" (\"Esquema\", \"ID\", \"Num\", \"Banda\", "
                            "\"Atenuacion\") VALUES ";
            for (std::size_t k = 0; k < n; ++k) s += k ? ", (?1, ?, ?, ?, ?)" : "(?1, ?, ?, ?, ?)";
            return s;
        };
        if (n == kPorSentencia) {
            if (!llena) llena = std::make_unique<Consulta>(bd, sql());
            llena->reiniciar();
            q = llena.get();
        } else {
            parcial = std::make_unique<Consulta>(bd, sql());
            q = parcial.get();
        }
        q->param(1, Valor(codigo));
        for (std::size_t k = 0; k < n; ++k) {
            const FilaSql& f = filas[i + k];
            const int pos = 2 + 4 * static_cast<int>(k);
            q->param(pos, Valor(f.id));
            q->param(pos + 1, Valor(f.num));
            q->param(pos + 2, Valor(f.banda));
            q->param(pos + 3, Valor(f.valor));
        }
        q->ejecutar();
    }
    informe.FilasResultado = static_cast<int>(filas.size());

    for (const auto& [pagina, f] : r.nivelesPagina) {
        std::string sql = "UPDATE \"Paginas\" SET ";
        bool primera = true;
        for (TBanda b = 0; b < kNumBandas; ++b)
            if (f.Tiene(b)) {
                sql +=
                    (primera ? "\"B" : ", \"B") + std::to_string(b) + "\" = :B" + std::to_string(b);
                primera = false;
            }
        sql += " WHERE \"Esquema\" = :Esquema AND \"Numero\" = :Numero";
        Consulta q(bd, sql);
        for (TBanda b = 0; b < kNumBandas; ++b)
            if (f.Tiene(b)) q.param("B" + std::to_string(b), Valor(f.v[b]));
        q.param("Esquema", codigo).param("Numero", pagina).ejecutar();
    }
    for (const auto& [id, ref] : r.referenciasElegidas)
        Consulta(bd, "UPDATE \"Elementos\" SET \"Ref\" = :Ref WHERE \"Esquema\" = :Esquema AND "
                     "\"ID\" = :ID")
            .param("Ref", ref)
            .param("Esquema", codigo)
            .param("ID", id)
            .ejecutar();
}

} // namespace

InformeCalculo CalcularNiveles(Conexion& bd, const std::string& codigo, int paginaCabecera,
                               const TTablaPuntosConexion& puntos, ContextoCalculo& ctx,
                               const EtapasCalculo& etapas) {
    InformeCalculo informe;
    Transaccion t(bd);
    auto inicio = Reloj::now();
    Modelo m = Cargar(bd, codigo);
    informe.Carga = Reloj::now() - inicio;

    inicio = Reloj::now();
    Recorrido r(m, puntos, etapas, informe);
    const auto ip = m.paginas.find(paginaCabecera);
    if (ip != m.paginas.end()) {
        informe.Calculado = true;
        const BandasPortadas bandas = BandasDeTipoPagina(ip->second.Tipo);
        informe.Automatico = ip->second.Modo == "P";
        if (informe.Automatico) {
            if (etapas.AntesDeAutomatico) etapas.AntesDeAutomatico(paginaCabecera, 0);
            if (m.cabecera) r.Desde(m.cabecera, bandas, false);
        } else {
            // The assisted calculation solves from the headend levels the user stored.
            for (TBanda b = 0; b <= 5; ++b) ctx.NivelCabecera[b] = m.nivelesGuardados[b];
            if (bandas.FI)
                for (TBanda b = 6; b <= 7; ++b) ctx.NivelCabecera[b] = m.nivelesGuardados[b];
            const Elemento* cb = m.Buscar(m.cabecera);
            if (cb && cb->Pagina == paginaCabecera) r.Desde(m.cabecera, bandas, true);
        }
    }
    informe.Recorrido = Reloj::now() - inicio;

    inicio = Reloj::now();
    Escribir(bd, codigo, r, informe);
    t.confirmar();
    informe.Escritura = Reloj::now() - inicio;
    return informe;
}

void MostrarAvisos(const InformeCalculo& informe) {
    namespace ui = plataforma::ui;
    for (const std::string& s : informe.Saturaciones)
        ui::mostrarMensaje(QString::fromStdString(s), ui::tituloAplicacion(), ui::Icono::Ninguno);
    if (informe.SinCatalogo.empty()) return;
    std::string lista;
    for (std::size_t i = 0; i < informe.SinCatalogo.size(); ++i) {
        if (i == 20) {
            lista += "\r...";
            break;
        }
        lista += "\r" + informe.SinCatalogo[i];
    }
    ui::mostrarMensaje(
        QString::fromStdString("Faltan datos del catálogo para estos elementos; la señal no se "
                               "calcula detrás de ellos :" +
                               lista),
        QStringLiteral("ERROR"), ui::Icono::Error);
}

int LocalizarCabecera(Conexion& bd, const std::string& codigo, int& pagina) {
    Consulta q(bd, "SELECT \"ID\", \"Pagina\" FROM \"Elementos\" WHERE \"Esquema\" = :Esquema "
                   "AND \"Clase\" = 'CB' ORDER BY \"ID\" LIMIT 1");
    q.param("Esquema", codigo);
    if (!q.siguiente()) {
        pagina = 0;
        return 0;
    }
    pagina = static_cast<int>(q.valor(1).comoEntero());
    return static_cast<int>(q.valor(0).comoEntero());
}

} // namespace vorn
