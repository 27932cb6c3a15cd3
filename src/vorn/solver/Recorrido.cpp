#include "vorn/solver/Recorrido.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Redondeo.h"
#include "vorn/solver/Conectividad.h"
#include "vorn/solver/EleccionCalculo.h"

#include <string>

namespace vorn::calculo {

using compartido::catalogo::Amplificador;

Recorrido::Recorrido(Modelo& modelo, const TTablaPuntosConexion& tabla,
                     const EtapasCalculo& etapasCalculo, const ContextoCalculo& contexto,
                     InformeCalculo& informeCalculo)
    : mModelo(modelo), mPuntos(tabla), mEtapas(etapasCalculo), mContexto(contexto),
      mInforme(informeCalculo) {
    mLimiteVisitas = 64 * (mModelo.elementos.size() + mModelo.numAristas) + 4096;
}

void Recorrido::Desde(int cabecera, const BandasPortadas& bandas, bool asistido) {
    Hijo h;
    h.tipo = Marco::Cabecera;
    h.nodo = cabecera;
    h.bandas = bandas;
    h.asistido = asistido;
    Ejecutar(h);
}

void Recorrido::PrepararAutomatico(int pagina, int inicio) {
    if (!plantasAsignadas) {
        AsignarPlantas(mModelo, mPuntos);
        ElegirReferencias(mModelo, referenciasElegidas);
        plantasAsignadas = true;
    }
    if (mEtapas.AntesDeAutomatico) mEtapas.AntesDeAutomatico(pagina, inicio);
}

void Recorrido::Ejecutar(const Hijo& inicio) {
    std::vector<Visita> pila;
    pila.push_back(Entrar(inicio));
    while (!pila.empty()) {
        Visita& v = pila.back();
        if (v.siguiente >= v.aristas->size()) {
            if (--mEnCamino[v.nodo] == 0) mEnCamino.erase(v.nodo);
            pila.pop_back();
            continue;
        }
        const Arista a = (*v.aristas)[v.siguiente++];
        if (std::optional<Hijo> h = Procesar(v, a)) pila.push_back(Entrar(*h));
    }
}

Recorrido::Visita Recorrido::Entrar(const Hijo& h) {
    if (++mInforme.Visitas > static_cast<long long>(mLimiteVisitas))
        throw plataforma::Error(
            "No puede resolverse el esquema: hay demasiados elementos de dos entradas "
            "encadenados y el cálculo no termina.");
    if (mEnCamino.count(h.nodo)) {
        const Elemento* e = mModelo.Buscar(h.nodo);
        throw plataforma::Error("No puede resolverse el esquema: la señal vuelve al elemento " +
                                    (e ? e->Descr : std::to_string(h.nodo)) +
                                    " por un lazo de conexiones.",
                                "ID " + std::to_string(h.nodo));
    }
    ++mEnCamino[h.nodo];
    Visita v{h};
    const auto it = mModelo.elementos.find(h.nodo);
    v.e = it == mModelo.elementos.end() ? nullptr : &it->second;
    const auto ia = mModelo.aristas.find(h.nodo);
    v.aristas = ia == mModelo.aristas.end() ? &mSinAristas : &ia->second;
    if (!v.e) {
        // Not in the calculation (Conectado false): no class, reference "?", no output.
        v.aristas = &mSinAristas;
        return v;
    }
    if (v.tipo != Marco::Nodo) return v;
    const TClaseElemento t = v.e->Tipo;
    if (t == TClaseElemento::PI) {
        const auto ip = mModelo.paginas.find(v.e->Pagina);
        const std::string tipo = ip == mModelo.paginas.end() ? std::string() : ip->second.Tipo;
        v.bandas.FI = v.bandas.FI && (tipo == "F" || tipo == "I");
        v.bandas.Retorno = v.bandas.Retorno && (tipo == "I" || tipo == "S");
    } else if (t != TClaseElemento::PO && t != TClaseElemento::AM && t != TClaseElemento::A2 &&
               v.e->Ref != "?") {
        Estrechar(v, v.e->Ref);
    }
    return v;
}

// Narrows the flags by the catalogue entry of a reference.
void Recorrido::Estrechar(Visita& v, const std::string& ref) {
    const auto it = mModelo.acabados.find(ref);
    if (it == mModelo.acabados.end()) {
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

void Recorrido::FaltaCatalogo(const Elemento& e, const std::string& ref) {
    if (mSinCatalogo.insert(Par(e.ID, 0)).second)
        mInforme.SinCatalogo.push_back(e.Descr + " (" + ref + ")");
}

void Recorrido::Agregar(int id, int num, const VectorBandas& v, const BandasPortadas& bandas) {
    Fila& f = resultados[id][num];
    for (TBanda b = 0; b < kNumBandas; ++b)
        if (bandas.Porta(b)) {
            f.v[b] = v[b];
            f.mascara |= static_cast<std::uint8_t>(1u << b);
        }
}

std::optional<double> Recorrido::Guardado(int id, int num, TBanda b) const {
    const auto it = resultados.find(id);
    if (it == resultados.end()) return std::nullopt;
    const auto in = it->second.find(num);
    if (in == it->second.end() || !in->second.Tiene(b)) return std::nullopt;
    return in->second.v[b];
}

// Per band, the value of the row with the highest Num that has the band.
Fila Recorrido::LeerResultados(int id) const {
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
void Recorrido::ReglaConmutador(int id, VectorBandas& out, const BandasPortadas& bandas) const {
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

void Recorrido::Saturacion(const Elemento& e, const VectorBandas& out,
                           const BandasPortadas& bandas) {
    salidasAmplificador.push_back({&e, out, bandas});
}

// The amplifier modules of a set, noting a reference that names no catalogue row.
const Amplificador* Recorrido::Modulo(const Elemento& e, const std::string& ref) {
    if (!HayModulo(ref)) return nullptr;
    const Amplificador* a = mModelo.Amplif(ref);
    if (!a) FaltaCatalogo(e, ref);
    return a;
}

// Output of a passive element at point p; nullopt when its loss rows are missing.
std::optional<VectorBandas> Recorrido::Pasivo(const Elemento& e, int p, const VectorBandas& in) {
    const int tipo = mPuntos.Punto(e.Tipo, p).Tipo;
    const VectorBandas* perdida = mModelo.Perdida(e.Ref, tipo);
    if (!perdida) {
        FaltaCatalogo(e, e.Ref);
        return std::nullopt;
    }
    VectorBandas out = in;
    for (TBanda b = 0; b < kNumBandas; ++b) out[b] += (*perdida)[b];
    return out;
}

std::optional<Recorrido::Hijo> Recorrido::Procesar(Visita& v, const Arista& a) {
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
    if (v.asistido && EsDerivador(t) && e.AutoM && !v.derivadorElegido) ElegirDerivadorDeVisita(v);
    if (e.Ref == "?" && t != TClaseElemento::AM && t != TClaseElemento::A2) return std::nullopt;
    if (t == TClaseElemento::PO) return Salida(v, a);

    int num = a.Num;
    const std::optional<VectorBandas> out = Transferir(v, a, num);
    if (!out) return std::nullopt;
    Agregar(e.ID, num, *out, v.bandas);
    if (a.IDConectado == 0) return std::nullopt; // an outlet ends its line
    h.entrada = *out;
    h.bandas = v.bandas;
    return h;
}

// A tap of an assisted walk left to the program, chosen once per visit: every output edge
// sees the same input.
void Recorrido::ElegirDerivadorDeVisita(Visita& v) {
    Elemento& e = *v.e;
    v.derivadorElegido = true;
    std::optional<std::string> ref =
        mEtapas.ElegirDerivador ? mEtapas.ElegirDerivador(e, v.entrada)
                                : ElegirDerivador(mModelo, mContexto.NivelCabecera, e, v.entrada);
    if (ref) {
        e.Ref = e.Ajustes.Ref = *ref;
        referenciasElegidas[e.ID] = *ref;
        if (*ref != "?") Estrechar(v, *ref);
    }
}

// The vector at the output of edge a by the element's class, and the Num its row is written
// under; nullopt when the element's catalogue rows are missing.
std::optional<VectorBandas> Recorrido::Transferir(Visita& v, const Arista& a, int& num) {
    const Elemento& e = *v.e;
    const TClaseElemento t = e.Tipo;
    switch (t) {
    case TClaseElemento::CC:
        num = -1;
        return Cable(e, v.entrada);
    case TClaseElemento::AM:
    case TClaseElemento::A2:
        return Amplificar(v, a);
    case TClaseElemento::A3:
    case TClaseElemento::CO:
        num = 3;
        return DosEntradas(v);
    case TClaseElemento::PI:
        num = 1;
        return v.entrada;
    case TClaseElemento::C:
    case TClaseElemento::B:
        TomaDeCaja(v);
        [[fallthrough]];
    default: {
        std::optional<VectorBandas> out = Pasivo(e, a.Num, v.entrada);
        if (out && EsConmutador(t)) ReglaConmutador(e.ID, *out, v.bandas);
        return out;
    }
    }
}

// A cable: its loss per unit of length times its length.
std::optional<VectorBandas> Recorrido::Cable(const Elemento& e, const VectorBandas& in) {
    const VectorBandas* perdida = mModelo.Perdida(e.Ref, -1);
    if (!perdida) {
        FaltaCatalogo(e, e.Ref);
        return std::nullopt;
    }
    VectorBandas out = in;
    for (TBanda b = 0; b < kNumBandas; ++b) out[b] = in[b] + e.Longitud * (*perdida)[b];
    return out;
}

// An amplifier set ("AM") or a two-output one ("A2", by output): the gain subtracts.
VectorBandas Recorrido::Amplificar(const Visita& v, const Arista& a) {
    const Elemento& e = *v.e;
    const VectorBandas g =
        e.Tipo == TClaseElemento::AM
            ? GananciaAmplificador(e.Ajustes, Modulo(e, e.Ref), Modulo(e, e.Ajustes.Ref2))
            : GananciaAmplificador2(e.Ajustes, Modulo(e, e.Ref), Modulo(e, e.Ajustes.Ref2), a.Num);
    VectorBandas out = v.entrada;
    for (TBanda b = 0; b < kNumBandas; ++b) out[b] = v.entrada[b] - g[b];
    Saturacion(e, out, v.bandas);
    return out;
}

// The two-input amplifier "A3" and the combiner "CO": the input a visit arrives at gives its
// bands; the others keep what the common output stored before.
VectorBandas Recorrido::DosEntradas(const Visita& v) {
    const Elemento& e = *v.e;
    const VectorBandas& in = v.entrada;
    VectorBandas out = in;
    const auto it = mModelo.tomas.find(Par(e.ID, v.previo));
    const int llegada = it == mModelo.tomas.end() ? 0 : it->second;
    const bool mezclador = e.Tipo == TClaseElemento::CO;
    auto guardado = [&](TBanda b) { return Guardado(e.ID, 3, b).value_or(0.0); };
    // The amplifier's gains are the dialogs' own: terrestrial bands pass at a fixed step, the IF
    // bands take the IF module's gain.
    const VectorBandas g =
        mezclador ? VectorBandas{} : GananciaAmplificador3(e.Ajustes, Modulo(e, e.Ajustes.Ref2));
    if (llegada == 2) {
        for (TBanda b = 0; b <= 5; ++b) out[b] = mezclador ? in[b] + 2.0 : in[b] - g[b];
        for (TBanda b = 6; b <= 7; ++b) out[b] = guardado(b);
    } else if (mezclador) {
        for (TBanda b = 6; b <= 7; ++b) out[b] = in[b] + 1.5;
        for (TBanda b = 0; b <= 5; ++b)
            out[b] = static_cast<double>(plataforma::Redondear(guardado(b)));
    } else {
        for (TBanda b = 6; b <= 7; ++b) out[b] = in[b] - g[b];
        for (TBanda b = 0; b <= 5; ++b) out[b] = guardado(b);
    }
    if (mezclador) {
        const auto ie = mModelo.extremos.find(e.ID);
        if (ie == mModelo.extremos.end() || ie->second < 3) out[6] = out[7] = 80.0;
    } else {
        Saturacion(e, out, v.bandas);
    }
    return out;
}

// The outlet of a pass-through box, written beside its through outputs.
void Recorrido::TomaDeCaja(const Visita& v) {
    const Elemento& e = *v.e;
    if (const VectorBandas* toma = mModelo.Perdida(e.Ref, -1)) {
        VectorBandas o = v.entrada;
        for (TBanda b = 0; b < kNumBandas; ++b) o[b] += (*toma)[b];
        Agregar(e.ID, -1, o, v.bandas);
    } else {
        FaltaCatalogo(e, e.Ref);
    }
}

// A page output connector: no loss; its page keeps the vector. The assisted walk hands a
// line that enters an automatic page over to the automatic walk.
std::optional<Recorrido::Hijo> Recorrido::Salida(Visita& v, const Arista& a) {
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
    const auto ip = mModelo.paginas.find(destino);
    if (ip == mModelo.paginas.end() || ip->second.Modo != "P") return h;
    // Continued behind the connector in automatic mode, from what the connector stored.
    PrepararAutomatico(destino, e.ID);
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

} // namespace vorn::calculo
