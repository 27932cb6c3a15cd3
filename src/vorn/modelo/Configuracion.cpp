/*
 * Reads and writes vorn's settings in the per-user registry file named by ctx.FicheroRegistro, and
 * derives from them the band limits and the data folder the context keeps. Each entry point builds
 * its own Registro and opens every key with creation, so nothing stays open or cached between
 * calls. LeerConfiguracion is the only reader. LimitesPorDefecto and CargarPrefijoDatos call it
 * afresh and copy out what they need. GrabarConfiguracion writes back what it reads, except
 * VornDir and Version.
 */
#include "vorn/modelo/Configuracion.h"

#include "compartido/ClavesRegistro.h"

namespace vorn {

namespace claves = compartido::claves;
namespace valores = compartido::valores;
using plataforma::registro::LoteRegistro;
using plataforma::registro::Raiz;
using plataforma::registro::Registro;

namespace {

// The first n characters of a UTF-8 text (a cable reference field holds at most 4).
std::string primeros(const std::string& texto, std::size_t n) {
    // i is a byte index. Each pass steps over one lead byte and every continuation byte (10xxxxxx)
    // after it, so one pass is one code point. Example: the bytes C3 91 61 62 ("Ñab") with n = 2
    // stop at i = 3 and give "Ña"; an empty text or n = 0 gives "".
    std::size_t i = 0;
    for (std::size_t caracteres = 0; i < texto.size() && caracteres < n; ++caracteres) {
        ++i;
        while (i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) ++i;
    }
    return texto.substr(0, i);
}

// The cut is applied both on reading and on writing, so no longer reference passes in either
// direction.
constexpr std::size_t kLargoReferencia = 4;

} // namespace

bool ColorGridValido(const std::string& color) {
    // Only the exact form "#RRGGBB" passes, in either letter case: "#c0c0c0" does, while "#C0C0C",
    // "C0C0C0" and colour names do not.
    if (color.size() != 7 || color[0] != '#') return false;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = color[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

TConfig LeerConfiguracion(ContextoConfiguracion& ctx) {
    TConfig c;
    Registro r(Raiz::Usuarios, ctx.FicheroRegistro);

    // A key that does not open leaves its fields at zero or empty; the clamps below then turn the
    // grid fields into GridMinimo and ColorGridPorDefecto.
    if (r.abrirClave(claves::Principal, true)) {
        c.DataPrefix = r.leerTexto(valores::DataPrefix);
        // The one write to the context, which is why ctx is not const here.
        ctx.DirPrograma = r.leerTexto(valores::VornDir);
        r.cerrarClave();
    }
    if (r.abrirClave(claves::Esquema, true)) {
        c.CableInt = primeros(r.leerTexto(valores::CableInt), kLargoReferencia);
        c.CableExt = primeros(r.leerTexto(valores::CableExt), kLargoReferencia);
        c.Fondo.Folio = r.leerTexto(valores::FondoFolio);
        c.Fondo.Folio1 = r.leerTexto(valores::FondoFolio1);
        c.Gridx = r.leerEntero(valores::Gridx);
        c.Gridy = r.leerEntero(valores::Gridy);
        c.ColorGrid = r.leerTexto(valores::ColorGrid);
        r.cerrarClave();
    }
    if (r.abrirClave(claves::Licencia, true)) {
        c.Version = r.leerTexto(valores::Version);
        r.cerrarClave();
    }
    if (r.abrirClave(claves::CalculoNiveles, true)) {
        c.DefectoRetorno.Min = r.leerEntero(valores::DefectoRetornoMin);
        c.DefectoRetorno.Max = r.leerEntero(valores::DefectoRetornoMax);
        c.DefectoI_V.Min = r.leerEntero(valores::DefectoI_VMin);
        c.DefectoI_V.Max = r.leerEntero(valores::DefectoI_VMax);
        c.DefectoFM.Min = r.leerEntero(valores::DefectoFMMin);
        c.DefectoFM.Max = r.leerEntero(valores::DefectoFMMax);
        c.DefectoFI.Min = r.leerEntero(valores::DefectoFIMin);
        c.DefectoFI.Max = r.leerEntero(valores::DefectoFIMax);
        r.cerrarClave();
    }

    // A zero or negative step would never end a grid loop and would divide the snap by zero.
    if (c.Gridx < 1) c.Gridx = GridMinimo;
    if (c.Gridy < 1) c.Gridy = GridMinimo;
    if (!ColorGridValido(c.ColorGrid)) c.ColorGrid = ColorGridPorDefecto;
    return c;
}

void GrabarConfiguracion(const ContextoConfiguracion& ctx, const TConfig& config) {
    Registro r(Raiz::Usuarios, ctx.FicheroRegistro);
    LoteRegistro lote(r); // all or nothing, and no rewrite when nothing changed

    if (r.abrirClave(claves::Principal, true)) {
        r.escribirTexto(valores::DataPrefix, config.DataPrefix);
        r.cerrarClave();
    }
    if (r.abrirClave(claves::Esquema, true)) {
        r.escribirTexto(valores::CableInt, primeros(config.CableInt, kLargoReferencia));
        r.escribirTexto(valores::CableExt, primeros(config.CableExt, kLargoReferencia));
        r.escribirTexto(valores::FondoFolio, config.Fondo.Folio);
        r.escribirTexto(valores::FondoFolio1, config.Fondo.Folio1);
        // Steps are stored as given, even below 1; the next LeerConfiguracion lifts such a value
        // to GridMinimo.
        r.escribirEntero(valores::Gridx, config.Gridx);
        r.escribirEntero(valores::Gridy, config.Gridy);
        r.escribirTexto(valores::ColorGrid, config.ColorGrid);
        r.cerrarClave();
    }
    if (r.abrirClave(claves::CalculoNiveles, true)) {
        r.escribirEntero(valores::DefectoRetornoMin, config.DefectoRetorno.Min);
        r.escribirEntero(valores::DefectoRetornoMax, config.DefectoRetorno.Max);
        r.escribirEntero(valores::DefectoI_VMin, config.DefectoI_V.Min);
        r.escribirEntero(valores::DefectoI_VMax, config.DefectoI_V.Max);
        r.escribirEntero(valores::DefectoFMMin, config.DefectoFM.Min);
        r.escribirEntero(valores::DefectoFMMax, config.DefectoFM.Max);
        r.escribirEntero(valores::DefectoFIMin, config.DefectoFI.Min);
        r.escribirEntero(valores::DefectoFIMax, config.DefectoFI.Max);
        r.cerrarClave();
    }
    // Must stay last: the batch opened above takes the writes together here, so a throw from any
    // earlier write stores none of them.
    lote.confirmar();
}

void LimitesPorDefecto(ContextoConfiguracion& ctx, LimitesBanda& minimos, LimitesBanda& maximos) {
    // The read comes before either array is touched, so a throw leaves both as they were.
    const TConfig c = LeerConfiguracion(ctx);
    // Bands 1 and 3 to 5 share DefectoI_V, and 6 and 7 share DefectoFI. Example: DefectoFM {60,
    // 80} gives minimos[2] = 60 and maximos[2] = 80.
    const TLimites porBanda[8] = {c.DefectoRetorno, c.DefectoI_V, c.DefectoFM, c.DefectoI_V,
                                  c.DefectoI_V,     c.DefectoI_V, c.DefectoFI, c.DefectoFI};
    for (std::size_t banda = 0; banda < 8; ++banda) {
        minimos[banda] = porBanda[banda].Min;
        maximos[banda] = porBanda[banda].Max;
    }
}

void LimitesPorDefecto(ContextoConfiguracion& ctx) {
    LimitesPorDefecto(ctx, ctx.LimitesMin, ctx.LimitesMax);
}

void CargarPrefijoDatos(ContextoConfiguracion& ctx) {
    std::string prefijo = LeerConfiguracion(ctx).DataPrefix;
    // Only '/' counts as a separator: "datos" becomes "datos/", "datos/" stays as it is, and ""
    // stays "".
    if (!prefijo.empty() && prefijo.back() != '/') prefijo += '/';
    ctx.PrefijoDatos = std::move(prefijo);
}

} // namespace vorn
