#pragma once
// Several files of an installation replaced as one step that a kill at any point cannot break.
// Each new file is staged beside its target (".<name>.nuevo") and synced; then a journal in the
// data folder, synced, names every target, its staged file and the old file's copy kept beside
// it (".<name>.anterior"), before the first rename. The old copies and the journal go only once
// every file is in place. The next start of any program reads a journal it finds
// (RecuperarCambioInterrumpido) before it opens a table and finishes the swap, or, when a new
// file is missing, puts every old one back: what is left is the whole old set or the whole new
// one, never a mix, and an old copy is never deleted while a journal names it.
//
// The targets are the catalogue table files of the data folder ("Acabados.DB" ...) and the
// programs of the installation's "Bin" folder beside it; a journal naming anything else is
// refused. One swap at a time per data folder: a lock on the folder is held for the life of a
// CambioFicheros and while a journal is read, so a program starting meanwhile waits for the
// swap to end. A process holding a CambioFicheros must not call RecuperarCambioInterrumpido on
// the same folder: it would wait for itself.
//
// Failures raise plataforma::ErrorFichero with a Spanish message.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace compartido::catalogo {

// The programs of the installation's Bin folder.
inline constexpr const char* kProgramasInstalacion[] = {"vorn", "presupuestos"};

class CambioFicheros {
public:
    // Takes the data folder's lock, then finishes or undoes an interrupted swap found there.
    explicit CambioFicheros(std::filesystem::path carpetaDatos);
    // Staged files that were never swapped in are removed.
    ~CambioFicheros();
    CambioFicheros(const CambioFicheros&) = delete;
    CambioFicheros& operator=(const CambioFicheros&) = delete;

    const std::filesystem::path& carpetaDatos() const noexcept;

    // Where the new file for destino is written (beside it, no file there yet): a catalogue
    // table file of the data folder or a program of Bin.
    std::filesystem::path Preparar(const std::filesystem::path& destino);

    // Swaps every staged file in. On a failure every old file is back (or, if even that
    // fails, the journal stays for the next start) and ErrorFichero is raised.
    void Aplicar();

private:
    struct Datos;
    std::unique_ptr<Datos> mDatos;
};

// A program's start, before it opens a table: finishes or undoes the swap of a journal found in
// the data folder, and removes what a killed update left there. A missing folder is left alone.
// While another process runs a program the journal names, or holds one of its tables open, the
// swap is left as it is and ErrorFichero names the program to close. Returns the files the
// recovery changed (put in place, put back or removed).
std::vector<std::filesystem::path>
RecuperarCambioInterrumpido(const std::filesystem::path& carpetaDatos);

// The same for a program that finds its data folder in the registry ("DataPrefix"); nothing
// when the value is missing.
std::vector<std::filesystem::path>
RecuperarCambioDeLaInstalacion(const std::filesystem::path& ficheroRegistro);

// The program file this process runs (the one it started from, even if it was replaced since).
std::filesystem::path ProgramaPropio();

// Whether a recovery changed the program file programa: the process that runs it then runs the
// old program and must be started again.
bool ReemplazaElPrograma(const std::vector<std::filesystem::path>& colocados,
                         const std::filesystem::path& programa);
// What that process tells the user before it ends.
inline constexpr char kVolverAIniciar[] =
    "Se ha terminado de instalar una actualización de VORN 2.0. Vuelva a iniciar el programa para "
    "usarla.";

// For the tests: called with the number of each step of Aplicar (0, 1, ...) before the step is
// taken, so a test can end the process or fail there. Empty: no call.
void PonerCorteCambio(std::function<void(int paso)> corte);

} // namespace compartido::catalogo
