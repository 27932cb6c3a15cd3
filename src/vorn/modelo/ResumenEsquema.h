#pragma once
// Two reads of a schematic outside the solve: its headend output levels (the Esquemas row's B0
// to B7, edited by the headend levels dialog) and its bill of materials.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

// Headend output level of each band 0..7, dB.
using NivelesBanda = std::array<double, 8>;

// The highest headend level a band accepts: 117 dB for bands 0 to 5, 106 dB for the IF bands.
double NivelMaximoBanda(int banda);
// Whether a band takes a level: a number no higher than the band's maximum.
bool NivelAdmitido(int banda, double nivel);

// The schematic's stored levels; nullopt when it has no Esquemas row. A NULL level reads as 0.
std::optional<NivelesBanda> LeerNivelesCabecera(plataforma::datos::Conexion& bd,
                                                const std::string& codigo);
// The Tipo of page 1 ("M", "S", "F", "I", or blank when missing).
std::string TipoPrimeraPagina(plataforma::datos::Conexion& bd, const std::string& codigo);
// The bands a headend levels dialog shows for a page-1 type: MATV 1-5, SCATV 0-5, SMATV 1-7,
// any other all eight.
std::vector<int> BandasDeTipo(const std::string& tipo);
// Writes the levels; false, writing nothing, when a band does not take its level.
bool GrabarNivelesCabecera(plataforma::datos::Conexion& bd, const std::string& codigo,
                           const NivelesBanda& niveles);

// One row of the bill of materials: a (reference, class) with its count, or a cable reference
// with its total length. NombreClase is given on the first row of each class only.
struct FilaMateriales {
    std::string Clase;
    std::string NombreClase;
    std::string Ref;
    std::string Denominacion; // catalogue name; empty for a reference not in the catalogue
    double Cantidad = 0;
};

// Elements other than page connectors, the headend and cables, by class and reference.
std::vector<FilaMateriales> ListaElementos(plataforma::datos::Conexion& bd,
                                           const std::string& codigo);
// Cables by reference, with their lengths added up.
std::vector<FilaMateriales> ListaCables(plataforma::datos::Conexion& bd, const std::string& codigo);
// The count of every element row, "###,###,###,##0" right-aligned in 19 characters.
std::string TotalElementos(const std::vector<FilaMateriales>& filas);

} // namespace vorn
