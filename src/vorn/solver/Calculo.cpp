#include "vorn/solver/Calculo.h"

#include "vorn/solver/CargaCalculo.h"
#include "vorn/solver/EleccionCalculo.h"
#include "vorn/solver/Recorrido.h"

#include "platform/base/Error.h"
#include "platform/base/Redondeo.h"
#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "platform/datos/Transaccion.h"
#include "platform/ui/ServiciosUI.h"
#include "shared/Numeros.h"
#include "shared/catalogo/Catalogo.h"
#include "vorn/model/Paleta.h"
#include "vorn/model/ResumenEsquema.h"
#include "vorn/solver/Conectividad.h"
#include "vorn/solver/FilasEsquema.h"
#include "vorn/solver/Ganancia.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

using compartido::catalogo::Amplificador;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using plataforma::datos::Valor;
using Reloj = std::chrono::steady_clock;
using namespace calculo;

namespace {

// The walk-time saturation warnings, by the headend levels given.
void AvisarSaturaciones(const Modelo& m, const FilasRecorrido& r, const VectorBandas& niveles,
                        InformeCalculo& informe) {
    for (const FilasRecorrido::SalidaAmplificador& s : r.salidasAmplificador) {
        const Amplificador* ref = m.Amplif(s.e->Ref);
        const Amplificador* ref2 = m.Amplif(s.e->Ajustes.Ref2);
        for (TBanda b = 0; b < kNumBandas; ++b) {
            if (!s.bandas.Porta(b)) continue;
            const double nivel =
                static_cast<double>(plataforma::Redondear(niveles[b])) - s.salida[b];
            if (b <= 5 && ref && nivel > ref->vout) {
                informe.Saturaciones.push_back("El amplificador " + s.e->Descr +
                                               " está saturado en SCATV");
                break;
            }
            if (b >= 6 && ref2 && nivel > ref2->vout) {
                informe.Saturaciones.push_back("El amplificador " + s.e->Descr +
                                               " está saturado en FI");
                break;
            }
        }
    }
}

// The outlet outputs of the walk (Num -1 of boxes and outlets): element -> its row.
std::vector<std::pair<const Elemento*, const Fila*>> SalidasToma(const Modelo& m,
                                                                 const Recorrido& r) {
    std::vector<std::pair<const Elemento*, const Fila*>> tomas;
    for (const auto& [id, porNum] : r.resultados) {
        const Elemento* e = m.Buscar(id);
        const auto it = porNum.find(-1);
        if (e && EsToma(e->Tipo) && it != porNum.end()) tomas.emplace_back(e, &it->second);
    }
    std::sort(tomas.begin(), tomas.end(),
              [](const auto& x, const auto& y) { return x.first->ID < y.first->ID; });
    return tomas;
}

// Headend levels of an automatic solve: in each band from the lowest to the highest band of
// the results (6 and 7 only with IF), the worst outlet's attenuation plus the outlet minimum.
VectorBandas DerivarNiveles(const Modelo& m, const Recorrido& r, const ContextoCalculo& ctx,
                            const BandasPortadas& bandas) {
    VectorBandas niveles = ctx.NivelCabecera;
    int menor = kNumBandas, mayor = -1;
    for (const auto& [id, porNum] : r.resultados)
        for (const auto& [num, f] : porNum)
            for (TBanda b = 0; b < kNumBandas; ++b)
                if (f.Tiene(b)) {
                    menor = std::min(menor, b);
                    mayor = std::max(mayor, b);
                }
    const auto tomas = SalidasToma(m, r);
    for (TBanda b = menor; b <= mayor; ++b) {
        if (b >= 6 && !bandas.FI) continue;
        std::optional<double> peor;
        for (const auto& [e, f] : tomas)
            if (f->Tiene(b) && (!peor || f->v[b] > *peor)) peor = f->v[b];
        niveles[b] = compartido::RedondearDosDecimales(peor.value_or(0.0) + ctx.NivelTomaMin[b]);
    }
    return niveles;
}

// Colours and best/worst marks the checks leave on the elements.
struct Marcas {
    std::map<int, int> color;
    std::map<int, std::string> maxMin;
};

// Whether a cable's reference belongs to the family named by a Cargas character: "5" and "B"
// are the families of the catalogue's cables (their own Cargas), "E" and "F" take both.
bool FamiliaAcepta(const Modelo& m, char familia, const std::string& cable) {
    const auto it = m.acabados.find(cable);
    if (it == m.acabados.end() || it->second.Clase != "CC" || it->second.Cargas.empty())
        return false;
    const char propia = it->second.Cargas[0];
    if (familia == 'E' || familia == 'F') return propia == '5' || propia == 'B';
    return (familia == '5' || familia == 'B') && propia == familia;
}

bool NombraFamilia(char c) {
    return c == '5' || c == 'B' || c == 'E' || c == 'F';
}

bool CableCompatible(const Modelo& m, const std::string& cable, const Elemento& origen, int punto,
                     const Elemento* destino) {
    if (const auto it = m.acabados.find(origen.Ref); it != m.acabados.end()) {
        std::size_t i = 0;
        if (origen.Tipo == TClaseElemento::D2)
            i = punto == 3 ? 0 : 1;
        else if (origen.Tipo == TClaseElemento::D4)
            i = 1;
        const std::string& cargas = it->second.Cargas;
        if (i >= cargas.size() || !FamiliaAcepta(m, cargas[i], cable)) return false;
    }
    if (!destino) return true;
    const auto it = m.acabados.find(destino->Ref);
    if (it == m.acabados.end() || it->second.Cargas.empty() || !NombraFamilia(it->second.Cargas[0]))
        return true;
    return FamiliaAcepta(m, it->second.Cargas[0], cable);
}

// The cable check: each cable between the element that feeds it and the one it feeds (across
// a page connector pair, the cable that continues it must be the same reference).
void ComprobarCables(const Modelo& m, InformeCalculo& informe) {
    std::vector<const Elemento*> cables;
    for (const auto& [id, e] : m.elementos)
        if (e.Tipo == TClaseElemento::CC) cables.push_back(&e);
    std::sort(cables.begin(), cables.end(),
              [](const Elemento* x, const Elemento* y) { return x->ID < y->ID; });
    auto primera = [&m](int id) -> const Arista* {
        const auto it = m.aristas.find(id);
        return it == m.aristas.end() || it->second.empty() ? nullptr : &it->second.front();
    };
    for (const Elemento* k : cables) {
        // Its rows by descending Num: the feeding element's output, then its own row.
        struct FilaCable {
            int id, num, conectado;
        };
        std::vector<FilaCable> filas;
        if (const auto it = m.aristas.find(k->ID); it != m.aristas.end())
            for (const Arista& a : it->second) filas.push_back({k->ID, a.Num, a.IDConectado});
        if (const auto it = m.entrantes.find(k->ID); it != m.entrantes.end())
            for (const auto& [id, a] : it->second) filas.push_back({id, a.Num, a.IDConectado});
        if (filas.size() < 2) continue;
        std::sort(filas.begin(), filas.end(), [](const FilaCable& x, const FilaCable& y) {
            return std::tie(y.num, x.id, x.conectado) < std::tie(x.num, y.id, y.conectado);
        });
        const int idA = filas[0].id == k->ID ? filas[0].conectado : filas[0].id;
        const int punto = filas[0].num;
        const int idB = filas[1].id == k->ID ? filas[1].conectado : filas[1].id;
        const Elemento* a = m.Buscar(idA);
        const Elemento* b = m.Buscar(idB);
        if (!a || a->Tipo == TClaseElemento::PI) continue;
        std::string cable = k->Ref;
        if (b && b->Tipo == TClaseElemento::PO) {
            const Arista* aPi = primera(b->ID);
            const Arista* aK2 = aPi ? primera(aPi->IDConectado) : nullptr;
            const Elemento* k2 = aK2 ? m.Buscar(aK2->IDConectado) : nullptr;
            const Arista* aC = k2 ? primera(k2->ID) : nullptr;
            if (!aC) continue;
            const Elemento* c = m.Buscar(aC->IDConectado);
            if (k2->Ref != cable) {
                informe.CablesPagina += a->Descr + " y " + (c ? c->Descr : std::string()) + " - ";
                continue;
            }
            b = c;
        }
        if (!CableCompatible(m, cable, *a, punto, b))
            informe.CablesIncompatibles +=
                a->Descr + " y " + (b ? b->Descr : std::string()) + " - ";
    }
}

// The level checks of the headend and the outlets, the saturation of the amplifiers and the
// best and worst outlets in bands V and IF 2150, by the headend levels given.
Marcas ComprobarNiveles(const Modelo& m, const Recorrido& r, const ContextoCalculo& ctx,
                        const VectorBandas& niveles, InformeCalculo& informe) {
    Marcas marcas;
    const int error = IndicesColor[kColorError];
    for (const auto& [id, porNum] : r.resultados) {
        const Elemento* e = m.Buscar(id);
        if (!e) continue;
        if (e->Tipo == TClaseElemento::CB) {
            for (const auto& [num, f] : porNum)
                for (TBanda b = 0; b < kNumBandas; ++b)
                    if (f.Tiene(b) && compartido::RedondearDosDecimales(niveles[b] - f.v[b]) >
                                          NivelMaximoBanda(b)) {
                        informe.ErrorCabecera = true;
                        marcas.color[id] = error;
                    }
        } else if (EsToma(e->Tipo)) {
            const auto it = porNum.find(-1);
            if (it == porNum.end()) continue;
            for (TBanda b = 0; b < kNumBandas; ++b) {
                if (!it->second.Tiene(b)) continue;
                const double nivel =
                    compartido::RedondearDosDecimales(niveles[b] - it->second.v[b]);
                if (nivel < ctx.NivelTomaMin[b] || nivel > ctx.NivelTomaMax[b]) {
                    informe.ErrorTomas = true;
                    marcas.color[id] = error;
                }
            }
        }
    }

    // Saturation: the output level of each module against its rated level, less the
    // correction for the channels carried (none below two channels).
    const int canales = std::max(m.canales, 2);
    const double correccion = 7.5 * std::log10(static_cast<double>(canales - 1));
    for (const auto& [id, e] : m.elementos) {
        if (e.Tipo != TClaseElemento::AM && e.Tipo != TClaseElemento::A2 &&
            e.Tipo != TClaseElemento::A3)
            continue;
        const auto ir = r.resultados.find(id);
        if (ir == r.resultados.end()) continue;
        // Per band, the strongest of its outputs.
        Fila salida;
        for (const auto& [num, f] : ir->second)
            for (TBanda b = 0; b < kNumBandas; ++b)
                if (f.Tiene(b) && (!salida.Tiene(b) || f.v[b] < salida.v[b])) {
                    salida.v[b] = f.v[b];
                    salida.mascara |= static_cast<std::uint8_t>(1u << b);
                }
        bool saturado = false;
        if (const Amplificador* a = m.Amplif(e.Ref))
            for (TBanda b = 0; b <= 5; ++b)
                if (salida.Tiene(b) && niveles[b] - salida.v[b] > a->vout - correccion)
                    saturado = true;
        if (const Amplificador* a = m.Amplif(e.Ajustes.Ref2))
            for (TBanda b = 6; b <= 7; ++b)
                if (salida.Tiene(b) && niveles[b] - salida.v[b] > a->vout - correccion)
                    saturado = true;
        if (saturado) {
            informe.Saturados = true;
            marcas.color[id] = error;
        }
    }

    // Best and worst outlets: band V, then IF 2150; the later marks win.
    const auto tomas = SalidasToma(m, r);
    constexpr double kEmpate = 1e-6;
    struct Marca {
        TBanda banda;
        const char* peor;
        int colorPeor;
        int colorMejor;
    };
    for (const Marca& mk :
         {Marca{5, "-", IndicesColor[kColorPeorBandaV], IndicesColor[kColorMejorBandaV]},
          Marca{7, "\\", IndicesColor[kColorPeorFI], IndicesColor[kColorMejorFI]}}) {
        std::optional<double> peor, mejor;
        for (const auto& [e, f] : tomas)
            if (f->Tiene(mk.banda)) {
                const double v = f->v[mk.banda];
                if (!peor || v > *peor) peor = v;
                if (!mejor || v < *mejor) mejor = v;
            }
        if (!peor) continue;
        for (const auto& [e, f] : tomas)
            if (f->Tiene(mk.banda) && f->v[mk.banda] >= *peor - kEmpate) {
                marcas.maxMin[e->ID] = mk.peor;
                marcas.color[e->ID] = mk.colorPeor;
            }
        for (const auto& [e, f] : tomas)
            if (f->Tiene(mk.banda) && f->v[mk.banda] <= *mejor + kEmpate) {
                marcas.maxMin[e->ID] = "+";
                marcas.color[e->ID] = mk.colorMejor;
            }
    }
    return marcas;
}

// The walk's rows one at a time in key order: IDs ascending, then Num, then band.
class FilasNuevas {
public:
    explicit FilasNuevas(const Recorrido& r) {
        elementos.reserve(r.resultados.size());
        for (const auto& [id, porNum] : r.resultados) elementos.emplace_back(id, &porNum);
        std::sort(elementos.begin(), elementos.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        Reiniciar();
    }
    void Reiniciar() {
        e = 0;
        if (e < elementos.size()) salida = elementos[e].second->begin();
        banda = -1;
        Avanzar();
    }
    bool Hay() const { return e < elementos.size(); }
    std::tuple<int, int, int> Clave() const { return {elementos[e].first, salida->first, banda}; }
    int Id() const { return elementos[e].first; }
    int Num() const { return salida->first; }
    int Banda() const { return banda; }
    double Valor() const { return salida->second.v[banda]; }
    void Avanzar() {
        while (e < elementos.size()) {
            const auto& porNum = *elementos[e].second;
            while (salida != porNum.end()) {
                while (++banda < kNumBandas)
                    if (salida->second.Tiene(banda)) return;
                ++salida;
                banda = -1;
            }
            if (++e < elementos.size()) salida = elementos[e].second->begin();
        }
    }

private:
    std::vector<std::pair<int, const std::map<int, Fila>*>> elementos;
    std::size_t e = 0;
    std::map<int, Fila>::const_iterator salida;
    TBanda banda = -1;
};

// The schematic's Resultado rows replaced by the walk's. A re-solve mostly finds the same
// rows: the stored ones are read in key order alongside the new ones, and only rows that
// vanished, changed or are new are written, each kind through one prepared statement.
void EscribirResultados(Conexion& bd, const std::string& codigo, const Recorrido& r,
                        InformeCalculo& informe) {
    informe.FilasResultado = 0;
    for (const auto& [id, porNum] : r.resultados)
        for (const auto& [num, f] : porNum)
            for (TBanda b = 0; b < kNumBandas; ++b) informe.FilasResultado += f.Tiene(b);

    if (informe.FilasResultado == 0) {
        BorrarFilasEsquema(bd, "Resultado", codigo);
        return;
    }

    enum class Cambio { Insertar, Actualizar, Borrar };
    struct Operacion {
        Cambio cambio;
        int id, num, banda;
        double valor;
    };
    std::vector<Operacion> cambios;
    FilasNuevas nuevas(r);
    // Compares the stored rows with the new ones up to the last stored key; false when the
    // rows do not come in key order.
    auto comparar = [&](Consulta& q) {
        cambios.clear();
        nuevas.Reiniciar();
        std::optional<std::tuple<int, int, int>> anterior;
        while (q.siguiente()) {
            const std::tuple<int, int, int> clave{Entero(q, 0), Entero(q, 1), Entero(q, 2)};
            if (anterior && !(*anterior < clave)) return false;
            anterior = clave;
            while (nuevas.Hay() && nuevas.Clave() < clave) {
                cambios.push_back(
                    {Cambio::Insertar, nuevas.Id(), nuevas.Num(), nuevas.Banda(), nuevas.Valor()});
                nuevas.Avanzar();
            }
            const auto [id, num, banda] = clave;
            if (!nuevas.Hay() || nuevas.Clave() != clave) {
                cambios.push_back({Cambio::Borrar, id, num, banda, 0});
                continue;
            }
            // A stored value that is not a number is always rewritten.
            const Valor v = q.valor(3);
            const bool numero = v.tipo() == Valor::Tipo::Real || v.tipo() == Valor::Tipo::Entero;
            if (!numero || v.comoReal() != nuevas.Valor())
                cambios.push_back({Cambio::Actualizar, id, num, banda, nuevas.Valor()});
            nuevas.Avanzar();
        }
        return true;
    };
    // A table of this schematic alone is read straight through, in the order it was written
    // (key order unless later solves added rows); otherwise, or when out of order, by its key.
    bool leidas = false;
    if (SoloFilasDeEsquema(bd, "Resultado", codigo)) {
        Consulta q(bd, "SELECT \"ID\", \"Num\", \"Banda\", \"Atenuacion\" FROM \"Resultado\"");
        leidas = comparar(q);
    }
    if (!leidas) {
        Consulta q(bd, "SELECT \"ID\", \"Num\", \"Banda\", \"Atenuacion\" FROM \"Resultado\" "
                       "WHERE \"Esquema\" = ?1 ORDER BY \"ID\", \"Num\", \"Banda\"");
        q.param(1, Valor(codigo));
        comparar(q);
    }

    // Statements prepared on first use; the code is bound once (a reset keeps bindings).
    // New rows go in many to a statement.
    std::unique_ptr<Consulta> actualizar, borrar;
    auto preparar = [&](std::unique_ptr<Consulta>& q, const char* sql) -> Consulta& {
        if (!q) {
            q = std::make_unique<Consulta>(bd, sql);
            q->param(1, Valor(codigo));
        }
        q->reiniciar();
        return *q;
    };
    InsercionPorLotes insertar(bd, "INSERT", "Resultado", {"ID", "Num", "Banda", "Atenuacion"},
                               codigo);
    for (const Operacion& o : cambios) {
        switch (o.cambio) {
        case Cambio::Insertar:
            insertar.Agregar({Valor(o.id), Valor(o.num), Valor(o.banda), Valor(o.valor)});
            break;
        case Cambio::Actualizar: {
            Consulta& q = preparar(actualizar, "UPDATE \"Resultado\" SET \"Atenuacion\" = ?5 "
                                               "WHERE \"Esquema\" = ?1 AND \"ID\" = ?2 AND "
                                               "\"Num\" = ?3 AND \"Banda\" = ?4");
            q.param(2, Valor(o.id)).param(3, Valor(o.num)).param(4, Valor(o.banda));
            q.param(5, Valor(o.valor)).ejecutar();
            break;
        }
        case Cambio::Borrar: {
            Consulta& q = preparar(borrar, "DELETE FROM \"Resultado\" WHERE \"Esquema\" = ?1 AND "
                                           "\"ID\" = ?2 AND \"Num\" = ?3 AND \"Banda\" = ?4");
            q.param(2, Valor(o.id)).param(3, Valor(o.num)).param(4, Valor(o.banda)).ejecutar();
            break;
        }
        }
    }
    // The new rows beyond the last stored key.
    for (; nuevas.Hay(); nuevas.Avanzar())
        insertar.Agregar({Valor(nuevas.Id()), Valor(nuevas.Num()), Valor(nuevas.Banda()),
                          Valor(nuevas.Valor())});
    insertar.Terminar();
}

void Escribir(Conexion& bd, const std::string& codigo, const Modelo& m, const Recorrido& r,
              InformeCalculo& informe) {
    EscribirResultados(bd, codigo, r, informe);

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
    std::unique_ptr<Consulta> referencia;
    for (const auto& [id, ref] : r.referenciasElegidas) {
        if (const Elemento* e = m.Buscar(id); e && e->RefGuardada == ref) continue;
        if (!referencia)
            referencia = std::make_unique<Consulta>(bd, "UPDATE \"Elementos\" SET \"Ref\" = ?1 "
                                                        "WHERE \"Esquema\" = ?2 AND \"ID\" = ?3");
        referencia->reiniciar();
        referencia->param(1, Valor(ref)).param(2, Valor(codigo)).param(3, Valor(id)).ejecutar();
    }
}

// Floors, the new headend levels and the marks of the checks. Colours of earlier solves and
// their best/worst marks are cleared first: the marks describe this solve only.
void EscribirComprobaciones(Conexion& bd, const std::string& codigo, const Modelo& m,
                            const Recorrido& r, const Marcas& marcas,
                            const std::optional<std::pair<VectorBandas, BandasPortadas>>& niveles) {
    // Elements outside the walk (not connected) get their class's starting value; the walk's
    // elements their floor, or that same starting value. Only values that change are written.
    if (r.plantasAsignadas) {
        Consulta(bd, "UPDATE \"Elementos\" SET \"Planta\" = CASE WHEN \"Clase\" IN ('CB', 'CC') "
                     "THEN 0 ELSE 1 END WHERE \"Esquema\" = ?1 AND \"Conectado\" IS NOT TRUE AND "
                     "\"Planta\" IS NOT (CASE WHEN \"Clase\" IN ('CB', 'CC') THEN 0 ELSE 1 END)")
            .param(1, Valor(codigo))
            .ejecutar();
        Consulta q(bd, "UPDATE \"Elementos\" SET \"Planta\" = ?1 WHERE \"Esquema\" = ?2 AND "
                       "\"ID\" = ?3");
        q.param(2, Valor(codigo));
        for (const auto& [id, e] : m.elementos) {
            const int inicial =
                e.Tipo == TClaseElemento::CB || e.Tipo == TClaseElemento::CC ? 0 : 1;
            const int planta =
                e.Planta != inicial ? e.Planta : (e.Clase == "CB" || e.Clase == "CC" ? 0 : 1);
            if (e.PlantaGuardada == planta) continue;
            q.reiniciar();
            q.param(1, Valor(planta)).param(3, Valor(id)).ejecutar();
        }
    }
    if (niveles) {
        const auto& [v, bandas] = *niveles;
        std::string sql = "UPDATE \"Esquemas\" SET ";
        bool primera = true;
        for (TBanda b = 0; b < kNumBandas; ++b)
            if (bandas.Porta(b)) {
                sql +=
                    (primera ? "\"B" : ", \"B") + std::to_string(b) + "\" = :B" + std::to_string(b);
                primera = false;
            }
        Consulta q(bd, sql + " WHERE \"Cod\" = :Esquema");
        for (TBanda b = 0; b < kNumBandas; ++b)
            if (bandas.Porta(b)) q.param("B" + std::to_string(b), Valor(v[b]));
        q.param("Esquema", codigo).ejecutar();
    }
    // Colours and marks: -1 and none unless this solve marks the element.
    Consulta(bd, "UPDATE \"Elementos\" SET \"Color\" = -1, \"MaxMin\" = NULL WHERE \"Esquema\" = "
                 "?1 AND \"Conectado\" IS NOT TRUE AND (\"Color\" IS NULL OR \"Color\" <> -1 OR "
                 "\"MaxMin\" IS NOT NULL)")
        .param(1, Valor(codigo))
        .ejecutar();
    Consulta marca(bd, "UPDATE \"Elementos\" SET \"Color\" = ?1, \"MaxMin\" = ?2 WHERE "
                       "\"Esquema\" = ?3 AND \"ID\" = ?4");
    marca.param(3, Valor(codigo));
    for (const auto& [id, e] : m.elementos) {
        const auto ic = marcas.color.find(id);
        const int color = ic == marcas.color.end() ? -1 : ic->second;
        const auto im = marcas.maxMin.find(id);
        std::optional<std::string> maxMin;
        if (im != marcas.maxMin.end()) maxMin = im->second;
        if (e.ColorGuardado == color && e.MaxMinGuardado == maxMin) continue;
        marca.reiniciar();
        marca.param(1, Valor(color))
            .param(2, maxMin ? Valor(*maxMin) : Valor())
            .param(4, Valor(id));
        marca.ejecutar();
    }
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
    Recorrido r(m, puntos, etapas, ctx, informe);
    std::optional<std::pair<VectorBandas, BandasPortadas>> nivelesNuevos;
    const auto ip = m.paginas.find(paginaCabecera);
    if (ip != m.paginas.end()) {
        informe.Calculado = true;
        const BandasPortadas bandas = BandasDeTipoPagina(ip->second.Tipo);
        informe.Automatico = ip->second.Modo == "P";
        if (informe.Automatico) {
            r.PrepararAutomatico(paginaCabecera, 0);
            if (m.cabecera) r.Desde(m.cabecera, bandas, false);
        } else {
            // The assisted calculation solves from the headend levels the user stored.
            for (TBanda b = 0; b <= 5; ++b) ctx.NivelCabecera[b] = m.nivelesGuardados[b];
            if (bandas.FI)
                for (TBanda b = 6; b <= 7; ++b) ctx.NivelCabecera[b] = m.nivelesGuardados[b];
            const Elemento* cb = m.Buscar(m.cabecera);
            if (cb && cb->Pagina == paginaCabecera) r.Desde(m.cabecera, bandas, true);
        }
        if (informe.Automatico && m.cabecera) {
            // The headend levels the worst outlet asks for; the user keeps the stored ones or
            // takes these. Everything after is judged by the levels the schematic keeps.
            informe.NivelesDerivados = true;
            informe.NivelesCalculados = DerivarNiveles(m, r, ctx, bandas);
            informe.BandasCabecera = bandas;
            informe.NivelesMantenidos =
                etapas.MantenerNiveles && etapas.MantenerNiveles(informe.NivelesCalculados, bandas);
            ctx.NivelCabecera = informe.NivelesCalculados;
            if (informe.NivelesMantenidos) {
                for (TBanda b = 0; b < kNumBandas; ++b)
                    if (bandas.Porta(b)) ctx.NivelCabecera[b] = m.nivelesGuardados[b];
            } else {
                nivelesNuevos.emplace(informe.NivelesCalculados, bandas);
            }
        }
    }
    informe.Recorrido = Reloj::now() - inicio;

    inicio = Reloj::now();
    AvisarSaturaciones(m, r, informe.Automatico ? ctx.NivelCabecera : m.nivelesGuardados, informe);
    ComprobarCables(m, informe);
    const Marcas marcas = ComprobarNiveles(m, r, ctx, ctx.NivelCabecera, informe);
    informe.Comprobacion = Reloj::now() - inicio;

    inicio = Reloj::now();
    Escribir(bd, codigo, m, r, informe);
    EscribirComprobaciones(bd, codigo, m, r, marcas, nivelesNuevos);
    t.confirmar();
    informe.Escritura = Reloj::now() - inicio;
    return informe;
}
void MostrarAvisos(const InformeCalculo& informe) {
    namespace ui = plataforma::ui;
    for (const std::string& s : informe.Saturaciones)
        ui::mostrarMensaje(QString::fromStdString(s), ui::tituloAplicacion(), ui::Icono::Ninguno);
    if (!informe.SinCatalogo.empty()) {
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
    if (!informe.CablesPagina.empty())
        ui::mostrarMensaje(QString::fromStdString("El cable de salida y entrada en página debe ser "
                                                  "el mismo y no coinciden los que unen : \r" +
                                                  informe.CablesPagina),
                           QStringLiteral("ERROR EN CABLES"), ui::Icono::Error);
    if (informe.ErrorCabecera)
        ui::mostrarMensaje(QString::fromUtf8("Niveles erróneos para la Cabecera"),
                           QStringLiteral("ERROR EN CABECERA"), ui::Icono::Error);
    if (informe.ErrorTomas)
        ui::mostrarMensaje(QString::fromUtf8("Tomas con niveles erróneos"),
                           QStringLiteral("ERROR EN TOMAS"), ui::Icono::Error);
    if (informe.Saturados)
        ui::mostrarMensaje(QString::fromUtf8("Error de saturación en amplificadores "),
                           QStringLiteral("AMPLIFICADOR SATURADO"), ui::Icono::Error);
    if (!informe.CablesIncompatibles.empty())
        ui::mostrarMensaje(
            QString::fromStdString("Tipo de cable incorrecto entre los elementos : \r" +
                                   informe.CablesIncompatibles),
            QStringLiteral("ERROR EN CABLES"), ui::Icono::Error);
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
