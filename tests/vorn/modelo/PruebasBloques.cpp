// The selection window and the block copy, paste and delete on a page.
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

#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <set>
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

namespace {

// ---- Pure rules ---------------------------------------------------------------------------

TEST(ReglasBloque, EsquinasDeVentanaRedondeadasYOrdenadasSeaCualSeaElArrastre) {
    struct Caso {
        double xa, ya, xb, yb;
        std::array<double, 4> esperada;
    };
    const Caso casos[] = {
        {10, 20, 50, 80, {10, 20, 50, 80}},         {50, 80, 10, 20, {10, 20, 50, 80}},
        {50, 20, 10, 80, {10, 20, 50, 80}},         {10, 80, 50, 20, {10, 20, 50, 80}},
        {10.5, 20.5, 49.5, 79.4, {10, 20, 50, 79}}, {11.5, 7, 11.5, 7, {12, 7, 12, 7}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OrdenarVentana(c.xa, c.ya, c.xb, c.yb), c.esperada) << c.xa << "," << c.ya;
}

TEST(ReglasBloque, CentroDeUnBloqueCopiadoUsaMitadesEnteras) {
    EXPECT_EQ(CentroBloque({40, 90, 90, 110}), (std::array<std::int32_t, 2>{65, 100}));
    EXPECT_EQ(CentroBloque({10, 10, 15, 20}), (std::array<std::int32_t, 2>{12, 15}));
    EXPECT_EQ(CentroBloque({0, 0, 0, 0}), (std::array<std::int32_t, 2>{0, 0}));
}

TEST(ReglasBloque, AjusteAlPegarTruncaYDejaElMedioPaso) {
    struct Caso {
        bool enY;
        double valor;
        std::int32_t paso;
        double esperado;
    };
    const Caso casos[] = {
        {false, 14.7, 10, 10},   {false, 16.2, 10, 20},    {false, 15.7, 10, 15.7},
        {false, 19.9, 10, 20},   {false, 40.3, 0, 40.3},   {true, 290.6, 10, 287},
        {true, 294.2, 10, 297},  {true, 292.5, 10, 292.5}, {true, 203.9, 10, 207},
        {true, 100.4, 0, 100.4},
    };
    for (const auto& c : casos) {
        const double r = c.enY ? AjustarPegadoY(c.valor, c.paso) : AjustarPegadoX(c.valor, c.paso);
        EXPECT_DOUBLE_EQ(r, c.esperado) << (c.enY ? "y " : "x ") << c.valor << " paso " << c.paso;
    }
}

// ---- On a page ------------------------------------------------------------------------------

// Page 1 of ESQ1:
//   R1 (50,100) and R2 (80,100) inside the window (40,90)-(90,110), joined by cable C1;
//   cable C2 from R2 to R3 (150,100), which stays outside;
//   cable C3 from R6 (20,105) to R3 passing through the window with a joint inside it;
//   a free text inside the window and one outside.
class PruebaBloques : public prueba::PruebaEsquemaEnDisco {
protected:
    void SetUp() override {
        PruebaEsquemaEnDisco::SetUp();
        if (HasFatalFailure()) return;
        mEsquema->PrepararPagina(1);

        r1 = Elemento(TClaseElemento::R2, "R1", 50, 100);
        r2 = Elemento(TClaseElemento::R2, "R2", 80, 100);
        r3 = Elemento(TClaseElemento::R2, "R3", 150, 100);
        r6 = Elemento(TClaseElemento::R2, "R6", 20, 105);
        c1 = Cable({{54, 100}, {76, 100}}, r1.id, 2, r2.id, 1, 12.5);
        c2 = Cable({{84, 100}, {120, 100}, {146, 100}}, r2.id, 2, r3.id, 1, 3);
        c3 = Cable({{24, 105}, {65, 105}, {146, 105}}, r6.id, 2, r3.id, 1, 7);
        mDibujo.SetLayer("OBJECTS");
        mDibujo.AddText("", 70, 95, "CM", 2, 0, 0, "Portal");
        mTextoDentro = mDibujo.GetHandle();
        mDibujo.AddText("", 170, 40, "CM", 2, 0, 0, "Fuera");
        mTextoFuera = mDibujo.GetHandle();
    }

    ElementoCreado Elemento(TClaseElemento clase, const char* etiqueta, double x, double y) {
        return CrearElemento(*mEsquema, *mTablas, mCodigo, 0, clase, "R201", etiqueta, 0, x, y,
                             mConectado);
    }
    struct CableCreado {
        std::int32_t id = 0;
        std::string handle;
    };
    CableCreado Cable(const std::vector<std::array<int, 2>>& puntos, std::int32_t e1, int t1,
                      std::int32_t e2, int t2, double longitud) {
        std::string h;
        for (std::size_t i = 1; i < puntos.size(); ++i)
            h = DibujarTramoCable(mDibujo, h, puntos[i - 1][0], puntos[i - 1][1], puntos[i][0],
                                  puntos[i][1]);
        const std::int32_t id =
            CrearCable(*mEsquema, *mTablas, mCodigo, 0, "C100", longitud, h, puntos.front()[0],
                       puntos.front()[1], puntos.back()[0], puntos.back()[1], mConectado);
        Consulta q(*mTablas, "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                             "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?, ?, ?, 1), "
                             "('ESQ1', ?, ?, ?, 2)");
        q.param(1, Valor(e1)).param(2, Valor(id)).param(3, Valor(t1));
        q.param(4, Valor(e2)).param(5, Valor(id)).param(6, Valor(t2)).ejecutar();
        return {id, h};
    }

    void Seleccionar(double x0, double y0, double x1, double y1) {
        mEntrada.pasos.push_back({13, x1, y1});
        ASSERT_TRUE(SeleccionarBloque(*mEsquema, x0, y0));
    }
    std::int64_t Numero(const std::string& sql) {
        return Consulta(*mTablas, sql).escalar().comoEntero();
    }
    bool Vivo(const std::string& h) {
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
        for (const auto& [id, f] : Filas()) {
            EXPECT_TRUE(Vivo(f.idocx)) << "fila " << id << " sin entidad";
            conFila.insert(f.idocx);
        }
        for (const Registro& r : mDibujo.Registros()) {
            if (r.borrado) continue;
            if (r.tipo == TipoRegistro::Insercion || r.tipo == TipoRegistro::Circulo) {
                EXPECT_TRUE(conFila.contains(r.id)) << "entidad " << r.id << " sin fila";
            }
        }
    }

    CodigoEsquema mCodigo{"ESQ1"};
    bool mConectado = true;
    ElementoCreado r1, r2, r3, r6;
    CableCreado c1, c2, c3;
    std::string mTextoDentro, mTextoFuera;
};

TEST_F(PruebaBloques, BandaElasticaCanceladaNoDejaVentana) {
    mEntrada.pasos.push_back({27, 90, 110});
    EXPECT_FALSE(SeleccionarBloque(*mEsquema, 40, 90));
    EXPECT_FALSE(HayBloqueDe(*mEsquema));
    EXPECT_EQ(IdBloqueDe(*mEsquema), -1);
}

TEST_F(PruebaBloques, VentanaArrastradaAlRevesEsLaMismaYSePuedeQuitarDosVeces) {
    Seleccionar(90.4, 110.2, 39.6, 89.5);
    EXPECT_TRUE(HayBloqueDe(*mEsquema));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{40, 90, 90, 110}));
    EXPECT_EQ(IdBloqueDe(*mEsquema), compartido::HexAEntero(mEsquema->IdBloque));
    mEsquema->QuitarSeleccion();
    mEsquema->QuitarSeleccion();
    EXPECT_FALSE(HayBloqueDe(*mEsquema));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{}));
}

