/*
 * CalcularNiveles runs Resolver once, or twice when a MantenerNiveles question is supplied. The
 * first run works on a copy of the context and stops once the headend levels are derived; the
 * second run writes, with the question replaced by the fixed answer. Resolver loads the model,
 * walks it, derives the headend levels on automatic pages, runs the checks and writes the results,
 * timing each stage into the InformeCalculo. The walk and the checks share ctx.NivelCabecera.
 * AvisosCalculo turns a finished informe into notices, and LocalizarCabecera finds the headend
 * with one query.
 */
#include "vorn/solver/Calculo.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/solver/CargaCalculo.h"
#include "vorn/solver/ComprobacionCalculo.h"
#include "vorn/solver/EscrituraCalculo.h"
#include "vorn/solver/Recorrido.h"

#include <optional>
#include <utility>

namespace vorn {

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Transaccion;
using Reloj = std::chrono::steady_clock;

namespace {

// The steps with the question already answered.
EtapasCalculo SinPregunta(const EtapasCalculo& etapas, bool mantener) {
    // The copy always has MantenerNiveles set, to a lambda returning the fixed answer, so Resolver
    // never waits on the user.
    EtapasCalculo e = etapas;
    e.MantenerNiveles = [mantener](const VectorBandas&, const BandasPortadas&) { return mantener; };
    return e;
}

// One solve in one transaction. With soloDerivar it stops once the headend levels are derived
// and writes nothing.
InformeCalculo Resolver(Conexion& bd, const std::string& codigo, int paginaCabecera,
                        const TTablaPuntosConexion& puntos, ContextoCalculo& ctx,
                        const EtapasCalculo& etapas, bool soloDerivar) {
    InformeCalculo informe;
    // The transaction is confirmed only at the end, so the soloDerivar return and any exception
    // skip confirmar.
    Transaccion t(bd);
    auto inicio = Reloj::now();
    calculo::Modelo m = calculo::Cargar(bd, codigo);
    informe.Carga = Reloj::now() - inicio;

    inicio = Reloj::now();
    calculo::Recorrido r(m, puntos, etapas, ctx, informe);
    std::optional<std::pair<VectorBandas, BandasPortadas>> nivelesNuevos;
    const auto ip = m.paginas.find(paginaCabecera);
    // When the headend page has no row, Calculado stays false and nothing is walked, but the
    // checks and writes still run on the levels ctx already holds.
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
            const calculo::Elemento* cb = m.Buscar(m.cabecera);
            // Buscar may return null; the assisted walk starts only when the headend exists and
            // sits on this page.
            if (cb && cb->Pagina == paginaCabecera) r.Desde(m.cabecera, bandas, true);
        }
        if (informe.Automatico && m.cabecera) {
            // The headend levels the worst outlet asks for; the user keeps the stored ones or
            // takes these. Everything after is judged by the levels the schematic keeps.
            informe.NivelesDerivados = true;
            informe.NivelesCalculados = calculo::DerivarNiveles(m, r, ctx, bandas);
            informe.BandasCabecera = bandas;
            // An empty callback counts as "do not keep", so the derived levels are stored.
            informe.NivelesMantenidos =
                etapas.MantenerNiveles && etapas.MantenerNiveles(informe.NivelesCalculados, bandas);
            // ctx first takes the derived levels in all eight bands; keeping then restores only
            // the carried bands. On an "M" page, bands 1 to 5 go back to the stored values, while
            // 0, 6 and 7 stay derived.
            ctx.NivelCabecera = informe.NivelesCalculados;
            if (informe.NivelesMantenidos) {
                for (TBanda b = 0; b < kNumBandas; ++b)
                    if (bandas.Porta(b)) ctx.NivelCabecera[b] = m.nivelesGuardados[b];
            } else {
                // Set only when the derived levels win; EscribirComprobaciones receives it.
                nivelesNuevos.emplace(informe.NivelesCalculados, bandas);
            }
        }
    }
    informe.Recorrido = Reloj::now() - inicio;
    // The deriving run stops here, after timing the walk, and runs no checks.
    if (soloDerivar) return informe;

    inicio = Reloj::now();
    // The saturation check uses ctx's levels on automatic pages and the stored levels otherwise.
    // ComprobarNiveles always takes ctx.NivelCabecera.
    calculo::AvisarSaturaciones(m, r, informe.Automatico ? ctx.NivelCabecera : m.nivelesGuardados,
                                informe);
    calculo::ComprobarCables(m, informe);
    const calculo::Marcas marcas = calculo::ComprobarNiveles(m, r, ctx, ctx.NivelCabecera, informe);
    informe.Comprobacion = Reloj::now() - inicio;

