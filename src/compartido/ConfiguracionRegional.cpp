/*
 * Writes the forced regional values to the current-user root of the given registry file: each
 * function opens the International key, writes its strings and closes the key, and returns false
 * without writing anything when the key does not open.
 */
#include "compartido/ConfiguracionRegional.h"

#include "compartido/ClavesRegistro.h"

namespace compartido {

using plataforma::registro::Raiz;
using plataforma::registro::Registro;

bool EscribirConfiguracionRegional(bool crearClave, const std::filesystem::path& fichero) {
    Registro registro(Raiz::UsuarioActual, fichero);
    // Only with crearClave true can a missing key be created; otherwise its absence ends the call
    // here.
    if (!registro.abrirClave(claves::Internacional, crearClave)) return false;
    registro.escribirTexto(valores::sShortDate, FormatoFechaCorta);
    registro.escribirTexto(valores::sDecimal, SeparadorDecimal);
    registro.cerrarClave();
    return true;
}

bool EscribirSeparadorDecimal(const std::filesystem::path& fichero) {
    Registro registro(Raiz::UsuarioActual, fichero);
    if (!registro.abrirClave(claves::Internacional, false)) return false;
    registro.escribirTexto(valores::sDecimal, SeparadorDecimal);
    registro.cerrarClave();
    return true;
}

} // namespace compartido
