#pragma once
// The page drawing files of a schematic in the data folder.

#include "vorn/modelo/CodigoEsquema.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// True for a page drawing file name of the schematic: the code, two characters of 0-9/A-Z (a
// page code) and ".DBF" or ".NDX". A longer code's files never match a shorter one.
bool EsDibujoDe(std::string_view nombre, std::string_view codigo) noexcept;

// The schematic whose page drawing this file name is (a valid code, a page code and the
// extension), or none for any other name.
std::optional<CodigoEsquema> DuenoDibujo(std::string_view nombre);

// The page drawing files of a schematic in a folder: the ".DBF" files by name, then the ".NDX".
std::vector<std::filesystem::path> DibujosDe(const std::filesystem::path& carpeta,
                                             std::string_view codigo);

// A note naming page drawings that a step moves into the data folder before its rows are
// committed (an import): a file ".nuevosxxxxxx" in that folder, one file name a line, written
// and synced when the object is made and removed when it goes. A run killed in between leaves
// it, and the next start-up's clean-up (LimpiarRestos) removes the drawings it names whose
// schematic has no row.
class NotaDibujosNuevos {
public:
    static constexpr std::string_view kPrefijo = ".nuevos";
    NotaDibujosNuevos(const std::filesystem::path& carpeta,
                      const std::vector<std::string>& nombres);
    ~NotaDibujosNuevos();
    NotaDibujosNuevos(const NotaDibujosNuevos&) = delete;
    NotaDibujosNuevos& operator=(const NotaDibujosNuevos&) = delete;

    // The page drawing names a note holds; any other line is skipped.
    static std::vector<std::string> Leer(const std::filesystem::path& nota);

private:
    std::filesystem::path mRuta;
};

} // namespace vorn
