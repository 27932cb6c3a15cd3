// Moving and turning elements with the cables tied to them, and the re-snap of a page to the grid.
#include "vorn/modelo/Movimientos.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/TablasEsquema.h"

#include "EsquemaDePrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::cad::Dibujo;
using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace vorn;
using vorn::prueba::EntradaFija;
using K = TClaseElemento;

namespace {

using Punto = std::array<std::int32_t, 2>;

// Builds page 1 of ESQ1 on disk with connection points for amplifiers and splitters, then places
// an amplifier at (100, 100) and a splitter at (100, 140); each test then drives the movement
// functions against them.
class PruebaMovimiento : public prueba::PruebaEsquemaEnDisco {
protected:
    void SetUp() override {
        PruebaEsquemaEnDisco::SetUp();
        // When the base setup failed there is no schematic to prepare.
        if (HasFatalFailure()) return;
        mEsquema->PrepararPagina(1);
        // Amplifier: input 1 above, output 3 below. Splitter: input 1 above, output 2 right.
        mPuntos.Poner(K::AM, 1, {0, 0, 4});
        mPuntos.Poner(K::AM, 3, {1, 0, -4});
        mPuntos.Poner(K::R2, 1, {0, 0, 4});
        mPuntos.Poner(K::R2, 2, {1, 4, 0});
        // The last two numbers of each point are an offset from the insertion point, so amplifier
        // point 3 lies at (100, 96) and splitter point 1 at (100, 144), where the tests' cables
        // end.
        mAmplificador = Crear(K::AM, "A1", 100, 100);
        mRepartidor = Crear(K::R2, "R1", 100, 140);
        // Set true after setup so a later false can only come from the movement under test.
        mConectado = true;
    }

