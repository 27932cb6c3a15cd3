#pragma once
// The life cycle of the schematic open in the main window: "&Nuevo...", "&Abrir...", the save
// point ("&Guardar"), "Deshacer", "&Cerrar" with its Yes/No/Cancel question, "&Cambiar fondos"
// and the crash recovery at start-up.
//
// Rows are written to the tables as the user edits, so there is no document to save: the save
// point is the exchange archive "$$BACKUP.ZIP" in the data folder. Opening a schematic and
// answering Yes to "&Guardar" write it; "Deshacer" and closing without saving put the schematic
// back as it holds it. The registry value "FinCorrecto" holds the code of the open schematic
// from New or Open until it is closed; a start-up that finds it set restores that schematic.
//
// InstalarCicloEsquema registers the handlers with the main window; it must run before
// TFmPrincipal::Iniciar reaches its recovery step.

#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/ContextoEsquema.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TFmPrincipal;
class TEsquema;

class CicloEsquemaVentana : public QObject {
    Q_OBJECT
public:
    static constexpr char kPreguntaGuardar[] = "¿Desea Ud. guardar el esquema actual?";
    static constexpr char kTituloGuardar[] = "Almacenar Esquema";
    static constexpr char kCierreIncorrecto[] =
        "Vorn 2.0 se ha cerrado de forma incorrecta la última vez. Quizas haya perdido las últimas "
        "modificaciones hechas en el esquema que editaba.";
    static constexpr char kNoLocalizado[] = "No puedo localizar el Esquema";

    CicloEsquemaVentana(TFmPrincipal& ventana, ContextoConfiguracion& ctx);
    ~CicloEsquemaVentana() override;

    // ---- Commands
    void imNuevoClick();
    void imAbrirClick();
    void imGuardarClick() { Guardar(); }
    void imCerrarClick();
    void imDeshacerClick();
    void imCambiarfondosClick();

    // The save question; true when the user answered Yes and the save point was written.
    bool Guardar();
    // The close question; true when the schematic was closed (Yes or No), false on Cancel or
    // when a step failed (the failure is shown; what was stored is kept).
    bool Cerrar();
    // Start-up: restores the schematic named by the crash marker. True when nothing is left to
    // recover (the marker may be emptied), false when it must stay for the next start. A save
    // point that cannot be read is set aside and the schematic kept as it stands.
    bool RecuperarEsquema(const std::string& finCorrecto, const std::string& dataPrefix);

    // What New tells once its operation has committed (none when empty): a message waits for
    // the user, and no lock is held meanwhile.
    using Aviso = std::function<void()>;

    // Steps that belong to other commands, set by them.
    // The page dialog for page 1 of a new schematic: true when accepted. Without it page 1 gets
    // the row of an automatic MATV page.
    std::function<bool(TFmPrincipal&)> EditarPrimeraPagina;
    // Conversion of an old data file into the new schematic (page 1's row is written first);
    // returns its outcome's message.
    std::function<Aviso(TEsquema&, const std::string& fichero)> ConvertirFichero12;
    // The wizard for a stored new schematic (true when it finished; cancelled, it deleted the
    // schematic), its installation type ("F", "M" or "I"), the questions the generation asks,
    // put before New's operation opens, and the generator, which returns its outcome's message.
    std::function<bool(plataforma::datos::Conexion&, const std::string& codigo)> EjecutarAsistente;
    std::function<std::string()> TipoAsistente;
    std::function<void()> PreguntasGeneracion;
    std::function<Aviso(TEsquema&, ContextoEsquema&)> GenerarEsquema;

private:
    // Each command is one function whose steps stop at the first failure; Comando runs it and
    // shows that failure once. False when it failed.
    bool Comando(const std::function<void()>& pasos);
    void Nuevo(TEsquema& e);
    void DeshacerNuevo(const CodigoEsquema& codigo);
    // Converts an old data file onto page 1 of the new schematic; returns its outcome's message.
    Aviso Convertir12(TEsquema& e, const std::string& fichero);
    void Abrir(TEsquema& e);
    // After a step of Open failed: the window as with nothing open (no view, no crash marker,
    // no save point, nothing to save or undo); the schematic's rows and files are not touched.
    void AbrirFallido(const CodigoEsquema& codigo);
    void CerrarConservando(TEsquema& e);
    void CerrarDescartando(TEsquema& e);
    // Closes the view and puts the schematic back as its save point holds it (deletes it when
    // there is none). An unreadable save point changes nothing; a failed restore opens the
    // schematic again as it was.
    void VolverAlPuntoGuardado(const CodigoEsquema& codigo, bool hay);
    // After Close: check marks and "Deshacer".
    void Terminar();
    void ConservarSinSalvaguarda(plataforma::datos::Conexion& bd, const CodigoEsquema& codigo);

    plataforma::datos::Conexion& Bd();
    void EscribirFinCorrecto(const std::string& codigo);
    void VentanaPorDefecto();
    // The shared part of New (nuevo), Open and Undo.
    void MontarVista(const CodigoEsquema& codigo, bool nuevo);
    void PestanasPaginas();
    void DibujarRejillasYCajetines();
    void EscribirPuntoGuardado(const CodigoEsquema& codigo);
    void Marcar(const char* accion, bool marcado);

    TFmPrincipal& mVentana;
    ContextoConfiguracion& mCtx;
    std::unique_ptr<plataforma::datos::Conexion> mBd;
    std::string mPrefijoBd;
    bool mPuntoGuardado = false; // a save point of the open schematic was written
};

// What the start-up tells when the save point of the schematic left open cannot be read.
std::string MensajeSalvaguardaIlegible(const CodigoEsquema& codigo,
                                       const std::filesystem::path& apartado);

// The closing message of a conversion that changed what did not fit ("CambiosConversion"):
// the summary, then the changes in a read-only list that scrolls and can be selected, with
// "&Copiar" (the summary and the changes to the clipboard) and "&Aceptar"; the window fits the
// screen whatever the list holds. Shown through the user-interface services.
void MostrarCambiosConversion(QWidget* padre, const QString& resumen, const QString& cambios);

// Creates the life cycle as a child of the window and registers its handlers ("imNuevo",
// "imAbrir", "imGuardar", "imCerrar", "imDeshacer", "imCambiarfondos"), the close question and
// the crash recovery hook.
CicloEsquemaVentana& InstalarCicloEsquema(TFmPrincipal& ventana, ContextoConfiguracion& ctx);

} // namespace vorn
