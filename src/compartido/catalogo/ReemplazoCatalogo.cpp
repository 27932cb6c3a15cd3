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
#include "plataforma/datos/CandadosSqlite.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <sqlite3.h>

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

namespace {

std::string Minusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// One SQLite connection on one file, closed on every path.
class BaseFichero {
public:
    BaseFichero(const fs::path& ruta, int modo) {
        // The same locks as every other connection of the process, whichever opens first.
        plataforma::datos::instalarCandados();
        if (sqlite3_open_v2(ruta.c_str(), &mBd, modo, nullptr) != SQLITE_OK) {
            sqlite3_close(mBd);
            mBd = nullptr;
            return;
        }
        // The files read here come from outside: their schema runs no function of its own.
        sqlite3_db_config(mBd, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(mBd, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }
    ~BaseFichero() { sqlite3_close(mBd); }
    BaseFichero(const BaseFichero&) = delete;
    BaseFichero& operator=(const BaseFichero&) = delete;

    bool abierta() const { return mBd != nullptr; }
    sqlite3* nativo() const { return mBd; }

    // Runs statements; false on any failure.
    bool ejecutar(const std::string& sql) {
        return sqlite3_exec(mBd, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The first column of every row of a query with at most one bound text parameter; ok is
    // false when the query failed.
    std::vector<std::string> columna(const std::string& sql, bool& ok,
                                     const std::string* parametro = nullptr) {
        std::vector<std::string> filas;
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(mBd, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
        if (ok && parametro != nullptr) {
            ok = sqlite3_bind_text(st, 1, parametro->c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
        }
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            filas.emplace_back(t != nullptr ? reinterpret_cast<const char*>(t) : "");
        }
        if (rc != SQLITE_DONE) ok = false;
        sqlite3_finalize(st);
        return filas;
    }

private:
    sqlite3* mBd = nullptr;
};

[[noreturn]] void Rechazar(const fs::path& fichero, const std::string& porque) {
    throw ErrorFichero("El fichero " + fichero.filename().string() +
                           " de la actualización no es válido: " + porque + ".",
                       fichero.string());
}

// The name the table has inside the file (any case), or empty when missing.
std::string NombreEnFichero(BaseFichero& bd, const std::string& tabla, bool& ok,
                            const std::string& esquema = "main") {
    const auto nombres =
        bd.columna("SELECT name FROM " + esquema + ".sqlite_master WHERE type='table'", ok);
    for (const auto& n : nombres) {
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
// name) into the new one (main), matched by key. False when a statement fails.
bool TraerValoresUsuario(BaseFichero& bd, const std::string& tabla, const std::string& viejo) {
    for (const auto& v : kValoresUsuario) {
        if (Minusculas(tabla) != Minusculas(v.tabla)) continue;
        const std::string nuevo = "main." + citar(tabla);
        const std::string igual = " FROM anterior." + citar(viejo) + " a WHERE a." +
                                  citar(v.clave) + " = " + nuevo + "." + citar(v.clave);
        return bd.ejecutar("UPDATE " + nuevo + " SET " + citar(v.valor) + " = (SELECT a." +
                           citar(v.valor) + igual + ") WHERE EXISTS (SELECT 1" + igual + ")");
    }
    return true;
}

// Characters of a UTF-8 text (the tables count characters, not bytes).
std::size_t Caracteres(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool EnteroEntre(sqlite3_stmt* st, int i, std::int64_t menor, std::int64_t mayor) {
    if (sqlite3_column_type(st, i) != SQLITE_INTEGER) return false;
    const auto v = sqlite3_column_int64(st, i);
    return v >= menor && v <= mayor;
}

// Why the value of column i breaks its field's definition; empty when it fits. NULL is checked
// by the caller.
std::string FalloDeValor(sqlite3_stmt* st, int i, const plataforma::datos::DefinicionCampo& c) {
    using plataforma::datos::TipoCampo;
    const int tipo = sqlite3_column_type(st, i);
    switch (c.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Fecha: {
        if (tipo != SQLITE_TEXT) return "no es un texto";
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const std::string texto(t, static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        // A NUL or any other control character is no text a user typed, as in an archive.
        if (const int control = plataforma::PrimerControl(texto); control >= 0)
            return "lleva un carácter de control (código " + std::to_string(control) + ")";
        if (c.tipo == TipoCampo::Texto && c.tamano > 0 &&
            Caracteres(texto) > static_cast<std::size_t>(c.tamano))
            return "tiene más de " + std::to_string(c.tamano) + " caracteres";
        return {};
    }
    case TipoCampo::Entero16:
        return EnteroEntre(st, i, -32768, 32767) ? ""
                                                 : "no es un número entero entre -32768 y 32767";
    case TipoCampo::Entero32:
    case TipoCampo::Autoincremento:
        return EnteroEntre(st, i, INT32_MIN, INT32_MAX) ? "" : "no es un número entero";
    case TipoCampo::Real:
        if (tipo == SQLITE_INTEGER) return {};
        return tipo == SQLITE_FLOAT && std::isfinite(sqlite3_column_double(st, i))
                   ? ""
                   : "no es un número";
    case TipoCampo::Logico:
        return EnteroEntre(st, i, 0, 1) ? "" : "no es un valor lógico (0 o 1)";
    }
    return {};
}

// The value of column i as a message shows it: its first 30 bytes, each control character
// (which would break the message's lines) as "?".
std::string ValorMostrado(sqlite3_stmt* st, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    const std::string_view texto =
        t != nullptr ? std::string_view(t, static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
                     : std::string_view();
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

// Reads every row of the table as strictly as any outside file: each value of the type, width
// and range its field is defined with, required fields present, no key repeated, and at least
// one row. Refuses the file naming the table, the row (1 is the first in stored order) and the
// column.
void ComprobarFilas(BaseFichero& bd, const plataforma::datos::DefinicionTabla& definicion,
                    const std::string& nombre, const fs::path& fichero) {
    std::string columnas;
    for (const auto& campo : definicion.campos)
        columnas += (columnas.empty() ? "" : ", ") + citar(campo.nombre);
    const std::string sql = "SELECT " + columnas + " FROM " + citar(nombre) + " ORDER BY rowid";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(bd.nativo(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        Rechazar(fichero, "no se puede leer la tabla " + definicion.nombre);
    }
    std::set<std::string> claves;
    std::string fallo;
    long fila = 0;
    int rc = SQLITE_ROW;
    while (fallo.empty() && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++fila;
        const std::string donde =
            "la fila " + std::to_string(fila) + " de la tabla " + definicion.nombre;
        std::string clave;
        for (int i = 0; fallo.empty() && i < static_cast<int>(definicion.campos.size()); ++i) {
            const auto& campo = definicion.campos[static_cast<std::size_t>(i)];
            if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                if (campo.requerido) fallo = donde + " no tiene valor en " + campo.nombre;
                continue;
            }
            if (const std::string porque = FalloDeValor(st, i, campo); !porque.empty()) {
                const std::string valor = ValorMostrado(st, i);
                fallo = donde + " tiene en " + campo.nombre + " el valor \"" + valor + "\", que " +
                        porque;
            }
        }
        for (const auto& k : definicion.clavePrimaria) {
            const auto* t = sqlite3_column_text(
                st,
                static_cast<int>(std::find_if(definicion.campos.begin(), definicion.campos.end(),
                                              [&](const auto& c) { return c.nombre == k; }) -
                                 definicion.campos.begin()));
            clave += std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "") + '\x1f';
        }
        if (fallo.empty() && !definicion.clavePrimaria.empty() && !claves.insert(clave).second) {
            clave.pop_back();
            fallo = donde + " repite la clave " + clave;
        }
    }
    sqlite3_finalize(st);
    if (!fallo.empty()) Rechazar(fichero, fallo);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        Rechazar(fichero, "no se puede leer la tabla " + definicion.nombre);
    }
    if (fila == 0) Rechazar(fichero, "la tabla " + definicion.nombre + " no tiene filas");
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
    BaseFichero bd(nueva, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A new private file, thrown away on any failure and synced whole before it is swapped in.
    bool ok = bd.abierta() && bd.ejecutar("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF");
    for (const auto& sql : d.sentenciasCreacion()) ok = ok && bd.ejecutar(sql);
    const std::string rutaPaquete = paquete.string();
    if (ok) bd.columna("ATTACH DATABASE ?1 AS paquete", ok, &rutaPaquete);
    const std::string origen = ok ? NombreEnFichero(bd, d.nombre, ok, "paquete") : std::string();
    std::string viejo;
    std::error_code ec;
    if (ok && fs::exists(instalada, ec)) {
        const std::string rutaInstalada = instalada.string();
        bd.columna("ATTACH DATABASE ?1 AS anterior", ok, &rutaInstalada);
        viejo = ok ? NombreEnFichero(bd, d.nombre, ok, "anterior") : std::string();
        if (!ok) {
            throw ErrorFichero("No se puede leer la tabla instalada " +
                                   instalada.filename().string() +
                                   " para conservar sus descuentos.",
                               instalada.string());
        }
    }
    std::string columnas;
    for (const auto& campo : d.campos)
        columnas += (columnas.empty() ? "" : ", ") + citar(campo.nombre);
    ok = ok && !origen.empty() && bd.ejecutar("BEGIN") &&
         bd.ejecutar("INSERT INTO main." + citar(d.nombre) + " (" + columnas + ") SELECT " +
                     columnas + " FROM paquete." + citar(origen) + " ORDER BY rowid") &&
         (viejo.empty() || TraerValoresUsuario(bd, d.nombre, viejo)) && bd.ejecutar("COMMIT");
    if (!ok) {
        throw ErrorFichero("No se ha podido preparar la tabla " + d.nombre +
                               " con los descuentos de la instalada.",
                           bd.abierta() ? sqlite3_errmsg(bd.nativo()) : nueva.string());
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
    BaseFichero bd(fichero, SQLITE_OPEN_READONLY);
    bool ok = bd.abierta();
    const auto chequeo = ok ? bd.columna("PRAGMA quick_check", ok) : std::vector<std::string>{};
    if (!ok || chequeo.size() != 1 || chequeo.front() != "ok") {
        Rechazar(fichero, "no es una tabla legible");
    }
    const std::string nombre = NombreEnFichero(bd, definicion->nombre, ok);
    if (!ok || nombre.empty()) Rechazar(fichero, "no contiene la tabla " + definicion->nombre);
    const auto columnas = bd.columna("SELECT name FROM pragma_table_info(?1)", ok, &nombre);
    std::set<std::string> presentes;
    for (const auto& c : columnas) presentes.insert(Minusculas(c));
    for (const auto& campo : definicion->campos) {
        if (!presentes.count(Minusculas(campo.nombre))) {
            Rechazar(fichero, "le falta la columna " + campo.nombre);
        }
    }
    ComprobarFilas(bd, *definicion, nombre, fichero);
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
