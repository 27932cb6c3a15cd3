#pragma once
// The assisted generation in the design program: the generation block, reset at start-up, the
// wizard that the definition dialog's "A&sistente" opens for a new schematic, and the
// generation that New runs once the wizard has finished.

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TFmPrincipal;
class CicloEsquemaVentana;
class TEsquema;
struct ContextoConfiguracion;
struct ContextoEsquema;
struct ParametrosGeneracion;

class GeneradorVentana : public QObject {
    Q_OBJECT
public:
    GeneradorVentana(TFmPrincipal& ventana, ContextoConfiguracion& ctx);
    ~GeneradorVentana() override;

    // The wizard for the schematic codigo, whose Esquemas row is stored; true when it finished.
    // Cancelled, it has deleted that schematic.
    bool EjecutarAsistente(plataforma::datos::Conexion& bd, const std::string& codigo);
    // The page type of the installation chosen ("F", "M" or "I").
    std::string TipoPrimeraPagina() const;
    // Asks, for each riser of the wizard's answers, whether its pass-through boxes are normal
    // or low-loss; the generation takes these answers in order. Asked before New's operation
    // opens, so that nothing is held while the user decides.
    void PreguntarCajasPaso();
    // Generates into the new schematic open in e; returns the message that tells how it ended.
    std::function<void()> Generar(TEsquema& e, ContextoEsquema& ctx);

    ParametrosGeneracion& Parametros() { return *mParametros; }

private:
    TFmPrincipal& mVentana;
    ContextoConfiguracion& mCtx;
    std::unique_ptr<ParametrosGeneracion> mParametros;
    std::deque<bool> mCajasPaso; // PreguntarCajasPaso's answers not yet taken: true "Normales"
};

// Creates the generation as a child of the window, runs the block's start-up reset and plugs
// the wizard and the generation into New.
GeneradorVentana& InstalarGenerador(TFmPrincipal& ventana, ContextoConfiguracion& ctx,
                                    CicloEsquemaVentana& ciclo);

} // namespace vorn
