// Block copy into the clipboard tables and paste from them.
#include "BloquesDePrueba.h"

#include <map>

using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace vorn;
using vorn::prueba::PruebaBloques;

namespace {

// The window's centre is 65,100. R1 at x 50 and R2 at x 80 are stored as -15 and +15 from it, and
// C1 keeps its length of 12.5.
TEST_F(PruebaBloques, CopiarTomaLosElementosInterioresYSuCableRespectoAlCentro) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    EXPECT_TRUE(PuedePegar(*mTablas));
    EXPECT_TRUE(HayBloqueDe(*mEsquema));
    Consulta q(*mTablas, "SELECT \"ID\", \"Clase\", \"PosX\", \"PosY\", \"Longitud\" FROM "
                         "\"Bloque\" ORDER BY rowid");
    std::map<int, std::array<double, 3>> filas;
    // PosX and PosY are read as integers and Longitud as a real.
    while (q.siguiente())
        filas[int(q.valor(0).comoEntero())] = {double(q.valor(2).comoEntero()),
                                               double(q.valor(3).comoEntero()),
                                               q.valor(4).comoReal()};
    ASSERT_EQ(filas.size(), 3u); // R1, R2 and C1: C2 and C3 cross the border
    EXPECT_EQ(filas[r1.id], (std::array<double, 3>{-15, 0, 0}));
    EXPECT_EQ(filas[r2.id], (std::array<double, 3>{15, 0, 0}));
    EXPECT_EQ(filas[c1.id], (std::array<double, 3>{0, 0, 12.5}));
    EXPECT_EQ(
        Numero("SELECT COUNT(*) FROM \"Bloque3\" WHERE \"IDCable\" = " + std::to_string(c1.id)), 2);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Bloque2\" WHERE \"Tipo\" = 'M'"), 1);
    // The point is stored relative to the centre: 54 on the page minus 65 gives -11.
    EXPECT_EQ(Numero("SELECT \"Pos1X\" FROM \"Bloque2\" WHERE \"Tipo\" = 'F'"), 54 - 65);
}

// The point 65.4,99.6 rounds to 65,100, the copied centre, so each copy lands exactly on its
// original.
TEST_F(PruebaBloques, PegarEnSuPropioCentroRepiteElBloqueConIdsEtiquetasYEnlacesNuevos) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    const auto antes = Filas();
    // The last key of Filas() is the highest existing ID. The pasted rows must take the next three
    // IDs after it.
    const std::int32_t maximo = antes.rbegin()->first;
    mEntrada.pasos.push_back({13, 65.4, 99.6});
    EXPECT_EQ(PegarBloque(*mEsquema), ResultadoPegado::Pegado);
    EXPECT_FALSE(mConectado);

    const auto despues = Filas();
    ASSERT_EQ(despues.size(), antes.size() + 3);
    const Fila& n1 = despues.at(maximo + 1);
    const Fila& n2 = despues.at(maximo + 2);
    const Fila& nc = despues.at(maximo + 3);
    // The labels continue after R6, the highest existing one.
    EXPECT_EQ(n1.descr, "R7");
    EXPECT_EQ(n2.descr, "R8");
    EXPECT_EQ(std::tie(n1.posX, n1.posY), std::tie(antes.at(r1.id).posX, antes.at(r1.id).posY));
    EXPECT_EQ(std::tie(n2.posX, n2.posY), std::tie(antes.at(r2.id).posX, antes.at(r2.id).posY));
    EXPECT_EQ(nc.clase, "CC");
    EXPECT_DOUBLE_EQ(nc.longitud, 12.5);
    EXPECT_NE(n1.idocx, antes.at(r1.id).idocx);
    // Pasted elements start unconnected with colour -1.
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"ID\" > " + std::to_string(maximo) +
                     " AND (\"Conectado\" <> 0 OR \"Color\" <> -1)"),
              0);
    // The links name the new IDs with the copied points and ends.
    Consulta q(*mTablas, "SELECT \"IDElem\", \"Toma\", \"PuntaCable\" FROM \"CabElems\" WHERE "
                         "\"IDCable\" = ? ORDER BY \"PuntaCable\"");
    q.param(1, Valor(nc.id));
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoEntero(), n1.id);
    // Ordered by cable end, the first end goes to the new R1 on point 2 and the second to the new
    // R2 on point 1, as in the original.
    EXPECT_EQ(q.valor(1).comoEntero(), 2);
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoEntero(), n2.id);
    EXPECT_EQ(q.valor(1).comoEntero(), 1);
    // Both x positions are packed into one number, 54 and 76. This checks that the pasted cable
    // keeps the original's ends.
    EXPECT_EQ(Numero("SELECT \"Pos1X\" * 1000 + \"Pos2X\" FROM \"Cable\" WHERE \"ID\" = " +
                     std::to_string(nc.id)),
              54 * 1000 + 76);
    ComprobarSinHuerfanos();
}

