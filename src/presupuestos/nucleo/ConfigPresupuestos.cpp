/*
 * Reads and writes the quotes program's settings in the users branch of the registry, going
 * through the installer subkey, the tax subkey and the logo key. Two tables of member pointers let
 * reading and writing visit the same fields under the same value names. Leer serves both readers:
 * the strict one lets any tax error escape, the tolerant one logs it, sets the rate to 0 and
 * raises the matching falta flag. Writing goes through a registry batch that is confirmed only
 * after all three keys are written, and rates are stored as decimal texts made by TextoTasa and
 * parsed by TasaDeTexto.
 */
#include "presupuestos/nucleo/ConfigPresupuestos.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/registro/Registro.h"
#include "presupuestos/nucleo/Trazas.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace presupuestos {

namespace claves = compartido::claves;
namespace valores = compartido::valores;
using plataforma::registro::Raiz;
using plataforma::registro::Registro;

namespace {

// An empty path selects the registry file given by plataforma::registro::ficheroRegistro().
std::filesystem::path Fichero(const std::filesystem::path& f) {
    return f.empty() ? plataforma::registro::ficheroRegistro() : f;
}

// The nine installer strings with the field each one fills.
std::array<std::pair<const char*, std::string TConfig::*>, 9> CamposInstalador() {
    return {{{valores::Nombre, &TConfig::nombre},
             {valores::Direccion, &TConfig::direccion},
             {valores::Ciudad, &TConfig::ciudad},
             {valores::Telef, &TConfig::telef},
             {valores::Fax, &TConfig::fax},
             {valores::Prov, &TConfig::prov},
             {valores::Cp, &TConfig::cp},
             {valores::Contacto, &TConfig::contacto},
             {valores::Cliente, &TConfig::cliente}}};
}

// The order iva, igic, euro must match the faltas array in Leer, which is indexed by loop
// position.
std::array<std::pair<const char*, double TConfig::*>, 3> Tasas() {
    return {{{valores::Iva, &TConfig::iva},
             {valores::Igic, &TConfig::igic},
             {valores::Euro, &TConfig::euro}}};
}

// Reads every value; on a missing or bad tax value either raises (estricta) or marks it.
LecturaConfig Leer(const std::filesystem::path& fichero, bool estricta) {
    LecturaConfig r;
    Registro reg(Raiz::Usuarios, Fichero(fichero));

    // If the key cannot be opened, the installer fields keep their empty defaults.
    if (reg.abrirClave(claves::PresupuestosInstalador, true)) {
        for (const auto& [nombre, campo] : CamposInstalador())
            r.config.*campo = reg.leerTexto(nombre);
        reg.cerrarClave();
    }

    if (reg.abrirClave(claves::PresupuestosImpuestos, true)) {
        // A missing tipo escapes as ErrorRegistro in strict mode; in tolerant mode it is logged
        // and tipo stays 0.
        if (estricta) {
            r.config.tipo = reg.leerEntero(valores::Tipo);
        } else {
            try {
                r.config.tipo = reg.leerEntero(valores::Tipo);
            } catch (const plataforma::ErrorRegistro&) {
                plataforma::RegistrarExcepcion(lcPresupuestos, "leer el tipo de impuesto");
                r.faltaTipo = true;
            }
        }
        // faltas[i] pairs with the i-th entry of Tasas(), so i must advance once per rate.
        const std::array<bool*, 3> faltas{&r.faltaIva, &r.faltaIgic, &r.faltaEuro};
        std::size_t i = 0;
        for (const auto& [nombre, campo] : Tasas()) {
            std::string texto;
            bool leido = true;
            try {
                texto = reg.leerTexto(nombre);
            } catch (const plataforma::ErrorRegistro&) {
                // The strict reader rethrows the registry's own error unchanged.
                if (estricta) throw;
                plataforma::RegistrarExcepcion(lcPresupuestos, "leer " + std::string(nombre));
                leido = false;
            }
            double valor = 0;
            // An unreadable value and an unparsable text share one path: "16" gives 16, while ""
            // or "abc" fails TasaDeTexto, raises ErrorConversion in strict mode, and otherwise
            // stores 0 with the flag set.
            if (!leido || !TasaDeTexto(texto, valor)) {
                if (estricta)
                    throw plataforma::ErrorConversion(
                        "El valor \"" + std::string(nombre) +
                            "\" de la configuración de Presupuestos falta o no es un número "
                            "válido. Introdúzcalo en la pantalla de Configuración.",
                        "registro: " + std::string(claves::PresupuestosImpuestos) + "\\" + nombre +
                            " = \"" + texto + "\"");
                *faltas[i] = true;
                valor = 0;
            }
            r.config.*campo = valor;
            ++i;
        }
        reg.cerrarClave();
    }

    // The logo is read under valores::LogotipoLectura but written under
    // valores::LogotipoEscritura.
    if (reg.abrirClave(claves::Presupuestos, true)) {
        r.config.logotipo = reg.leerTexto(valores::LogotipoLectura);
        reg.cerrarClave();
    }
    return r;
}

} // namespace

