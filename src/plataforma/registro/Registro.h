#pragma once
// Stand-in for the Windows registry: the keys and typed values the programs use, kept in one
// REGEDIT4 text file shared by the three programs. Every read reads the file afresh; every
// write takes a file lock and replaces the file atomically. Key and value names compare
// without regard to case. The file is $VORN_REGISTRO, else $XDG_CONFIG_HOME/vorn/registro.reg.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::registro {

namespace detalle {
struct Documento;
struct Lote;
} // namespace detalle

enum class Raiz {
    Usuarios,
    UsuarioActual,
    MaquinaLocal
}; // HKEY_USERS, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE

// Where the registry file lives, from the environment.
std::filesystem::path ficheroRegistro();

// A start-up step of every program: removes, under the writers' lock, the temporary files
// "<fichero>.<pid>.tmp" that writers of processes no longer running left (killed before their
// rename); returns them. Every write does the same, but a run may write nothing. A clean-up
// that cannot run (no folder yet, one that cannot be locked) removes nothing and raises nothing.
std::vector<std::filesystem::path> limpiarRegistro(const std::filesystem::path& fichero);

// One value of a REGEDIT4 text, as the installation's seed lists them.
struct ValorReg {
    Raiz raiz = Raiz::Usuarios;
    std::string clave;   // key path below the root
    std::string nombre;  // empty for the default value "@"
    bool entero = false; // DWORD, else string
    std::string texto;
    std::int32_t valor = 0;
};
// The string and DWORD values of a REGEDIT4 text in text order. A damaged text, a root other
// than the three the programs use, or a value of another type raises ErrorRegistro naming origen.
std::vector<ValorReg> valoresDeTextoReg(const std::string& texto,
                                        const std::filesystem::path& origen);

// One open key at a time. Texts are UTF-8.
// Failures raise plataforma::ErrorRegistro with a Spanish message naming the value or file.
class Registro {
public:
    explicit Registro(Raiz raiz = Raiz::Usuarios,
                      std::filesystem::path fichero = ficheroRegistro());

    // Opens a key path below the root ("\"-separated, leading "\" optional); with crear, a
    // missing key is created. Returns false when the key is missing and crear is false.
    bool abrirClave(const std::string& ruta, bool crear);
    void cerrarClave();
    const std::string& claveActual() const { return mClave; }

    bool existeClave(const std::string& ruta) const;
    bool existeValor(const std::string& nombre) const;

    // A missing string value reads as empty text; a value of another type is an error.
    std::string leerTexto(const std::string& nombre) const;
    // A missing value, or one not stored as a DWORD, raises the error that names it.
    std::int32_t leerEntero(const std::string& nombre) const;

    void escribirTexto(const std::string& nombre, const std::string& valor);
    void escribirEntero(const std::string& nombre, std::int32_t valor);

    bool borrarValor(const std::string& nombre);
    bool borrarClave(const std::string& ruta);

    std::vector<std::string> nombresValores() const;
    std::vector<std::string> nombresSubclaves() const;

    // Groups every change made until confirmarLote() into one locked, atomic replacement of
    // the file (or none, when nothing changed). The file stays locked for writers meanwhile;
    // reads through this object see the pending changes. cancelarLote() drops them.
    void iniciarLote();
    void confirmarLote();
    void cancelarLote();
    bool enLote() const { return mLote != nullptr; }

    static const char* nombreRaiz(Raiz raiz);

private:
    // Full path of a key below this root as stored in the file ("HKEY_USERS\...").
    std::string rutaCompleta(const std::string& ruta) const;
    // Runs a read on a fresh copy of the file (or the pending batch).
    template <class F>
    auto consultar(F&& f) const;
    // Applies a change under the file lock; cambio returns whether it changed anything.
    template <class F>
    void modificar(const std::string& que, F&& cambio);

    Raiz mRaiz;
    std::filesystem::path mFichero;
    std::string mClave; // open key path below the root, empty when none is open
    bool mAbierta = false;
    std::shared_ptr<detalle::Lote> mLote; // pending batch, if any
};

// Holds a batch for a scope: confirmar() writes it; leaving the scope otherwise drops it.
class LoteRegistro {
public:
    explicit LoteRegistro(Registro& registro) : mRegistro(registro) { mRegistro.iniciarLote(); }
    ~LoteRegistro() {
        if (mRegistro.enLote()) mRegistro.cancelarLote();
    }
    LoteRegistro(const LoteRegistro&) = delete;
    LoteRegistro& operator=(const LoteRegistro&) = delete;
    void confirmar() { mRegistro.confirmarLote(); }

private:
    Registro& mRegistro;
};

} // namespace plataforma::registro
