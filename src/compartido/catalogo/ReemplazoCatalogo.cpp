// Vetting and swapping in new catalogue table files, keeping the user's sales discounts.
#include "compartido/catalogo/ReemplazoCatalogo.h"

#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/base/Error.h"
#include "plataforma/datos/CandadosSqlite.h"
#include "plataforma/datos/DefinicionTabla.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace compartido::catalogo {

namespace fs = std::filesystem;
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
        }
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

// Copies the user's values from the installed table into the new copy, matched by key.
void TraerValoresUsuario(const std::string& tabla, const fs::path& copia, const fs::path& actual) {
    std::error_code ec;
    if (!fs::exists(actual, ec)) return;
    for (const auto& v : kValoresUsuario) {
        if (Minusculas(tabla) != Minusculas(v.tabla)) continue;
        BaseFichero bd(copia, SQLITE_OPEN_READWRITE);
        bool ok = bd.abierta();
        const std::string nuevo = ok ? NombreEnFichero(bd, tabla, ok) : std::string();
        const std::string ruta = actual.string();
        if (ok) bd.columna("ATTACH DATABASE ?1 AS anterior", ok, &ruta);
        const std::string viejo = ok ? NombreEnFichero(bd, tabla, ok, "anterior") : std::string();
        if (!ok) {
            throw ErrorFichero("No se puede leer la tabla instalada " + actual.filename().string() +
                                   " para conservar sus descuentos.",
                               actual.string());
        }
        if (viejo.empty()) return; // nothing of the user's to keep
        const std::string sql =
            "UPDATE main." + citar(nuevo) + " SET " + citar(v.valor) + " = (SELECT a." +
            citar(v.valor) + " FROM anterior." + citar(viejo) + " a WHERE a." + citar(v.clave) +
            " = main." + citar(nuevo) + "." + citar(v.clave) + ") WHERE EXISTS (SELECT 1 FROM " +
            "anterior." + citar(viejo) + " a WHERE a." + citar(v.clave) + " = main." +
            citar(nuevo) + "." + citar(v.clave) + ")";
        if (!bd.ejecutar("BEGIN") || !bd.ejecutar(sql) || !bd.ejecutar("COMMIT")) {
            throw ErrorFichero("No se han podido conservar los descuentos de la tabla " + tabla +
                                   ".",
                               sqlite3_errmsg(bd.nativo()));
        }
    }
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
        if (texto.find('\0') != std::string::npos) return "contiene caracteres nulos";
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
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                std::string valor = t != nullptr ? t : "";
                if (valor.size() > 30) valor = valor.substr(0, 30) + "...";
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

// The program name of another process holding one of the files (or its journal, WAL or shared
// memory) open; empty when none does. A program that keeps a table open while its file is
// replaced goes on reading, and then writing, the file set aside.
std::string OtroProgramaConAbierto(const std::vector<fs::path>& ficheros) {
    std::vector<std::string> rutas;
    for (const auto& f : ficheros) {
        std::error_code ec;
        const fs::path canonica = fs::weakly_canonical(f, ec);
        rutas.push_back((ec ? f : canonica).string());
    }
    const auto esDeUnFichero = [&](const std::string& enlace) {
        for (const auto& r : rutas) {
            if (enlace == r) return true;
            for (const char* sufijo : {"-journal", "-wal", "-shm"})
                if (enlace == r + sufijo) return true;
        }
        return false;
    };
    const std::string propio = std::to_string(::getpid());
    std::error_code ec;
    for (const auto& proceso : fs::directory_iterator("/proc", ec)) {
        const std::string pid = proceso.path().filename().string();
        if (pid == propio || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec2;
        for (const auto& fd : fs::directory_iterator(proceso.path() / "fd", ec2)) {
            std::error_code ec3;
            if (!esDeUnFichero(fs::read_symlink(fd.path(), ec3).string()) || ec3) continue;
            const fs::path exe = fs::read_symlink(proceso.path() / "exe", ec3);
            return ec3 ? "desconocido" : exe.filename().string();
        }
    }
    return {};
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

void ReemplazarTablasCatalogo(const fs::path& carpetaDatos, const TablasNuevas& nuevas) {
    for (const auto& [tabla, fichero] : nuevas) ComprobarFicheroTabla(tabla, fichero);
    std::vector<fs::path> instalados;
    for (const auto& [tabla, fichero] : nuevas)
        instalados.push_back(
            FicheroTabla(carpetaDatos, compartido::tablas::DefinicionCatalogo(tabla)->nombre));
    if (const std::string programa = OtroProgramaConAbierto(instalados); !programa.empty()) {
        throw ErrorFichero("El programa " + programa +
                               " tiene abiertas las tablas del catálogo. Ciérrelo y vuelva a "
                               "intentar la actualización.",
                           carpetaDatos.string());
    }

    struct Cambio {
        fs::path destino, nueva, anterior;
        bool habiaAnterior = false, retirada = false, colocada = false;
    };
    std::vector<Cambio> cambios;
    auto limpiar = [&] {
        std::error_code ec;
        for (auto& c : cambios) fs::remove(c.nueva, ec);
    };
    auto deshacer = [&] {
        std::error_code ec;
        for (auto it = cambios.rbegin(); it != cambios.rend(); ++it) {
            if (it->colocada) fs::remove(it->destino, ec);
            if (it->retirada) fs::rename(it->anterior, it->destino, ec);
        }
        limpiar();
    };

    try {
        // Copies beside their final place, carrying the user's values.
        for (const auto& [tabla, fichero] : nuevas) {
            const auto* definicion = compartido::tablas::DefinicionCatalogo(tabla);
            Cambio c;
            c.destino = FicheroTabla(carpetaDatos, definicion->nombre);
            c.nueva = carpetaDatos / ("." + definicion->nombre + ".DB.nuevo");
            c.anterior = carpetaDatos / ("." + definicion->nombre + ".DB.anterior");
            std::error_code ec;
            fs::remove(c.nueva, ec);
            fs::remove(c.anterior, ec);
            cambios.push_back(c);
            if (!fs::copy_file(fichero, c.nueva, fs::copy_options::overwrite_existing, ec) || ec) {
                throw ErrorFichero("No se puede copiar " + fichero.filename().string() +
                                       " en la carpeta de datos.",
                                   ec.message());
            }
            fs::permissions(c.nueva,
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read,
                            ec);
            TraerValoresUsuario(definicion->nombre, c.nueva, c.destino);
            if (fs::exists(fs::path(c.destino.string() + "-journal"), ec)) {
                throw ErrorFichero("La tabla " + definicion->nombre +
                                       " está en uso. Cierre los programas de VORN 2.0.",
                                   c.destino.string());
            }
        }
        // The swap: each old file set aside, the new one renamed into place.
        for (auto& c : cambios) {
            std::error_code ec;
            c.habiaAnterior = fs::exists(c.destino, ec);
            if (c.habiaAnterior) {
                fs::rename(c.destino, c.anterior, ec);
                if (ec) {
                    throw ErrorFichero("No se puede retirar la tabla " +
                                           c.destino.filename().string() + ".",
                                       ec.message());
                }
                c.retirada = true;
            }
            fs::rename(c.nueva, c.destino, ec);
            if (ec) {
                throw ErrorFichero("No se puede colocar la tabla " + c.destino.filename().string() +
                                       ".",
                                   ec.message());
            }
            c.colocada = true;
        }
    } catch (...) {
        deshacer();
        throw;
    }
    std::error_code ec;
    for (auto& c : cambios) fs::remove(c.anterior, ec);
}

} // namespace compartido::catalogo
