#pragma once
// What the generation wizard ("Generación de Esquemas. Página n de 10") holds and does, without
// widgets: the ten pages and their skips, the contents and enabling of every control, the
// validation of the grids and the copy of the answers into the generation block. The form
// shows this state and forwards the user's actions; the model shows nothing itself: its
// notices wait in Avisos for the form to show, and the "Tomas Dobles" question is asked
// through Confirmar.
//
// Grids hold the texts of their editable row, one cell per riser (two per riser in
// sgDerivRegusr: left and right), one per tap output in SgBaj, one per switch in
// SgSalidasConmutador; arrays indexed by riser or output run from 1.

#include "plataforma/base/Aviso.h"
#include "vorn/generador/ParametrosGeneracion.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vorn {

class ModeloAsistente {
public:
    static constexpr int kPaginas = 10;
    static constexpr char kTitulo[] = "Generación de Esquemas. Página ";
    static constexpr char kSiguiente[] = "Siguiente >";
    static constexpr char kFinalizar[] = "Finalizar";
    static constexpr char kNoValido[] = "Valor no valido";
    static const std::array<std::string, 4> kRepartidores; // "Ninguno", "Repartidor de 2 ..."

    // The grids and their validators.
    enum class Control {
        EdCabRep,
        SgBajante,
        SgPlantas,
        SgCable,
        SgSalidas,
        SgCableTomas,
        sgDerivRegusr,
        SgSalidasConmutador,
        SgBaj,        // with a riser 1..4
        sgSalRepPaut, // with a splitter output 1..4
        cableSalConm, // with a switch output 1..4
    };

    struct ListaTerminadores {
        std::vector<std::string> Items;
        int Indice = -1;
        bool Habilitada = false;
        std::string Texto() const;
    };

    // FormCreate: the controls preset from the block as it stands (the previous run's answers,
    // or the start values). cables: the indoor cable references; terminadores: the terminator
    // references, each once.
    ModeloAsistente(ParametrosGeneracion& p, std::vector<std::string> cables,
                    std::vector<std::string> terminadores);

    // Ejecutar: resets the block (CableRef := cableInt) and shows page 0 with no type chosen.
    void Iniciar(const std::string& cableInt);

    // The buttons. Siguiente checks the page's grids first and stays on a refusal. It returns
    // true when the wizard is finished (Finalizado; the block holds the answers).
    bool Siguiente();
    void Atras();

    // The user's choices.
    void ElegirTipo(int tipo);       // 1 SMATV ("SMATV"), 2 MATV, 3 ICT: RbICTClick
    void ElegirICT(int item);        // RgICTClick; item 3 asks about double outlets
    void ElegirRepartidor(int item); // CbRepartChange
    void ElegirBajantes(int n);      // SpBajantesChange, limited to 1..MaxBajantes
    void ElegirRepartidorPaut(int item);
    void ElegirTerminador(int k, int indice);

    // A control lost the focus: its check; false with the reason in Avisos (the cell keeps its
    // text, SgSalidas goes back to "2", empty cells take their default).
    bool Validar(Control c, int n = 0);

    // Every grid of the wizard, with the page it is on (n: the riser or output of SgBaj,
    // sgSalRepPaut and cableSalConm), in the order a page checks them.
    struct Rejilla {
        Control control;
        int n;
        int pagina;
    };
    static const std::vector<Rejilla>& Rejillas();
    // Cell i (1 to 4, or 8 in sgDerivRegusr) of a grid.
    std::string& Celda(Control c, int n, int i);
    static int NumCeldas(Control c) { return c == Control::sgDerivRegusr ? 8 : kMaxBajantes; }

    // The cells of a grid the user sees, 1 to the result: none while the grid, its row or its
    // page is hidden. Only these cells are checked and copied into the block; the others may
    // hold what an earlier run left in them.
    int ColumnasVisibles(Control c, int n = 0) const;

    // Shared by the buttons and the validators.
    void HabilitarTerminadores();
    bool SgSalidasExit(); // false after a refusal
    void SgSalidasConmutadorExit();

    // ---- State, for the form to show
    int Pagina = 0;
    bool Finalizado = false;
    bool AtrasHabilitado = false;
    std::string Titulo;
    std::string Boton = kSiguiente;
    int Tipo = 0;    // 0 none, 1 SMATV, 2 MATV, 3 ICT
    int ItemICT = 0; // -1 none
    bool ICTHabilitado = false;
    std::vector<std::string> Cables;
    std::string Cable;
    int ItemRepartidor = 0;
    std::vector<std::string> ItemsRepartidorPaut;
    int ItemRepartidorPaut = 0;
    int FilasRepartidorPaut = 0; // "Salida1:".."Salida4:" rows shown
    int Bajantes = 1;
    int MaxBajantes = 1;
    bool BajantesHabilitado = false; // also shows SgBajante
    std::string EdCabRep;
    std::array<std::string, 5> SgBajante, SgPlantas, SgCable, SgSalidas, SgCableTomas,
        SgSalidasConmutador;
    std::array<std::string, 9> sgDerivRegusr;
    std::array<std::array<std::string, 5>, 5> SgBaj, sgSalRepPaut, cableSalConm;
    std::array<int, 5> ColumnasSgBaj{}; // tap outputs shown per riser
    bool DerivRegusrVisible = true;
    bool SalidasConmutadorVisible = false;
    std::string LbTomasSerie;
    bool TerminadoresVisibles = false;
    std::array<ListaTerminadores, 5> Terminadores;
    // Status panel 0 of the main window ("?", "MATV", "SMATV", "ICT").
    std::function<void(const std::string&)> MostrarTipoInstalacion;
    // The notices of the actions so far (a value refused, a type or cable missing), in the
    // order found: the form shows them after each action and empties the list.
    std::vector<plataforma::Aviso> Avisos;
    // A question that waits for the user ("Tomas Dobles"): its box with "Aceptar" and
    // "Cancelar", true on "Aceptar". Without it the choice asked about stands.
    std::function<bool(const plataforma::Aviso& pregunta)> Confirmar;

private:
    void MostrarPagina();
    void EntrarPagina7();
    void ReconstruirRepartidorPaut();
    void Llenar(int k);
    bool Comprobar(Control c, int n = 0); // the check alone, as page changes run it
    bool ComprobarCable();
    bool ValidarPagina(int pagina);
    bool Copiar();
    void Seleccionar(int k); // enables list k on the user's pick, or on its first item
    void RotularTomasSerie();
    bool Conm4() const { return Tipo == 3 && ItemICT == 1; }
    bool Paut() const { return Tipo == 3 && ItemICT == 2; }
    int MaxTomas() const;

    ParametrosGeneracion& P;
    std::vector<std::string> mReferenciasTE;
    std::array<std::string, 5> mEleccion; // the reference the user picked in each list
    bool mMaxTres = false;                // four-output taps feed user access points
};

} // namespace vorn