TConfig LeerConfigPresupuestos(const std::filesystem::path& fichero) {
    return Leer(fichero, true).config;
}

LecturaConfig LeerConfigPresupuestosTolerante(const std::filesystem::path& fichero) {
    return Leer(fichero, false);
}

void GrabarConfigPresupuestos(const TConfig& config, const std::filesystem::path& fichero,
                              bool escribirEuro) {
    Registro reg(Raiz::Usuarios, Fichero(fichero));
    // All writes belong to this batch; an exception before the final confirmar skips the
    // confirmation.
    plataforma::registro::LoteRegistro lote(reg);
    if (reg.abrirClave(claves::PresupuestosInstalador, true)) {
        for (const auto& [nombre, campo] : CamposInstalador())
            reg.escribirTexto(nombre, config.*campo);
        reg.cerrarClave();
    }
    if (reg.abrirClave(claves::PresupuestosImpuestos, true)) {
        reg.escribirEntero(valores::Tipo, config.tipo);
        for (const auto& [nombre, campo] : Tasas()) {
            // Comparing member pointers skips only the euro entry, leaving the stored "euro" value
            // untouched.
            if (campo == &TConfig::euro && !escribirEuro) continue;
            reg.escribirTexto(nombre, TextoTasa(config.*campo));
        }
        reg.cerrarClave();
    }
    if (reg.abrirClave(claves::Presupuestos, true)) {
        reg.escribirTexto(valores::LogotipoEscritura, config.logotipo);
        reg.cerrarClave();
    }
    lote.confirmar();
}

std::string TextoTasa(double valor) {
    // Non-finite values and zero (-0.0 compares equal to 0) are written as "0".
    if (!std::isfinite(valor)) return "0";
    if (valor == 0) return "0";
    const double absoluto = std::fabs(valor);
    char texto[64];
    // Example: 1e20 prints "1.00000000000000E+20"; the trailing zeros and the point are dropped,
    // and stoi turns "+20" into 20, giving "1E20".
    if (absoluto < 1e-5 || absoluto >= 1e15) {
        // Mantissa of up to 15 digits without trailing zeros, then "E" and the bare exponent.
        std::snprintf(texto, sizeof texto, "%.14E", valor);
        std::string s(texto);
        const std::size_t e = s.find('E');
        std::string mantisa = s.substr(0, e);
        const int exponente = std::stoi(s.substr(e + 1));
        if (mantisa.find('.') != std::string::npos) {
            while (mantisa.back() == '0') mantisa.pop_back();
            if (mantisa.back() == '.') mantisa.pop_back();
        }
        return mantisa + "E" + std::to_string(exponente);
    }
    // 15 significant digits in fixed form.
    const int exponente = static_cast<int>(std::floor(std::log10(absoluto)));
    const int decimales = std::max(0, 14 - exponente);
    std::snprintf(texto, sizeof texto, "%.*f", decimales, valor);
    std::string s(texto);
    // Zeros are trimmed only after a point, so an integer such as "100000000000000" keeps its
    // zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // Keeps a negative value that printed as "-0" from being stored with a sign.
    if (s == "-0") s = "0";
    return s;
}

bool TasaDeTexto(const std::string& texto, double& valor) {
    // On failure valor is left untouched and false is returned.
    const auto r = plataforma::LeerReal(texto);
    if (!r) return false;
    valor = *r;
    return true;
}

} // namespace presupuestos