TEST_F(PruebaBloques, CopiarTomaLosElementosInterioresYSuCableRespectoAlCentro) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    EXPECT_TRUE(PuedePegar(*mTablas));
    EXPECT_TRUE(HayBloqueDe(*mEsquema));
    Consulta q(*mTablas, "SELECT \"ID\", \"Clase\", \"PosX\", \"PosY\", \"Longitud\" FROM "
                         "\"Bloque\" ORDER BY rowid");
    std::map<int, std::array<double, 3>> filas;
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
    EXPECT_EQ(Numero("SELECT \"Pos1X\" FROM \"Bloque2\" WHERE \"Tipo\" = 'F'"), 54 - 65);
}

TEST_F(PruebaBloques, PegarEnSuPropioCentroRepiteElBloqueConIdsEtiquetasYEnlacesNuevos) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    const auto antes = Filas();
    const std::int32_t maximo = antes.rbegin()->first;
    mEntrada.pasos.push_back({13, 65.4, 99.6});
    EXPECT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::Pegado);
    EXPECT_FALSE(mConectado);

    const auto despues = Filas();
    ASSERT_EQ(despues.size(), antes.size() + 3);
    const Fila& n1 = despues.at(maximo + 1);
    const Fila& n2 = despues.at(maximo + 2);
    const Fila& nc = despues.at(maximo + 3);
    EXPECT_EQ(n1.descr, "R7");
    EXPECT_EQ(n2.descr, "R8");
    EXPECT_EQ(std::tie(n1.posX, n1.posY), std::tie(antes.at(r1.id).posX, antes.at(r1.id).posY));
    EXPECT_EQ(std::tie(n2.posX, n2.posY), std::tie(antes.at(r2.id).posX, antes.at(r2.id).posY));
    EXPECT_EQ(nc.clase, "CC");
    EXPECT_DOUBLE_EQ(nc.longitud, 12.5);
    EXPECT_NE(n1.idocx, antes.at(r1.id).idocx);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"ID\" > " + std::to_string(maximo) +
                     " AND (\"Conectado\" <> 0 OR \"Color\" <> -1)"),
              0);
    // The links name the new IDs with the copied points and ends.
    Consulta q(*mTablas, "SELECT \"IDElem\", \"Toma\", \"PuntaCable\" FROM \"CabElems\" WHERE "
                         "\"IDCable\" = ? ORDER BY \"PuntaCable\"");
    q.param(1, Valor(nc.id));
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoEntero(), n1.id);
    EXPECT_EQ(q.valor(1).comoEntero(), 2);
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoEntero(), n2.id);
    EXPECT_EQ(q.valor(1).comoEntero(), 1);
    EXPECT_EQ(Numero("SELECT \"Pos1X\" * 1000 + \"Pos2X\" FROM \"Cable\" WHERE \"ID\" = " +
                     std::to_string(nc.id)),
              54 * 1000 + 76);
    ComprobarSinHuerfanos();
}

