#pragma once
// Stand-in for the Windows registry: the keys and typed values the programs use, kept in one
// REGEDIT4 text file shared by the three programs. Every read reads the file afresh; every
// write takes a file lock and replaces the file atomically. Key and value names compare
// without regard to case. The file is $VORN_REGISTRO, else $XDG_CONFIG_HOME/vorn/registro.reg.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plataforma::registro {

enum class Raiz { Usuarios, UsuarioActual, MaquinaLocal }; // HKEY_USERS, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE

// Where the registry file lives, from the environment.
std::filesystem::path ficheroRegistro();

// One open key at a time, like the class library's registry accessor. Texts are UTF-8.
// Failures raise plataforma::ErrorRegistro with a Spanish message naming the value or file.
class Registro {
public:
    explicit Registro(Raiz raiz = Raiz::Usuarios, std::filesystem::path fichero = ficheroRegistro());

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

private:
    Raiz mRaiz;
    std::filesystem::path mFichero;
    std::string mClave; // open key path below the root, empty when none is open
    bool mAbierta = false;
};

} // namespace plataforma::registro
