/*
 * Tests the solver's connectivity check and graph build against a database set up through the
 * EntornoSolver helpers. The Conectividad fixture runs ComprobarConectividad on schema "EJ1" and
 * keeps its notices. It can also read back the Conexiones rows and count the Elementos flagged
 * Conectado. Free tests cover which class and point count as an entry, and how a connector
 * reference is read as a page number. Fixture tests build elements and cables, run the check,
 * compare the notices, and then compare the graph rows written by ConstruirGrafo.
 */
#include "EntornoSolver.h"

#include "vorn/solver/Conectividad.h"

#include <set>
#include <string>
#include <vector>

using namespace vorn;
using vorn::pruebas_solver::EntornoSolver;

namespace {

class Conectividad : public EntornoSolver {
protected:
    // True when the check passed; its notices stay in avisos.
    bool Comprobar(bool esquemaConectado = false) {
        avisos = ComprobarConectividad(*bd, "EJ1", puntos, esquemaConectado);
        return avisos.empty();
    }
    // Each Conexiones row of EJ1 as (ID, Num, IDConectado), gathered in a set so that row order
    // does not matter.
    std::set<std::tuple<int, int, int>> Grafo() {
        plataforma::datos::Consulta q(
            *bd, "SELECT ID, Num, IDConectado FROM Conexiones WHERE Esquema = 'EJ1'");
        std::set<std::tuple<int, int, int>> r;
        while (q.siguiente())
            r.emplace(q.valor(0).comoEntero(), q.valor(1).comoEntero(), q.valor(2).comoEntero());
        return r;
    }
    // Counts the EJ1 rows whose Conectado flag is set; cables are counted along with the other
    // elements, as the graph test shows.
    int Conectados() {
        return static_cast<int>(
            plataforma::datos::Consulta(
                *bd, "SELECT COUNT(*) FROM Elementos WHERE Esquema = 'EJ1' AND Conectado")
                .escalar()
                .comoEntero());
    }

    std::vector<plataforma::Aviso> avisos;
};

} // namespace

TEST(PuntoEntrada, RolesPorClaseYPunto) {
    struct Caso {
        TClaseElemento clase;
        int punto;
        bool entrada;
    };
    // Point 1 is an entry for R2 and PO but not for CB or PI; point 2 is an entry for CM, C4, PA,
    // A3 and CO but not for R2 or A2; the other points listed, including -1, are not entries.
    const Caso casos[] = {
        {TClaseElemento::R2, 1, true},  {TClaseElemento::CB, 1, false},
        {TClaseElemento::PI, 1, false}, {TClaseElemento::PO, 1, true},
        {TClaseElemento::R2, 2, false}, {TClaseElemento::CM, 2, true},
        {TClaseElemento::C4, 2, true},  {TClaseElemento::PA, 2, true},
        {TClaseElemento::A3, 2, true},  {TClaseElemento::CO, 2, true},
        {TClaseElemento::A2, 2, false}, {TClaseElemento::D4, 6, false},
        {TClaseElemento::CM, 3, false}, {TClaseElemento::T, -1, false},
    };
    // The class code and point streamed after the check name the failing case.
    for (const Caso& c : casos)
        EXPECT_EQ(EsPuntoEntrada(c.clase, c.punto), c.entrada)
            << CodigoClase(c.clase) << " " << c.punto;
}

// Surrounding spaces are trimmed and leading zeros accepted; letters, trailing text, empty text or
// a minus sign give -1.
TEST(PuntoEntrada, ReferenciaDeConectorComoPagina) {
    EXPECT_EQ(PaginaDeReferencia("2"), 2);
    EXPECT_EQ(PaginaDeReferencia(" 12 "), 12);
    EXPECT_EQ(PaginaDeReferencia("01"), 1);
    EXPECT_EQ(PaginaDeReferencia("B"), -1);
    EXPECT_EQ(PaginaDeReferencia("2a"), -1);
    EXPECT_EQ(PaginaDeReferencia(""), -1);
    EXPECT_EQ(PaginaDeReferencia("-3"), -1);
}

TEST_F(Conectividad, CadaClaseConSuRegla) {
    struct Caso {
        const char* nombre;
        const char* clase;
        int toma; // 0: no cable
        bool conectado;
    };
    const Caso casos[] = {
        {"cabecera sin cable", "CB", 0, false},
        {"cabecera con cable", "CB", 1, true},
        {"toma con cable", "T", 1, true},
        {"toma final sin cable", "CF", 0, false},
        {"derivador solo en una derivación", "D2", 2, false},
        {"derivador por su entrada", "D2", 1, true},
        {"derivador por su paso", "D2", 3, true},
        {"repartidor por una salida", "R2", 2, true},
        {"repartidor sin cable", "R2", 0, false},
        {"antena sin cable", "A", 0, true},
    };
    for (const Caso& c : casos) {
        // Both tables are cleared so each case starts from a single element, whose ID then appears
        // in the notice.
        Ejecutar("DELETE FROM Elementos");
        Ejecutar("DELETE FROM CabElems");
        const int id = Elemento(c.clase, "?");
        // A zero toma leaves the element with no cable end at all.
        if (c.toma) Extremo(90, id, c.toma, 1);
        EXPECT_EQ(Comprobar(), c.conectado) << c.nombre;
        if (!c.conectado) {
            // A disconnected element gives two notices: one naming it by class code followed by
            // its ID, then the general error that stops the solve.
            const std::vector<plataforma::Aviso> esperados = {
                {"El elemento " + std::string(c.clase) + std::to_string(id) + " esta desconectado",
                 "No hay conexión", plataforma::IconoAviso::Error},
                {"No puede resolverse el esquema porque los elementos no están bien conectados.",
                 "ERROR", plataforma::IconoAviso::Error}};
            EXPECT_EQ(avisos, esperados) << c.nombre;
        }
    }
}

