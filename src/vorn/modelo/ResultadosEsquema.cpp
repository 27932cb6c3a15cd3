// Results of a solved schematic, as the results windows and their reports show them.
#include "vorn/modelo/ResultadosEsquema.h"

#include "compartido/Numeros.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/LecturaValor.h"

#include <algorithm>
#include <map>
#include <set>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;

namespace {

// A stored band outside 0..7 would index past the eight-slot arrays, so every reader here skips
// it.
bool EsBandaValida(std::int64_t banda) {
    return banda >= 0 && banda < 8;
}

// A schematic without an Esquemas row reads as level 0 in every band, so each level is then just
// minus the attenuation.
NivelesBanda NivelesGuardados(plataforma::datos::Conexion& bd, const std::string& codigo) {
    return LeerNivelesCabecera(bd, codigo).value_or(NivelesBanda{});
}

// These classes have two input connection points: LeerResultadosElemento reads their feeders at
// points 1 and 2 and names their outputs without a port number.
bool ClaseDosEntradas(const std::string& clase) {
    return clase == "A3" || clase == "C4" || clase == "CM" || clase == "PA" || clase == "CO";
}

} // namespace

// The headend is pushed first, so under the stable sort it stays ahead of an outlet with the same
// ID. Tomas is already in ID order from its query.
std::vector<const FilaResultados*> ResultadosEsquema::PorID() const {
    std::vector<const FilaResultados*> filas;
    if (Cabecera) filas.push_back(&*Cabecera);
    for (const auto& t : Tomas) filas.push_back(&t);
    std::stable_sort(
        filas.begin(), filas.end(),
        [](const FilaResultados* a, const FilaResultados* b) { return a->ID < b->ID; });
    return filas;
}

bool TieneResultados(plataforma::datos::Conexion& bd, const std::string& codigo) {
    // LIMIT 1 stops at the first match, and siguiente is true only when a row came back.
    Consulta q(bd, "SELECT 1 FROM \"Resultado\" WHERE \"Esquema\" = :Esquema LIMIT 1");
    q.param("Esquema", codigo);
    return q.siguiente();
}

bool TieneBanda(plataforma::datos::Conexion& bd, const std::string& codigo, int banda) {
    Consulta q(bd, "SELECT 1 FROM \"Resultado\" WHERE \"Esquema\" = :Esquema AND "
                   "\"Banda\" = :Banda LIMIT 1");
    q.param("Esquema", codigo).param("Banda", banda);
    return q.siguiente();
}

ResultadosEsquema LeerResultadosEsquema(plataforma::datos::Conexion& bd, const std::string& codigo,
                                        const LimitesBanda& minimo, const LimitesBanda& maximo) {
    ResultadosEsquema r;
    {
        Consulta q(bd, "SELECT DISTINCT \"Banda\" FROM \"Resultado\" WHERE \"Esquema\" = :Esquema "
                       "ORDER BY \"Banda\"");
        q.param("Esquema", codigo);
        while (q.siguiente()) {
            const auto b = q.valor(0).comoEntero();
            // Bands are ascending from the ORDER BY, and only valid ones are kept.
            if (EsBandaValida(b)) r.Bandas.push_back(static_cast<int>(b));
        }
    }
    // The levels must be loaded before leer runs, because its lambda reads r.NivelCabecera through
    // the reference capture.
    r.NivelCabecera = NivelesGuardados(bd, codigo);

    // The element's rows in band order; a band given twice keeps the row read last.
    auto leer = [&](const char* filtro, auto&& juzgar) {
        std::vector<FilaResultados> filas;
        // Ordering by ID, band and Num keeps all rows of one element together. Within a band, the
        // row with the highest Num is read last and so overwrites the others.
        Consulta q(bd, std::string("SELECT R.\"ID\", R.\"Banda\", R.\"Atenuacion\", E.\"Descr\", "
                                   "E.\"Ref\", E.\"Clase\" FROM \"Resultado\" R JOIN \"Elementos\" "
                                   "E ON E.\"Esquema\" = R.\"Esquema\" AND E.\"ID\" = R.\"ID\" "
                                   "WHERE R.\"Esquema\" = :Esquema AND ") +
                           filtro + " ORDER BY R.\"ID\", R.\"Banda\", R.\"Num\"");
        q.param("Esquema", codigo);
        while (q.siguiente()) {
            const auto id = Entero32(q.valor(0));
            // A new result row starts each time the ID changes. This relies on the ORDER BY;
            // without it, one element would split into several rows.
            if (filas.empty() || filas.back().ID != id) {
                FilaResultados f;
                f.ID = id;
                f.Descr = plataforma::Recortado(q.valor(3).comoTexto());
                f.Ref = plataforma::Recortado(q.valor(4).comoTexto());
                f.Clase = plataforma::Recortado(q.valor(5).comoTexto());
                filas.push_back(std::move(f));
            }
            const auto banda = q.valor(1).comoEntero();
            // The element's row already exists at this point. An element with only invalid bands
            // is therefore still listed, with every band empty and not marked.
            if (!EsBandaValida(banda)) continue;
            const double atenuacion = q.valor(2).comoReal();
            auto& f = filas.back();
            f.Atenuacion[static_cast<std::size_t>(banda)] = atenuacion;
            // The level is judged after rounding. For example, a headend level of 110 and an
            // attenuation of 23.456 give 86.544, which rounds to 86.54; with an outlet window
            // minimum of 86.54, the outlet passes.
            const double nivel = compartido::RedondearDosDecimales(
                r.NivelCabecera[static_cast<std::size_t>(banda)] - atenuacion);
            // The mark is only ever set, never cleared, so one failing band of any row marks the
            // whole element.
            if (juzgar(static_cast<int>(banda), nivel)) f.Erroneo = true;
        }
        return filas;
    };

    // The headend is judged over every output, against the highest level its band accepts.
    auto cabeceras = leer("trim(E.\"Clase\") = 'CB'",
                          [](int banda, double nivel) { return nivel > NivelMaximoBanda(banda); });
    if (!cabeceras.empty()) r.Cabecera = std::move(cabeceras.front());
    // Only outlet rows with Num -1 are read. The window's bounds pass: with a window of 45 to 70,
    // the level 45.00 passes and 44.99 marks the outlet.
    r.Tomas = leer("R.\"Num\" = -1 AND trim(E.\"Clase\") IN ('B', 'C', 'BF', 'CF', 'T')",
                   [&](int banda, double nivel) {
                       const auto b = static_cast<std::size_t>(banda);
                       return nivel < minimo[b] || nivel > maximo[b];
                   });
    return r;
}