    ElementoCreado Crear(K clase, const char* etiqueta, double x, double y, int angulo = 0) {
        return CrearElemento(*mEsquema, *mTablas, mCodigo, 0, clase, "?", etiqueta, angulo, x, y);
    }
    // A cable through the points, its ends tied to (elemento, toma) pairs (ID 0: not tied).
    struct Cable {
        std::int32_t id = 0;
        std::string handle;
    };
    // Each segment call gets the handle returned by the previous call, so all the segments form
    // one entity. The cable row stores the first and last points, and end 1 and end 2 are linked
    // to the given element points.
    Cable Tender(const std::vector<Punto>& p, std::int32_t elem1, int toma1, std::int32_t elem2,
                 int toma2) {
        std::string h;
        for (std::size_t i = 1; i < p.size(); ++i)
            h = DibujarTramoCable(mDibujo, h, p[i - 1][0], p[i - 1][1], p[i][0], p[i][1]);
        const std::int32_t id = CrearCable(*mEsquema, *mTablas, mCodigo, 0, "C100", 1, h, p[0][0],
                                           p[0][1], p.back()[0], p.back()[1]);
        if (elem1 > 0) Enlazar(elem1, id, toma1, 1);
        if (elem2 > 0) Enlazar(elem2, id, toma2, 2);
        // Set again after creating the cable so that the flag reflects only the movement that
        // follows.
        mConectado = true;
        return {id, h};
    }
    void Enlazar(std::int32_t elem, std::int32_t cable, int toma, int punta) {
        // The schematic code is fixed as ESQ1 here, so it must match mCodigo.
        Consulta q(*mTablas, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                             "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?, ?, ?, ?)");
        q.param(1, Valor(elem)).param(2, Valor(cable)).param(3, Valor(toma)).param(4, Valor(punta));
        q.ejecutar();
    }
    // The cable's points as drawn: the head circle, then each line's start and end.
    std::vector<Punto> Trazado(const std::string& h) {
        std::vector<Punto> r;
        for (auto p : mDibujo.PosicionesEntidad(h)) {
            const Registro* reg = mDibujo.RegistroEn(p);
            if (reg->tipo == TipoRegistro::Circulo)
                r.push_back({Redondear(reg->vx1), Redondear(reg->vy1)});
            else if (reg->tipo == TipoRegistro::Linea) {
                r.push_back({Redondear(reg->vx1), Redondear(reg->vy1)});
                r.push_back({Redondear(reg->vx2), Redondear(reg->vy2)});
            }
        }
        return r;
    }
    // Reads the cable row's stored end points; a missing row is reported as a test failure.
    std::array<std::int32_t, 4> ExtremosFila(std::int32_t id) {
        Consulta q(*mTablas, "SELECT \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" FROM \"Cable\" "
                             "WHERE \"ID\" = ?");
        q.param(1, Valor(id));
        EXPECT_TRUE(q.siguiente());
        return {std::int32_t(q.valor(0).comoEntero()), std::int32_t(q.valor(1).comoEntero()),
                std::int32_t(q.valor(2).comoEntero()), std::int32_t(q.valor(3).comoEntero())};
    }
    std::array<std::int32_t, 3> Fila(std::int32_t id) {
        Consulta q(*mTablas,
                   "SELECT \"PosX\", \"PosY\", \"Angulo\" FROM \"Elementos\" WHERE \"ID\" = ?");
        q.param(1, Valor(id));
        EXPECT_TRUE(q.siguiente());
        return {std::int32_t(q.valor(0).comoEntero()), std::int32_t(q.valor(1).comoEntero()),
                std::int32_t(q.valor(2).comoEntero())};
    }
    // Seeks the entity's insertion by "E" plus its handle and returns the record at that position.
    const Registro& Insercion(const std::string& h) {
        mDibujo.Seek("E" + h);
        return *mDibujo.RegistroEn(mDibujo.GetPosition());
    }
    // The colour of each live record of the entity (symbol, tags, outline), sorted.
    std::vector<std::pair<int, bool>> Colores(const std::string& h) {
        std::vector<std::pair<int, bool>> r;
        for (auto p : mDibujo.PosicionesEntidad(h))
            if (const auto* x = mDibujo.RegistroEn(p); x != nullptr && !x->borrado)
                r.emplace_back(x->color, x->colorFijado);
        std::sort(r.begin(), r.end());
        return r;
    }
    // How many drawn parts of the entity show the move colour as a highlight, of how many.
    std::pair<int, int> ConColorDeMovimiento(const std::string& h) {
        const auto posiciones = mDibujo.PosicionesEntidad(h);
        const auto color = mDibujo.ColorPaleta(IndicesColor[kColorMoviendo]);
        std::pair<int, int> r{0, 0};
        for (const auto& p : mDibujo.Primitivas()) {
            if (std::find(posiciones.begin(), posiciones.end(), p.propietario) == posiciones.end())
                continue;
            ++r.second;
            if (p.resaltada && p.color == color) ++r.first;
        }
        return r;
    }
    std::vector<Punto> Contorno(const std::string& h) {
        std::vector<Punto> r;
        for (auto p : mDibujo.PosicionesEntidad(h)) {
            const Registro* reg = mDibujo.RegistroEn(p);
            if (reg->tipo == TipoRegistro::Vertice)
                r.push_back({Redondear(reg->vx1), Redondear(reg->vy1)});
        }
        return r;
    }
    // Handles are hexadecimal text, while the movement functions take them as integers.
    std::int32_t H(const std::string& h) { return compartido::HexAEntero(h); }
    // Passing true makes the move use the given target point directly.
    ResultadoMovimiento Mover(const std::string& h, double x, double y) {
        return MoverElemento(*mEsquema, *mTablas, mCodigo, mPuntos, H(h), true, x, y);
    }

