#pragma once
// Shared by the exchange archive tests: a fresh data folder with the schematic tables, a private
// registry file, sample schematics, and a dump of a schematic's rows for comparisons.

#include "vorn/modelo/TablasEsquema.h"

#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorn::pruebas {

namespace fs = std::filesystem;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;

inline void EscribirFichero(const fs::path& p, const std::string& datos) {
    std::ofstream(p, std::ios::binary) << datos;
}

inline std::string LeerFichero(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A temporary folder with its own data folder and registry file.
class CarpetaPrueba {
public:
    CarpetaPrueba() {
        char plantilla[] = "/tmp/vorn-archivo-XXXXXX";
        if (!::mkdtemp(plantilla)) std::abort();
        mRaiz = plantilla;
    }
    ~CarpetaPrueba() { fs::remove_all(mRaiz); }
    const fs::path& raiz() const { return mRaiz; }

private:
    fs::path mRaiz;
};

// Opens a data folder (created when missing) with the schematic tables.
inline std::unique_ptr<Conexion> AbrirDatos(const fs::path& carpeta) {
    fs::create_directories(carpeta);
    auto bd = std::make_unique<Conexion>(carpeta);
    CrearTablasVorn(*bd);
    return bd;
}

// The files of a folder (names) with their contents, for before/after comparisons.
inline std::map<std::string, std::string> Ficheros(const fs::path& carpeta) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) {
        const std::string n = e.path().filename().string();
        // SQLite's own files change with reads (WAL); the tables are compared by their rows.
        if (n.starts_with("DbAppl.db")) continue;
        r[n] = e.is_regular_file() ? LeerFichero(e.path()) : "<carpeta>";
    }
    return r;
}

// Every row of every schematic table, in a fixed order, one text line per row.
inline std::vector<std::string> Volcado(Conexion& bd, const char* tabla) {
    Consulta q(bd, std::string("SELECT * FROM \"") + tabla + "\" ORDER BY 1, 2, 3, 4");
    std::vector<std::string> filas;
    while (q.siguiente()) {
        std::string fila;
        for (int c = 0; c < q.columnas(); ++c)
            fila += q.nombreColumna(c) + "=" + q.valor(c).depuracion() + "; ";
        filas.push_back(fila);
    }
    return filas;
}

inline std::vector<std::string> VolcadoTodo(Conexion& bd) {
    std::vector<std::string> todo;
    for (const char* t :
         {"Esquemas", "Paginas", "Elementos", "Cable", "CabElems", "Conexiones", "Resultado"}) {
        todo.push_back(std::string("== ") + t);
        for (auto& f : Volcado(bd, t)) todo.push_back(std::move(f));
    }
    return todo;
}

// The small schematic of the golden INFO.DAT: one page, an amplifier and a cable.
inline void CrearEsquemaPequeno(Conexion& bd, const std::string& cod) {
    Consulta e(bd,
               "INSERT INTO Esquemas (Cod, Descr, FI, Canales, FechaCreacion, FechaModificacion, "
               "Paginas, Autor, Revisor, Apaisado, Folio, Folio1, Conectado, B0, B7) VALUES "
               "(:c, '  Casa \"Sol\" ', 1, 30, '2001-03-05', NULL, 2, 'ANA', NULL, 0, NULL, '', 1, "
               "100, -1.25)");
    e.param("c", cod).ejecutar();
    Consulta p(bd, "INSERT INTO Paginas (Esquema, Numero, Tipo, Modo, Exterior, PasoC, NDer, B0, "
                   "B1, B2, B3, B4, B5, B6, B7) VALUES (:c, 1, 'M', 'P', NULL, 0, 75, 0, 0, 0, 0, "
                   "0, 0, 0, 0)");
    p.param("c", cod).ejecutar();
    Consulta a(bd, "INSERT INTO Elementos (Esquema, ID, Descr, Clase, AutoM, Ref, Pagina, PosX, "
                   "PosY, Angulo, IDOCX, Conectado, Color) VALUES (:c, 1, 'A1', 'A', 1, '?', 1, "
                   "40, 60, 90, '1F', 1, -1)");
    a.param("c", cod).ejecutar();
    Consulta k(bd, "INSERT INTO Elementos (Esquema, ID, Descr, Clase, AutoM, Ref, Pagina, PosX, "
                   "PosY, Angulo, Longitud, Planta, IDOCX, Conectado, Color, Ref2) VALUES (:c, 2, "
                   "NULL, 'CC', 0, 'C001', 1, 0, 0, 0, 12.5, 0, '2A', 0, -1, '')");
    k.param("c", cod).ejecutar();
    Consulta c(bd, "INSERT INTO Cable VALUES (:c, 2, 1, 40, 60, 80, 60)");
    c.param("c", cod).ejecutar();
    Consulta l(bd, "INSERT INTO CabElems VALUES (:c, 1, 2, 0, 1)");
    l.param("c", cod).ejecutar();
}

