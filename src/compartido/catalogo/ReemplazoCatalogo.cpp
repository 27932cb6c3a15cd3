// Vetting and swapping in new catalogue table files, keeping the user's sales discounts.
#include "compartido/catalogo/ReemplazoCatalogo.h"

#include "compartido/catalogo/CambioFicheros.h"
#include "compartido/catalogo/Catalogo.h"
#include "compartido/catalogo/ComprobacionCatalogo.h"
#include "compartido/catalogo/ProcesosInstalacion.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/DefinicionTabla.h"
#include "plataforma/datos/FicheroSqlite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

namespace compartido::catalogo {

namespace fs = std::filesystem;
using compartido::tablas::DefinicionCatalogo;
using plataforma::ErrorFichero;
using plataforma::datos::citar;
using plataforma::datos::FicheroSqlite;
using Filas = plataforma::datos::FicheroSqlite::Filas;

namespace {

std::string Minusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

[[noreturn]] void Rechazar(const fs::path& fichero, const std::string& porque) {
    throw ErrorFichero("El fichero " + fichero.filename().string() +
                           " de la actualización no es válido: " + porque + ".",
                       fichero.string());
}

// The name the table has inside the file (any case), or empty when missing.
std::string NombreEnFichero(FicheroSqlite& bd, const std::string& tabla,
                            const std::string& esquema = "main") {
    for (const auto& n :
         bd.columna("SELECT name FROM " + esquema + ".sqlite_master WHERE type='table'")) {
        if (Minusculas(n) == Minusculas(tabla)) return n;
    }
    return {};
}

// The user's values kept across a replacement: table -> (key column, value column).
struct ValorUsuario {
    const char* tabla;
    const char* clave;
    const char* valor;
};
constexpr ValorUsuario kValoresUsuario[] = {
    {"Acabados", "Ref", "Dto.Venta"},
    {"Familias", "Ref", "DtoVenta"},
};

// Copies the user's values of the installed table (attached as "anterior", under its stored
// name) into the new one (main), matched by key.
void TraerValoresUsuario(FicheroSqlite& bd, const std::string& tabla, const std::string& viejo) {
    for (const auto& v : kValoresUsuario) {
        if (Minusculas(tabla) != Minusculas(v.tabla)) continue;
        const std::string nuevo = "main." + citar(tabla);
        const std::string igual = " FROM anterior." + citar(viejo) + " a WHERE a." +
                                  citar(v.clave) + " = " + nuevo + "." + citar(v.clave);
        bd.ejecutar("UPDATE " + nuevo + " SET " + citar(v.valor) + " = (SELECT a." +
                    citar(v.valor) + igual + ") WHERE EXISTS (SELECT 1" + igual + ")");
    }
}

// Characters of a UTF-8 text (the tables count characters, not bytes).
std::size_t Caracteres(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool EnteroEntre(const Filas& fila, int i, std::int64_t menor, std::int64_t mayor) {
    if (fila.tipo(i) != Filas::Tipo::Entero) return false;
    const auto v = fila.entero(i);
    return v >= menor && v <= mayor;
}

// Why the value of column i breaks its field's definition; empty when it fits. NULL is checked
// by the caller.
std::string FalloDeValor(const Filas& fila, int i, const plataforma::datos::DefinicionCampo& c) {
    using plataforma::datos::TipoCampo;
    const Filas::Tipo tipo = fila.tipo(i);
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Fecha: {
        if (tipo != Filas::Tipo::Texto) return "no es un texto";
        const std::string texto = fila.texto(i);
        // A NUL or any other control character is no text a user typed, as in an archive.
        if (const int control = plataforma::PrimerControl(texto); control >= 0)
            return "lleva un carácter de control (código " + std::to_string(control) + ")";
        if (c.tipo == TipoCampo::Texto && c.tamano > 0 &&
            Caracteres(texto) > static_cast<std::size_t>(c.tamano))
            return "tiene más de " + std::to_string(c.tamano) + " caracteres";
        return {};
    }
    case TipoCampo::Entero16:
        return EnteroEntre(fila, i, -32768, 32767) ? ""
                                                   : "no es un número entero entre -32768 y 32767";
    case TipoCampo::Entero32:
    case TipoCampo::Autoincremento:
        return EnteroEntre(fila, i, INT32_MIN, INT32_MAX) ? "" : "no es un número entero";
    case TipoCampo::Real:
        if (tipo == Filas::Tipo::Entero) return {};
        return tipo == Filas::Tipo::Real && std::isfinite(fila.real(i)) ? "" : "no es un número";
    case TipoCampo::Logico:
        return EnteroEntre(fila, i, 0, 1) ? "" : "no es un valor lógico (0 o 1)";
    }
    return {};
}

// The value of column i as a message shows it: its first 30 bytes, each control character
// (which would break the message's lines) as "?".
std::string ValorMostrado(const Filas& fila, int i) {
    const std::string texto = fila.texto(i);
    std::string valor;
    for (std::size_t j = 0; j < texto.size() && j < 30; ++j) {
        if (const std::size_t largo = plataforma::LargoControl(texto, j)) {
            valor += '?';
            j += largo - 1;
        } else {
            valor += texto[j];
        }
    }
    return texto.size() > 30 ? valor + "..." : valor;
}

// Why a row breaks the table's definition (a value of the wrong type, width or range, a
// required value missing, a key already seen in claves); empty when it fits. donde names the
// row.
std::string FalloDeFila(const Filas& fila, const plataforma::datos::DefinicionTabla& definicion,
                        const std::string& donde, std::set<std::string>& claves) {
    for (int i = 0; i < static_cast<int>(definicion.campos.size()); ++i) {
        const auto& campo = definicion.campos[static_cast<std::size_t>(i)];
        if (fila.tipo(i) == Filas::Tipo::Nulo) {
            if (campo.requerido) return donde + " no tiene valor en " + campo.nombre;
            continue;
        }
        if (const std::string porque = FalloDeValor(fila, i, campo); !porque.empty()) {
            return donde + " tiene en " + campo.nombre + " el valor \"" + ValorMostrado(fila, i) +
                   "\", que " + porque;
        }
    }
    std::string clave;
    for (const auto& k : definicion.clavePrimaria) {
        const auto columna = std::find_if(definicion.campos.begin(), definicion.campos.end(),
                                          [&](const auto& c) { return c.nombre == k; }) -
                             definicion.campos.begin();
        clave += fila.texto(static_cast<int>(columna)) + '\x1f';
    }
    if (!definicion.clavePrimaria.empty() && !claves.insert(clave).second) {
        clave.pop_back();
        return donde + " repite la clave " + clave;
    }
    return {};
}

// Reads every row of the table as strictly as any outside file: each value of the type, width
// and range its field is defined with, required fields present, no key repeated, and at least
// one row. Refuses the file naming the table, the row (1 is the first in stored order) and the
// column.
void ComprobarFilas(FicheroSqlite& bd, const plataforma::datos::DefinicionTabla& definicion,
                    const std::string& nombre, const fs::path& fichero) {
    std::string columnas;
    for (const auto& campo : definicion.campos)
        columnas += (columnas.empty() ? "" : ", ") + citar(campo.nombre);
    std::set<std::string> claves;
    std::string fallo;
    long n = 0;
    try {
        Filas fila(bd, "SELECT " + columnas + " FROM " + citar(nombre) + " ORDER BY rowid");
        while (fallo.empty() && fila.siguiente()) {
            ++n;
            fallo = FalloDeFila(
                fila, definicion,
                "la fila " + std::to_string(n) + " de la tabla " + definicion.nombre, claves);
        }
    } catch (const plataforma::ErrorDatos&) {
        Rechazar(fichero, "no se puede leer la tabla " + definicion.nombre);
    }
    if (!fallo.empty()) Rechazar(fichero, fallo);
    if (n == 0) Rechazar(fichero, "la tabla " + definicion.nombre + " no tiene filas");
}

fs::path FicheroTabla(const fs::path& carpeta, const std::string& tabla) {
    return carpeta / (tabla + ".DB");
}

// Builds the new table in nueva (a new file) from its own definition, so that nothing of the
// package's file but its vetted rows reaches the installation (no trigger, view, index or
// column of its own): every row, in stored order, then the user's values of the installed
// table.
void ConstruirTabla(const plataforma::datos::DefinicionTabla& d, const fs::path& paquete,
                    const fs::path& instalada, const fs::path& nueva) {
    try {
        FicheroSqlite bd(nueva, FicheroSqlite::Modo::Nuevo);
        // A new private file, thrown away on any failure and synced whole before it is swapped
        // in.
        bd.ejecutar("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF");
        for (const auto& sql : d.sentenciasCreacion()) bd.ejecutar(sql);
        bd.columna("ATTACH DATABASE ?1 AS paquete", {paquete.string()});
        const std::string origen = NombreEnFichero(bd, d.nombre, "paquete");
        std::string viejo;
        std::error_code ec;
        if (fs::exists(instalada, ec)) {
            try {
                bd.columna("ATTACH DATABASE ?1 AS anterior", {instalada.string()});
                viejo = NombreEnFichero(bd, d.nombre, "anterior");
            } catch (const plataforma::ErrorDatos&) {
                throw ErrorFichero("No se puede leer la tabla instalada " +
                                       instalada.filename().string() +
                                       " para conservar sus descuentos.",
                                   instalada.string());
            }
        }
        if (origen.empty()) throw plataforma::ErrorDatos("Falta la tabla", paquete.string());
        std::string columnas;
        for (const auto& campo : d.campos)
            columnas += (columnas.empty() ? "" : ", ") + citar(campo.nombre);
        bd.ejecutar("BEGIN");
        bd.ejecutar("INSERT INTO main." + citar(d.nombre) + " (" + columnas + ") SELECT " +
                    columnas + " FROM paquete." + citar(origen) + " ORDER BY rowid");
        if (!viejo.empty()) TraerValoresUsuario(bd, d.nombre, viejo);
        bd.ejecutar("COMMIT");
    } catch (const plataforma::ErrorDatos& e) {
        throw ErrorFichero("No se ha podido preparar la tabla " + d.nombre +
                               " con los descuentos de la instalada.",
                           e.contexto());
    }
}

// The faults of the catalogue whose five tables are in carpeta, as the catalogue check finds
// them; a table that cannot be read is a fault too.
std::vector<std::string> FallosCatalogo(const fs::path& carpeta) {
    try {
        plataforma::datos::Conexion bd(carpeta);
        return ComprobarCatalogo(LeerCatalogo(bd));
    } catch (const plataforma::Error& e) {
        return {e.mensaje()};
    }
}

// Refuses the catalogue an update would leave when it has a fault the installed one did not
// already have (an update never makes the catalogue worse, and a fault of the installation
// itself does not stop the update that may mend it).
void ComprobarCoherencia(const fs::path& instalado, const fs::path& resultado) {
    const auto antes = FallosCatalogo(instalado);
    const std::set<std::string> previos(antes.begin(), antes.end());
    std::vector<std::string> nuevos;
    for (auto& f : FallosCatalogo(resultado))
        if (!previos.count(f)) nuevos.push_back(std::move(f));
    if (nuevos.empty()) return;
    constexpr std::size_t kMostrados = 10;
    std::string texto = "El catálogo de la actualización no es válido:";
    for (std::size_t i = 0; i < nuevos.size() && i < kMostrados; ++i) texto += "\n" + nuevos[i];
    if (nuevos.size() > kMostrados)
        texto += "\n(y " + std::to_string(nuevos.size() - kMostrados) + " fallos más)";
    throw ErrorFichero(texto, resultado.string());
}

} // namespace

void ComprobarFicheroTabla(const std::string& tabla, const fs::path& fichero) {
    const auto* definicion = compartido::tablas::DefinicionCatalogo(tabla);
    if (definicion == nullptr) Rechazar(fichero, "no es una tabla del catálogo");
    std::error_code ec;
    if (!fs::is_regular_file(fichero, ec)) Rechazar(fichero, "falta el fichero");
    // Each step's refusal, should SQLite fail there.
    std::string porque = "no es una tabla legible";
    try {
        FicheroSqlite bd(fichero, FicheroSqlite::Modo::Lectura);
        const auto chequeo = bd.columna("PRAGMA quick_check");
        if (chequeo.size() != 1 || chequeo.front() != "ok") Rechazar(fichero, porque);
        porque = "no contiene la tabla " + definicion->nombre;
        const std::string nombre = NombreEnFichero(bd, definicion->nombre);
        if (nombre.empty()) Rechazar(fichero, porque);
        porque = "le falta la columna " + definicion->campos.front().nombre;
        std::set<std::string> presentes;
        for (const auto& c : bd.columna("SELECT name FROM pragma_table_info(?1)", {nombre}))
            presentes.insert(Minusculas(c));
        for (const auto& campo : definicion->campos) {
            if (!presentes.count(Minusculas(campo.nombre))) {
                Rechazar(fichero, "le falta la columna " + campo.nombre);
            }
        }
        ComprobarFilas(bd, *definicion, nombre, fichero);
    } catch (const plataforma::ErrorDatos&) {
        Rechazar(fichero, porque);
    }
}

void PrepararTablasCatalogo(CambioFicheros& cambio, const TablasNuevas& nuevas) {
    const fs::path& carpetaDatos = cambio.carpetaDatos();
    for (const auto& [tabla, fichero] : nuevas) ComprobarFicheroTabla(tabla, fichero);
    std::vector<fs::path> instalados;
    for (const auto& [tabla, fichero] : nuevas)
        instalados.push_back(FicheroTabla(carpetaDatos, DefinicionCatalogo(tabla)->nombre));
    if (const std::string programa = ProgramaConFicherosAbiertos(instalados); !programa.empty()) {
        throw ErrorFichero("El programa " + programa +
                               " tiene abiertas las tablas del catálogo. Ciérrelo y vuelva a "
                               "intentar la actualización.",
                           carpetaDatos.string());
    }
    for (const auto& instalado : instalados) {
        std::error_code ec;
        // A write cut short: its journal would be played over the new file.
        if (fs::exists(fs::path(instalado.string() + "-journal"), ec)) {
            throw ErrorFichero("La tabla " + instalado.stem().string() +
                                   " está en uso. Cierre los programas de VORN 2.0.",
                               instalado.string());
        }
    }

    // The catalogue as installed and as it would be, each whole in a folder of its own.
    plataforma::archivo::CarpetaTemporal temporal(carpetaDatos, ".actualizar");
    const fs::path actual = temporal.ruta() / "actual";
    const fs::path resultado = temporal.ruta() / "nuevo";
    fs::create_directories(actual);
    fs::create_directories(resultado);
    for (const auto& d : compartido::tablas::DefinicionesCatalogo()) {
        const fs::path instalado = FicheroTabla(carpetaDatos, d.nombre);
        const auto nueva = std::find_if(nuevas.begin(), nuevas.end(), [&](const auto& n) {
            return DefinicionCatalogo(n.first)->nombre == d.nombre;
        });
        if (nueva != nuevas.end()) {
            ConstruirTabla(d, nueva->second, instalado, FicheroTabla(resultado, d.nombre));
        }
        std::error_code ec;
        if (!fs::is_regular_file(instalado, ec)) continue;
        fs::copy_file(instalado, FicheroTabla(actual, d.nombre), ec);
        if (!ec && nueva == nuevas.end())
            fs::copy_file(instalado, FicheroTabla(resultado, d.nombre), ec);
        if (ec) {
            throw ErrorFichero("No se puede leer la tabla instalada " +
                                   instalado.filename().string() + ".",
                               ec.message());
        }
    }
    ComprobarCoherencia(actual, resultado);

    for (const auto& [tabla, fichero] : nuevas) {
        const std::string nombre = DefinicionCatalogo(tabla)->nombre;
        const fs::path preparado = cambio.Preparar(FicheroTabla(carpetaDatos, nombre));
        std::error_code ec;
        fs::rename(FicheroTabla(resultado, nombre), preparado, ec);
        if (ec) {
            throw ErrorFichero("No se puede preparar la tabla " + nombre + ".", ec.message());
        }
    }
}

void ReemplazarTablasCatalogo(const fs::path& carpetaDatos, const TablasNuevas& nuevas) {
    CambioFicheros cambio(carpetaDatos);
    PrepararTablasCatalogo(cambio, nuevas);
    cambio.Aplicar();
}

} // namespace compartido::catalogo
