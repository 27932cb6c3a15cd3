/*
 * Builds page 1 of schematic ESQ1 on disk for the block tests: four elements, three cables and two
 * texts. It also provides helpers to select a window, read a scalar query, tell whether a drawing
 * entity is live and read every element row. SetUp runs the base SetUp first, which opens the
 * tables, the drawing session and the scripted point input. Elements and cables are created
 * through the model's own calls, and the cable helper then writes the two CabElems links itself.
 * ComprobarSinHuerfanos cross-checks the tables and the drawing after a block operation.
 */
#pragma once
// The page the block tests start from, and what they read back.

#include "vorn/modelo/Bloques.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/modelo/TablasEsquema.h"

#include "EsquemaDePrueba.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorn::prueba {

// Page 1 of ESQ1:
//   R1 (50,100) and R2 (80,100) inside the window (40,90)-(90,110), joined by cable C1;
//   cable C2 from R2 to R3 (150,100), which stays outside;
//   cable C3 from R6 (20,105) to R3 passing through the window with a joint inside it;
//   a free text inside the window and one outside.
class PruebaBloques : public PruebaEsquemaEnDisco {
protected:
    using Consulta = plataforma::datos::Consulta;
    using Registro = plataforma::cad::Registro;
    using TipoRegistro = plataforma::cad::TipoRegistro;
    using Valor = plataforma::datos::Valor;

    void SetUp() override {
        PruebaEsquemaEnDisco::SetUp();
        // The base SetUp may have stopped on a failed ASSERT, such as mkdtemp. Going on would then
        // use a null mEsquema.
        if (HasFatalFailure()) return;
        mEsquema->PrepararPagina(1);

        // All four elements share class R2 and reference R201, so only label and position tell
        // them apart.
        r1 = Elemento(TClaseElemento::R2, "R1", 50, 100);
        r2 = Elemento(TClaseElemento::R2, "R2", 80, 100);
        r3 = Elemento(TClaseElemento::R2, "R3", 150, 100);
        r6 = Elemento(TClaseElemento::R2, "R6", 20, 105);
        // Cable ends sit 4 units from the element positions. R1 at x=50 gives a start at 54, and
        // R2 at x=80 gives an end at 76. Each cable joins terminal 2 of its first element to
        // terminal 1 of its second.
        c1 = Cable({{54, 100}, {76, 100}}, r1.id, 2, r2.id, 1, 12.5);
        c2 = Cable({{84, 100}, {120, 100}, {146, 100}}, r2.id, 2, r3.id, 1, 3);
        c3 = Cable({{24, 105}, {65, 105}, {146, 105}}, r6.id, 2, r3.id, 1, 7);
        mDibujo.SetLayer("OBJECTS");
        // Each handle is read straight after its own AddText, before the next entity is added.
        mDibujo.AddText("", 70, 95, "CM", 2, 0, 0, "Portal");
        mTextoDentro = mDibujo.GetHandle();
        mDibujo.AddText("", 170, 40, "CM", 2, 0, 0, "Fuera");
        mTextoFuera = mDibujo.GetHandle();
    }

    // Every element goes on ESQ1 with the same fixed arguments around class, reference, label and
    // position.
    ElementoCreado Elemento(TClaseElemento clase, const char* etiqueta, double x, double y) {
        return CrearElemento(*mEsquema, *mTablas, mCodigo, 0, clase, "R201", etiqueta, 0, x, y);
    }
    struct CableCreado {
        std::int32_t id = 0;
        std::string handle;
    };
    // Draws one segment per pair of consecutive points, so three points give two segments. Each
    // call gets the handle returned by the previous one, and h starts empty for the first segment.
    // The cable row then takes the first and last points as its ends.
    CableCreado Cable(const std::vector<std::array<int, 2>>& puntos, std::int32_t e1, int t1,
                      std::int32_t e2, int t2, double longitud) {
        std::string h;
        for (std::size_t i = 1; i < puntos.size(); ++i)
            h = DibujarTramoCable(mDibujo, h, puntos[i - 1][0], puntos[i - 1][1], puntos[i][0],
                                  puntos[i][1]);
        const std::int32_t id =
            CrearCable(*mEsquema, *mTablas, mCodigo, 0, "C100", longitud, h, puntos.front()[0],
                       puntos.front()[1], puntos.back()[0], puntos.back()[1]);
        // Writes two CabElems rows per cable. End 1 goes on element e1's terminal t1, and end 2 on
        // e2's terminal t2.
        Consulta q(*mTablas, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                             "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?, ?, ?, 1), "
                             "('ESQ1', ?, ?, ?, 2)");
        q.param(1, Valor(e1)).param(2, Valor(id)).param(3, Valor(t1));
        q.param(4, Valor(e2)).param(5, Valor(id)).param(6, Valor(t2)).ejecutar();
        return {id, h};
    }

