#pragma once
// The page drawing files of a schematic in the data folder.

#include <filesystem>
#include <string_view>
#include <vector>

namespace vorn {

// True for a page drawing file name of the schematic: the code, two characters of 0-9/A-Z (a
// page code) and ".DBF" or ".NDX". A longer code's files never match a shorter one.
bool EsDibujoDe(std::string_view nombre, std::string_view codigo) noexcept;

// The page drawing files of a schematic in a folder: the ".DBF" files by name, then the ".NDX".
std::vector<std::filesystem::path> DibujosDe(const std::filesystem::path& carpeta,
                                             std::string_view codigo);

} // namespace vorn
