#pragma once
// The catalogue look-ups of the line rules over the tables of the alias: Acabados by its text
// key and Familias by code, read afresh at each call so a discount just stored is seen.

#include "presupuestos/nucleo/ReglasLineas.h"

#include <filesystem>

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

class CatalogoTablas : public ConsultaCatalogo {
public:
    explicit CatalogoTablas(plataforma::datos::Conexion& conexion) : mConexion(conexion) {}

    std::optional<FichaAcabado> Acabado(const std::string& ref) const override;
    std::optional<FichaFamilia> Familia(std::int32_t ref) const override;

private:
    plataforma::datos::Conexion& mConexion;
};

// The data folder of the alias "DbAppl": the registry's "DataPrefix". A missing or empty value
// raises plataforma::ErrorRegistro with a message for the user.
std::filesystem::path CarpetaDatos(const std::filesystem::path& ficheroRegistro = {});

} // namespace presupuestos