    CodigoEsquema mCodigo{"ESQ1"};
    TTablaPuntosConexion mPuntos;
    ElementoCreado mAmplificador, mRepartidor;
};

// The splitter's (90.4, 149.6) is rounded to (90, 150), so its input point goes from (100, 144) to
// (90, 154). Only the last segment and the last circle follow it, and the row's Pos2 changes with
// them.
TEST_F(PruebaMovimiento, MoverUnElementoEstiraSoloElTramoUnidoAEl) {
    const Cable c = Tender({{100, 96}, {120, 96}, {120, 144}, {100, 144}}, mAmplificador.id, 3,
                           mRepartidor.id, 1);
    EXPECT_EQ(Mover(mRepartidor.handle, 90.4, 149.6), ResultadoMovimiento::Movido);

    const std::vector<Punto> esperado = {{100, 96},  {100, 96},  {120, 96},  {120, 96}, {120, 96},
                                         {120, 144}, {120, 144}, {120, 144}, {90, 154}, {90, 154}};
    EXPECT_EQ(Trazado(c.handle), esperado);
    EXPECT_EQ(ExtremosFila(c.id), (std::array<std::int32_t, 4>{100, 96, 90, 154}));
    EXPECT_EQ(Fila(mRepartidor.id), (std::array<std::int32_t, 3>{90, 150, 0}));
    EXPECT_EQ(Insercion(mRepartidor.handle).vx1, 90);
    EXPECT_EQ(Insercion(mRepartidor.handle).vy1, 150);
    EXPECT_FALSE(mConectado);
}

// The amplifier moves 20 left, so point 3 goes from (100, 96) to (80, 96). The first circle and
// the first line's start follow, and the row's Pos1 changes with them.
TEST_F(PruebaMovimiento, MoverLaCabeceraMueveSuCirculoYElInicioDeLaPrimeraLinea) {
    const Cable c =
        Tender({{100, 96}, {100, 120}, {100, 144}}, mAmplificador.id, 3, mRepartidor.id, 1);
    EXPECT_EQ(Mover(mAmplificador.handle, 80, 100), ResultadoMovimiento::Movido);
    const std::vector<Punto> esperado = {{80, 96},   {80, 96},   {100, 120}, {100, 120},
                                         {100, 120}, {100, 144}, {100, 144}};
    EXPECT_EQ(Trazado(c.handle), esperado);
    EXPECT_EQ(ExtremosFila(c.id), (std::array<std::int32_t, 4>{80, 96, 100, 144}));
}

// A 90 degree turn updates the cable end tied to output 2, the row's angle and the insertion's
// rad. It redraws the outline with the same number of vertices.
TEST_F(PruebaMovimiento, GirarUnRepartidorGiraSusPuntosYSuContorno) {
    const Cable c = Tender({{104, 140}, {130, 140}}, mRepartidor.id, 2, 0, 0);
    const auto contornoAntes = Contorno(mRepartidor.handle);
    EXPECT_EQ(GirarElemento(*mEsquema, *mTablas, mCodigo, mPuntos, H(mRepartidor.handle), 90),
              ResultadoMovimiento::Movido);
    // (4, 0) from the insertion point turns to (0, 4).
    EXPECT_EQ(Trazado(c.handle).front(), (Punto{100, 144}));
    EXPECT_EQ(ExtremosFila(c.id), (std::array<std::int32_t, 4>{100, 144, 130, 140}));
    EXPECT_EQ(Fila(mRepartidor.id)[2], 90);
    EXPECT_EQ(Insercion(mRepartidor.handle).rad, 90);
    const auto contorno = Contorno(mRepartidor.handle);
    ASSERT_EQ(contorno.size(), contornoAntes.size());
    EXPECT_NE(contorno, contornoAntes);
    EXPECT_FALSE(mConectado);
}

// An angle of -1 is reported as no change, and an unknown handle as not found by both calls.
// Neither adds records or clears mConectado.
TEST_F(PruebaMovimiento, AnguloMenosUnoYManejadorDesconocidoNoCambianNada) {
    const auto antes = mDibujo.Registros().size();
    EXPECT_EQ(GirarElemento(*mEsquema, *mTablas, mCodigo, mPuntos, H(mRepartidor.handle), -1),
              ResultadoMovimiento::SinCambio);
    EXPECT_EQ(GirarElemento(*mEsquema, *mTablas, mCodigo, mPuntos, 0x7777, 90),
              ResultadoMovimiento::NoLocalizado);
    EXPECT_EQ(MoverElemento(*mEsquema, *mTablas, mCodigo, mPuntos, 0x7777, true, 1, 1),
              ResultadoMovimiento::NoLocalizado);
    EXPECT_EQ(mDibujo.Registros().size(), antes);
    EXPECT_EQ(Fila(mRepartidor.id), (std::array<std::int32_t, 3>{100, 140, 0}));
    EXPECT_TRUE(mConectado);
}

// The second splitter sits exactly on the first and the text on the amplifier's point; each move
// must update only the moved entity.
TEST_F(PruebaMovimiento, ElementosApiladosYUnTextoMuevenCadaUnoSoloSuFila) {
    // A second splitter on the first one, a text on the amplifier's point.
    const auto encima = Crear(K::R2, "R2", 100, 140);
    mDibujo.AddText("", 100, 100, "CM", 2, 0, 0, "Nota");
    const std::string texto = mDibujo.GetHandle();
    EXPECT_EQ(Mover(encima.handle, 150, 150), ResultadoMovimiento::Movido);
    EXPECT_EQ(Mover(texto, 60, 60), ResultadoMovimiento::Movido);
    EXPECT_EQ(Fila(mRepartidor.id), (std::array<std::int32_t, 3>{100, 140, 0}));
    EXPECT_EQ(Fila(encima.id), (std::array<std::int32_t, 3>{150, 150, 0}));
    EXPECT_EQ(Fila(mAmplificador.id), (std::array<std::int32_t, 3>{100, 100, 0}));
    EXPECT_EQ(Insercion(texto).vx1, 60);
}

// Moving a cable by its handle is refused, and its trace keeps its first point.
TEST_F(PruebaMovimiento, UnCableNoSeMueveComoElemento) {
    const Cable c = Tender({{100, 96}, {100, 144}}, mAmplificador.id, 3, mRepartidor.id, 1);
    EXPECT_EQ(Mover(c.handle, 10, 10), ResultadoMovimiento::SinCambio);
    EXPECT_EQ(Trazado(c.handle).front(), (Punto{100, 96}));
}

// The single input step runs its callback while the move waits for input. At that moment every
// drawn part of the splitter must be highlighted. Afterwards none may be, and the record colours
// must be as before. The chosen (120.5, 160.5) ends as (120, 160), so the cable end becomes (120,
// 164).
TEST_F(PruebaMovimiento, MoverInteractivoRedondeaElPuntoElegidoYRestauraElColor) {
    const Cable c = Tender({{100, 96}, {100, 144}}, mAmplificador.id, 3, mRepartidor.id, 1);
    std::pair<int, int> duranteLaEntrada;
    const auto colores = Colores(mRepartidor.handle);
    mEntrada.pasos = {
        {13, 120.5, 160.5, [&] { duranteLaEntrada = ConColorDeMovimiento(mRepartidor.handle); }}};
    EXPECT_EQ(
        MoverElemento(*mEsquema, *mTablas, mCodigo, mPuntos, H(mRepartidor.handle), false, 0, 0),
        ResultadoMovimiento::Movido);
    EXPECT_GT(duranteLaEntrada.second, 0);
    EXPECT_EQ(duranteLaEntrada.first, duranteLaEntrada.second);
    EXPECT_EQ(ConColorDeMovimiento(mRepartidor.handle).first, 0);
    // Symbol, tags and outline keep their own colours.
    EXPECT_EQ(Colores(mRepartidor.handle), colores);
    EXPECT_EQ(Fila(mRepartidor.id), (std::array<std::int32_t, 3>{120, 160, 0}));
    EXPECT_EQ(ExtremosFila(c.id), (std::array<std::int32_t, 4>{100, 96, 120, 164}));
    EXPECT_FALSE(mEsquema->Colocando);
}

TEST_F(PruebaMovimiento, MovimientoCanceladoOTerminadoDejaTodoComoEstaba) {
    const Cable c = Tender({{100, 96}, {100, 144}}, mAmplificador.id, 3, mRepartidor.id, 1);
    // Two ways to end the move: a lone step with code 27, and a step with code 13 whose callback
    // calls FinColocacion before the move is taken. Both must leave rows, drawing, colours and
    // flags as they were.
    const std::vector<EntradaFija::Paso> finales = {
        {27, 150, 150, {}}, {13, 150, 150, [this] { mEsquema->FinColocacion(); }}};
    const auto colores = Colores(mRepartidor.handle);
    for (const auto& paso : finales) {
        mEntrada.pasos = {paso};
        EXPECT_EQ(MoverElemento(*mEsquema, *mTablas, mCodigo, mPuntos, H(mRepartidor.handle), false,
                                0, 0),
                  ResultadoMovimiento::SinCambio);
        EXPECT_EQ(Fila(mRepartidor.id), (std::array<std::int32_t, 3>{100, 140, 0}));
        EXPECT_EQ(ExtremosFila(c.id), (std::array<std::int32_t, 4>{100, 96, 100, 144}));
        EXPECT_EQ(Insercion(mRepartidor.handle).vx1, 100);
        EXPECT_EQ(Colores(mRepartidor.handle), colores);
        EXPECT_EQ(ConColorDeMovimiento(mRepartidor.handle).first, 0);
        EXPECT_TRUE(mConectado);
        EXPECT_FALSE(mEsquema->Colocando);
    }
}

TEST_F(PruebaMovimiento, MovimientoQueNoPuedeEscribirUnaFilaDejaFilasYDibujoIntactos) {
    const Cable c = Tender({{100, 96}, {100, 144}}, mAmplificador.id, 3, mRepartidor.id, 1);
    // The trigger aborts any update of Cable, so the move throws part way. The test expects both
    // the element row and the drawing to be left unchanged.
    mTablas->ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON \"Cable\" BEGIN "
                      "SELECT RAISE(ABORT, 'sin escritura'); END");
    const auto contorno = Contorno(mRepartidor.handle);
    EXPECT_ANY_THROW(Mover(mRepartidor.handle, 150, 150));
    EXPECT_EQ(Fila(mRepartidor.id), (std::array<std::int32_t, 3>{100, 140, 0}));
    EXPECT_EQ(Insercion(mRepartidor.handle).vx1, 100);
    EXPECT_EQ(Trazado(c.handle).back(), (Punto{100, 144}));
    EXPECT_EQ(Contorno(mRepartidor.handle), contorno);
    EXPECT_TRUE(mConectado);
}

