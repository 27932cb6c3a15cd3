#pragma once
// The solver's tables (EntornoTablasVorn) and a builder of small schematics written straight
// into them (no drawing): products, elements, pages and cables with their two cable ends.

#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/EntornoTablasVorn.h"
#include "vorn/solver/Bandas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vorn::pruebas_solver {

inline constexpr char kCodigo[] = "EJ1";

class EntornoSolver : public ::pruebas::EntornoTablasVorn {
protected:
    // The sample catalogue of data/ in place of the empty tables.
    void CatalogoDeMuestra() {
        for (const char* t : {"Acabados", "Amplificadores", "Atenuac"}) {
            Ejecutar(std::string("DELETE FROM ") + t);
            compartido::catalogo::ConstruirTablaDesdeCsv(
                *bd, *compartido::tablas::DefinicionCatalogo(t),
                std::filesystem::path(VORN_DATA) / "catalogo" / (std::string(t) + ".csv"));
        }
    }

    // A product with its flags (Acabados) and its losses by band for one port type (Atenuac),
    // starting at band primera.
    void Producto(const std::string& ref, const std::string& clase, bool fi, bool retorno) {
        plataforma::datos::Consulta q(
            *bd, "INSERT INTO Acabados (Ref, Activo, Clase, FI, MATV, Retorno) VALUES "
                 "(:Ref, 1, :Clase, :FI, 1, :Retorno)");
        q.param("Ref", ref).param("Clase", clase).param("FI", fi).param("Retorno", retorno);
        q.ejecutar();
    }
    void Perdidas(const std::string& ref, int tipo, const std::vector<double>& porBanda,
                  int primera = 1) {
        for (std::size_t i = 0; i < porBanda.size(); ++i) {
            plataforma::datos::Consulta q(
                *bd, "INSERT INTO Atenuac (Ref, Tipo, Banda, Atenuacion) VALUES (?, ?, ?, ?)");
            q.param(1, ref).param(2, tipo).param(3, primera + static_cast<int>(i));
            q.param(4, porBanda[i]);
            q.ejecutar();
        }
    }
    void Amplificador(const std::string& ref, int vout, int gRet, int gScatv, int gScatv1, int gFi1,
                      int gFi2, int gFi11 = 0, int gFi21 = 0) {
        plataforma::datos::Consulta q(
            *bd, "INSERT INTO Amplificadores (Ref, Vout, GRet, GSCATV, GSCATV1, GFI1, GFI2, GFI11, "
                 "GFI21) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.param(1, ref).param(2, vout).param(3, gRet).param(4, gScatv).param(5, gScatv1);
        q.param(6, gFi1).param(7, gFi2).param(8, gFi11).param(9, gFi21);
        q.ejecutar();
    }

    void Pagina(int numero, const std::string& tipo, const std::string& modo = "P") {
        plataforma::datos::Consulta q(
            *bd, "INSERT INTO Paginas (Esquema, Numero, Tipo, Modo) VALUES ('EJ1', ?, ?, ?)");
        q.param(1, numero).param(2, tipo).param(3, modo);
        q.ejecutar();
    }

    // A new element; its label is its class and ID ("R23").
    int Elemento(const std::string& clase, const std::string& ref, int pagina = 1,
                 const std::string& descr = {}) {
        const int id = ++mUltimoId;
        plataforma::datos::Consulta q(
            *bd, "INSERT INTO Elementos (Esquema, ID, Descr, Clase, AutoM, Ref, Pagina, Conectado, "
                 "Color) VALUES ('EJ1', ?, ?, ?, 0, ?, ?, 0, -1)");
        q.param(1, id).param(2, descr.empty() ? clase + std::to_string(id) : descr);
        q.param(3, clase).param(4, ref).param(5, pagina);
        q.ejecutar();
        return id;
    }
    // An amplifier's settings.
    void Ajustes(int id, const std::string& sql) {
        Ejecutar("UPDATE Elementos SET " + sql + " WHERE ID = " + std::to_string(id));
    }
    // A cable from point pDesde of one element to point pHasta of another.
    int Cable(const std::string& ref, double metros, int desde, int pDesde, int hasta, int pHasta,
              int pagina = 1) {
        const int id = Elemento("CC", ref, pagina);
        plataforma::datos::Consulta(*bd, "UPDATE Elementos SET Longitud = ? WHERE ID = ?")
            .param(1, metros)
            .param(2, id)
            .ejecutar();
        Extremo(id, desde, pDesde, 1);
        Extremo(id, hasta, pHasta, 2);
        return id;
    }
    void Extremo(int cable, int elemento, int toma, int punta) {
        plataforma::datos::Consulta q(*bd, "INSERT INTO CabElems (Esquema, IDElem, IDCable, Toma, "
                                           "PuntaCable) VALUES ('EJ1', ?, ?, ?, ?)");
        q.param(1, elemento).param(2, cable).param(3, toma).param(4, punta);
        q.ejecutar();
    }

    // Resultado rows: (ID, Num, Banda) -> Atenuacion.
    std::map<std::tuple<int, int, int>, double> Resultados() {
        plataforma::datos::Consulta q(
            *bd, "SELECT ID, Num, Banda, Atenuacion FROM Resultado WHERE Esquema = 'EJ1'");
        std::map<std::tuple<int, int, int>, double> r;
        while (q.siguiente())
            r[{static_cast<int>(q.valor(0).comoEntero()), static_cast<int>(q.valor(1).comoEntero()),
               static_cast<int>(q.valor(2).comoEntero())}] = q.valor(3).comoReal();
        return r;
    }
    // The bands of an output that have a row, and their values.
    std::map<int, double> Salida(int id, int num) {
        std::map<int, double> r;
        for (const auto& [clave, v] : Resultados())
            if (std::get<0>(clave) == id && std::get<1>(clave) == num) r[std::get<2>(clave)] = v;
        return r;
    }

private:
    int mUltimoId = 0;
};

} // namespace vorn::pruebas_solver
