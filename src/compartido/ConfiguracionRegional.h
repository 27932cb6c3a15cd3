#pragma once
// The user's regional settings that the programs force at start: the date format
// "d/M/yyyy" and the decimal point. They go to the registry stand-in only; the system's own
// locale is never touched, and our programs parse and write numbers with "." regardless.

#include "plataforma/registro/Registro.h"

#include <filesystem>

namespace compartido {

inline constexpr char FormatoFechaCorta[] = "d/M/yyyy";
inline constexpr char SeparadorDecimal[] = ".";

// vorn and presupuestos: "sShortDate" and "sDecimal" under HKEY_CURRENT_USER
// "Control Panel\International\". With crearClave false nothing is written when the key is
// missing (presupuestos); vorn opens its keys with creation. Returns whether the key opened.
bool EscribirConfiguracionRegional(bool crearClave, const std::filesystem::path& fichero =
                                                        plataforma::registro::ficheroRegistro());

// Setup: "sDecimal" only, and only when the key exists. Returns whether the key opened.
bool EscribirSeparadorDecimal(
    const std::filesystem::path& fichero = plataforma::registro::ficheroRegistro());

} // namespace compartido
