#pragma once
// The row of an amplifier set as its dialogs read and write it, the catalogue modules they
// offer, and the catalogue references that have a role of their own: the one model that takes
// insertable attenuators and equalisers (also the only one offered outdoors), the model that
// amplifies terrestrial and IF signals in one unit, and the two lists of insertable modules in
// step order (step k: 3 x (k + 1) dB; the fourth character of each reference encodes its step).

#include "compartido/catalogo/Catalogo.h"
#include "vorn/modelo/CamposElemento.h"
#include "vorn/modelo/CodigoEsquema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

inline constexpr char RefAmpInsertables[] = "2103";
inline constexpr char RefAmpCombinado[] = "2104";
inline constexpr std::array<const char*, 7> AtenuadoresInsertables = {
    "2160", "2161", "2162", "2163", "2164", "2165", "2166"};
inline constexpr std::array<const char*, 7> EcualizadoresInsertables = {
    "2172", "2173", "2174", "2175", "2176", "2177", "2178"};

// The settings of an amplifier element, as the amplifier dialogs store them in Elementos: all
// the gain of the set depends on (vorn/solver/Ganancia.h).
struct AjustesAmplificador {
    std::string Ref = "?";  // terrestrial module
    std::string Ref2 = "?"; // IF module
    int Aten = 0;
    int AtenRet = 0;
    int AtenFI = 0;
    int Ecual = 0;
    int EcualFI = 0;
    int Preac = 0;
    std::string AtenInsert;  // insertable attenuator reference, empty when none
    std::string EcualInsert; // insertable equaliser reference, empty when none
};

// The whole row: the element and its two flags besides its settings.
struct FilaAmplificador : AjustesAmplificador {
    std::int32_t ID = 0;
    std::string Descr, Clase;
    bool ModGan = false;
    bool AutoM = false;
};

// By schematic, page and drawing handle, as the element dialog finds its row.
std::optional<FilaAmplificador> LeerFilaAmplificador(plataforma::datos::Conexion& bd,
                                                     const CodigoEsquema& codigo,
                                                     std::int32_t pagina, std::int32_t handle);
// The Elementos columns the amplifier dialogs write: the label, both modules, every setting and
// the two flags, with the row's values.
CamposElemento CamposAmplificador(const FilaAmplificador& fila);

// The Amplificadores row of a reference; nullopt when the catalogue has none.
std::optional<compartido::catalogo::Amplificador> LeerModulo(plataforma::datos::Conexion& bd,
                                                             const std::string& ref);

// Active catalogue rows of a class, sorted by reference, with their IF flag.
struct ModuloCatalogo {
    std::string Ref;
    bool Fi = false;
};
std::vector<ModuloCatalogo> ModulosDeClase(plataforma::datos::Conexion& bd,
                                           const std::string& clase);
// Whether the catalogue has the reference at all.
bool ExisteReferencia(plataforma::datos::Conexion& bd, const std::string& ref);

} // namespace vorn
