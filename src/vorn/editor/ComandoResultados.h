#pragma once
// "&Resultados": reopens the results window of the open schematic; the solver shows it at the
// end of every solve.

#include <string>

namespace vorn {

class ResolverVentana;
class TFmPrincipal;
class TfmResolucion;

inline constexpr char kSinResultados[] = "Para ver resultados deberá resolver el esquema";

// Fills and shows the results window for the schematic with the outlet window in force.
void MostrarResultados(TFmPrincipal& ventana, const std::string& codigo);

// Registers "imResultados" and makes the solver end by showing the results. Without a results
// window from the start-up, one is created for the main window's lifetime.
void InstalarResultados(TFmPrincipal& ventana, ResolverVentana& resolver);

} // namespace vorn
