#pragma once
// The catalogue update: where the maker's package is downloaded from, and how a downloaded
// package replaces the catalogue tables of the data folder.

#include "plataforma/descarga/DescargaFtp.h"

#include <filesystem>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

struct ContextoConfiguracion;

// The download of the update: the server, user and password of the registry's "Actualizacion"
// key ("host:port" for a port other than 21), folder "/VORN/TARIFA", file "actualizacioncan.zip"
// for region "CAN", else "actualizacion.zip".
plataforma::descarga::OpcionesFtp OpcionesActualizacion(const ContextoConfiguracion& ctx,
                                                        const std::string& region);

// Where the package is stored locally: data folder + "actualizacion.zip".
std::filesystem::path FicheroActualizacion(const std::filesystem::path& carpetaDatos);

// Unpacks a downloaded package into the data folder. An update a kill interrupted is finished
// or undone first. Every entry must be the file of a catalogue table ("Acabados.DB" ...); each
// is vetted, the new tables are built from our own definitions with the vetted rows, each
// product's "Dto.Venta" and each family's DtoVenta, and the resulting catalogue is checked
// whole before any table changes; the tables then go in as one swap that a kill cannot break
// (compartido::catalogo::ReemplazoCatalogo.h). The connection's table files are detached
// meanwhile and attached again afterwards. Returns the tables replaced; raises
// plataforma::ErrorFichero (Spanish) and changes nothing on any fault.
std::vector<std::string> AplicarActualizacionCatalogo(const std::filesystem::path& paquete,
                                                      plataforma::datos::Conexion& conexion);

} // namespace vorn
