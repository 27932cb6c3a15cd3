/*
 * Keeps the open schematic's save point, a plain archive at a fixed name in the connection's data
 * folder. EscribirSalvaguarda exports the schematic into that file. RestaurarSalvaguarda first
 * checks which schematic the archive holds and then imports it in restore mode, replacing the
 * schematic's rows and drawings. When no save point exists, the restore deletes the schematic
 * instead and reports Borrado.
 */
#include "vorn/model/Salvaguarda.h"

#include "vorn/model/ArchivoExportacion.h"
#include "vorn/model/CatalogoEsquemas.h"

#include "platform/archivo/Ficheros.h"
#include "platform/datos/Conexion.h"

#include <system_error>

namespace vorn {

namespace fs = std::filesystem;

fs::path FicheroSalvaguarda(const plataforma::datos::Conexion& bd) {
    return bd.carpeta() / std::string(kFicheroSalvaguarda);
}

bool ExisteSalvaguarda(const plataforma::datos::Conexion& bd) {
    // The error_code overload makes a failed check read as "no save point" rather than throw.
    std::error_code ec;
    return fs::exists(FicheroSalvaguarda(bd), ec);
}

void EscribirSalvaguarda(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo) {
    ArchivoExportacion(bd).Exportar(codigo, FicheroSalvaguarda(bd));
}

ResultadoRestauracion RestaurarSalvaguarda(plataforma::datos::Conexion& bd,
                                           const CodigoEsquema& codigo, bool borrarArchivo) {
    // Without a save point there is nothing to go back to, so the schematic itself is deleted.
    if (!ExisteSalvaguarda(bd)) {
        BorrarEsquema(bd, codigo);
        return ResultadoRestauracion::Borrado;
    }
    const fs::path archivo = FicheroSalvaguarda(bd);
    ArchivoExportacion archivoExportacion(bd);
    // Comprobar reads and checks the whole archive with no password and changes nothing, so a save
    // point of another schematic is refused before any table is touched.
    const CodigoEsquema guardado = archivoExportacion.Comprobar(archivo);
    if (!(guardado == codigo))
        throw ErrorImportacion(MotivoImportacion::FormatoIncorrecto,
                               "La copia de seguridad " + archivo.string() + " es del esquema " +
                                   guardado.Texto() + ", no del esquema " + codigo.Texto() +
                                   ". No se ha cambiado nada.",
                               {}, archivo.string());
    // The code has already been checked, so no expected code is passed here.
    archivoExportacion.Importar(archivo, {}, ModoImportacion::Restaurar);
    // The file is deleted only after Importar has returned. If the import throws, the save point
    // stays for another attempt.
    if (borrarArchivo) BorrarSalvaguarda(bd);
    return ResultadoRestauracion::Restaurado;
}

bool BorrarSalvaguarda(const plataforma::datos::Conexion& bd) {
    return plataforma::archivo::borrarFichero(FicheroSalvaguarda(bd));
}

} // namespace vorn
