#pragma once
// "&Resolver Esquema": asks for the outlet level window, makes sure the schematic has a
// headend, rebuilds the connection graph when there is none or the user asks for it, and runs
// the solve: levels of every element output, references in the drawing, warnings, colours.

#include "plataforma/ui/ServiciosUI.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/solver/Calculo.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class CicloEsquemaVentana;
class TEsquema;
class TFmConexOK;
class TFmPrincipal;
struct ContextoConfiguracion;

class ResolverVentana : public QObject {
    Q_OBJECT
public:
    static constexpr char kSinCabecera[] =
        "No puede resolverse el esquema. Es necesario introducir una cabecera.";
    static constexpr char kPreguntaConectividad[] =
        "¿Quiere comprobar conectividad?. Si ha añadido/borrado elementos, hágalo.";
    static constexpr char kPreguntaMantener[] =
        "¿Quiere mantener los niveles de cabecera existentes?. Si es la primera vez que "
        "resuelve, conteste no.";

    ResolverVentana(TFmPrincipal& ventana, ContextoConfiguracion& ctx, CicloEsquemaVentana& ciclo);
    ~ResolverVentana() override;

    void imResolverClick();
    // The solve proper, once the graph is in place: the headend stands on paginaCabecera.
    // The hour-glass ends when the levels are stored.
    void ResolverEsquema(TEsquema& esquema, int paginaCabecera,
                         std::optional<plataforma::ui::CursorEspera>& espera);

    // The headend levels of the last solve.
    const VectorBandas& NivelCabecera() const { return mNivelCabecera; }
    // The confirmation box, once it has been shown.
    TFmConexOK* ConexOK() const { return mConexOK; }

    // Replacements for steps of the solve (tests); each is optional. Without MantenerNiveles
    // the computed headend levels are shown and the user is asked whether to keep the stored
    // ones.
    EtapasCalculo Etapas;
    // The results window.
    std::function<void(const std::string& codigo)> MostrarResultados;

private:
    plataforma::datos::Conexion& Bd();

    TFmPrincipal& mVentana;
    ContextoConfiguracion& mCtx;
    CicloEsquemaVentana& mCiclo;
    std::unique_ptr<plataforma::datos::Conexion> mBd;
    std::string mPrefijoBd;
    TTablaPuntosConexion mPuntos;
    TFmConexOK* mConexOK = nullptr;
    VectorBandas mNivelCabecera{};
};

// Creates the command as a child of the window and registers its handler ("imResolver").
ResolverVentana& InstalarResolver(TFmPrincipal& ventana, ContextoConfiguracion& ctx,
                                  CicloEsquemaVentana& ciclo);

} // namespace vorn