    void Seleccionar(double x0, double y0, double x1, double y1) {
        // The opposite corner is queued as a step with key 13 before SeleccionarBloque runs. That
        // call takes the first corner as arguments and asks the scripted input for the second. An
        // ASSERT in this void helper ends only the helper, not the calling test.
        mEntrada.pasos.push_back({13, x1, y1});
        ASSERT_TRUE(SeleccionarBloque(*mEsquema, x0, y0));
    }
    // For queries that return a single integer, such as the COUNTs below.
    std::int64_t Numero(const std::string& sql) {
        return Consulta(*mTablas, sql).escalar().comoEntero();
    }
    bool Vivo(const std::string& h) {
        // Deleted records stay in the list with borrado set, so a handle counts as live only on a
        // record that is not deleted.
        for (const Registro& r : mDibujo.Registros())
            if (!r.borrado && r.id == h) return true;
        return false;
    }
    struct Fila {
        std::int32_t id;
        std::string descr, clase, idocx;
        std::int32_t posX, posY;
        double longitud;
    };
    std::map<std::int32_t, Fila> Filas() {
        std::map<std::int32_t, Fila> r;
        Consulta q(*mTablas, "SELECT \"ID\", \"Descr\", \"Clase\", \"IDOCX\", \"PosX\", "
                             "\"PosY\", \"Longitud\" FROM \"Elementos\" ORDER BY \"ID\"");
        // Rows are keyed by ID, so a test can look up an element by the id returned when it was
        // created.
        while (q.siguiente())
            r[int(q.valor(0).comoEntero())] = {
                int(q.valor(0).comoEntero()), q.valor(1).comoTexto(),
                q.valor(2).comoTexto(),       q.valor(3).comoTexto(),
                int(q.valor(4).comoEntero()), int(q.valor(5).comoEntero()),
                q.valor(6).comoReal()};
        return r;
    }
    // No link, connection, result or cable row without its element, no row without its
    // entity and no symbol or cable without its row.
    void ComprobarSinHuerfanos() {
        // A link is an orphan when its element is gone or when its cable side is not a CC element.
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\" ce WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = ce.\"IDElem\") OR NOT EXISTS (SELECT "
                         "1 FROM \"Elementos\" e WHERE e.\"ID\" = ce.\"IDCable\" AND "
                         "e.\"Clase\" = 'CC')"),
                  0);
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Cable\" c WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = c.\"ID\" AND e.\"Clase\" = 'CC')"),
                  0);
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Conexiones\" c WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = c.\"ID\") OR NOT EXISTS (SELECT 1 "
                         "FROM \"Elementos\" e WHERE e.\"ID\" = c.\"IDConectado\")"),
                  0);
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Resultado\" r WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = r.\"ID\")"),
                  0);
        std::set<std::string> conFila;
        // Each row's IDOCX must name a live entity. The set collects those handles for the reverse
        // check below.
        for (const auto& [id, f] : Filas()) {
            EXPECT_TRUE(Vivo(f.idocx)) << "fila " << id << " sin entidad";
            conFila.insert(f.idocx);
        }
        for (const Registro& r : mDibujo.Registros()) {
            if (r.borrado) continue;
            // Only insertions and circles need a row. Other record kinds, such as the texts, are
            // not checked.
            if (r.tipo == TipoRegistro::Insercion || r.tipo == TipoRegistro::Circulo) {
                EXPECT_TRUE(conFila.contains(r.id)) << "entidad " << r.id << " sin fila";
            }
        }
    }

    CodigoEsquema mCodigo{"ESQ1"};
    ElementoCreado r1, r2, r3, r6;
    CableCreado c1, c2, c3;
    std::string mTextoDentro, mTextoFuera;
};

} // namespace vorn::prueba
