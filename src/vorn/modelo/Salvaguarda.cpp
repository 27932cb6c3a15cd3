/*
 * Finds, writes, restores, checks, deletes and sets aside the save point archive of the
 * connection's data folder, always at the path FicheroSalvaguarda builds. Writing, restoring and
 * checking go through ArchivoExportacion on that path. RestaurarSalvaguarda deletes the schematic
 * through BorrarEsquema when no archive is there.
 */
#include "vorn/modelo/Salvaguarda.h"

#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/CatalogoEsquemas.h"

#include "plataforma/archivo/Ficheros.h"
#include "plataforma/datos/Conexion.h"

#include <ctime>
#include <system_error>

namespace vorn {

namespace fs = std::filesystem;

fs::path FicheroSalvaguarda(const plataforma::datos::Conexion& bd) {
    return bd.carpeta() / std::string(kFicheroSalvaguarda);
}

bool ExisteSalvaguarda(const plataforma::datos::Conexion& bd) {
    // With the error_code overload, a failed check reads as "no save point" instead of throwing.
    std::error_code ec;
    return fs::exists(FicheroSalvaguarda(bd), ec);
}

void EscribirSalvaguarda(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    ArchivoExportacion(bd).Exportar(codigo, FicheroSalvaguarda(bd));
}

ResultadoRestauracion RestaurarSalvaguarda(plataforma::datos::Conexion& bd,
                                           const CodigoEsquema& codigo, bool borrarArchivo) {
    // Without an archive there is nothing to restore from, so the schematic goes and the caller
    // learns it through Borrado.
    if (!ExisteSalvaguarda(bd)) {
        BorrarEsquema(bd, codigo);
        return ResultadoRestauracion::Borrado;
    }
    ArchivoExportacion(bd).Restaurar(FicheroSalvaguarda(bd), codigo);
    // The archive is deleted only after Restaurar has returned; when Restaurar throws, this line
    // is never reached and the archive stays.
    if (borrarArchivo) BorrarSalvaguarda(bd);
    return ResultadoRestauracion::Restaurado;
}

void ComprobarSalvaguarda(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    const fs::path archivo = FicheroSalvaguarda(bd);
    // Comprobar returns the schematic code held in the archive; only a code different from the one
    // asked for turns into an error here.
    const CodigoEsquema guardado = ArchivoExportacion(bd).Comprobar(archivo);
    if (!(guardado == codigo))
        throw ErrorImportacion(MotivoImportacion::FormatoIncorrecto,
                               "La copia de seguridad " + archivo.string() + " es del esquema " +
                                   guardado.Texto() + ", no del esquema " + codigo.Texto() +
                                   ". No se ha cambiado nada.",
                               {}, archivo.string());
}

bool BorrarSalvaguarda(const plataforma::datos::Conexion& bd) {
    return plataforma::archivo::borrarFichero(FicheroSalvaguarda(bd));
}

fs::path ApartarSalvaguarda(const plataforma::datos::Conexion& bd) {
    // The name uses the local time in yyyymmdd-hhmmss form, so two set-asides within the same
    // second need the numeric suffix below.
    const std::time_t ahora = std::time(nullptr);
    std::tm local{};
    localtime_r(&ahora, &local);
    char fecha[32];
    std::strftime(fecha, sizeof fecha, "%Y%m%d-%H%M%S", &local);
    const std::string base = "$$BACKUP-" + std::string(fecha);
    // The first try has no suffix; later tries add "-2", "-3" and so on until a free name is
    // found.
    for (int n = 1;; ++n) {
        const fs::path destino =
            bd.carpeta() / (base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".ZIP");
        std::error_code ec;
        // symlink_status makes a link, even a dangling one, count as a taken name rather than
        // being followed.
        if (fs::exists(fs::symlink_status(destino, ec))) continue;
        plataforma::archivo::moverFichero(FicheroSalvaguarda(bd), destino);
        return destino;
    }
}

} // namespace vorn
