/*
 * Runs a whole generation. It checks the parameter block, places the headend and splitter stage,
 * then one riser per k of the kind set by installation and ICT type. All of this happens inside
 * one Operacion that is confirmed only at the end. Afterwards it sets AutoM to 0 on the
 * terminators and links every cable end to the element point at its exact position. That position
 * is looked up in a hash keyed on page and rounded coordinates. The unlinked cable IDs set
 * ctx.EsquemaConectado and fill the report that AvisoGeneracion turns into the closing notice.
 */
#include "vorn/generador/Generador.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/generador/Colocador.h"
#include "vorn/modelo/Cables.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ContextoEsquema.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Operacion.h"

#include <unordered_map>

namespace vorn {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace generador;

namespace {

using Reloj = std::chrono::steady_clock;

// Always throws, so ComprobarParametros stops at the first failing check.
void Rechazar(const std::string& motivo) {
    throw plataforma::Error("No se puede generar el esquema: " + motivo + ".",
                            "ParametrosGeneracion");
}

// 0 is accepted and means no splitter.
bool EsRepartidor(int clase) {
    return clase == 0 || clase == kClaseR2 || clase == kClaseR3 || clase == kClaseR4;
}

// What the wizard guarantees, checked again for callers that fill the block themselves.
void ComprobarParametros(const ParametrosGeneracion& p) {
    if (p.TipoInstalacion < kInstalacionSMATV || p.TipoInstalacion > kInstalacionICT)
        Rechazar("no se ha definido el tipo de instalación");
    const bool ict = p.TipoInstalacion == kInstalacionICT;
    if (ict && (p.TipoICT < kICTConmutadores || p.TipoICT > kICTPaut))
        Rechazar("no se ha definido el tipo de ICT");
    if (!EsRepartidor(p.Repartidor) || !EsRepartidor(p.RepartidorPaut))
        Rechazar("el tipo de repartidor no es válido");
    // The riser count may not exceed the ways of the headend splitter.
    if (p.NumBajantes < 1 || p.NumBajantes > SalidasRepartidor(p.Repartidor))
        Rechazar("el número de bajantes no cabe en el repartidor");
    for (int k = 1; k <= p.NumBajantes; ++k) {
        const std::string bajante = " del bajante " + std::to_string(k);
        const int clase = p.ClaseDerivador[k];
        if (clase != kClaseD2 && clase != kClaseD4)
            Rechazar("el derivador" + bajante + " no es de 2 ni de 4 salidas");
        if (clase == kClaseD4 && p.SalidasDerivador[k] != 3 && p.SalidasDerivador[k] != 4)
            Rechazar("las salidas del derivador" + bajante + " deben ser 3 o 4");
        const bool conm4 = ict && p.TipoICT == kICTConmutadores4 && clase == kClaseD4;
        const int maximo = conm4 ? kMaxPlantasConm4 : kMaxPlantas;
        if (p.Plantas[k] < 1 || p.Plantas[k] > maximo)
            Rechazar("el número de plantas" + bajante + " debe estar entre 1 y " +
                     std::to_string(maximo));
        // Every entry of row k up to kMaxBajantes is checked, not only those used.
        for (int j = 1; j <= kMaxBajantes; ++j)
            if (p.TomasSerie[k][j] < 0 || p.TomasSerie[k][j] > 5)
                Rechazar("el número de tomas en serie" + bajante + " debe estar entre 0 y 5");
    }
    // All kMaxBajantes switch entries are checked, whatever NumBajantes is.
    if (ict && p.TipoICT == kICTConmutadores4)
        for (int m = 1; m <= kMaxBajantes; ++m)
            if (p.SalidasConmutador[m] < 1 || p.SalidasConmutador[m] > 4)
                Rechazar("las salidas de los conmutadores deben estar entre 1 y 4");
}

// Packs the page into bits 42 and up, x plus 2^20 into bits 21–41, and y plus 2^20 into bits 0–20.
// Coordinates from -2^20 to 2^20-1 therefore keep their own fields. For example, page 2 at 115,250
// gives (2<<42) | (1048691<<21) | 1048826.
std::uint64_t Clave(std::int64_t pagina, std::int32_t x, std::int32_t y) {
    constexpr std::int64_t kDesplazamiento = 1 << 20;
    return (static_cast<std::uint64_t>(pagina) << 42) |
           (static_cast<std::uint64_t>(x + kDesplazamiento) << 21) |
           static_cast<std::uint64_t>(y + kDesplazamiento);
}

} // namespace

std::vector<std::int32_t> EnlazarCables(plataforma::datos::Conexion& bd,
                                        const CodigoEsquema& codigo,
                                        const TTablaPuntosConexion& puntos) {
    // Every element point of the schematic by (page, x, y), found once.
    struct Toma {
        std::int32_t id, punto;
    };
    // try_emplace keeps the first entry for a key. Elements come in ID order and points in rising
    // n, so the lowest ID wins, then the lowest point number.
    std::unordered_map<std::uint64_t, Toma> tomas;
    Consulta elementos(bd, "SELECT \"ID\", \"Clase\", \"PosX\", \"PosY\", \"Angulo\", "
                           "\"Pagina\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? "
                           "AND \"Clase\" <> 'CC' ORDER BY \"ID\"");
    elementos.param(1, Valor(codigo.Texto()));
    while (elementos.siguiente()) {
        const auto id = static_cast<std::int32_t>(elementos.valor(0).comoEntero());
        const TClaseElemento clase = ClaseDeCodigo(elementos.valor(1).comoTexto());
        // Element positions and cable ends are rounded the same way so that matching keys compare
        // equal.
        const std::int32_t x = Redondear(elementos.valor(2).comoReal());
        const std::int32_t y = Redondear(elementos.valor(3).comoReal());
        const auto angulo = static_cast<int>(elementos.valor(4).comoEntero());
        const std::int64_t pagina = elementos.valor(5).comoEntero();
        for (int n = kPuntoMinimo; n <= kPuntoMaximo; ++n) {
            const TPuntoConexion& pc = puntos.Punto(clase, n);
            // A point with negative Tipo does not exist for this class and is skipped.
            if (pc.Tipo < 0) continue;
            std::int32_t px = x, py = y;
            // The point's offset is rotated by the element's angle before being added to its
            // position.
            GirarDesplazamiento(px, py, angulo, pc.DespX, pc.DespY);
            tomas.try_emplace(Clave(pagina, px, py), Toma{id, n});
        }
    }

    std::vector<std::int32_t> perdidos;
    Consulta cables(bd, "SELECT \"ID\", \"Pagina\", \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" "
                        "FROM \"Cable\" WHERE trim(\"Esquema\") = ? ORDER BY \"ID\"");
    cables.param(1, Valor(codigo.Texto()));
    Consulta alta(bd, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", \"Toma\", "
                      "\"PuntaCable\") VALUES (?, ?, ?, ?, ?)");
    alta.param(1, Valor(codigo.Texto()));
    while (cables.siguiente()) {
        const auto id = static_cast<std::int32_t>(cables.valor(0).comoEntero());
        const std::int64_t pagina = cables.valor(1).comoEntero();
        // These point into the map, which is not changed during the cable loop.
        const Toma* extremos[2] = {};
        for (int punta = 0; punta < 2; ++punta) {
            const auto it =
                tomas.find(Clave(pagina, Redondear(cables.valor(2 + 2 * punta).comoReal()),
                                 Redondear(cables.valor(3 + 2 * punta).comoReal())));
            if (it != tomas.end()) extremos[punta] = &it->second;
        }
        // A cable with only one end found writes no CabElems rows and is reported with the rest.
        if (!extremos[0] || !extremos[1]) {
            perdidos.push_back(id);
            continue;
        }
        for (int punta = 0; punta < 2; ++punta) {
            // Parameter 1, the code, is set once before the loop; each insert sets the other four.
            alta.reiniciar();
            alta.param(2, Valor(extremos[punta]->id))
                .param(3, Valor(id))
                .param(4, Valor(extremos[punta]->punto))
                .param(5, Valor(punta + 1));
            alta.ejecutar();
        }
    }
    return perdidos;
}

InformeGeneracion GenerarEsquema(TEsquema esquema, ContextoEsquema& ctx, ParametrosGeneracion& p,
                                 const TTablaPuntosConexion& puntos,
                                 const ServiciosGeneracion& servicios) {
    const auto codigo = CodigoEsquema::Validar(esquema.Codigo);
    if (!codigo) throw plataforma::Error("No hay ningún esquema abierto que generar.");
    ComprobarParametros(p);
    // Disconnects before placing anything; the flag is set again only at the end.
    Desconectar(ctx.EsquemaConectado);

    InformeGeneracion informe;
    plataforma::datos::Conexion& bd = esquema.Tablas();
    // The operation spans both the rows and the drawings. If an exception leaves before Confirmar,
    // nothing of the generation stays.
    Operacion operacion(bd, esquema.Dibujo);
    {
        Colocador c(esquema, *codigo, p, servicios, informe);
        const bool ict = p.TipoInstalacion == kInstalacionICT;
        // Placed first, so the headend gets ID 1.
        c.Elemento(TClaseElemento::CB, "", ict ? "Cab. ICT" : "Cabecera", 0, 117, 260);
        if (p.Repartidor == 0)
            GenerarAlimentacionDirecta(c);
        else if (!ict)
            GenerarCabecera(c);
        else
            GenerarCabeceraICT(c,
                               p.TipoICT == kICTConmutadores4 && p.ClaseDerivador[1] == kClaseD4);
        c.Regenerar();
        // Risers are generated in order 1 to NumBajantes, so pages, pass-box questions and running
        // numbers follow that order.
        for (int k = 1; k <= p.NumBajantes; ++k) {
            if (!ict)
                GenerarBajante(c, k);
            else if (p.TipoICT == kICTConmutadores4)
                GenerarBajanteConm4(c, k);
            else if (p.TipoICT == kICTPaut)
                GenerarBajantePaut(c, k);
            else
                GenerarBajanteICT(c, k, p.TipoICT == kICTTomasDobles);
        }
    }

    // Escritura covers the terminator update, the linking and the commit.
    const auto inicio = Reloj::now();
    // The terminators keep the reference chosen in the wizard: the solver does not choose it.
    Consulta terminadores(bd, "UPDATE \"Elementos\" SET \"AutoM\" = 0 WHERE trim(\"Esquema\") = ? "
                              "AND \"Clase\" = 'TE'");
    terminadores.param(1, Valor(codigo->Texto()));
    terminadores.ejecutar();
    informe.NoLocalizados = EnlazarCables(bd, *codigo, puntos);
    operacion.Confirmar();
    informe.Escritura = Reloj::now() - inicio;
    // Connected only when no cable was left unlinked.
    ctx.EsquemaConectado = informe.NoLocalizados.empty();
    return informe;
}

plataforma::Aviso AvisoGeneracion(const InformeGeneracion& informe) {
    if (informe.NoLocalizados.empty())
        return {kGeneradoCorrectamente, kTerminacionProceso, plataforma::IconoAviso::Informacion};
    // One box, whatever the number: a wrong connection point would otherwise give thousands.
    constexpr std::size_t kLineas = 20;
    std::string lineas;
    // At most kLineas lines. For example, 25 lost cables give 20 lines plus "(y 5 cables más)".
    for (std::size_t i = 0; i < informe.NoLocalizados.size() && i < kLineas; ++i) {
        if (i > 0) lineas += '\n';
        lineas += kCableNoLocalizado + std::to_string(informe.NoLocalizados[i]);
    }
    if (informe.NoLocalizados.size() > kLineas)
        lineas += "\n(y " + std::to_string(informe.NoLocalizados.size() - kLineas) + " cables más)";
    return {lineas, {}, plataforma::IconoAviso::Ninguno};
}

} // namespace vorn
