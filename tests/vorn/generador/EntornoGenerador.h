/*
 * Test fixture for the generator, layered on EntornoTablasVorn. SetUp records a configuration
 * whose internal cable reference is CX1, writes the first page of EJ1, and builds the TEsquema
 * over the drawing and the database inside a drawing session. It then resets p for that cable. A
 * test shapes p, often through Bajante, calls Generar, and reads the rows written through Filas,
 * Cables and DeClase; TearDown undoes SetUp in reverse order.
 */
#pragma once
// The generator's tables (EntornoTablasVorn) with schematic "EJ1" open on page 1 as New leaves
// it before generating, a generation block at its start values, and readers of what a
// generation wrote.

#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/EntornoTablasVorn.h"
#include "vorn/generador/Generador.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/ContextoEsquema.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilasEsquema.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn::pruebas_generador {

// One Elementos row. Cables appear here too with class CC: this row carries their length, while
// their ends sit in Cable under the same ID.
struct Fila {
    int ID = 0;
    std::string Clase, Descr, Ref;
    int Pagina = 0, X = 0, Y = 0, Angulo = 0;
    double Longitud = 0;
    bool AutoM = false;
};

struct FilaCable {
    int ID = 0, Pagina = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class EntornoGenerador : public ::pruebas::EntornoTablasVorn {
public:
    void SetUp() override {
        EntornoTablasVorn::SetUp();
        // After a fatal failure in the base set-up there is no database to build on.
        if (HasFatalFailure()) return;
        // The registry file lives inside the fixture's own folder.
        cfg.FicheroRegistro = mCarpeta / "registro.reg";
        TConfig c;
        c.DataPrefix = Datos();
        // CX1 is also the reference passed to InicializacionGenerador below, and it becomes the
        // Ref of generated cables.
        c.CableInt = "CX1";
        GrabarConfiguracion(cfg, c);
        CargarPrefijoDatos(cfg);
        EscribirPrimeraPagina(*bd, CodigoEsquema("EJ1"), "M");
        esquema = std::make_unique<TEsquema>(dibujo, *bd, cfg);
        // The session opens before the schematic is given its code and page.
        dibujo.BeginSession();
        esquema->PonerCodigo("EJ1");
        esquema->PrepararPagina(1);
        InicializacionGenerador(p, "CX1");
    }
    void TearDown() override {
        // The schematic goes first, while the drawing session and the database it was built over
        // still exist.
        esquema.reset();
        dibujo.EndSession();
        EntornoTablasVorn::TearDown();
    }

    long long Contar(const std::string& sql) {
        // Returns the first column of the first row as an integer, for COUNT and other
        // single-value queries.
        return plataforma::datos::Consulta(*bd, sql).escalar().comoEntero();
    }

    // One riser of f floors on two-output (2) or four-output (3, 4) taps, rows of n outlets.
    void Bajante(int k, int plantas, int salidas, int n) {
        p.Plantas[k] = plantas;
        // Two outputs picks tap class 18; any other count picks 20.
        p.ClaseDerivador[k] = salidas == 2 ? 18 : 20;
        p.SalidasDerivador[k] = salidas;
        for (int j = 1; j <= 4; ++j) p.TomasSerie[k][j] = n;
        // Example: Bajante(1, 2, 3, 2) leaves TomasSerie[1][1..4] as 2, 2, 0, 2, because a
        // three-output tap has no third row.
        if (salidas == 3) p.TomasSerie[k][3] = 0;
        // Tests that want another terminator assign it after this call.
        p.Terminador[k] = "3401";
    }

    InformeGeneracion Generar() { return GenerarEsquema(*esquema, ctx, p, puntos, servicios); }

    std::vector<Fila> Filas() {
        // The columns follow the member order of Fila, which the brace initialisation below
        // depends on.
        plataforma::datos::Consulta q(
            *bd, "SELECT ID, Clase, Descr, Ref, Pagina, PosX, PosY, Angulo, Longitud, AutoM "
                 "FROM Elementos WHERE Esquema = 'EJ1' ORDER BY ID");
        std::vector<Fila> r;
        // When IDs run from 1 without gaps, r[i] has ID i + 1; tests that index by ID rely on
        // this.
        while (q.siguiente())
            r.push_back({static_cast<int>(q.valor(0).comoEntero()), q.valor(1).comoTexto(),
                         q.valor(2).comoTexto(), q.valor(3).comoTexto(),
                         static_cast<int>(q.valor(4).comoEntero()),
                         static_cast<int>(q.valor(5).comoEntero()),
                         static_cast<int>(q.valor(6).comoEntero()),
                         static_cast<int>(q.valor(7).comoEntero()), q.valor(8).comoReal(),
                         q.valor(9).comoEntero() != 0});
        return r;
    }
    std::map<int, FilaCable> Cables() {
        plataforma::datos::Consulta q(*bd, "SELECT ID, Pagina, Pos1X, Pos1Y, Pos2X, Pos2Y FROM "
                                           "Cable WHERE Esquema = 'EJ1' ORDER BY ID");
        // Keyed by ID, so a test can reach the ends of a CC row's cable with at().
        std::map<int, FilaCable> r;
        while (q.siguiente()) {
            FilaCable c;
            c.ID = static_cast<int>(q.valor(0).comoEntero());
            c.Pagina = static_cast<int>(q.valor(1).comoEntero());
            c.X1 = static_cast<int>(q.valor(2).comoEntero());
            c.Y1 = static_cast<int>(q.valor(3).comoEntero());
            c.X2 = static_cast<int>(q.valor(4).comoEntero());
            c.Y2 = static_cast<int>(q.valor(5).comoEntero());
            r[c.ID] = c;
        }
        return r;
    }
    // Rows of a class, in ID order.
    std::vector<Fila> DeClase(const std::string& clase) {
        std::vector<Fila> r;
        // Exact, case-sensitive match on Clase; results keep the ID order of Filas.
        for (const Fila& f : Filas())
            if (f.Clase == clase) r.push_back(f);
        return r;
    }

    ContextoConfiguracion cfg;
    plataforma::cad::Dibujo dibujo;
    std::unique_ptr<TEsquema> esquema;
    ContextoEsquema ctx;
    ParametrosGeneracion p;
    // Tests set its callbacks before calling Generar.
    ServiciosGeneracion servicios;
};

} // namespace vorn::pruebas_generador