TEST_F(PruebaBloques, PegarDosVecesDaDosJuegosIndependientes) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    // Each paste consumes one queued point, so the second paste lands at y 250.
    mEntrada.pasos.push_back({13, 65, 200});
    mEntrada.pasos.push_back({13, 65, 250});
    ASSERT_EQ(PegarBloque(*mEsquema), ResultadoPegado::Pegado);
    ASSERT_EQ(PegarBloque(*mEsquema), ResultadoPegado::Pegado);
    EXPECT_EQ(Numero("SELECT COUNT(DISTINCT \"Descr\") FROM \"Elementos\" WHERE \"Clase\" = "
                     "'R2'"),
              8);
    // Every element, original or pasted, has its own IDOCX.
    EXPECT_EQ(Numero("SELECT COUNT(DISTINCT \"IDOCX\") FROM \"Elementos\""),
              Numero("SELECT COUNT(*) FROM \"Elementos\""));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"PosY\" = 250"), 2);
    ComprobarSinHuerfanos();
}

TEST_F(PruebaBloques, AjusteARejillaMueveElPuntoDePegadoAntesDeRedondear) {
    mOpciones.AlinearAGrid = true;
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    mEntrada.pasos.push_back({13, 64.7, 203.2}); // x 64 -> 60; y 203 -> 207
    ASSERT_EQ(PegarBloque(*mEsquema), ResultadoPegado::Pegado);
    // R1 and R2 sit 15 either side of the snapped x 60, giving 45 and 75.
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"PosY\" = 207 AND \"PosX\" IN "
                     "(45, 75)"),
              2);
}

// A cancelled paste returns Anulado, leaves mConectado set and changes no row or drawing record.
TEST_F(PruebaBloques, PegadoCanceladoNoCambiaNada) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    const auto registros = mDibujo.NumeroRegistrosVivos();
    mConectado = true;
    mEntrada.pasos.push_back({27, 65, 200});
    EXPECT_EQ(PegarBloque(*mEsquema), ResultadoPegado::Anulado);
    EXPECT_TRUE(mConectado);
    EXPECT_EQ(Filas().size(), 7u);
    EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), registros);
}

TEST_F(PruebaBloques, LaCabeceraSePegaUnaVezEnUnEsquemaSinCabecera) {
    // The header element with an empty label sits inside the window and is copied. It is then
    // removed from both the table and the drawing, so the schema has no header before pasting.
    const auto cb = Elemento(TClaseElemento::CB, "", 60, 200);
    Seleccionar(30, 180, 90, 220);
    CopiarBloque(*mEsquema);
    Consulta(*mTablas, "DELETE FROM \"Elementos\" WHERE \"ID\" = " + std::to_string(cb.id))
        .ejecutar();
    mDibujo.DeleteEntity("E", cb.handle);
    mEntrada.pasos.push_back({13, 100, 250});
    mEntrada.pasos.push_back({13, 100, 150});
    ASSERT_EQ(PegarBloque(*mEsquema), ResultadoPegado::Pegado);
    // The first paste brings the header back exactly once. The second is refused because a header
    // now exists.
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'CB' AND "
                     "coalesce(\"Descr\", '') = ''"),
              1);
    EXPECT_EQ(PegarBloque(*mEsquema), ResultadoPegado::CabeceraRepetida);
    EXPECT_EQ(mEntrada.pasos.size(), 1u); // refused before asking for a point
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'CB'"), 1);
}

TEST_F(PruebaBloques, PegadoQueFallaAMitadDejaFilasYDibujoComoEstaban) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    // The trigger aborts every insert into CabElems, so the paste fails after its element rows are
    // already written.
    Consulta(*mTablas, "CREATE TRIGGER fallo BEFORE INSERT ON \"CabElems\" BEGIN SELECT "
                       "RAISE(ABORT, 'disco lleno'); END")
        .ejecutar();
    const auto registros = mDibujo.NumeroRegistrosVivos();
    const auto filas = Filas().size();
    mEntrada.pasos.push_back({13, 65, 200});
    EXPECT_ANY_THROW(PegarBloque(*mEsquema));
    // Rows, the three original cables and the drawing records all match their state before the
    // paste. The partial paste is undone as a whole.
    EXPECT_EQ(Filas().size(), filas);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Cable\""), 3);
    EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), registros);
}

} // namespace