// A schematic of `paginas` pages with `elementos` elements (a third of them cables, each with a
// segment and two links), every carried column filled, plus connection graph, results and the
// amplifier columns the archive leaves out.
inline void CrearEsquemaCompleto(Conexion& bd, const std::string& cod, int paginas = 2,
                                 int elementos = 9) {
    plataforma::datos::Transaccion transaccion(bd);
    Consulta e(bd,
               "INSERT INTO Esquemas VALUES (:c, 'Edificio Norte', 1, 42, '2024-11-30', "
               "'2025-01-07', :p, 'PEPE', 'LUISA', 1, '/fondos/folio.bmp', '', 1, 101.5, 99.25, "
               "98, 97.125, 96, 95, 94.5, 93.75)");
    e.param("c", cod).param("p", paginas).ejecutar();
    Consulta p(bd, "INSERT INTO Paginas VALUES (:c, :n, :t, 'P', :x, 1, 75, 1.5, 2.5, 3.5, 4.5, "
                   "5.5, 6.5, 7.5, 8.5)");
    for (int n = 1; n <= paginas; ++n) {
        p.reiniciar();
        p.param("c", cod).param("n", n).param("t", n % 2 ? "I" : "F").param("x", n % 2).ejecutar();
    }
    Consulta el(bd, "INSERT INTO Elementos VALUES (:c, :id, :d, :cl, :auto, :ref, :pag, :x, :y, "
                    ":ang, :lon, :planta, :ocx, 1, :color, :ref2, 1, 2, 3, 4, 5, 6, 'AT10', "
                    "'EQ12', 1, 0, '+')");
    Consulta ca(bd, "INSERT INTO Cable VALUES (:c, :id, :pag, :x1, 60, :x2, 60)");
    Consulta ce(bd, "INSERT INTO CabElems VALUES (:c, :e, :k, :t, :punta)");
    Consulta cx(bd, "INSERT INTO Conexiones VALUES (:c, :id, 1, :o)");
    Consulta rs(bd, "INSERT INTO Resultado VALUES (:c, :id, 1, 3, 12.5)");
    for (int id = 1; id <= elementos; ++id) {
        const bool cable = id % 3 == 0;
        const int pag = 1 + id % paginas;
        el.reiniciar();
        el.param("c", cod)
            .param("id", id)
            .param("pag", pag)
            .param("ocx", std::to_string(id * 7 + 10));
        // A cable has an empty label; a NULL text would come back empty, the archive having one
        // form for both.
        el.param("d", cable ? std::string() : "D" + std::to_string(id));
        el.param("cl", cable ? "CC" : "D").param("auto", id % 2).param("ref", cable ? "C001" : "?");
        el.param("x", cable ? 0 : 10 + id % 180).param("y", cable ? 0 : 20 + id % 250);
        el.param("ang", (id % 4) * 90).param("lon", cable ? 12.25 + id : 0.0);
        el.param("planta", id % 5)
            .param("color", id % 2 ? -1 : 4)
            .param("ref2", id % 2 ? "" : "F200");
        el.ejecutar();
        cx.reiniciar();
        cx.param("c", cod).param("id", id).param("o", id + 1).ejecutar();
        rs.reiniciar();
        rs.param("c", cod).param("id", id).ejecutar();
        if (!cable) continue;
        ca.reiniciar();
        ca.param("c", cod)
            .param("id", id)
            .param("pag", pag)
            .param("x1", id % 100)
            .param("x2", id % 100 + 40)
            .ejecutar();
        for (int punta = 1; punta <= 2; ++punta) {
            ce.reiniciar();
            ce.param("c", cod)
                .param("e", id - punta)
                .param("k", id)
                .param("t", punta - 1)
                .param("punta", punta)
                .ejecutar();
        }
    }
    transaccion.confirmar();
}

// A fixture with one data folder ready.
class PruebaArchivo : public ::testing::Test {
protected:
    void SetUp() override {
        mCarpetaDatos = mCarpeta.raiz() / "Db";
        mBd = AbrirDatos(mCarpetaDatos);
        ::setenv("VORN_REGISTRO", (mCarpeta.raiz() / "registro.reg").c_str(), 1);
    }
    CarpetaPrueba mCarpeta;
    fs::path mCarpetaDatos;
    std::unique_ptr<Conexion> mBd;
};

} // namespace vorn::pruebas
