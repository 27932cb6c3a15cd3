// The catalogue update's package: download settings and unpacking into the data folder.
#include "vorn/modelo/ActualizacionCatalogo.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/CambioFicheros.h"
#include "compartido/catalogo/ReemplazoCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/registro/Registro.h"
#include "vorn/modelo/Configuracion.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace fs = std::filesystem;
using plataforma::ErrorFichero;

namespace {

// "Acabados.DB" -> the table's own name; empty for any other entry name.
std::string TablaDeEntrada(const std::string& entrada) {
    // A name needs at least one character before ".DB". For example, ".DB" alone is refused.
    if (entrada.size() < 4) return {};
    std::string extension = entrada.substr(entrada.size() - 3);
    // The extension is upper-cased, so "Acabados.db" passes this test as well.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension != ".DB") return {};
    // The whole entry name goes to the catalogue lookup. An entry with no definition yields an
    // empty name, which the caller refuses.
    const auto* definicion = compartido::tablas::DefinicionCatalogo(entrada);
    return definicion != nullptr ? definicion->nombre : std::string();
}

} // namespace

plataforma::descarga::OpcionesFtp OpcionesActualizacion(const ContextoConfiguracion& ctx,
                                                        const std::string& region) {
    namespace reg = plataforma::registro;
    plataforma::descarga::OpcionesFtp o;
    // With the key missing, the server, user and password stay empty and only the fixed fields
    // below are set.
    reg::Registro r(reg::Raiz::Usuarios, ctx.FicheroRegistro);
    if (r.abrirClave(compartido::claves::Actualizacion, false)) {
        o.servidor = r.leerTexto(compartido::valores::ServidorFtp);
        o.usuario = r.leerTexto(compartido::valores::UsuarioFtp);
        o.contrasena = r.leerTexto(compartido::valores::ContrasenaFtp);
    }
    // Port 21 holds unless the server text ends in ":digits".
    o.puerto = 21;
    // "host:port" names a server on another port.
    if (const auto dosPuntos = o.servidor.rfind(':'); dosPuntos != std::string::npos) {
        const std::string puerto = o.servidor.substr(dosPuntos + 1);
        // Allowing at most five digits keeps std::stoi within int range, so it cannot throw for
        // overflow.
        if (!puerto.empty() && puerto.size() <= 5 &&
            std::all_of(puerto.begin(), puerto.end(),
                        [](unsigned char c) { return std::isdigit(c); })) {
            o.puerto = std::stoi(puerto);
            o.servidor.erase(dosPuntos);
        }
    }
    o.carpetaRemota = "/VORN/TARIFA";
    o.ficheroRemoto = region == "CAN" ? "actualizacioncan.zip" : "actualizacion.zip";
    return o;
}

fs::path FicheroActualizacion(const fs::path& carpetaDatos) {
    return carpetaDatos / "actualizacion.zip";
}

std::vector<std::string> AplicarActualizacionCatalogo(const fs::path& paquete,
                                                      plataforma::datos::Conexion& conexion) {
    // The data folder is taken from the connection, so the tables are swapped where that
    // connection has them attached.
    const fs::path carpeta = conexion.carpeta();
    const auto zip = plataforma::archivo::ArchivoZip::abrir(paquete);
    const auto entradas = zip.listar();
    // An empty package is refused before any folder is created.
    if (entradas.empty()) {
        throw ErrorFichero("El fichero de actualización está vacío.", paquete.string());
    }
    compartido::catalogo::TablasNuevas nuevas;
    // This first pass checks every entry name before anything is extracted. A foreign entry or a
    // repeated table therefore fails with the data folder untouched.
    for (const auto& e : entradas) {
        const std::string tabla = TablaDeEntrada(e.nombre);
        if (tabla.empty()) {
            throw ErrorFichero("El fichero de actualización contiene " + e.nombre +
                                   ", que no es una tabla del catálogo.",
                               paquete.string());
        }
        if (nuevas.count(tabla)) {
            throw ErrorFichero("El fichero de actualización repite la tabla " + tabla + ".",
                               paquete.string());
        }
        // The empty path only reserves the table's slot; the second pass sets it to the extracted
        // file.
        nuevas[tabla] = fs::path();
    }

    // A swap a kill interrupted is finished or undone first; the tables are then unpacked
    // into a private folder of the data folder, vetted, built and swapped in as one step.
    compartido::catalogo::CambioFicheros cambio(carpeta);
    // The private folder sits inside the data folder, and its contents are local to this call.
    plataforma::archivo::CarpetaTemporal temporal(carpeta, ".actualizar");
    for (const auto& e : entradas) {
        const std::string tabla = TablaDeEntrada(e.nombre);
        // The file is named after the catalogue's own table name, whatever the entry's case, so
        // "acabados.db" is unpacked as the table's name + ".DB".
        const fs::path destino = temporal.ruta() / (tabla + ".DB");
        zip.extraer(e.nombre, destino);
        nuevas[tabla] = destino;
    }
    // The vetting and building are done before any table is detached, so a refused package leaves
    // the connection as it was.
    compartido::catalogo::PrepararTablasCatalogo(cambio, nuevas);

    // Attached again whatever happened: the new files, or the old ones put back.
    auto adjuntar = [&] {
        for (const auto& [tabla, fichero] : nuevas) conexion.adjuntarFichero(tabla);
    };
    try {
        // Only tables the connection has attached are detached, so the swap can replace their
        // files.
        for (const auto& [tabla, fichero] : nuevas) {
            if (conexion.ficheroAdjunto(tabla)) conexion.separarFichero(tabla);
        }
        cambio.Aplicar();
    } catch (...) {
        adjuntar();
        throw;
    }
    adjuntar();
    // The names come out in the map's iteration order.
    std::vector<std::string> tablas;
    for (const auto& [tabla, fichero] : nuevas) tablas.push_back(tabla);
    return tablas;
}

} // namespace vorn