    inicio = Reloj::now();
    calculo::EscribirRecorrido(bd, codigo, m, r, informe);
    calculo::EscribirComprobaciones(bd, codigo, m, r, marcas, nivelesNuevos);
    t.confirmar();
    informe.Escritura = Reloj::now() - inicio;
    return informe;
}

} // namespace

InformeCalculo CalcularNiveles(Conexion& bd, const std::string& codigo, int paginaCabecera,
                               const TTablaPuntosConexion& puntos, ContextoCalculo& ctx,
                               const EtapasCalculo& etapas) {
    if (!etapas.MantenerNiveles)
        return Resolver(bd, codigo, paginaCabecera, puntos, ctx, etapas, false);
    // The question waits for the user, so it is never asked inside the transaction: a first
    // walk, whose transaction is gone by then, derives the levels; the solve that writes takes
    // the answer.
    ContextoCalculo copia = ctx;
    const InformeCalculo derivado =
        Resolver(bd, codigo, paginaCabecera, puntos, copia, SinPregunta(etapas, false), true);
    // When the first run derived nothing (no automatic headend), the answer defaults to false.
    EtapasCalculo conRespuesta = SinPregunta(etapas, false);
    if (derivado.NivelesDerivados) {
        const bool mantener =
            etapas.MantenerNiveles(derivado.NivelesCalculados, derivado.BandasCabecera);
        conRespuesta = SinPregunta(etapas, mantener);
    }
    return Resolver(bd, codigo, paginaCabecera, puntos, ctx, conRespuesta, false);
}

std::vector<plataforma::Aviso> AvisosCalculo(const InformeCalculo& informe) {
    using plataforma::IconoAviso;
    std::vector<plataforma::Aviso> avisos;
    // Each saturation message goes out with an empty title and no icon.
    for (const std::string& s : informe.Saturaciones)
        avisos.push_back({s, {}, IconoAviso::Ninguno});
    if (!informe.SinCatalogo.empty()) {
        std::string lista;
        for (std::size_t i = 0; i < informe.SinCatalogo.size(); ++i) {
            // Every name is prefixed with "\r", so the list starts on a new line. With 25 names,
            // 20 are listed followed by "\r..."; with exactly 20, no ellipsis is added.
            if (i == 20) {
                lista += "\r...";
                break;
            }
            lista += "\r" + informe.SinCatalogo[i];
        }
        avisos.push_back({"Faltan datos del catálogo para estos elementos; la señal no se "
                          "calcula detrás de ellos :" +
                              lista,
                          "ERROR", IconoAviso::Error});
    }
    if (!informe.CablesPagina.empty())
        avisos.push_back({"El cable de salida y entrada en página debe ser el mismo y no "
                          "coinciden los que unen : \r" +
                              informe.CablesPagina,
                          "ERROR EN CABLES", IconoAviso::Error});
    if (informe.ErrorCabecera)
        avisos.push_back(
            {"Niveles erróneos para la Cabecera", "ERROR EN CABECERA", IconoAviso::Error});
    if (informe.ErrorTomas)
        avisos.push_back({"Tomas con niveles erróneos", "ERROR EN TOMAS", IconoAviso::Error});
    if (informe.Saturados)
        avisos.push_back(
            {"Error de saturación en amplificadores ", "AMPLIFICADOR SATURADO", IconoAviso::Error});
    if (!informe.CablesIncompatibles.empty())
        avisos.push_back(
            {"Tipo de cable incorrecto entre los elementos : \r" + informe.CablesIncompatibles,
             "ERROR EN CABLES", IconoAviso::Error});
    return avisos;
}

int LocalizarCabecera(Conexion& bd, const std::string& codigo, int& pagina) {
    // The code is bound as given, and SQLite's "=" is case-sensitive here, so the caller must pass
    // the stored form. ORDER BY with LIMIT 1 picks the lowest ID among several "CB" rows.
    Consulta q(bd, "SELECT \"ID\", \"Pagina\" FROM \"Elementos\" WHERE \"Esquema\" = :Esquema "
                   "AND \"Clase\" = 'CB' ORDER BY \"ID\" LIMIT 1");
    q.param("Esquema", codigo);
    if (!q.siguiente()) {
        pagina = 0;
        return 0;
    }
    // pagina is written on both paths, so the caller always gets a defined value.
    pagina = static_cast<int>(q.valor(1).comoEntero());
    return static_cast<int>(q.valor(0).comoEntero());
}

} // namespace vorn
