#pragma once
// The page drawing files of a schematic in the data folder, and moves of such files that are
// undone together when the operation they belong to fails.

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// True for a page drawing file name of the schematic: the code, two characters of 0-9/A-Z (a
// page code) and ".DBF" or ".NDX". A longer code's files never match a shorter one.
bool EsDibujoDe(std::string_view nombre, std::string_view codigo) noexcept;

// The page drawing files of a schematic in a folder: the ".DBF" files by name, then the ".NDX".
std::vector<std::filesystem::path> DibujosDe(const std::filesystem::path& carpeta,
                                             std::string_view codigo);

// Moves done one by one (each refused when its target exists) and undone in reverse order
// when the object goes without Confirmar().
class MovimientosDeshacibles {
public:
    MovimientosDeshacibles() = default;
    MovimientosDeshacibles(const MovimientosDeshacibles&) = delete;
    MovimientosDeshacibles& operator=(const MovimientosDeshacibles&) = delete;
    ~MovimientosDeshacibles();

    void Mover(const std::filesystem::path& origen, const std::filesystem::path& destino);
    void Confirmar() noexcept { mConfirmados = true; }

private:
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> mHechos;
    bool mConfirmados = false;
};

} // namespace vorn
