#pragma once
// The settings of the quotes program: the installer's own data printed on quotes and orders,
// the tax kind and rates, the euro rate and the default logo of printed quotes. They live in the
// registry under the "Presupuestos" key of the product and its subkeys "Instalador" and
// "Impuestos"; the rates are decimal texts with "." as separator. The program has no defaults:
// the installation writes them.

#include <cstdint>
#include <filesystem>
#include <string>

namespace presupuestos {

struct TConfig {
    std::string nombre;    // installer's name
    std::string direccion; // street address
    std::string ciudad;    // town
    std::string telef;     // telephone
    std::string fax;
    std::string prov;      // province
    std::string cp;        // postal code
    std::string contacto;  // contact person
    std::string cliente;   // the installer's customer number with the maker
    double iva = 0;        // I.V.A. rate, percent
    double igic = 0;       // I.G.I.C. rate, percent
    std::int32_t tipo = 0; // tax kind: 0 I.V.A., 1 I.G.I.C.
    double euro = 0;       // pesetas per euro
    std::string logotipo;  // default logo bitmap of printed quotes

    // The tax rate in force: iva for tipo 0, igic otherwise.
    double TipoImpuesto() const { return tipo == 0 ? iva : igic; }
    bool operator==(const TConfig&) const = default;
};

// Reads the settings, creating the three keys when missing. Missing strings read as "". A
// missing "tipo" raises plataforma::ErrorRegistro; an "iva", "igic" or "euro" that is missing,
// empty or not a number raises plataforma::ErrorConversion naming the value. Windows that need
// the rates call this and fail with that message.
TConfig LeerConfigPresupuestos(const std::filesystem::path& fichero = std::filesystem::path());

// The settings dialog's reading: never fails on the tax values. A missing or unreadable value
// reads as 0 and is marked, so the dialog can show it empty and the user can enter it.
struct LecturaConfig {
    TConfig config;
    bool faltaTipo = false;
    bool faltaIva = false;
    bool faltaIgic = false;
    bool faltaEuro = false;
};
LecturaConfig
LeerConfigPresupuestosTolerante(const std::filesystem::path& fichero = std::filesystem::path());

// Writes the whole record (the logo under "Logotipo"). With escribirEuro false the "euro" value
// is left as it is in the registry (the dialog cannot edit it and it may be missing).
void GrabarConfigPresupuestos(const TConfig& config,
                              const std::filesystem::path& fichero = std::filesystem::path(),
                              bool escribirEuro = true);

// The shortest decimal text that gives the value back, with 15 significant digits at most and
// "." as separator: 16 -> "16", 4.5 -> "4.5", 0.1 + 0.2 -> "0.3"; exponent form ("1E20",
// "1E-5") only below 0.00001 or from 1E15 on.
std::string TextoTasa(double valor);

// A rate typed or stored as text: "." decimal separator, blanks around allowed; false for an
// empty text or one that is not a number.
bool TasaDeTexto(const std::string& texto, double& valor);

} // namespace presupuestos
