// Block moves and fine steps.
#include "BloquesDePrueba.h"

using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace vorn;
using vorn::prueba::PruebaBloques;

namespace {

// LimitarCentro moves a requested centre just far enough that a window of the given size stays
// inside an ancho by alto sheet, each axis on its own. In the first case the window is 40 wide, so
// half of it is 20 and x may not pass 210 - 20 = 190. The 20 high window keeps y between 10 and
// 297 - 10 = 287. A centre already inside, such as (100, 100), comes back unchanged.
TEST(ReglasBloque, ElCentroSeRetieneParaQueLaVentanaSigaEnLaHoja) {
    struct Caso {
        double nx, ny;
        std::array<double, 4> ventana;
        double ancho, alto, ex, ey;
    };
    const Caso casos[] = {
        {200, 100, {0, 0, 40, 20}, 210, 297, 190, 100}, // 40 mm wide stops at 190
        {5, 100, {0, 0, 40, 20}, 210, 297, 20, 100},
        {100, 295, {0, 0, 40, 20}, 210, 297, 100, 287},
        {100, 3, {0, 0, 40, 20}, 210, 297, 100, 10},
        {280, 205, {0, 0, 40, 20}, 297, 210, 277, 200}, // landscape sheet
        {100, 100, {0, 0, 40, 20}, 210, 297, 100, 100},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimitarCentro(c.nx, c.ny, c.ventana, c.ancho, c.alto),
                  (std::array<double, 2>{c.ex, c.ey}))
            << c.nx << "," << c.ny;
}

class PruebaMoverBloque : public PruebaBloques {
protected:
    void SetUp() override {
        PruebaBloques::SetUp();
        // The last two numbers are the point's x and y offset from its element, as the cable ends
        // below show: R2 moved to (90, 96) puts its point 2 at (94, 96).
        mPuntos.Poner(TClaseElemento::R2, 1, {0, -4, 0});
        mPuntos.Poner(TClaseElemento::R2, 2, {1, 4, 0});
    }
    // Counts only undeleted line records of handle h and returns the ends of the n-th one. With no
    // such record it gives all zeros.
    std::array<double, 4> Linea(const std::string& h, int n) {
        int i = 0;
        for (const Registro& r : mDibujo.Registros())
            if (!r.borrado && r.id == h && r.tipo == TipoRegistro::Linea && i++ == n)
                return {r.vx1, r.vy1, r.vx2, r.vy2};
        return {};
    }
    // Reads the stored cable ends as integers, or an all-zero array when no Cable row has that ID.
    std::array<std::int64_t, 4> FilaCable(std::int32_t id) {
        Consulta q(*mTablas, "SELECT \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" FROM \"Cable\" "
                             "WHERE \"ID\" = ?");
        q.param(1, Valor(id));
        if (!q.siguiente()) return {};
        return {q.valor(0).comoEntero(), q.valor(1).comoEntero(), q.valor(2).comoEntero(),
                q.valor(3).comoEntero()};
    }
    TTablaPuntosConexion mPuntos;
};

TEST_F(PruebaMoverBloque, MoverUnDesplazamientoRedondeadoLlevaFilasCablesYVentana) {
    Seleccionar(40, 90, 90, 110); // centre (65, 100)
    // The step with code 13 is answered Movido. The target (75.4, 96.4) against the centre (65,
    // 100) gives (10.4, -3.6), which rounds to (10, -4). So R1 goes from (50, 100) to (60, 96),
    // and the window goes from (40, 90, 90, 110) to (50, 86, 100, 106).
    mEntrada.pasos.push_back({13, 75.4, 96.4});
    ASSERT_EQ(MoverBloque(*mEsquema, mPuntos), ResultadoMovimientoBloque::Movido);
    const auto filas = Filas();
    EXPECT_EQ(std::tie(filas.at(r1.id).posX, filas.at(r1.id).posY), std::make_tuple(60, 96));
    EXPECT_EQ(std::tie(filas.at(r2.id).posX, filas.at(r2.id).posY), std::make_tuple(90, 96));
    // R3 lies outside the selection and keeps its place.
    EXPECT_EQ(std::tie(filas.at(r3.id).posX, filas.at(r3.id).posY), std::make_tuple(150, 100));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{50, 86, 100, 106}));
    // C1 between two moved elements is shifted whole.
    EXPECT_EQ(Linea(c1.handle, 0), (std::array<double, 4>{64, 96, 86, 96}));
    EXPECT_EQ(FilaCable(c1.id), (std::array<std::int64_t, 4>{64, 96, 86, 96}));
    // C2 to R3 outside keeps its far end; its tied end follows R2's point 2.
    EXPECT_EQ(FilaCable(c2.id), (std::array<std::int64_t, 4>{94, 96, 146, 100}));
    EXPECT_EQ(Linea(c2.handle, 1), (std::array<double, 4>{120, 100, 146, 100}));
    // A completed move clears the connection flag.
    EXPECT_FALSE(mConectado);
}

