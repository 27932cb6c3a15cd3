#pragma once
// The in-memory model a solve works on, shared by its stages: load (CargaCalculo), floors and
// references (EleccionCalculo), walk (Recorrido), checks (ComprobacionCalculo) and write
// (EscrituraCalculo). CalcularNiveles (Calculo.h) runs them in that order; nothing outside
// the solver and its tests uses this header.

#include "compartido/catalogo/Catalogo.h"
#include "vorn/solver/Calculo.h"
#include "vorn/solver/Ganancia.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorn::calculo {

// A Conexiones row of a node: its output point and the node it feeds (0: none).
struct Arista {
    int Num = 0;
    int IDConectado = 0;
};

struct Elemento : ElementoCalculo {
    AjustesAmplificador Ajustes;
    int Planta = 1;
    // As stored before the solve, so that unchanged values are not written again.
    std::string RefGuardada;
    std::optional<int> PlantaGuardada;
    std::optional<int> ColorGuardado;
    std::optional<std::string> MaxMinGuardado;
};

struct Pagina {
    std::string Tipo;
    std::string Modo;
    bool PasoC = false;
    bool Exterior = false; // an exterior page for its elements: SCATV with its flag
    double NDer = 0;
};

// A catalogue row with a class, as the walk, the choices and the checks read it.
struct FlagsAcabado {
    std::string Ref;
    std::string Denominacion;
    std::string Clase;
    bool Activo = false;
    bool FI = false;
    bool MATV = false;
    bool Retorno = false;
    bool Exterior = false;
    int PlantaInicial = 0;
    int PlantaFinal = 0;
    std::string Cargas;
};

// The rows of one element output: a value per band and which bands have one.
struct Fila {
    VectorBandas v{};
    std::uint8_t mascara = 0;
    bool Tiene(TBanda b) const noexcept { return mascara & (1u << b); }
    void Poner(TBanda b, double valor) noexcept {
        v[b] = valor;
        mascara |= static_cast<std::uint8_t>(1u << b);
    }
};

// Two IDs as one key.
inline std::uint64_t Par(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

// Everything the walk reads, loaded once.
struct Modelo {
    std::unordered_map<int, Elemento> elementos;
    int cabecera = 0;       // first "CB" by ID
    int ultimaCabecera = 0; // last "CB" by ID: the floors count from it
    std::unordered_map<int, std::vector<Arista>> aristas;
    std::unordered_map<int, std::vector<std::pair<int, Arista>>> entrantes; // by IDConectado
    std::size_t numAristas = 0;
    std::unordered_map<int, Pagina> paginas;
    std::unordered_map<std::string, FlagsAcabado> acabados;
    std::vector<const FlagsAcabado*> candidatos;               // active, by Ref
    std::map<std::pair<std::string, int>, double> perdidaToma; // first Tipo 1 row (Ref, band)
    int canales = 0;
    std::unordered_map<std::string, compartido::catalogo::Amplificador> amplificadores;
    std::map<std::pair<std::string, int>, VectorBandas> perdidas; // first run of (Ref, Tipo)
    std::unordered_map<std::uint64_t, int> tomas;                 // (element, cable) -> Toma
    std::unordered_map<int, int> extremos;                        // element -> cable ends
    VectorBandas nivelesGuardados{};                              // Esquemas.B0..B7

    const Elemento* Buscar(int id) const {
        const auto it = elementos.find(id);
        return it == elementos.end() ? nullptr : &it->second;
    }
    const compartido::catalogo::Amplificador* Amplif(const std::string& ref) const {
        const auto it = amplificadores.find(ref);
        return it == amplificadores.end() ? nullptr : &it->second;
    }
    const VectorBandas* Perdida(const std::string& ref, int tipo) const {
        const auto it = perdidas.find({ref, tipo});
        return it == perdidas.end() ? nullptr : &it->second;
    }
};

// What a walk leaves for the checks and the write.
struct FilasRecorrido {
    std::unordered_map<int, std::map<int, Fila>> resultados; // ID -> Num -> row
    std::map<int, Fila> nivelesPagina;                       // Paginas.B0..B7
    std::map<int, std::string> referenciasElegidas;          // Elementos.Ref written
    bool plantasAsignadas = false;                           // Elementos.Planta written
    // Amplifier outputs met by the walk, judged for saturation once the headend levels of
    // the solve are settled.
    struct SalidaAmplificador {
        const Elemento* e;
        VectorBandas salida;
        BandasPortadas bandas;
    };
    std::vector<SalidaAmplificador> salidasAmplificador;
};

inline bool EsDerivador(TClaseElemento t) {
    return t == TClaseElemento::D2 || t == TClaseElemento::D4 || t == TClaseElemento::DF;
}

inline bool EsConmutador(TClaseElemento t) {
    return t == TClaseElemento::CM || t == TClaseElemento::C4 || t == TClaseElemento::PA;
}

// The outlet-type classes: boxes, their end variants and the outlet.
inline bool EsToma(TClaseElemento t) {
    return t == TClaseElemento::C || t == TClaseElemento::CF || t == TClaseElemento::B ||
           t == TClaseElemento::BF || t == TClaseElemento::T;
}

} // namespace vorn::calculo