void ColorearTomasErroneas(plataforma::datos::Conexion& bd, const std::string& codigo,
                           const ResultadosEsquema& resultados) {
    // All colour updates are confirmed together at the end, after the loop.
    Transaccion t(bd);
    Consulta q(bd, "UPDATE \"Elementos\" SET \"Color\" = :Color WHERE \"Esquema\" = :Esquema AND "
                   "\"ID\" = :ID");
    for (const auto& toma : resultados.Tomas) {
        if (!toma.Erroneo) continue;
        // reiniciar makes the one prepared statement reusable before each new set of parameters is
        // bound.
        q.reiniciar();
        q.param("Color", kColorAviso).param("Esquema", codigo).param("ID", toma.ID).ejecutar();
    }
    t.confirmar();
}

std::optional<ResultadosElemento> LeerResultadosElemento(plataforma::datos::Conexion& bd,
                                                         const std::string& codigo,
                                                         std::int32_t id) {
    ResultadosElemento r;
    r.ID = id;
    {
        Consulta q(bd, "SELECT \"Clase\", \"Descr\", \"Ref\" FROM \"Elementos\" WHERE "
                       "\"Esquema\" = :Esquema AND \"ID\" = :ID");
        q.param("Esquema", codigo).param("ID", id);
        // The Elementos row decides whether the element exists; having no Resultado rows does not
        // make the result nullopt.
        if (!q.siguiente()) return std::nullopt;
        r.Clase = plataforma::Recortado(q.valor(0).comoTexto());
        r.Descr = plataforma::Recortado(q.valor(1).comoTexto());
        r.Ref = plataforma::Recortado(q.valor(2).comoTexto());
    }
    // A headend returns only its identity: no rows, zero levels, and BandaMax below BandaMin, so
    // Columnas gives 1.
    if (r.EsCabecera()) return r;
    r.NivelCabecera = NivelesGuardados(bd, codigo);

    // Rows of an element by port, a band given twice keeping the last.
    auto leerPuertos = [&](std::int32_t elemento) {
        // The map orders ports by Num, so the outlet output -1 comes first and the outputs are
        // pushed later in port order.
        std::map<int, ValoresBanda> puertos;
        Consulta q(bd, "SELECT \"Num\", \"Banda\", \"Atenuacion\" FROM \"Resultado\" WHERE "
                       "\"Esquema\" = :Esquema AND \"ID\" = :ID ORDER BY \"Num\", \"Banda\"");
        q.param("Esquema", codigo).param("ID", elemento);
        while (q.siguiente()) {
            auto& valores = puertos[Entero32(q.valor(0))];
            const auto banda = q.valor(1).comoEntero();
            if (EsBandaValida(banda))
                valores[static_cast<std::size_t>(banda)] = q.valor(2).comoReal();
        }
        return puertos;
    };
    const auto salidas = leerPuertos(id);
    for (const auto& [num, valores] : salidas)
        for (int b = 0; b < 8; ++b)
            if (valores[static_cast<std::size_t>(b)]) {
                // The first band found sets both bounds, because BandaMax < BandaMin only before
                // any band has been seen. For example, values at bands 2 and 5 give BandaMin 2,
                // BandaMax 5 and Columnas 5.
                r.BandaMin = r.BandaMax < r.BandaMin ? b : std::min(r.BandaMin, b);
                r.BandaMax = std::max(r.BandaMax, b);
            }

    // The feeders with the connection point they arrive at (0 for the page output connector
    // that feeds a page input connector of the same label).
    std::vector<std::pair<std::int32_t, int>> alimentadores;
    const bool dosEntradas = ClaseDosEntradas(r.Clase);
    if (r.Clase == "PI") {
        // A page input connector is fed by the lowest-ID page output connector with the same
        // trimmed Descr; that feeder gets point 0.
        Consulta q(bd, "SELECT \"ID\" FROM \"Elementos\" WHERE \"Esquema\" = :Esquema AND "
                       "trim(\"Clase\") = 'PO' AND trim(\"Descr\") = :Descr ORDER BY \"ID\" "
                       "LIMIT 1");
        q.param("Esquema", codigo).param("Descr", r.Descr);
        if (q.siguiente()) alimentadores.emplace_back(Entero32(q.valor(0)), 0);
    } else {
        // Other elements take, for each input point, the lowest cable ID attached there, reading
        // point 1 only, or points 1 and 2 for two-input classes. The pairs come back in point
        // order.
        Consulta q(bd, std::string("SELECT \"Toma\", MIN(\"IDCable\") FROM \"CabElems\" WHERE "
                                   "\"Esquema\" = :Esquema AND \"IDElem\" = :ID AND \"Toma\" ") +
                           (dosEntradas ? "IN (1, 2)" : "= 1") +
                           " GROUP BY \"Toma\" ORDER BY \"Toma\"");
        q.param("Esquema", codigo).param("ID", id);
        while (q.siguiente())
            alimentadores.emplace_back(Entero32(q.valor(1)), Entero32(q.valor(0)));
    }

    // Classes C and B always show a single "Entrada", even with several feeders; otherwise the
    // inputs are numbered from 1 in point order.
    const bool entradaUnica = alimentadores.size() == 1 || r.Clase == "C" || r.Clase == "B";
    const bool separaBandas = r.Clase == "A3" || r.Clase == "CO";
    int n = 0;
    for (const auto& [alimentador, punto] : alimentadores) {
        ++n;
        ResultadosElemento::Fila f;
        f.Nombre = entradaUnica ? std::string("Entrada") : "Entrada " + std::to_string(n);
        // The feeder's ports are merged with higher Num overwriting, so each band shows the value
        // of the feeder's last port that has one.
        for (const auto& [num, valores] : leerPuertos(alimentador))
            for (std::size_t b = 0; b < 8; ++b)
                if (valores[b]) f.Atenuacion[b] = valores[b];
        for (std::size_t b = 0; b < 8; ++b) {
            // Bands 6 and 7 are the IF bands.
            const bool fi = b >= 6;
            // Point 1 brings the IF bands, point 2 the others.
            if (separaBandas && (punto == 1 ? !fi : fi)) f.NoAplica[b] = true;
            // Bands outside the element's span are cleared and not shown as "-". When the element
            // has no results (BandaMin 0, BandaMax -1), every band is cleared.
            if (static_cast<int>(b) < r.BandaMin || static_cast<int>(b) > r.BandaMax) {
                f.Atenuacion[b].reset();
                f.NoAplica[b] = false;
            }
        }
        r.Filas.push_back(std::move(f));
    }
    // FilasEntrada marks where the input rows end and the output rows begin in Filas.
    r.FilasEntrada = static_cast<int>(r.Filas.size());

    for (const auto& [num, valores] : salidas) {
        ResultadosElemento::Fila f;
        if (dosEntradas)
            f.Nombre = "Salida ";
        else
            f.Nombre = num == -1 ? std::string("Salida toma") : "Salida " + std::to_string(num - 1);
        // Outputs keep all their values, with no trimming to the span, since they are what defines
        // it.
        f.Atenuacion = valores;
        r.Filas.push_back(std::move(f));
    }
    return r;
}

} // namespace vorn
