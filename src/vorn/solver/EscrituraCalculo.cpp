/*
 * Writes a solve's output to the database, changing only rows and columns whose value differs.
 * EscribirResultados merges the stored Resultado rows, read in key order, with the walk's rows
 * taken in the same order by FilasNuevas, and turns the differences into inserts, updates and
 * deletes. EscribirRecorrido adds page levels and chosen references. EscribirComprobaciones writes
 * floors, headend levels and the Color and MaxMin marks. It compares each with the value the model
 * holds as stored (PlantaGuardada, RefGuardada, ColorGuardado, MaxMinGuardado).
 */
#include "vorn/solver/EscrituraCalculo.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/LecturaValor.h"
#include "vorn/solver/FilasEsquema.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

namespace vorn::calculo {

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

namespace {

// The walk's rows one at a time in key order: IDs ascending, then Num, then band.
class FilasNuevas {
public:
    // Elements are held by pointer and sorted by ID, so the key order does not rest on
    // r.resultados' own order; Num order comes from each std::map.
    explicit FilasNuevas(const FilasRecorrido& r) {
        elementos.reserve(r.resultados.size());
        for (const auto& [id, porNum] : r.resultados) elementos.emplace_back(id, &porNum);
        std::sort(elementos.begin(), elementos.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        Reiniciar();
    }
    // banda -1 makes Avanzar's first step try band 0. With no elements salida stays unset and is
    // never read, as Hay is false.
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
    // Steps to the next band the current Fila has, then to the next Num, then to the next element.
    // A Fila with bands 2 and 5 yields band 2, then band 5, then moves on. When nothing is left, e
    // equals the element count.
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

} // namespace

// A re-solve mostly finds the same rows: the stored ones are read in key order alongside the
// new ones, and only rows that vanished, changed or are new are written, each kind through
// one prepared statement.
void EscribirResultados(Conexion& bd, const std::string& codigo, const FilasRecorrido& r,
                        InformeCalculo& informe) {
    informe.FilasResultado = 0;
    for (const auto& [id, porNum] : r.resultados)
        for (const auto& [num, f] : porNum)
            for (TBanda b = 0; b < kNumBandas; ++b) informe.FilasResultado += f.Tiene(b);

    // With no rows the schematic's Resultado rows are just deleted, and no merge is needed.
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
    // Changes are gathered first and written after the reading query's block has closed, so no
    // Resultado row changes while it is being read.
    std::vector<Operacion> cambios;
    FilasNuevas nuevas(r);
    // Compares the stored rows with the new ones up to the last stored key; false when the
    // rows do not come in key order.
    auto comparar = [&](Consulta& q) {
        // Cleared and restarted on each call, because a first pass that met rows out of order is
        // discarded and the ordered query starts over.
        cambios.clear();
        nuevas.Reiniciar();
        std::optional<std::tuple<int, int, int>> anterior;
        while (q.siguiente()) {
            const std::tuple<int, int, int> clave{Entero32(q.valor(0)), Entero32(q.valor(1)),
                                                  Entero32(q.valor(2))};
            // Keys must strictly rise, so a duplicate key also fails.
            if (anterior && !(*anterior < clave)) return false;
            anterior = clave;
            // New rows keyed below the stored one are missing from the table and become inserts.
            while (nuevas.Hay() && nuevas.Clave() < clave) {
                cambios.push_back(
                    {Cambio::Insertar, nuevas.Id(), nuevas.Num(), nuevas.Banda(), nuevas.Valor()});
                nuevas.Avanzar();
            }
            const auto [id, num, banda] = clave;
            // A stored key with no matching new row is deleted, and so is every stored key beyond
            // the last new row.
            if (!nuevas.Hay() || nuevas.Clave() != clave) {
                cambios.push_back({Cambio::Borrar, id, num, banda, 0});
                continue;
            }
            // A stored value that is not a number is always rewritten.
            const Valor v = q.valor(3);
            const bool numero = v.tipo() == Valor::Tipo::Real || v.tipo() == Valor::Tipo::Entero;
            // Values are compared exactly, so any difference in the double rewrites the row.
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
    // Returns the one statement for its kind of change, reset so that ?2 onward can be bound
    // again.
    auto preparar = [&](std::unique_ptr<Consulta>& q, const char* sql) -> Consulta& {
        if (!q) {
            q = std::make_unique<Consulta>(bd, sql);
            q->param(1, Valor(codigo));
        }
        q->reiniciar();
        return *q;
    };
    // Inserts are only queued here and written 64 to a statement, while updates and deletes run at
    // once. Insert keys are absent from the table and the others are present, so the order between
    // kinds does not matter.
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
            // ?1 keeps the code bound at preparation; ?5 is the new value.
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
    // Writes the rows still queued, which would otherwise never reach the table.
    insertar.Terminar();
}

void EscribirRecorrido(Conexion& bd, const std::string& codigo, const Modelo& m,
                       const FilasRecorrido& r, InformeCalculo& informe) {
    EscribirResultados(bd, codigo, r, informe);

    // Each page gets one UPDATE naming only the bands its Fila has: with bands 0 and 5 the SET is
    // "B0" = :B0, "B5" = :B5.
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
        // A reference equal to the stored one is skipped; one for an ID the model lacks is always
        // written.
        if (const Elemento* e = m.Buscar(id); e && e->RefGuardada == ref) continue;
        // The statement is prepared only when some reference needs writing.
        if (!referencia)
            referencia = std::make_unique<Consulta>(bd, "UPDATE \"Elementos\" SET \"Ref\" = ?1 "
                                                        "WHERE \"Esquema\" = ?2 AND \"ID\" = ?3");
        referencia->reiniciar();
        referencia->param(1, Valor(ref)).param(2, Valor(codigo)).param(3, Valor(id)).ejecutar();
    }
}

void EscribirComprobaciones(Conexion& bd, const std::string& codigo, const Modelo& m,
                            const FilasRecorrido& r, const Marcas& marcas,
                            const std::optional<std::pair<VectorBandas, BandasPortadas>>& niveles) {
    // Elements outside the walk (not connected) get their class's starting value; the walk's
    // elements their floor, or that same starting value. Only values that change are written.
    if (r.plantasAsignadas) {
        // IS NOT TRUE takes a NULL Conectado as not connected, and the IS NOT on Planta counts a
        // NULL floor as different, so it gets set.
        Consulta(bd, "UPDATE \"Elementos\" SET \"Planta\" = CASE WHEN \"Clase\" IN ('CB', 'CC') "
                     "THEN 0 ELSE 1 END WHERE \"Esquema\" = ?1 AND \"Conectado\" IS NOT TRUE AND "
                     "\"Planta\" IS NOT (CASE WHEN \"Clase\" IN ('CB', 'CC') THEN 0 ELSE 1 END)")
            .param(1, Valor(codigo))
            .ejecutar();
        Consulta q(bd, "UPDATE \"Elementos\" SET \"Planta\" = ?1 WHERE \"Esquema\" = ?2 AND "
                       "\"ID\" = ?3");
        q.param(2, Valor(codigo));
        for (const auto& [id, e] : m.elementos) {
            // inicial comes from Tipo, the fallback from the Clase text. A floor other than the
            // starting one is written as it is, else the class's starting value. So Planta 3 stays
            // 3 and a cable's 0 stays 0.
            const int inicial =
                e.Tipo == TClaseElemento::CB || e.Tipo == TClaseElemento::CC ? 0 : 1;
            const int planta =
                e.Planta != inicial ? e.Planta : (e.Clase == "CB" || e.Clase == "CC" ? 0 : 1);
            // Unchanged floors are skipped; ?2 stays bound across resets.
            if (e.PlantaGuardada == planta) continue;
            q.reiniciar();
            q.param(1, Valor(planta)).param(3, Valor(id)).ejecutar();
        }
    }
    if (niveles) {
        const auto& [v, bandas] = *niveles;
        // Only the bands the BandasPortadas carries are set, built the same way as the page
        // levels.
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
    // Each element's colour defaults to -1 and its MaxMin to none. The row is written only when
    // either differs from what the model holds as stored.
    for (const auto& [id, e] : m.elementos) {
        const auto ic = marcas.color.find(id);
        const int color = ic == marcas.color.end() ? -1 : ic->second;
        const auto im = marcas.maxMin.find(id);
        std::optional<std::string> maxMin;
        if (im != marcas.maxMin.end()) maxMin = im->second;
        if (e.ColorGuardado == color && e.MaxMinGuardado == maxMin) continue;
        marca.reiniciar();
        // No MaxMin mark is bound as SQL NULL.
        marca.param(1, Valor(color))
            .param(2, maxMin ? Valor(*maxMin) : Valor())
            .param(4, Valor(id));
        marca.ejecutar();
    }
}

} // namespace vorn::calculo
