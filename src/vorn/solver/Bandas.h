#pragma once
// The eight bands every level is computed in, their titles, their highest headend levels and
// the bands a page carries by its type.

#include <array>
#include <string_view>

namespace vorn {

// 0 return channel (5-30 MHz), 1 band I, 2 FM, 3 band III, 4 band IV, 5 band V,
// 6 IF 950 MHz, 7 IF 2150 MHz.
using TBanda = int;
inline constexpr int kNumBandas = 8;

// One value per band, in dB.
using VectorBandas = std::array<double, kNumBandas>;

inline constexpr std::array<std::string_view, kNumBandas> NombresBanda{
    "C.Ret.(5-30)", "BI", "FM", "BIII", "BIV", "BV", "FI(950)", "FI(2150)"};

// The highest headend output level of a band is NivelMaximoBanda (vorn/modelo/ResumenEsquema.h).

// Centre frequency (MHz) of bands 1 to 5, where equalisers and pre-emphasis act; 0 for the
// return channel and the IF bands.
inline constexpr std::array<double, kNumBandas> FrecuenciaCentral{0,     57.5,  98.0, 202.0,
                                                                  538.0, 734.0, 0,    0};

// The bands a walk carries: 1 to 5 always, 0 with the return flag, 6 and 7 with the IF flag.
struct BandasPortadas {
    bool Retorno = false;
    bool FI = false;

    bool Porta(TBanda b) const noexcept {
        if (b == 0) return Retorno;
        if (b >= 6) return FI;
        return b >= 1 && b <= 5;
    }
};

// The flags of a page type (Paginas.Tipo): "I" and "S" carry the return channel, "F" and
// "I" the IF bands; "M" and anything else only bands 1 to 5.
BandasPortadas BandasDeTipoPagina(std::string_view tipo) noexcept;

} // namespace vorn
