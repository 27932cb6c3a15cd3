/*
 * Recognises and lists a schematic's page drawing files. EsDibujoDe tests one file name against
 * the code by its length, its prefix, the two page-code characters and the extension. DibujosDe
 * applies that test to each regular file of one folder and returns the sorted ".DBF" paths
 * followed by the sorted ".NDX" paths.
 */
#include "vorn/model/DibujosEsquema.h"

#include <algorithm>
#include <string>

namespace vorn {

namespace fs = std::filesystem;

bool EsDibujoDe(std::string_view nombre, std::string_view codigo) noexcept {
    // The length test ties the name to this code. With code "AB", the name "AB1203.DBF" has 10
    // characters, not 2 + 6, so it is refused.
    if (codigo.empty() || nombre.size() != codigo.size() + 6 || !nombre.starts_with(codigo))
        return false;
    for (std::size_t i = codigo.size(); i < codigo.size() + 2; ++i) {
        const char c = nombre[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    const std::string_view ext = nombre.substr(codigo.size() + 2);
    // The extension compare is case-sensitive, so a name ending in ".dbf" does not match.
    return ext == ".DBF" || ext == ".NDX";
}

std::vector<fs::path> DibujosDe(const fs::path& carpeta, std::string_view codigo) {
    std::vector<fs::path> dbf, ndx;
    for (const auto& e : fs::directory_iterator(carpeta)) {
        const std::string nombre = e.path().filename().string();
        if (!e.is_regular_file() || !EsDibujoDe(nombre, codigo)) continue;
        (nombre.ends_with(".DBF") ? dbf : ndx).push_back(e.path());
    }
    std::sort(dbf.begin(), dbf.end());
    std::sort(ndx.begin(), ndx.end());
    // The sorted ".NDX" list is appended after the ".DBF" list, so each group keeps its own order.
    dbf.insert(dbf.end(), ndx.begin(), ndx.end());
    return dbf;
}

} // namespace vorn
