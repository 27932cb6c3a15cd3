/*
 * Checks page drawing file names against a schematic code, lists a schematic's drawings in a
 * folder, and keeps a synced note naming drawings newly moved into the data folder. DuenoDibujo
 * finds the code by cutting the six trailing characters, validating the rest, then checking the
 * name again with EsDibujoDe. The note's constructor and Leer both filter names through
 * DuenoDibujo, so only drawing names are ever written or read back.
 */
#include "vorn/modelo/DibujosEsquema.h"

#include "vorn/modelo/CodigoEsquema.h"

#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vorn {

namespace fs = std::filesystem;

bool EsDibujoDe(std::string_view nombre, std::string_view codigo) noexcept {
    // The name must be the code plus exactly six characters: two page characters and a
    // four-character extension. For code "AB12", "AB1203.DBF" has 10 characters and fits. An empty
    // code is refused because every name would start with it.
    if (codigo.empty() || nombre.size() != codigo.size() + 6 || !nombre.starts_with(codigo))
        return false;
    for (std::size_t i = codigo.size(); i < codigo.size() + 2; ++i) {
        const char c = nombre[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    const std::string_view ext = nombre.substr(codigo.size() + 2);
    return ext == ".DBF" || ext == ".NDX";
}

std::vector<fs::path> DibujosDe(const fs::path& carpeta, std::string_view codigo) {
    std::vector<fs::path> dbf, ndx;
    for (const auto& e : fs::directory_iterator(carpeta)) {
        const std::string nombre = e.path().filename().string();
        if (!e.is_regular_file() || !EsDibujoDe(nombre, codigo)) continue;
        (nombre.ends_with(".DBF") ? dbf : ndx).push_back(e.path());
    }
    // Each group is sorted on its own, so all ".DBF" files come before all ".NDX" files, each
    // group in name order.
    std::sort(dbf.begin(), dbf.end());
    std::sort(ndx.begin(), ndx.end());
    dbf.insert(dbf.end(), ndx.begin(), ndx.end());
    return dbf;
}

std::optional<CodigoEsquema> DuenoDibujo(std::string_view nombre) {
    // A name under 7 characters would leave an empty code once the six-character suffix is cut.
    // The check also keeps size() - 6 from wrapping around.
    if (nombre.size() < 7) return std::nullopt;
    auto codigo = CodigoEsquema::Validar(nombre.substr(0, nombre.size() - 6));
    if (!codigo || !EsDibujoDe(nombre, codigo->Texto())) return std::nullopt;
    return codigo;
}

NotaDibujosNuevos::NotaDibujosNuevos(const fs::path& carpeta,
                                     const std::vector<std::string>& nombres) {
    std::string texto;
    for (const std::string& n : nombres)
        if (DuenoDibujo(n)) texto += n + "\n";
    const int fd = plataforma::archivo::abrirFicheroTemporal(carpeta, std::string(kPrefijo), mRuta);
    bool bien = plataforma::archivo::escribirYSincronizar(fd, texto) == 0;
    // The descriptor is closed even when the write failed. A failed close also counts as a
    // failure.
    bien = ::close(fd) == 0 && bien;
    if (!bien) {
        std::error_code ec;
        // The half-written note is removed before throwing, so no note is left to name these
        // drawings.
        fs::remove(mRuta, ec);
        throw plataforma::ErrorFichero("No se ha podido escribir en la carpeta de datos " +
                                           carpeta.string() + ".",
                                       mRuta.string());
    }
}

NotaDibujosNuevos::~NotaDibujosNuevos() {
    std::error_code ec;
    fs::remove(mRuta, ec); // left behind, the next start-up's clean-up takes it
}

std::vector<std::string> NotaDibujosNuevos::Leer(const fs::path& nota) {
    std::vector<std::string> nombres;
    std::ifstream f(nota);
    std::string linea;
    // A file that cannot be opened makes getline fail at once, so it yields an empty list.
    while (std::getline(f, linea))
        if (DuenoDibujo(linea)) nombres.push_back(linea);
    return nombres;
}

} // namespace vorn
