/*
 * Drawing-edit tests run on the schematic window fixture named "Edificio Sol". Instalar adds the
 * drawing edits, and SetUp then resets what a test must not inherit: the clipboard rows, the menus
 * and the script's record. Fila writes each splitter and cable twice, once to the drawing and once
 * to the tables, and links them in "CabElems". Seleccionar drives a block selection through the
 * point input and a view click. The readers query the same data base and page files directly, so a
 * test can compare state before and after an edit.
 */
#pragma once
// The main window of VentanaEsquemaPrueba with the drawing edits installed and an empty block
// clipboard, a row of ten splitters joined by cables, and readers of every row and drawing
// record of the schematic.

#include "VentanaEsquemaPrueba.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/EdicionDibujo.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"

#include <QAbstractButton>
#include <QDialog>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vorn::pruebas_edicion {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

inline void Pulsar(QDialog& dialogo, const char* boton) {
    ::pruebas::Hijo<QAbstractButton>(dialogo, boton)->click();
}

class EdicionDibujoPrueba : public ::pruebas::VentanaEsquemaPrueba {
protected:
    EdicionDibujoPrueba() : VentanaEsquemaPrueba("Edificio Sol") {}
    void Instalar() override { InstalarEdicionDibujo(*mVentana); }
    void SetUp() override {
        VentanaEsquemaPrueba::SetUp();
        // A fatal failure in the base SetUp ends this one before any query or window call runs on
        // what it did not prepare.
        if (HasFatalFailure()) return;
        // "Bloque" holds one seeded row from the environment; deleting it leaves nothing to paste
        // when a test starts.
        Consulta(Bd(), "DELETE FROM \"Bloque\"").ejecutar();
        mVentana->HabilitarMenus(false);
        // Setup may have recorded script activity, so it is dropped here to leave only what the
        // test itself causes.
        mGuion->olvidar();
    }

    std::int64_t Numero(const std::string& sql) {
        // Takes the first column of the first row as an integer; the callers pass COUNT(*)
        // queries.
        return Consulta(Bd(), sql).escalar().comoEntero();
    }
    bool Habilitado(const char* accion) {
        return mVentana->Accion(QString::fromLatin1(accion))->isEnabled();
    }
    void Clic(int boton, double x, double y) {
        // Emits the view's click signal directly, as a press in the CAD view would, with drawing
        // coordinates rather than pixels.
        Q_EMIT mVentana->OCXDbCAD()->OnGrClick(boton, x, y);
    }

