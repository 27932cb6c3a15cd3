/*
 * Flattens a ParametrosGeneracion into a sorted map from field name to text. Integer fields become
 * decimal strings and text fields are copied as they are. Array elements get keys with bracketed
 * indices, so two records can be compared key by key.
 */
#pragma once
// The wizard's answers as a record of named fields, so that a test compares every field of a
// generation block and names the ones that differ.

#include "vorn/generador/ParametrosGeneracion.h"

#include <map>
#include <string>

namespace pruebas {

// A stored record, field by field, as text.
using Registro = std::map<std::string, std::string>;

// Each key is unique: an array's element is named like "Plantas[2]", and a two-level one like
// "TomasSerie[1][3]".
inline Registro CamposParametros(const vorn::ParametrosGeneracion& p) {
    Registro r;
    const auto i = [](int v) { return std::to_string(v); };
    r["TipoInstalacion"] = i(p.TipoInstalacion);
    r["TipoICT"] = i(p.TipoICT);
    r["CableRef"] = p.CableRef;
    r["Repartidor"] = i(p.Repartidor);
    r["RepartidorPaut"] = i(p.RepartidorPaut);
    r["NumBajantes"] = i(p.NumBajantes);
    r["MetrosCabecera"] = i(p.MetrosCabecera);
    r["TipoCajaPaso"] = p.TipoCajaPaso;
    // Index k runs from 0 through kMaxBajantes inclusive, so each per-riser array is read at
    // kMaxBajantes + 1 positions.
    for (int k = 0; k <= vorn::kMaxBajantes; ++k) {
        const std::string e = "[" + i(k) + "]";
        r["Plantas" + e] = i(p.Plantas[k]);
        r["ClaseDerivador" + e] = i(p.ClaseDerivador[k]);
        r["SalidasDerivador" + e] = i(p.SalidasDerivador[k]);
        r["Terminador" + e] = p.Terminador[k];
        r["MetrosBajante" + e] = i(p.MetrosBajante[k]);
        r["MetrosPlanta" + e] = i(p.MetrosPlanta[k]);
        r["MetrosToma" + e] = i(p.MetrosToma[k]);
        r["MetrosRegistroIzq" + e] = i(p.MetrosRegistroIzq[k]);
        r["MetrosRegistroDch" + e] = i(p.MetrosRegistroDch[k]);
        r["SalidasConmutador" + e] = i(p.SalidasConmutador[k]);
        // The second index has the same inclusive range, giving (kMaxBajantes + 1) squared keys
        // per two-level array.
        for (int j = 0; j <= vorn::kMaxBajantes; ++j) {
            const std::string f = e + "[" + i(j) + "]";
            r["TomasSerie" + f] = i(p.TomasSerie[k][j]);
            r["MetrosPaut" + f] = i(p.MetrosPaut[k][j]);
            r["MetrosConmutador" + f] = i(p.MetrosConmutador[k][j]);
        }
    }
    // The counters are scalars, stored once after the arrays.
    r["ContadorTomas"] = i(p.ContadorTomas);
    r["ContadorDerivadores"] = i(p.ContadorDerivadores);
    r["ContadorConmutadores"] = i(p.ContadorConmutadores);
    r["ContadorPaut"] = i(p.ContadorPaut);
    r["ContadorTerminadores"] = i(p.ContadorTerminadores);
    return r;
}

} // namespace pruebas