TEST_F(Conectividad, NombraElPrimeroPorIdYBorraElGrafo) {
    // CB and R2 are cabled together while the outlet has no cable, so the check fails and its
    // first notice names the outlet.
    const int cb = Elemento("CB", "2401");
    const int r = Elemento("R2", "3102");
    const int t = Elemento("T", "4143");
    Cable("5101", 5, cb, 1, r, 1);
    // A stale graph row and Conectado flags are planted before the check; the failed check must
    // remove both.
    Ejecutar("INSERT INTO Conexiones (Esquema, ID, Num, IDConectado) VALUES ('EJ1', 1, 1, 9)");
    Ejecutar("UPDATE Elementos SET Conectado = 1");
    EXPECT_FALSE(Comprobar());
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.front().texto, "El elemento T" + std::to_string(t) + " esta desconectado");
    EXPECT_TRUE(Grafo().empty());
    EXPECT_EQ(Conectados(), 0);
    (void)r;
}

// With esquemaConectado true the check passes although the headend has no cable, yet the stale
// graph row is still removed.
TEST_F(Conectividad, EsquemaConectadoNoComprueba) {
    Elemento("CB", "2401"); // no cable
    Ejecutar("INSERT INTO Conexiones (Esquema, ID, Num, IDConectado) VALUES ('EJ1', 1, 1, 9)");
    EXPECT_TRUE(Comprobar(true));
    EXPECT_TRUE(Grafo().empty());
}

TEST_F(Conectividad, ParejasDeConectoresDePagina) {
    struct Caso {
        const char* nombre;
        const char* refSalida;
        const char* refEntrada;
        const char* etiquetaEntrada;
        bool conectado;
    };
    const Caso casos[] = {
        {"pareja", "2", "1", "X", true},
        {"ceros a la izquierda", "2", "01", "X", false},
        {"otra etiqueta", "2", "1", "Y", false},
        {"referencia no numérica", "B", "1", "X", false},
    };
    // The PO on page 1 points to page 2 with label X; the PI on page 2 pairs with it only in the
    // first case, where its reference is "1" and its label is also X. Although PaginaDeReferencia
    // reads "01" as page 1, that reference makes no pair.
    for (const Caso& c : casos) {
        Ejecutar("DELETE FROM Elementos");
        Ejecutar("DELETE FROM CabElems");
        const int po = Elemento("PO", c.refSalida, 1, "X");
        const int pi = Elemento("PI", c.refEntrada, 2, c.etiquetaEntrada);
        Extremo(90, po, 1, 2);
        Extremo(91, pi, 1, 1);
        EXPECT_EQ(Comprobar(), c.conectado) << c.nombre;
    }
}

TEST_F(Conectividad, GrafoDeUnaPaginaYSuContinuacion) {
    // CB -> K1 -> R2; R2:2 -> K2 -> T; R2:3 -> K3 -> PO (page 1 to 2, "X");
    // PI (page 2 from 1, "X") -> K4 -> CF. The PI has a smaller ID than its PO.
    const int pi = Elemento("PI", "1", 2, "X");
    // The PI is created before everything else, so the pairing cannot rely on the PO having the
    // lower ID.
    const int cb = Elemento("CB", "2401");
    const int r = Elemento("R2", "3102");
    const int t = Elemento("T", "4143");
    const int po = Elemento("PO", "2", 1, "X");
    const int cf = Elemento("CF", "4114", 2);
    const int k1 = Cable("5101", 10, cb, 1, r, 1);
    const int k2 = Cable("5101", 5, r, 2, t, 1);
    const int k3 = Cable("5101", 5, r, 3, po, 1);
    const int k4 = Cable("5101", 5, pi, 1, cf, 1, 2);
    ASSERT_TRUE(Comprobar());
    ConstruirGrafo(*bd, "EJ1");
    // Rows run from an element's point to its cable with Num equal to that point, and from a cable
    // to the next element with Num 0. A PO links to its PI with Num 0, and outlets and end boxes
    // close with (ID, -1, 0).
    const std::set<std::tuple<int, int, int>> esperado{
        {cb, 1, k1}, {k1, 0, r},  {r, 2, k2},  {k2, 0, t},  {t, -1, 0},  {r, 3, k3},
        {k3, 0, po}, {po, 0, pi}, {pi, 1, k4}, {k4, 0, cf}, {cf, -1, 0},
    };
    EXPECT_EQ(Grafo(), esperado);
    // Ten flagged rows: the six elements plus the four cables.
    EXPECT_EQ(Conectados(), 10);
    // A rebuild gives the same rows, once each.
    ConstruirGrafo(*bd, "EJ1");
    EXPECT_EQ(Grafo(), esperado);
}
