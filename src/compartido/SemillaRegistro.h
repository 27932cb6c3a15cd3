#pragma once
// The first-run registry values: a REGEDIT4 seed whose values are written only where they are
// missing, so running the installation again never overwrites a user's setting and, when
// nothing is missing, leaves the registry file exactly as it was.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace compartido {

// Placeholder of the seed and its text: every occurrence inside a string value is replaced.
using Sustituciones = std::vector<std::pair<std::string, std::string>>;

// "@VORNDIR@" -> the installation folder without a trailing separator,
// "@DATAPREFIX@" -> its data folder "Db" with a trailing separator.
Sustituciones SustitucionesInstalacion(const std::filesystem::path& dirVorn);

// Writes each value of the seed that the registry lacks; returns how many were written.
// A damaged seed or registry raises plataforma::ErrorRegistro and changes nothing.
int SembrarRegistro(const std::filesystem::path& semilla, const Sustituciones& sustituciones,
                    const std::filesystem::path& fichero);

// The installation's seeds in a data folder: "registro-inicial.reg" first, then every other
// "registro-*.reg" (the values other parts of the suite need) in name order.
std::vector<std::filesystem::path> SemillasInstalacion(const std::filesystem::path& datos);

// Sows every seed of the data folder for an installation in dirVorn; returns how many values
// were written.
int SembrarRegistroInstalacion(const std::filesystem::path& datos,
                               const std::filesystem::path& dirVorn,
                               const std::filesystem::path& fichero);

} // namespace compartido