    // Ten splitters in a row at y = 150, each joined to the next by a cable.
    std::vector<ElementoCreado> Fila() {
        const CodigoEsquema codigo("ESQ1");
        std::vector<ElementoCreado> r;
        // Element i sits at x = 20 + 15i, so the ten run from 20 to 155, 15 apart.
        for (int i = 0; i < 10; ++i)
            r.push_back(CrearElemento(Esquema(), Bd(), codigo, 0, TClaseElemento::R2, "R201",
                                      "R" + std::to_string(i + 1), 0, 20 + 15 * i, 150));
        for (int i = 0; i < 9; ++i) {
            // Cable i spans 24 + 15i to 31 + 15i: for i = 0 it runs from 24 to 31, between the
            // elements at 20 and 35.
            const int x1 = 24 + 15 * i, x2 = 31 + 15 * i;
            // The segment is drawn first, because CrearCable needs its handle h to tie the cable
            // record to the drawn line.
            const std::string h = DibujarTramoCable(*Esquema().Dibujo, "", x1, 150, x2, 150);
            const std::int32_t id =
                CrearCable(Esquema(), Bd(), codigo, 0, "C100", 2.5, h, x1, 150, x2, 150);
            // Each cable gets two links: the left element's Toma 2 to cable end 1, and the right
            // element's Toma 1 to cable end 2.
            Consulta q(Bd(), "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                             "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?, ?, 2, 1), "
                             "('ESQ1', ?, ?, 1, 2)");
            q.param(1, Valor(r[i].id)).param(2, Valor(id));
            q.param(3, Valor(r[i + 1].id)).param(4, Valor(id)).ejecutar();
        }
        return r;
    }
    // The far corner is handed to the point input before the click. The selection started at (x0,
    // y0) therefore takes (x1, y1) as its opposite corner, and the assertion requires that it
    // produced a block.
    void Seleccionar(double x0, double y0, double x1, double y1) {
        mPuntos->Punto(x1, y1);
        Clic(plataforma::cadvista::BotonIzquierdo, x0, y0);
        ASSERT_TRUE(Esquema().HayBloque);
    }
    // Checks three things: every "CabElems" link names existing element and cable IDs, every
    // "Cable" row has its "Elementos" row, and every element's IDOCX has an entity "E" + IDOCX in
    // the open drawing.
    void ComprobarSinHuerfanos() {
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\" ce WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = ce.\"IDElem\") OR NOT EXISTS (SELECT "
                         "1 FROM \"Elementos\" e WHERE e.\"ID\" = ce.\"IDCable\")"),
                  0);
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Cable\" c WHERE NOT EXISTS (SELECT 1 FROM "
                         "\"Elementos\" e WHERE e.\"ID\" = c.\"ID\")"),
                  0);
        Consulta q(Bd(), "SELECT \"IDOCX\" FROM \"Elementos\"");
        while (q.siguiente())
            EXPECT_TRUE(Esquema().Dibujo->Seek("E" + q.valor(0).comoTexto()))
                << q.valor(0).comoTexto();
    }

    // Every row of the schematic, table by table, each as text in a fixed order. The archives
    // have no null: an empty number reads as 0, as the program reads it.
    std::vector<std::string> Filas() {
        std::vector<std::string> tablas;
        // Tables are listed sorted by name, so the output order does not depend on creation order.
        Consulta lista(Bd(), "SELECT \"name\" FROM sqlite_master WHERE \"type\" = 'table' "
                             "ORDER BY \"name\"");
        while (lista.siguiente()) tablas.push_back(lista.valor(0).comoTexto());
        std::vector<std::string> filas;
        for (const std::string& t : tablas) {
            std::vector<std::string> columnas;
            std::vector<bool> numericas;
            Consulta info(Bd(), "SELECT \"name\", upper(\"type\") FROM pragma_table_info(?)");
            info.param(1, Valor(t));
            while (info.siguiente()) {
                columnas.push_back(info.valor(0).comoTexto());
                const std::string tipo = info.valor(1).comoTexto();
                // A column counts as numeric unless its declared type contains CHAR, TEXT or MEMO.
                // For example, VARCHAR(10) is text, while INTEGER or DOUBLE is numeric.
                numericas.push_back(tipo.find("CHAR") == std::string::npos &&
                                    tipo.find("TEXT") == std::string::npos &&
                                    tipo.find("MEMO") == std::string::npos);
            }
            // "Esquemas" is keyed by "Cod"; every other table is keyed by "Esquema", and tables
            // without that column are skipped.
            const bool esquemas = t == "Esquemas";
            const char* clave = esquemas ? "Cod" : "Esquema";
            if (std::find(columnas.begin(), columnas.end(), clave) == columnas.end()) continue;
            std::string orden;
            // Builds "1, 2, 3" for three columns, so rows sort on every column and come out in a
            // fixed order.
            for (std::size_t i = 1; i <= columnas.size(); ++i)
                orden += (i > 1 ? ", " : "") + std::to_string(i);
            // trim lets a code stored with padding spaces still match 'ESQ1'.
            Consulta q(Bd(), "SELECT * FROM \"" + t + "\" WHERE trim(\"" + clave +
                                 "\") = 'ESQ1' ORDER BY " + orden);
            while (q.siguiente()) {
                std::string f = t + ":";
                for (int i = 0; i < q.columnas(); ++i) {
                    const Valor v = q.valor(i);
                    f += " " + (v.esNulo() && numericas[std::size_t(i)] ? "0" : v.comoTexto());
                }
                filas.push_back(f);
            }
        }
        return filas;
    }
    // The live records of a page drawing as its files hold them.
    std::vector<std::string> Registros(const std::string& pagina = "00") {
        plataforma::cad::Dibujo d;
        // A separate Dibujo reads the page file at datos + "ESQ1" + page, "ESQ100" by default,
        // independently of the window's open drawing.
        d.OpenDrawing(mEntorno.datos() + "ESQ1" + pagina);
        std::vector<std::string> r;
        for (const auto& x : d.Registros()) {
            if (x.borrado) continue;
            std::ostringstream o;
            // Each record becomes id|descr|texto|vx1 vy1 vx2 vy2 rad|layer name; at() throws if
            // the layer index is absent.
            o << x.id << '|' << x.descr << '|' << x.texto << '|' << x.vx1 << ' ' << x.vy1 << ' '
              << x.vx2 << ' ' << x.vy2 << ' ' << x.rad << '|' << d.Capas().at(x.capa).nombre;
            r.push_back(o.str());
        }
        // Sorting makes comparisons independent of record order in the file.
        std::sort(r.begin(), r.end());
        return r;
    }
};

} // namespace vorn::pruebas_edicion