// The element row is moved 10 to the right first, as a block move does, and DesplazarCables is
// then called twice. A BO mark moves only the tied end, a plain-handle mark leaves the cable
// alone, and no mark shifts the whole cable. Each case moves by 10 only once and leaves one
// idstemp row.
TEST_F(PruebaMovimiento, DesplazarBloqueSigueLasMarcasDeIdstemp) {
    struct Caso {
        const char* marca; // "BO", "" (the plain handle) or nullptr (not listed)
        std::vector<Punto> trazado;
        std::array<std::int32_t, 4> fila;
        int marcas;
    };
    // The splitter moved by (10, 0) beforehand, as a block move does before its cables.
    const Caso casos[] = {
        {"BO", {{100, 96}, {100, 96}, {110, 144}, {110, 144}}, {100, 96, 110, 144}, 1},
        {"", {{100, 96}, {100, 96}, {100, 144}, {100, 144}}, {100, 96, 100, 144}, 1},
        {nullptr, {{110, 96}, {110, 96}, {110, 144}, {110, 144}}, {110, 96, 110, 144}, 1},
    };
    for (const Caso& caso : casos) {
        // Clears the marks, the cable tables and the CC rows of Elementos so each case starts with
        // one fresh cable.
        mTablas->ejecutar("DELETE FROM \"idstemp\"; DELETE FROM \"Cable\"; DELETE FROM "
                          "\"CabElems\"; DELETE FROM \"Elementos\" WHERE \"Clase\" = 'CC'");
        const Cable c = Tender({{100, 96}, {100, 144}}, mAmplificador.id, 3, mRepartidor.id, 1);
        if (caso.marca != nullptr) {
            Consulta q(*mTablas, "INSERT INTO \"idstemp\" (\"IDOCX\") VALUES (?)");
            q.param(1, Valor(std::string(caso.marca) + c.handle)).ejecutar();
        }
        Consulta mover(*mTablas, "UPDATE \"Elementos\" SET \"PosX\" = 110 WHERE \"ID\" = ?");
        mover.param(1, Valor(mRepartidor.id)).ejecutar();
        DesplazarCables(*mEsquema, *mTablas, mCodigo, mPuntos, mRepartidor.id, 10, 0);
        DesplazarCables(*mEsquema, *mTablas, mCodigo, mPuntos, mRepartidor.id, 10, 0);
        const auto t = Trazado(c.handle);
        EXPECT_EQ(t, caso.trazado) << (caso.marca ? caso.marca : "sin marca");
        EXPECT_EQ(ExtremosFila(c.id), caso.fila) << (caso.marca ? caso.marca : "sin marca");
        EXPECT_EQ(Consulta(*mTablas, "SELECT count(*) FROM \"idstemp\"").escalar().comoEntero(),
                  caso.marcas);
        // The cable entity is deleted and purged so the next case's trace holds only its own
        // cable.
        mDibujo.DeleteEntity("E", c.handle);
        mDibujo.Purge();
        Consulta volver(*mTablas, "UPDATE \"Elementos\" SET \"PosX\" = 100 WHERE \"ID\" = ?");
        volver.param(1, Valor(mRepartidor.id)).ejecutar();
    }
}