TEST_F(PruebaMoverBloque, MovimientoCanceladoNoCambiaNada) {
    Seleccionar(40, 90, 90, 110);
    mConectado = true;
    // The step with code 27 is answered Anulado, so the flag set just before must survive it.
    mEntrada.pasos.push_back({27, 75, 96});
    EXPECT_EQ(MoverBloque(*mEsquema, mPuntos), ResultadoMovimientoBloque::Anulado);
    EXPECT_TRUE(mConectado);
    EXPECT_EQ(Filas().at(r1.id).posX, 50);
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{40, 90, 90, 110}));
}

TEST_F(PruebaMoverBloque, PasosFinosConservanElExtremoLejanoDeUnCableAUnElementoTrasElBorde) {
    // R6 crosses the border of this window; C4 from R6 to R1 lies wholly inside it.
    const auto c4 = Cable({{24, 105}, {46, 105}, {46, 100}}, r6.id, 2, r1.id, 1, 1);
    Seleccionar(21, 90, 90, 110);
    // A fine step of 3 on x moves R1 from 50 to 53 but not R6, which crosses the border. C4 keeps
    // its R6 end at (24, 105), and its R1 end goes from 46 to 49. The window shifts by the same 3.
    ASSERT_EQ(DesplazarBloque(*mEsquema, mPuntos, 3, 0), ResultadoMovimientoBloque::Movido);
    const auto filas = Filas();
    EXPECT_EQ(filas.at(r1.id).posX, 53);
    EXPECT_EQ(filas.at(r6.id).posX, 20);
    EXPECT_EQ(FilaCable(c4.id), (std::array<std::int64_t, 4>{24, 105, 49, 100}));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{24, 90, 93, 110}));
}

TEST_F(PruebaMoverBloque, PasoFinoDeUnElementoArrastraLosExtremosDeSusCables) {
    // R2 moves from (80, 100) by (-3, 3) to (77, 103). The C1 end on its point 1 follows to 77 - 4
    // = 73 and C1's R1 end stays at (54, 100). C2's start on point 2 becomes 77 + 4 = 81.
    ASSERT_TRUE(DesplazarElemento(*mEsquema, mPuntos, compartido::HexAEntero(r2.handle), -3, 3));
    const auto filas = Filas();
    EXPECT_EQ(std::tie(filas.at(r2.id).posX, filas.at(r2.id).posY), std::make_tuple(77, 103));
    EXPECT_EQ(FilaCable(c1.id), (std::array<std::int64_t, 4>{54, 100, 73, 103}));
    EXPECT_EQ(FilaCable(c2.id)[0], 81);
    // With the handle 0x7FFFFF the call reports false and moves nothing the test reads.
    EXPECT_FALSE(DesplazarElemento(*mEsquema, mPuntos, 0x7FFFFF, 1, 1));
}

} // namespace