TEST_F(PruebaBloques, PegarDosVecesDaDosJuegosIndependientes) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    mEntrada.pasos.push_back({13, 65, 200});
    mEntrada.pasos.push_back({13, 65, 250});
    ASSERT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::Pegado);
    ASSERT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::Pegado);
    EXPECT_EQ(Numero("SELECT COUNT(DISTINCT \"Descr\") FROM \"Elementos\" WHERE \"Clase\" = "
                     "'R2'"),
              8);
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
    ASSERT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::Pegado);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"PosY\" = 207 AND \"PosX\" IN "
                     "(45, 75)"),
              2);
}

TEST_F(PruebaBloques, PegadoCanceladoNoCambiaNada) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    const auto registros = mDibujo.NumeroRegistrosVivos();
    mConectado = true;
    mEntrada.pasos.push_back({27, 65, 200});
    EXPECT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::Anulado);
    EXPECT_TRUE(mConectado);
    EXPECT_EQ(Filas().size(), 7u);
    EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), registros);
}

TEST_F(PruebaBloques, LaCabeceraSePegaUnaVezEnUnEsquemaSinCabecera) {
    const auto cb = Elemento(TClaseElemento::CB, "", 60, 200);
    Seleccionar(30, 180, 90, 220);
    CopiarBloque(*mEsquema);
    Consulta(*mTablas, "DELETE FROM \"Elementos\" WHERE \"ID\" = " + std::to_string(cb.id))
        .ejecutar();
    mDibujo.DeleteEntity("E", cb.handle);
    mEntrada.pasos.push_back({13, 100, 250});
    mEntrada.pasos.push_back({13, 100, 150});
    ASSERT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::Pegado);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'CB' AND "
                     "coalesce(\"Descr\", '') = ''"),
              1);
    EXPECT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::CabeceraRepetida);
    EXPECT_EQ(mEntrada.pasos.size(), 1u); // refused before asking for a point
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = 'CB'"), 1);
}

TEST_F(PruebaBloques, PegadoQueFallaAMitadDejaFilasYDibujoComoEstaban) {
    Seleccionar(40, 90, 90, 110);
    CopiarBloque(*mEsquema);
    Consulta(*mTablas, "CREATE TRIGGER fallo BEFORE INSERT ON \"CabElems\" BEGIN SELECT "
                       "RAISE(ABORT, 'disco lleno'); END")
        .ejecutar();
    const auto registros = mDibujo.NumeroRegistrosVivos();
    const auto filas = Filas().size();
    mEntrada.pasos.push_back({13, 65, 200});
    EXPECT_ANY_THROW(PegarBloque(*mEsquema, mConectado));
    EXPECT_EQ(Filas().size(), filas);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"Cable\""), 3);
    EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), registros);
}

