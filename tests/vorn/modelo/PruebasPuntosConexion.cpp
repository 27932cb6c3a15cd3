/*
 * Tests how CargarPuntosConexion fills a TTablaPuntosConexion from the PuntosConexion table. The
 * first test inserts rows that hit each case: a repeated slot, an unknown class, Num values with
 * no slot, and NULL fields. It then reads every slot back. The second test makes the table
 * unreadable and checks that a failed load leaves no point behind. The third builds a fresh
 * database in a temporary folder, loads the installed CSV catalogue in one transaction, and checks
 * that each placeable kind has a point 1.
 */
#include "PruebasTablasComun.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/PuntosConexion.h"

#include <fstream>
#include <sstream>

using namespace vorn;
using vorn::pruebas_tablas::DatosPrueba;

using PuntosConexionCarga = DatosPrueba;

// Slots run from Num -1 to 6, so the rows with Num 7 and -2 cannot be stored; the second (1, 'CB')
// row replaces the first.
TEST_F(PuntosConexionCarga, CargaEnOrdenDeTablaSinSalirDeLasRanuras) {
    // Num, Clase, Tipo, DespX, DespY in insertion order.
    Ejecutar("INSERT INTO PuntosConexion (Num, Clase, Tipo, DespX, DespY) VALUES"
             " (1, 'CB', 2, -2, -3),"
             " (-1, 'T', 5, 0, 0),"
             " (6, 'R4', 3, 4, -6),"
             " (1, 'CB', 7, -1, -1),"      // a later row wins
             " (2, 'zz', 4, 9, 9),"        // unknown class: kind 0
             " (7, 'CB', 1, 1, 1),"        // no slot
             " (-2, 'CB', 1, 1, 1),"       // no slot
             " (3, 'D2', NULL, NULL, 2)"); // blanks read as 0
    TTablaPuntosConexion tabla;
    // Every EQ slot reads as empty after the load, so the load clears the whole table before
    // filling it.
    tabla.Poner(TClaseElemento::EQ, 1, {9, 9, 9}); // overwritten by the load
    // The expected 2 matches the two rows whose Num has no slot (7 and -2).
    EXPECT_EQ(CargarPuntosConexion(*bd, tabla), 2);

    const TPuntoConexion cb1 = tabla.Punto(TClaseElemento::CB, 1);
    EXPECT_EQ(cb1.Tipo, 7);
    EXPECT_EQ(cb1.DespX, -1);
    EXPECT_EQ(cb1.DespY, -1);
    EXPECT_EQ(tabla.Punto(TClaseElemento::T, -1).Tipo, 5);
    const TPuntoConexion r46 = tabla.Punto(TClaseElemento::R4, 6);
    EXPECT_EQ(r46.Tipo, 3);
    EXPECT_EQ(r46.DespX, 4);
    EXPECT_EQ(r46.DespY, -6);
    // The row with the unknown class 'zz' is stored under TClaseElemento::Ninguno.
    EXPECT_EQ(tabla.Punto(TClaseElemento::Ninguno, 2).Tipo, 4);
    const TPuntoConexion d23 = tabla.Punto(TClaseElemento::D2, 3);
    // A NULL Tipo reads as 0, which is not the -1 of an empty slot, so the D2 point exists with
    // type 0.
    EXPECT_EQ(d23.Tipo, 0);
    EXPECT_EQ(d23.DespY, 2);

    // A kind with no rows has no point in any of its eight slots; out-of-range reads are none.
    for (int n = -1; n <= 6; ++n) {
        // An empty slot reads as Tipo -1 with zero offsets; n covers all eight slots, -1 to 6.
        EXPECT_EQ(tabla.Punto(TClaseElemento::EQ, n).Tipo, -1);
        EXPECT_EQ(tabla.Punto(TClaseElemento::EQ, n).DespX, 0);
    }
    EXPECT_FALSE(tabla.Existe(TClaseElemento::CB, 7));
    EXPECT_FALSE(tabla.Existe(TClaseElemento::CB, -2));
    // CB slot 2 stays empty because the only row with Num 2 went to Ninguno.
    EXPECT_FALSE(tabla.Existe(TClaseElemento::CB, 2));
    EXPECT_TRUE(tabla.Existe(TClaseElemento::CB, 1));
}

TEST_F(PuntosConexionCarga, SinTablaNoQuedaNingunPunto) {
    TTablaPuntosConexion tabla;
    tabla.Poner(TClaseElemento::CB, 1, {2, 0, 0});
    // After separarFichero the load must throw ErrorDatos, and even the CB point put in beforehand
    // is gone.
    bd->separarFichero("PuntosConexion");
    EXPECT_THROW(CargarPuntosConexion(*bd, tabla), plataforma::ErrorDatos);
    EXPECT_FALSE(tabla.Existe(TClaseElemento::CB, 1));
}

TEST(PuntosConexionMuestra, ElCatalogoDeMuestraTienePuntosParaLasClasesColocables) {
    // The installed catalogue gives every placeable kind a point 1 (its input, or the output
    // of headends and incoming page connectors).
    char plantilla[] = "/tmp/vorn-puntos-XXXXXX";
    ASSERT_NE(::mkdtemp(plantilla), nullptr);
    const std::filesystem::path carpeta = plantilla;
    {
        plataforma::datos::Conexion bd(carpeta);
        compartido::tablas::CrearTablasCatalogo(bd);
        std::ifstream csv(std::string(VORN_DATA) + "/catalogo/PuntosConexion.csv");
        ASSERT_TRUE(csv.good());
        std::string linea;
        // Skips the CSV header line.
        std::getline(csv, linea);
        plataforma::datos::Consulta ins(bd, "INSERT INTO PuntosConexion (Num, Clase, Tipo, DespX, "
                                            "DespY) VALUES (:n, :c, :t, :x, :y)");
        // All catalogue rows are inserted under one transaction and become visible together at
        // confirmar.
        plataforma::datos::Transaccion transaccion(bd);
        while (std::getline(csv, linea)) {
            // Drops a trailing carriage return so lines saved with CRLF endings split into the
            // same five fields.
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            if (linea.empty()) continue;
            std::vector<std::string> c;
            std::stringstream s(linea);
            for (std::string campo; std::getline(s, campo, ',');) c.push_back(campo);
            ASSERT_EQ(c.size(), 5u) << linea;
            ins.param("n", std::stoi(c[0])).param("c", c[1]).param("t", std::stoi(c[2]));
            ins.param("x", std::stoi(c[3])).param("y", std::stoi(c[4])).ejecutar();
        }
        transaccion.confirmar();
        TTablaPuntosConexion tabla;
        // Every catalogue row must land in a slot: no row is left out.
        EXPECT_EQ(CargarPuntosConexion(bd, tabla), 0);
        // Kinds 0 and 1 are not checked; 0 is Ninguno, where unknown class codes go.
        for (int k = 2; k < kNumClases; ++k) {
            const auto clase = static_cast<TClaseElemento>(k);
            if (clase == TClaseElemento::CC || clase == TClaseElemento::A)
                continue; // the cable has no points; an aerial only feeds (point 2)
            EXPECT_TRUE(tabla.Existe(clase, 1)) << CodigoClase(clase);
        }
    }
    std::filesystem::remove_all(carpeta);
}
