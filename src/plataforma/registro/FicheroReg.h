#pragma once
// The registry file in memory: REGEDIT4 text parsed into keys and typed values, written back
// in the same form. Private to the registry stand-in.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::registro::detalle {

// Case folding used for every key and value name: ASCII and the Latin-1 letters of UTF-8.
// The folded text has the same length in bytes as the original.
std::string plegar(std::string_view texto);

enum class TipoValor { Texto, Dword, Otro };

struct Valor {
    std::string nombre; // as first written; empty for the default value "@"
    TipoValor tipo = TipoValor::Texto;
    std::string texto; // Texto: the text; Otro: the data after "=" as it stood in the file
    std::uint32_t dword = 0;
};

struct Clave {
    std::string ruta;    // full path with the hive, as first written
    std::string plegada; // plegar(ruta)
    std::vector<Valor> valores;

    Valor* buscar(std::string_view nombre);
    const Valor* buscar(std::string_view nombre) const;
};

struct Documento {
    std::vector<Clave> claves; // in file order

    Clave* buscar(std::string_view ruta);
    const Clave* buscar(std::string_view ruta) const;
    // A key exists when it has a section of its own or some key lies below it.
    bool existe(std::string_view ruta) const;
    // Creates the key and its missing parents, spelling each existing part as it stands.
    Clave& crear(std::string_view ruta);
    // Removes the key with everything below it; false when there was nothing to remove.
    bool borrar(std::string_view ruta);
    // Names of the keys directly below ruta, each once, in file order.
    std::vector<std::string> subclaves(std::string_view ruta) const;
};

// Joins the non-empty parts of a "\"-separated path.
std::string normalizarRuta(std::string_view ruta);

// Parses REGEDIT4 text; a damaged text raises ErrorRegistro naming the file and the line.
Documento analizar(std::string_view texto, const std::filesystem::path& fichero);
// Writes the document as REGEDIT4 text.
std::string componer(const Documento& documento);

// Reads the file; a missing file is an empty registry.
Documento leerFichero(const std::filesystem::path& fichero);
// Removes the temporary files "<fichero>.<pid>.tmp" that a writer killed half-way left, those of
// processes that no longer run; returns them. Every write runs it under the writers' lock.
std::vector<std::filesystem::path>
quitarTemporalesAbandonados(const std::filesystem::path& fichero);
// Replaces the file atomically: temporary file "<fichero>.<pid>.tmp" in the same folder, fsync,
// rename.
void reemplazarFichero(const std::filesystem::path& fichero, const std::string& contenido);

// Exclusive lock of the registry file for writers, held on a side file "<fichero>.lock".
class Cerrojo {
public:
    explicit Cerrojo(const std::filesystem::path& fichero);
    ~Cerrojo();
    Cerrojo(const Cerrojo&) = delete;
    Cerrojo& operator=(const Cerrojo&) = delete;

private:
    std::string mClave; // absolute path of the registry file
    int mDescriptor = -1;
};

struct Lote {
    explicit Lote(const std::filesystem::path& fichero)
        : cerrojo(fichero), documento(leerFichero(fichero)) {}
    Cerrojo cerrojo;
    Documento documento;
    bool cambiado = false;
};

} // namespace plataforma::registro::detalle