TEST_F(PruebaBloques, BorrarQuitaElBloqueYSusCablesConCadaFilaQueLosNombra) {
    Consulta(*mTablas, "INSERT INTO \"Conexiones\" (\"Esquema\", \"ID\", \"Num\", "
                       "\"IDConectado\") VALUES ('ESQ1', " +
                           std::to_string(r3.id) + ", 1, " + std::to_string(r2.id) + ")")
        .ejecutar();
    Consulta(*mTablas, "INSERT INTO \"Resultado\" (\"Esquema\", \"ID\", \"Num\", \"Banda\") "
                       "VALUES ('ESQ1', " +
                           std::to_string(r1.id) + ", 1, 0)")
        .ejecutar();
    Seleccionar(40, 90, 90, 110);
    ASSERT_TRUE(BorrarBloque(*mEsquema, mConectado));
    EXPECT_FALSE(mConectado);
    EXPECT_FALSE(HayBloqueDe(*mEsquema));
    const auto filas = Filas();
    // R3 and R6 stay with C3, which only passes through; C1 inside and C2 leaving go.
    EXPECT_EQ(filas.size(), 3u);
    EXPECT_TRUE(filas.contains(r3.id));
    EXPECT_TRUE(filas.contains(r6.id));
    EXPECT_TRUE(filas.contains(c3.id));
    for (const auto& h : {r1.handle, r2.handle, c1.handle, c2.handle, mTextoDentro})
        EXPECT_FALSE(Vivo(h)) << h;
    for (const auto& h : {r3.handle, r6.handle, c3.handle, mTextoFuera}) EXPECT_TRUE(Vivo(h)) << h;
    EXPECT_EQ(
        Numero("SELECT COUNT(*) FROM \"CabElems\" WHERE \"IDElem\" = " + std::to_string(r3.id)), 1);
    ComprobarSinHuerfanos();
}

TEST_F(PruebaBloques, BorrarSinVentanaNoCambiaNada) {
    EXPECT_FALSE(BorrarBloque(*mEsquema, mConectado));
    EXPECT_EQ(Filas().size(), 7u);
}

TEST_F(PruebaBloques, CajetinYRejillaVisiblesQuedanFueraDelBloque) {
    mEsquema->DibujarRejillaVertical();
    mEsquema->DibujarCajetinVertical();
    mDibujo.LayerOn("GRID");
    mDibujo.LayerOn("CAJA");
    const auto antes = mDibujo.NumeroRegistrosVivos();
    Seleccionar(0, 0, 210, 297);
    ASSERT_TRUE(BorrarBloque(*mEsquema, mConectado));
    EXPECT_EQ(Filas().size(), 0u);
    std::size_t rejilla = 0;
    for (const Registro& r : mDibujo.Registros())
        if (!r.borrado && (r.descr.starts_with("LINE GRID") || r.descr.starts_with("LINE CAJA")))
            ++rejilla;
    EXPECT_GT(rejilla, 0u);
    EXPECT_LT(mDibujo.NumeroRegistrosVivos(), antes);
}

TEST_F(PruebaBloques, PegarSobreElOrigenYBorrarElConjuntoNoDejaHuerfanos) {
    Seleccionar(10, 80, 190, 120);
    CopiarBloque(*mEsquema);
    mEntrada.pasos.push_back({13, 100, 100});
    ASSERT_EQ(PegarBloque(*mEsquema, mConectado), ResultadoPegado::Pegado);
    EXPECT_EQ(Filas().size(), 14u);
    ComprobarSinHuerfanos();
    ASSERT_TRUE(BorrarBloque(*mEsquema, mConectado));
    EXPECT_EQ(Filas().size(), 0u);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\""), 0);
    ComprobarSinHuerfanos();
}

TEST_F(PruebaBloques, EdicionesAlAzarNuncaDejanHuerfanosEnNingunLado) {
    std::mt19937 azar(20261214);
    std::uniform_real_distribution<double> x(0, 210), y(0, 297);
    std::uniform_int_distribution<int> que(0, 3);
    for (int paso = 0; paso < 40; ++paso) {
        switch (que(azar)) {
        case 0: {
            mEntrada.pasos.push_back({13, x(azar), y(azar)});
            SeleccionarBloque(*mEsquema, x(azar), y(azar));
            break;
        }
        case 1:
            CopiarBloque(*mEsquema);
            break;
        case 2:
            if (PuedePegar(*mTablas)) {
                mEntrada.pasos.push_back({13, x(azar), y(azar)});
                PegarBloque(*mEsquema, mConectado);
            }
            break;
        default:
            BorrarBloque(*mEsquema, mConectado);
            break;
        }
        ComprobarSinHuerfanos();
        if (HasFailure()) {
            ADD_FAILURE() << "tras el paso " << paso;
            return;
        }
    }
}