// Only rows of this page are snapped, as row 50 on page 2 shows. x goes to the nearest multiple of
// 10, and y goes to the nearest 297 - k * 10: (143, 214) becomes (140, 217), and the amplifier's
// 100 becomes 97. Cable ends follow, with 97 - 4 = 93 and 217 + 4 = 221.
TEST_F(PruebaMovimiento, AjustarARejillaMueveLosElementosDeEstaPaginaConSusCables) {
    const auto fuera = Crear(K::R2, "R2", 143, 214);
    const Cable c = Tender({{100, 96}, {143, 218}}, mAmplificador.id, 3, fuera.id, 1);
    // A row of another page keeps its point.
    mTablas->ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", \"Pagina\", "
                      "\"PosX\", \"PosY\", \"IDOCX\") VALUES ('ESQ1', 50, 'R2', 2, 143, 212, '" +
                      fuera.handle + "')");
    std::vector<int> avance;
    const int movidos =
        AjustarARejilla(*mEsquema, *mTablas, mCodigo, mPuntos, [&](int hecho, int total) {
            avance.push_back(hecho);
            EXPECT_EQ(total, 5);
        });
    EXPECT_EQ(movidos, 3);
    // x to multiples of 10, y to 297 - k * 10.
    EXPECT_EQ(Fila(fuera.id), (std::array<std::int32_t, 3>{140, 217, 0}));
    EXPECT_EQ(Fila(50), (std::array<std::int32_t, 3>{143, 212, 0}));
    EXPECT_EQ(Fila(mAmplificador.id), (std::array<std::int32_t, 3>{100, 97, 0}));
    EXPECT_EQ(Fila(mRepartidor.id), (std::array<std::int32_t, 3>{100, 137, 0}));
    EXPECT_EQ(ExtremosFila(c.id), (std::array<std::int32_t, 4>{100, 93, 140, 221}));
    EXPECT_EQ(Trazado(c.handle).back(), (Punto{140, 221}));
    EXPECT_EQ(Fila(c.id)[0], 0); // the cable's own row is not an element
    ASSERT_FALSE(avance.empty());
    EXPECT_EQ(avance.back(), 5);
    EXPECT_FALSE(mConectado);
}

} // namespace
