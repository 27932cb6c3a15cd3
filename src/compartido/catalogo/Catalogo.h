#pragma once
// The five catalogue tables in memory, row for row in the tables' own order, as the catalogue
// check and the installation read them. Blank numeric fields read as 0 and blank texts as "",
// as the table layer gives them; only "Dto.Venta" and Familias.DtoVenta keep "empty" apart.

#include <optional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace compartido::catalogo {

struct Acabado {
    std::string ref;
    bool activo = false;
    int familia = 0;
    std::string denominacion;
    double tarifa = 0;
    int canales = 0;
    double embalaje = 0;
    std::string embellecedor;
    std::string clase;
    bool fi = false;
    bool matv = false;
    bool retorno = false;
    bool exterior = false;
    int plantaInicial = 0;
    int plantaFinal = 0;
    std::string cargas;
    std::optional<double> dtoVenta;
};

struct Familia {
    int ref = 0;
    std::string denominacion;
    int dtoCompra = 0;
    std::optional<int> dtoVenta;
};

struct Amplificador {
    std::string ref;
    int vout = 0;
    int gRet = 0;
    int gScatv = 0;
    int gScatv1 = 0;
    int gModGan = 0;
    int gFi1 = 0;
    int gFi11 = 0;
    int gFi2 = 0;
    int gFi21 = 0;
    int aten = 0;
    int ecual = 0;
    int preac = 0;
    int ecualFi = 0;
    bool anulaPreac = false;
};

struct FilaAtenuacion {
    std::string ref;
    int tipo = 0;
    int banda = 0;
    double atenuacion = 0;
};

struct PuntoConexion {
    int num = 0;
    std::string clase;
    int tipo = 0;
    int despX = 0;
    int despY = 0;
};

struct Catalogo {
    std::vector<Acabado> acabados; // in Ref order
    std::vector<Familia> familias; // in Ref order
    std::vector<Amplificador> amplificadores;
    std::vector<FilaAtenuacion> atenuaciones; // insertion order: the solver reads runs in it
    std::vector<PuntoConexion> puntos;        // insertion order: a later row overwrites
};

// Reads the catalogue tables of the alias; a missing table raises plataforma::ErrorDatos.
Catalogo LeerCatalogo(plataforma::datos::Conexion& conexion);

} // namespace compartido::catalogo
