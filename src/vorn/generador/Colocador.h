#pragma once
// Inside the generator: the placing of one generation. Numbers every element and cable in
// creation order (the headend is ID 1), names the counted kinds by their running numbers, draws
// each cable as one polyline entity, and sets up the riser pages.

#include "vorn/generador/Generador.h"
#include "vorn/modelo/Clases.h"
#include "vorn/modelo/Esquema.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::generador {

struct Punto {
    std::int32_t x = 0, y = 0;
};
using Polilinea = std::vector<Punto>;

class Colocador {
public:
    Colocador(const TEsquema& esquema, const CodigoEsquema& codigo, ParametrosGeneracion& p,
              const ServiciosGeneracion& servicios, InformeGeneracion& informe);

    // GenerarElemento: taps, switches, user access points, outlets and terminators take their
    // family letter and running number in place of nombre; then the symbol and its row with
    // the next ID. Returns the name given.
    std::string Elemento(TClaseElemento clase, std::string_view ref, std::string nombre, int angulo,
                         std::int32_t x, std::int32_t y);
    // A cable along the points (at least two) with the next ID; Pos1 the first, Pos2 the last.
    void Cable(double longitud, const Polilinea& puntos);
    // A terminator with the riser's reference, then its cable.
    void Terminador(int k, int angulo, Punto en, double longitud, const Polilinea& cable);

    // Sets up page k of a riser with page type tipo ("F", "M" or "I") and makes it current.
    void Pagina(int k, const char* tipo);
    // The pass-box question, once per riser, for riser k.
    void PreguntarCajaPaso(int k);
    // Pass-through box or outlet (ultima: the end box of a row) of the answered family.
    TClaseElemento ClaseToma(bool ultima) const;
    void Regenerar();

    ParametrosGeneracion& P;

private:
    TEsquema mEsquema;
    plataforma::datos::Conexion& mBd;
    CodigoEsquema mCodigo;
    const ServiciosGeneracion& mServicios;
    InformeGeneracion& mInforme;
    std::int32_t mID = 0;
};

// Class of the taps of floor i of riser k: the end tap on the last floor of two-output risers.
TClaseElemento ClaseDerivadorPlanta(const ParametrosGeneracion& p, int k, int i);

// The headend stages.
void GenerarCabecera(Colocador& c);
void GenerarCabeceraICT(Colocador& c, bool conm4);
void GenerarAlimentacionDirecta(Colocador& c);

// The riser kinds.
void GenerarBajante(Colocador& c, int k);
void GenerarBajanteICT(Colocador& c, int k, bool dobles);
void GenerarBajantePaut(Colocador& c, int k);
void GenerarBajanteConm4(Colocador& c, int k);

} // namespace vorn::generador