// ---- Block moves ----------------------------------------------------------------------------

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
        mPuntos.Poner(TClaseElemento::R2, 1, {0, -4, 0});
        mPuntos.Poner(TClaseElemento::R2, 2, {1, 4, 0});
    }
    std::array<double, 4> Linea(const std::string& h, int n) {
        int i = 0;
        for (const Registro& r : mDibujo.Registros())
            if (!r.borrado && r.id == h && r.tipo == TipoRegistro::Linea && i++ == n)
                return {r.vx1, r.vy1, r.vx2, r.vy2};
        return {};
    }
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
    mEntrada.pasos.push_back({13, 75.4, 96.4});
    ASSERT_EQ(MoverBloque(*mEsquema, mPuntos, mConectado), ResultadoMovimientoBloque::Movido);
    const auto filas = Filas();
    EXPECT_EQ(std::tie(filas.at(r1.id).posX, filas.at(r1.id).posY), std::make_tuple(60, 96));
    EXPECT_EQ(std::tie(filas.at(r2.id).posX, filas.at(r2.id).posY), std::make_tuple(90, 96));
    EXPECT_EQ(std::tie(filas.at(r3.id).posX, filas.at(r3.id).posY), std::make_tuple(150, 100));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{50, 86, 100, 106}));
    // C1 between two moved elements is shifted whole.
    EXPECT_EQ(Linea(c1.handle, 0), (std::array<double, 4>{64, 96, 86, 96}));
    EXPECT_EQ(FilaCable(c1.id), (std::array<std::int64_t, 4>{64, 96, 86, 96}));
    // C2 to R3 outside keeps its far end; its tied end follows R2's point 2.
    EXPECT_EQ(FilaCable(c2.id), (std::array<std::int64_t, 4>{94, 96, 146, 100}));
    EXPECT_EQ(Linea(c2.handle, 1), (std::array<double, 4>{120, 100, 146, 100}));
    EXPECT_FALSE(mConectado);
}

TEST_F(PruebaMoverBloque, MovimientoCanceladoNoCambiaNada) {
    Seleccionar(40, 90, 90, 110);
    mConectado = true;
    mEntrada.pasos.push_back({27, 75, 96});
    EXPECT_EQ(MoverBloque(*mEsquema, mPuntos, mConectado), ResultadoMovimientoBloque::Anulado);
    EXPECT_TRUE(mConectado);
    EXPECT_EQ(Filas().at(r1.id).posX, 50);
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{40, 90, 90, 110}));
}

TEST_F(PruebaMoverBloque, PasosFinosConservanElExtremoLejanoDeUnCableAUnElementoTrasElBorde) {
    // R6 crosses the border of this window; C4 from R6 to R1 lies wholly inside it.
    const auto c4 = Cable({{24, 105}, {46, 105}, {46, 100}}, r6.id, 2, r1.id, 1, 1);
    Seleccionar(21, 90, 90, 110);
    ASSERT_EQ(DesplazarBloque(*mEsquema, mPuntos, 3, 0, mConectado),
              ResultadoMovimientoBloque::Movido);
    const auto filas = Filas();
    EXPECT_EQ(filas.at(r1.id).posX, 53);
    EXPECT_EQ(filas.at(r6.id).posX, 20);
    EXPECT_EQ(FilaCable(c4.id), (std::array<std::int64_t, 4>{24, 105, 49, 100}));
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{24, 90, 93, 110}));
}

TEST_F(PruebaMoverBloque, PasoFinoDeUnElementoArrastraLosExtremosDeSusCables) {
    ASSERT_TRUE(DesplazarElemento(*mEsquema, mPuntos, compartido::HexAEntero(r2.handle), -3, 3,
                                  mConectado));
    const auto filas = Filas();
    EXPECT_EQ(std::tie(filas.at(r2.id).posX, filas.at(r2.id).posY), std::make_tuple(77, 103));
    EXPECT_EQ(FilaCable(c1.id), (std::array<std::int64_t, 4>{54, 100, 73, 103}));
    EXPECT_EQ(FilaCable(c2.id)[0], 81);
    EXPECT_FALSE(DesplazarElemento(*mEsquema, mPuntos, 0x7FFFFF, 1, 1, mConectado));
}

} // namespace
