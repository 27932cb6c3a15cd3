/*
 * Parses a REGEDIT4 seed file into values, then writes to the registry file, root by root, each
 * value it lacks, replacing the placeholders inside string values. For an installation, every seed
 * of the data folder is sown in turn, "registro-inicial.reg" first, with the placeholders built
 * from the installation folder.
 */
#include "compartido/SemillaRegistro.h"

#include "plataforma/base/Error.h"
#include "plataforma/registro/Registro.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace compartido {

using plataforma::registro::LoteRegistro;
using plataforma::registro::Raiz;
using plataforma::registro::Registro;
using plataforma::registro::ValorReg;

namespace {

std::string sustituir(std::string texto, const Sustituciones& sustituciones) {
    for (const auto& [marca, valor] : sustituciones) {
        // An empty placeholder would match at every position and never advance, so it is skipped.
        if (marca.empty()) continue;
        // The search goes on after the inserted text, so a value that contains its own placeholder
        // is not expanded again.
        for (std::size_t pos = texto.find(marca); pos != std::string::npos;
             pos = texto.find(marca, pos + valor.size()))
            texto.replace(pos, marca.size(), valor);
    }
    return texto;
}

} // namespace

Sustituciones SustitucionesInstalacion(const std::filesystem::path& dirVorn) {
    std::string dir = dirVorn.lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string datos = dir == "/" ? "/Db/" : dir + "/Db/";
    return {{"@VORNDIR@", dir}, {"@DATAPREFIX@", datos}};
}

int SembrarRegistro(const std::filesystem::path& semilla, const Sustituciones& sustituciones,
                    const std::filesystem::path& fichero) {
    std::ifstream entrada(semilla, std::ios::binary);
    if (!entrada)
        throw plataforma::ErrorRegistro(
            "No se puede leer el fichero de valores iniciales del registro \"" + semilla.string() +
                "\".",
            semilla.string());
    std::ostringstream texto;
    texto << entrada.rdbuf();
    const std::vector<ValorReg> valores =
        plataforma::registro::valoresDeTextoReg(texto.str(), semilla);

    // One batch per root: each is one atomic write, or none when nothing is missing.
    int escritos = 0;
    for (Raiz raiz : {Raiz::Usuarios, Raiz::UsuarioActual, Raiz::MaquinaLocal}) {
        Registro registro(raiz, fichero);
        LoteRegistro lote(registro);
        for (const ValorReg& v : valores) {
            if (v.raiz != raiz) continue;
            registro.abrirClave(v.clave, true);
            // A value already present keeps its setting and is not counted.
            if (registro.existeValor(v.nombre)) continue;
            // Only text values get their placeholders replaced; integer values are written as
            // parsed.
            if (v.entero)
                registro.escribirEntero(v.nombre, v.valor);
            else
                registro.escribirTexto(v.nombre, sustituir(v.texto, sustituciones));
            ++escritos;
        }
        lote.confirmar();
    }
    return escritos;
}

std::vector<std::filesystem::path> SemillasInstalacion(const std::filesystem::path& datos) {
    const std::filesystem::path inicial = datos / "registro-inicial.reg";
    std::vector<std::filesystem::path> otras;
    std::error_code ec;
    // A folder that cannot be listed sets ec and adds no seeds, so the list holds just the initial
    // one.
    for (const auto& entrada : std::filesystem::directory_iterator(datos, ec)) {
        const std::string nombre = entrada.path().filename().string();
        // A length above 13 needs at least one character between "registro-" (9) and ".reg" (4),
        // so "registro-.reg" is left out.
        if (entrada.is_regular_file() && nombre.size() > 13 && nombre.rfind("registro-", 0) == 0 &&
            nombre.substr(nombre.size() - 4) == ".reg" && nombre != "registro-inicial.reg")
            otras.push_back(entrada.path());
    }
    std::sort(otras.begin(), otras.end());
    otras.insert(otras.begin(), inicial); // missing, it is reported when it is read
    return otras;
}

int SembrarRegistroInstalacion(const std::filesystem::path& datos,
                               const std::filesystem::path& dirVorn,
                               const std::filesystem::path& fichero) {
    const Sustituciones sustituciones = SustitucionesInstalacion(dirVorn);
    int escritos = 0;
    for (const std::filesystem::path& semilla : SemillasInstalacion(datos))
        escritos += SembrarRegistro(semilla, sustituciones, fichero);
    return escritos;
}

} // namespace compartido
