#pragma once
// Third stage of a solve: the walk of the connection graph from the headend, carrying the
// attenuation vector and the band flags through every element and filling FilasRecorrido.

#include "vorn/modelo/PuntosConexion.h"
#include "vorn/solver/ModeloCalculo.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn::calculo {

class Recorrido : public FilasRecorrido {
public:
    // Revisits are legitimate (two-input elements, switches fed twice), but a schematic that
    // needs more visits than a bound proportional to its size is cascading them without end.
    Recorrido(Modelo& modelo, const TTablaPuntosConexion& tabla, const EtapasCalculo& etapasCalculo,
              const ContextoCalculo& contexto, InformeCalculo& informeCalculo);

    // Walks every output of the headend with the zero vector and these flags. An assisted
    // walk chooses its taps as it goes and hands automatic pages over behind their connector.
    // A loop or an unbounded walk raises plataforma::Error.
    void Desde(int cabecera, const BandasPortadas& bandas, bool asistido);

    // Floors and references of the automatic pages, before an automatic walk. They depend on
    // the graph and the catalogue only, so one pass serves every walk of the solve.
    void PrepararAutomatico(int pagina, int inicio);

private:
    enum class Marco { Cabecera, Nodo, Traspaso };

    // One node to visit next: reached from previo with this vector and these flags.
    struct Hijo {
        Marco tipo = Marco::Nodo;
        int nodo = 0;
        int previo = 0;
        VectorBandas entrada{};
        BandasPortadas bandas;
        bool asistido = false;
    };

    // A node on the walk's stack: how it was reached, its element and the edge it follows next.
    struct Visita : Hijo {
        bool derivadorElegido = false;
        Elemento* e = nullptr;
        const std::vector<Arista>* aristas = nullptr;
        std::size_t siguiente = 0;
    };

    void Ejecutar(const Hijo& inicio);
    Visita Entrar(const Hijo& h);
    void Estrechar(Visita& v, const std::string& ref);
    void FaltaCatalogo(const Elemento& e, const std::string& ref);
    void Agregar(int id, int num, const VectorBandas& v, const BandasPortadas& bandas);
    std::optional<double> Guardado(int id, int num, TBanda b) const;
    Fila LeerResultados(int id) const;
    void ReglaConmutador(int id, VectorBandas& out, const BandasPortadas& bandas) const;
    void Saturacion(const Elemento& e, const VectorBandas& out, const BandasPortadas& bandas);
    const compartido::catalogo::Amplificador* Modulo(const Elemento& e, const std::string& ref);
    std::optional<VectorBandas> Pasivo(const Elemento& e, int p, const VectorBandas& in);

    std::optional<Hijo> Procesar(Visita& v, const Arista& a);
    void ElegirDerivadorDeVisita(Visita& v);
    std::optional<VectorBandas> Transferir(Visita& v, const Arista& a, int& num);
    std::optional<VectorBandas> Cable(const Elemento& e, const VectorBandas& in);
    VectorBandas Amplificar(const Visita& v, const Arista& a);
    VectorBandas DosEntradas(const Visita& v);
    void TomaDeCaja(const Visita& v);
    std::optional<Hijo> Salida(Visita& v, const Arista& a);

    Modelo& mModelo;
    const TTablaPuntosConexion& mPuntos;
    const EtapasCalculo& mEtapas;
    const ContextoCalculo& mContexto;
    InformeCalculo& mInforme;
    std::size_t mLimiteVisitas = 0;
    std::unordered_map<int, int> mEnCamino;
    std::unordered_set<std::uint64_t> mSinCatalogo;
    const std::vector<Arista> mSinAristas;
};

} // namespace vorn::calculo
