#include "vorn/modelo/RestosDatos.h"

#include "vorn/modelo/ActualizacionCatalogo.h"
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/DibujosEsquema.h"
#include "vorn/modelo/FilasEsquema.h"

#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/descarga/DescargaFtp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

namespace vorn {

namespace fs = std::filesystem;

namespace {

// mkstemp and mkdtemp, and the zip writer, end a name with six of these; our own temporary
// files (plataforma::archivo::abrirFicheroTemporal) with eight.
bool SufijoTemporal(std::string_view resto) {
    return (resto.size() == 6 || resto.size() == 8) &&
           std::all_of(resto.begin(), resto.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

bool ConPrefijo(std::string_view nombre, std::string_view prefijo) {
    return nombre.starts_with(prefijo) && SufijoTemporal(nombre.substr(prefijo.size()));
}

// Staging entries: nothing in them is needed once their run is gone.
// ".puntocontrol" links keep a page drawing's content while an operation runs; a killed run's
// schematic comes back from its save point.
constexpr std::array<std::string_view, 6> kPreparados = {".importar", ".copiar", ".extraer",
                                                         ".mover",    ".tmp",    ".puntocontrol"};
// Folders of page drawings set aside by a step that may not have committed.
constexpr std::array<std::string_view, 2> kApartados = {".apartados", ".borrar"};

bool EsPreparado(std::string_view nombre) {
    if (nombre.starts_with(kFicheroSalvaguarda) &&
        nombre.size() == kFicheroSalvaguarda.size() + 7 &&
        nombre[kFicheroSalvaguarda.size()] == '.')
        return SufijoTemporal(nombre.substr(kFicheroSalvaguarda.size() + 1));
    if (nombre.ends_with(".DBF.tmp") || nombre.ends_with(".NDX.tmp")) return true;
    return std::any_of(kPreparados.begin(), kPreparados.end(),
                       [&](std::string_view p) { return ConPrefijo(nombre, p); });
}

bool EsNota(std::string_view nombre) {
    return ConPrefijo(nombre, NotaDibujosNuevos::kPrefijo);
}

bool EsApartado(std::string_view nombre) {
    return std::any_of(kApartados.begin(), kApartados.end(),
                       [&](std::string_view p) { return ConPrefijo(nombre, p); });
}

// SQLite's super-journal of a commit over several table files: the main database's name, "-mj"
// and nine hexadecimal digits. It names, one after another and each ended by a NUL, the journals
// of that commit. SQLite removes it itself, unless the run was killed before a journal named it:
// it is stale once none of the journals it names is left (while one is, SQLite still needs it).
bool EsSuperDiarioAbandonado(const fs::path& ruta) {
    const std::string nombre = ruta.filename().string();
    const std::string prefijo = std::string(plataforma::datos::kFicheroPrincipal) + "-mj";
    if (!nombre.starts_with(prefijo) || nombre.size() != prefijo.size() + 9 ||
        !std::all_of(nombre.begin() + static_cast<std::ptrdiff_t>(prefijo.size()), nombre.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(ruta, ec)) || fs::file_size(ruta, ec) > 65536)
        return false;
    std::ifstream f(ruta, std::ios::binary);
    std::string diarios((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i < diarios.size();) {
        const std::size_t fin = std::min(diarios.find('\0', i), diarios.size());
        const fs::path diario(diarios.substr(i, fin - i));
        if (!diario.empty() && fs::exists(fs::symlink_status(diario, ec))) return false;
        i = fin + 1;
    }
    return true;
}

void Quitar(const fs::path& ruta) {
    std::error_code ec;
    fs::remove_all(ruta, ec);
    if (ec)
        throw plataforma::ErrorFichero("No se ha podido borrar " + ruta.string() +
                                           ", que quedó de una ejecución interrumpida.",
                                       ec.message());
}

// Puts back the drawings of a set-aside folder whose step never committed.
void Devolver(plataforma::datos::Conexion& bd, const fs::path& apartados) {
    const fs::path carpeta = apartados.parent_path();
    for (const auto& e : fs::directory_iterator(apartados)) {
        const std::string nombre = e.path().filename().string();
        const auto codigo = DuenoDibujo(nombre);
        std::error_code ec;
        if (!codigo || !e.is_regular_file() || fs::exists(fs::symlink_status(carpeta / nombre, ec)))
            continue;
        if (ExisteEsquema(bd, *codigo))
            plataforma::archivo::moverFichero(e.path(), carpeta / nombre);
    }
}

} // namespace

std::vector<std::string> LimpiarRestos(plataforma::datos::Conexion& bd) {
    const fs::path carpeta = bd.carpeta();
    std::vector<fs::path> restos;
    for (const auto& e : fs::directory_iterator(carpeta)) {
        const std::string nombre = e.path().filename().string();
        std::error_code ec;
        if (e.is_symlink(ec)) continue; // never ours
        if (EsPreparado(nombre) || (EsNota(nombre) && e.is_regular_file(ec)) ||
            (EsApartado(nombre) && e.is_directory(ec)) || EsSuperDiarioAbandonado(e.path()))
            restos.push_back(e.path());
    }
    std::sort(restos.begin(), restos.end());
    std::vector<std::string> quitados;
    // First the drawings of an import that never committed, so that a drawing set aside for
    // it finds its place free again.
    for (const fs::path& resto : restos) {
        if (!EsNota(resto.filename().string())) continue;
        for (const std::string& nombre : NotaDibujosNuevos::Leer(resto)) {
            const auto codigo = DuenoDibujo(nombre);
            std::error_code ec;
            if (!codigo || ExisteEsquema(bd, *codigo) ||
                !fs::is_regular_file(fs::symlink_status(carpeta / nombre, ec)))
                continue;
            Quitar(carpeta / nombre);
            quitados.push_back(nombre);
        }
    }
    for (const fs::path& resto : restos) {
        std::error_code ec;
        if (EsApartado(resto.filename().string()) && fs::is_directory(resto, ec))
            Devolver(bd, resto);
        Quitar(resto);
        quitados.push_back(resto.filename().string());
    }
    // Archives (exports, save points) whose writer was killed before its rename, wherever it
    // wrote them: only the files it recorded here.
    for (const fs::path& f : plataforma::archivo::ArchivoZip::quitarTemporalesAbandonados(carpeta))
        quitados.push_back(f.string());
    // The catalogue update's downloads killed before their rename.
    for (const fs::path& f :
         plataforma::descarga::quitarDescargasAbandonadas(FicheroActualizacion(carpeta)))
        quitados.push_back(f.filename().string());
    return quitados;
}

} // namespace vorn
