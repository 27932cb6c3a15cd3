// Placing symbols, texts and cables on a page, and the entity queries on what was placed.
#include "vorn/modelo/Colocacion.h"

#include "vorn/modelo/Cables.h"

#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/PreparacionCalculo.h"
#include "vorn/modelo/Simbolos.h"
#include "vorn/modelo/TablasEsquema.h"

#include "EsquemaDePrueba.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>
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

TEST(ReglasColocacion, ElAjusteALaRejillaTruncaYSeAnclaEn297) {
    // enY picks AjustarYAGrid instead of AjustarXAGrid; valor, paso and esperado are integer
    // drawing units.
    struct Caso {
        bool enY;
        std::int32_t valor, paso, esperado;
    };
    // The rows fit one rule: x is split by paso into a truncated quotient and a remainder. A
    // remainder below the integer half step (2 for a step of 5) drops to the lower multiple, one
    // above goes up, and one exactly at half leaves the value, so 12 stays while 13 becomes 15.
    // Negatives go toward zero, so −13 gives −10. y uses the same rule on 297 − y: 290 gives 7,
    // which rises to 10, hence 287. A step of 0 leaves either value untouched.
    const Caso casos[] = {
        {false, 14, 10, 10}, {false, 16, 10, 20},   {false, 15, 10, 15},  {false, -5, 10, 0},
        {false, -9, 10, 0},  {false, -13, 10, -10}, {false, 12, 5, 12},   {false, 13, 5, 15},
        {false, 40, 0, 40},  {true, 290, 10, 287},  {true, 294, 10, 297}, {true, 292, 10, 292},
        {true, 7, 10, 7},    {true, 203, 10, 207},  {true, 100, 0, 100},  {true, 296, 5, 297},
    };
    for (const auto& c : casos) {
        const auto r = c.enY ? AjustarYAGrid(c.valor, c.paso) : AjustarXAGrid(c.valor, c.paso);
        EXPECT_EQ(r, c.esperado) << (c.enY ? "y " : "x ") << c.valor << " paso " << c.paso;
    }
}

TEST(ReglasColocacion, ElRedondeoLlevaLasMitadesAPar) {
    // Halves go to the even neighbour, 2.5 and −2.5 to 2 and −2, other fractions to the nearest,
    // −0.6 to −1; AjustarX and AjustarY on a double round the same way.
    const std::pair<double, std::int32_t> casos[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},  {-2.5, -2},
                                                     {3.49, 3}, {-0.6, -1}, {10.5, 10}};
    for (auto [v, esperado] : casos) {
        EXPECT_EQ(Redondear(v), esperado) << v;
        EXPECT_EQ(AjustarX(v), esperado) << v;
        EXPECT_EQ(AjustarY(v), esperado) << v;
    }
}

TEST(ReglasColocacion, ValoresDeInsercionPorClaseYCorte) {
    using K = TClaseElemento;
    struct Caso {
        bool creacion;
        K clase;
        const char *ref, *etiqueta, *esperado;
    };
    // Every placement result here is eight characters or fewer, and both longer joins come back as
    // their first eight: "?|A12345|?" loses its tail and "1234|R1234567" ends at R12. AM and A2
    // carry a third "?" field, A3 and R2 do not, and CB gives only its label. Creation prefixes
    // the PI and PO reference with "Pág. " and drops the last letter of a twelve-letter label.
    const Caso casos[] = {
        {false, K::AM, "?", "A12", "?|A12|?"},
        {false, K::AM, "?", "A12345", "?|A12345"},
        {false, K::A2, "?", "A1", "?|A1|?"},
        {false, K::A3, "?", "A1", "?|A1"},
        {false, K::CB, "", "Cabecera", "Cabecera"},
        {false, K::R2, "?", "R1", "?|R1"},
        {false, K::R2, "1234", "R1234567", "1234|R12"},
        {true, K::PI, "3", "P1", "Pág. 3|P1"},
        {true, K::PO, "12", "ABCDEFGHIJKL", "Pág. 12|ABCDEFGHIJK"},
        {true, K::CB, "", "Cabecera", "Cabecera"},
        {true, K::D2, "D201", "D7", "D201|D7"},
    };
    for (const auto& c : casos) {
        const std::string r = c.creacion ? ValoresCreacion(c.clase, c.ref, c.etiqueta)
                                         : ValoresColocacion(c.clase, c.ref, c.etiqueta);
        EXPECT_EQ(r, c.esperado) << c.ref << " " << c.etiqueta;
    }
}

TEST(ReglasColocacion, NumerosDeEtiquetaDeUnaFamilia) {
    // A number is read only from the family letter followed by digits alone: a bare "R" counts as
    // 0 and leading zeros are dropped. A lower-case letter, other letters or empty text give none,
    // and nine digits are accepted while ten are not.
    const std::pair<const char*, std::optional<std::int64_t>> casos[] = {
        {"R10", 10},
        {"R", 0},
        {"R01", 1},
        {"Rack", std::nullopt},
        {"r5", std::nullopt},
        {"", std::nullopt},
        {"R123456789", 123456789},
        {"R1234567890", std::nullopt}};
    for (auto [descr, esperado] : casos) EXPECT_EQ(NumeroDeEtiqueta(descr, 'R'), esperado) << descr;
}

// ---- On a page ------------------------------------------------------------------------------

class PruebaColocacion : public prueba::PruebaEsquemaEnDisco {
protected:
    void SetUp() override {
        PruebaEsquemaEnDisco::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this check stops
        // the rest of the setup; page 1 is prepared because every row and symbol here sits on page
        // 1.
        if (HasFatalFailure()) return;
        mEsquema->PrepararPagina(1);
    }

    // The condition is pasted into the SQL text; the default "1 = 1" counts every row of every
    // schema.
    int Filas(const std::string& donde = "1 = 1") {
        return int(Consulta(*mTablas, "SELECT COUNT(*) FROM \"Elementos\" WHERE " + donde)
                       .escalar()
                       .comoEntero());
    }
    // Every seeded row gets class R2 and page 1 whatever its label, so label families can be mixed
    // freely; the schema code is a parameter so other schemas and padded codes can be seeded.
    void Fila(const char* codigo, int id, const char* descr) {
        Consulta q(*mTablas, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", "
                             "\"Clase\", \"Pagina\") VALUES (?, ?, ?, 'R2', 1)");
        q.param(1, Valor(codigo)).param(2, Valor(id)).param(3, Valor(descr)).ejecutar();
    }
    // Live "E" records of an entity.
    std::vector<Registro> Registros(const std::string& h) const {
        std::vector<Registro> r;
        // Deleted records and Atributo and Vertice records are skipped, so the counts below see
        // only the entity's drawn parts such as lines and circles.
        for (const Registro& reg : mDibujo.Registros())
            if (!reg.borrado && reg.id == h && reg.tipo != TipoRegistro::Atributo &&
                reg.tipo != TipoRegistro::Vertice)
                r.push_back(reg);
        return r;
    }
    // Handles are hexadecimal text; the entity queries take them as integers.
    std::int32_t Entero(const std::string& h) { return compartido::HexAEntero(h); }

    CodigoEsquema mCodigo{"ESQ1"};
};

TEST_F(PruebaColocacion, LaEtiquetaNuevaEsElSiguienteNumeroDeLaFamilia) {
    Fila("ESQ1", 1, "R1");
    Fila("ESQ1", 2, "R2");
    Fila("ESQ1", 3, "R10");
    Fila("ESQ1", 4, "Rack");
    Fila("ESQ1", 5, "A1");
    Fila("ESQ1", 6, "A4");
    Fila("ESQ1", 7, "A7");
    Fila("ESQ1", 8, "Antena");
    Fila("ESQ1", 9, "D1234567890");
    Fila("OTRO", 1, "R50");
    // The next label is one past the largest number of the family in this schema. R1, R2 and R10
    // give R11 by value, not by text order; Rack and Antena are ignored, and R50 of schema OTRO
    // does not count. Class R3 shares family R with the seeded R2 rows.
    EXPECT_EQ(NombreNuevoElemento(*mTablas, mCodigo, TClaseElemento::R3), "R11");
    EXPECT_EQ(NombreNuevoElemento(*mTablas, mCodigo, TClaseElemento::AM), "A8");
    // D1234567890 has ten digits, too many to be read, so family D starts at D1, as T does with no
    // rows at all.
    EXPECT_EQ(NombreNuevoElemento(*mTablas, mCodigo, TClaseElemento::D2), "D1");
    EXPECT_EQ(NombreNuevoElemento(*mTablas, mCodigo, TClaseElemento::T), "T1");
    // MaximoID is 0 for a schema with no rows.
    EXPECT_EQ(MaximoID(*mTablas, mCodigo), 9);
    EXPECT_EQ(MaximoID(*mTablas, CodigoEsquema("NADA")), 0);
}

TEST_F(PruebaColocacion, ElMayorIdComparaLosCodigosRecortados) {
    Fila("ESQ1", 4, "R1");
    // Codes with surrounding spaces count as ESQ1, giving 15, while ESQ1X and ESQ are other
    // schemas despite their larger IDs or shared prefix.
    Fila("ESQ1 ", 12, "R2");
    Fila(" ESQ1", 15, "R3");
    Fila("ESQ1X", 99, "R4");
    Fila("ESQ", 98, "R5");
    EXPECT_EQ(MaximoID(*mTablas, mCodigo), 15);
}

TEST_F(PruebaColocacion, ElElementoCreadoTomaElSiguienteIdOElDado) {
    Fila("OTRO", 40, "R1");
    // ID 0 asks for the next free one, 1, since the 40 of schema OTRO is ignored; an explicit ID
    // such as 25 is kept as given.
    const auto a = CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::R2, "R201", "R1",
                                 90, 20.5, 30.4);
    const auto b =
        CrearElemento(*mEsquema, *mTablas, mCodigo, 25, TClaseElemento::PO, "3", "P1", 0, 60, 60);
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(b.id, 25);
    // mConectado false means the connections were marked changed, which a creation does.
    EXPECT_FALSE(mConectado);
    Consulta q(*mTablas, "SELECT \"Descr\", \"Clase\", \"AutoM\", \"Ref\", \"Ref2\", \"Pagina\", "
                         "\"PosX\", \"PosY\", \"Angulo\", \"Longitud\", \"IDOCX\" FROM "
                         "\"Elementos\" WHERE \"Esquema\" = 'ESQ1' AND \"ID\" = 1");
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoTexto(), "R1");
    EXPECT_EQ(q.valor(1).comoTexto(), "R2");
    EXPECT_TRUE(q.valor(2).comoLogico());
    EXPECT_EQ(q.valor(3).comoTexto(), "R201");
    EXPECT_EQ(q.valor(4).comoTexto(), "?");
    EXPECT_EQ(q.valor(5).comoEntero(), 1);
    // 20.5 and 30.4 are stored as 20 and 30, matching the half-to-even rounding above; Longitud
    // stays 0 for an element that is not a cable, and IDOCX ties the row to the drawn symbol's
    // handle.
    EXPECT_EQ(q.valor(6).comoEntero(), 20);
    EXPECT_EQ(q.valor(7).comoEntero(), 30);
    EXPECT_EQ(q.valor(8).comoEntero(), 90);
    EXPECT_EQ(q.valor(9).comoReal(), 0.0);
    EXPECT_EQ(q.valor(10).comoTexto(), a.handle);
    EXPECT_EQ(ClaseEntidad(*mEsquema, Entero(a.handle)), "R2");
    // For a PO the reference comes out in the PAG attribute with the "Pág. " prefix and the label
    // in NUM, as ValoresCreacion joins them.
    EXPECT_EQ(LeerAtributo(*mEsquema, Entero(b.handle), "PAG"), "Pág. 3");
    EXPECT_EQ(LeerAtributo(*mEsquema, Entero(b.handle), "NUM"), "P1");
}

TEST_F(PruebaColocacion, UnaFilaRechazadaNoDejaSimbolo) {
    CrearElemento(*mEsquema, *mTablas, mCodigo, 7, TClaseElemento::R2, "?", "R1", 0, 20, 20);
    const auto antes = mDibujo.NumeroRegistrosVivos();
    const auto ultimo = mDibujo.UltimoHandle();
    // ID 7 already exists in the schema, so the insert throws, and the symbol drawn for it must be
    // taken away again.
    EXPECT_ANY_THROW(
        CrearElemento(*mEsquema, *mTablas, mCodigo, 7, TClaseElemento::R3, "?", "R2", 0, 40, 40));
    EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), antes);
    // ultimo + 1 is the handle the refused symbol would have taken; no live record may keep it.
    EXPECT_TRUE(Registros(compartido::EnteroAHex(std::int32_t(ultimo + 1))).empty());
    EXPECT_EQ(Filas(), 1);
}

TEST_F(PruebaColocacion, UnCableEsUnaEntidadConSusDosFilas) {
    // An empty handle starts a new entity and returns its handle; passing that handle back adds
    // the second segment to the same entity.
    std::string h = DibujarTramoCable(mDibujo, "", 10, 10, 30, 10);
    EXPECT_EQ(DibujarTramoCable(mDibujo, h, 30, 10, 30, 50), h);
    // Besides its Elementos row the cable gets a row in table Cable, whose Pos2Y holds the end
    // point's y, 50.
    const auto id = CrearCable(*mEsquema, *mTablas, mCodigo, 0, "5101", 12.5, h, 10, 10, 30, 50);
    EXPECT_EQ(id, 1);
    int lineas = 0, circulos = 0;
    for (const auto& r : Registros(h)) {
        lineas += r.tipo == TipoRegistro::Linea;
        circulos += r.tipo == TipoRegistro::Circulo;
    }
    EXPECT_EQ(lineas, 2);
    // Two segments give two lines and three circles, all under the one handle.
    EXPECT_EQ(circulos, 3);
    EXPECT_EQ(ClaseEntidad(*mEsquema, Entero(h)), "CC");
    EXPECT_EQ(TipoEntidad(*mEsquema, Entero(h)), 'C');
    EXPECT_EQ(Filas("\"Clase\" = 'CC' AND \"Longitud\" = 12.5 AND \"IDOCX\" = '" + h + "'"), 1);
    EXPECT_EQ(Consulta(*mTablas, "SELECT \"Pos2Y\" FROM \"Cable\" WHERE \"ID\" = 1")
                  .escalar()
                  .comoEntero(),
              50);
}

TEST_F(PruebaColocacion, ElPuntoElegidoSeRedondeaYSeAjustaAlAlinear) {
    mOpciones.AlinearAGrid = true;
    // Each step is a key, a point and an optional action; 13 is the accept key and 27 cancels.
    // 14.4 and 290.2 round to 14 and 290, which the grid then moves to 10 and 287, as in the
    // step-10 rows of the grid test.
    mEntrada.pasos = {{13, 14.4, 290.2, {}}};
    const auto p = ColocarElemento(*mEsquema, TClaseElemento::AM, "?", "A12");
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 287);
    ASSERT_FALSE(p.handle.empty());
    EXPECT_FALSE(mConectado);
    EXPECT_FALSE(mEsquema->Colocando);
    EXPECT_EQ(LeerAtributo(*mEsquema, Entero(p.handle), "REF2"), "?");
    EXPECT_EQ(TipoEntidad(*mEsquema, Entero(p.handle)), 'A');
}

TEST_F(PruebaColocacion, UnaEntradaCanceladaOTerminadaNoColocaNada) {
    // The first call is cancelled by 27. In the second, the action ends placing during the step,
    // so the point is still reported (b.x is 60) but nothing is drawn; mConectado stays true
    // because nothing changed.
    mEntrada.pasos = {{27, 50, 50, {}}, {13, 60, 60, [this] { mEsquema->FinColocacion(); }}};
    const auto antes = mDibujo.NumeroRegistrosVivos();
    const auto a = ColocarElemento(*mEsquema, TClaseElemento::R2, "?", "R1");
    const auto b = ColocarElemento(*mEsquema, TClaseElemento::R2, "?", "R1");
    EXPECT_TRUE(a.handle.empty());
    EXPECT_TRUE(b.handle.empty());
    EXPECT_EQ(b.x, 60);
    EXPECT_TRUE(mConectado);
    EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), antes);
}

// The accept key repeats the last point: an element of the page already standing exactly there
// is named and nothing goes over it. A cable's row, another page or another point is no bar.
TEST_F(PruebaColocacion, UnPuntoOcupadoPorUnElementoDeLaPaginaNoColocaNada) {
    Consulta(*mTablas, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", \"Clase\", "
                       "\"Pagina\", \"PosX\", \"PosY\") VALUES ('ESQ1', 1, 'R1', 'R2', 1, 50, 60), "
                       "('ESQ1', 2, NULL, 'CC', 1, 80, 60), ('ESQ1', 3, 'R3', 'R2', 2, 110, 60)")
        .ejecutar();
    struct Caso {
        double x, y;
        std::optional<std::string> ocupadoPor;
    };
    // (50.4, 59.6) rounds to (50, 60), where R1 stands; (80, 60) holds only a CC row, (110, 60)
    // lies on page 2 and (50, 61) is another point.
    const Caso casos[] = {{50.4, 59.6, "R1"}, {80, 60, {}}, {110, 60, {}}, {50, 61, {}}};
    for (const auto& c : casos) {
        mEntrada.pasos = {{13, c.x, c.y, {}}};
        // Reset each round so that a placement shows as mConectado going false; an occupied point
        // leaves it true.
        mConectado = true;
        bool abierta = false;
        const auto antes = mDibujo.NumeroRegistrosVivos();
        const auto p =
            ColocarElemento(*mEsquema, TClaseElemento::R2, "?", "R9", [&] { abierta = true; });
        EXPECT_EQ(p.ocupadoPor, c.ocupadoPor) << c.x << " " << c.y;
        EXPECT_EQ(p.handle.empty(), c.ocupadoPor.has_value()) << c.x << " " << c.y;
        EXPECT_EQ(abierta, !c.ocupadoPor) << c.x << " " << c.y;
        EXPECT_EQ(mConectado, c.ocupadoPor.has_value()) << c.x << " " << c.y;
        if (c.ocupadoPor) {
            EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), antes);
        }
        EXPECT_FALSE(mEsquema->Colocando);
    }
}

TEST_F(PruebaColocacion, UnTextoDeAlturaCeroSeColocaConAlturaDos) {
    // 100.6 rounds to 101, read back as VX1; height 0 is stored as RAD 2.
    mEntrada.pasos = {{13, 100.6, 100, {}}};
    const std::string h = ColocarTexto(*mEsquema, 0, "Portal 1");
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(LeerCampoEntidad(*mEsquema, Entero(h), "RAD"), "2");
    EXPECT_EQ(LeerCampoEntidad(*mEsquema, Entero(h), "TEXT"), "Portal 1");
    EXPECT_EQ(LeerCampoEntidad(*mEsquema, Entero(h), "VX1"), "101");
    EXPECT_EQ(TipoEntidad(*mEsquema, Entero(h)), 'T');
    EXPECT_EQ(ClaseEntidad(*mEsquema, Entero(h)), "TX");
    // A text is only drawn and adds no row to Elementos.
    EXPECT_EQ(Filas(), 0);
}

TEST_F(PruebaColocacion, ClaseDeCadaEntidad) {
    using K = TClaseElemento;
    // AM, A2 and A3 get their own entity letters A, M and R; every other class tried gives E.
    const std::pair<K, char> casos[] = {{K::AM, 'A'}, {K::A2, 'M'}, {K::A3, 'R'},
                                        {K::R2, 'E'}, {K::CB, 'E'}, {K::T, 'E'}};
    double x = 20;
    for (auto [clase, tipo] : casos) {
        const auto e = CrearElemento(*mEsquema, *mTablas, mCodigo, 0, clase, "?", "X1", 0, x, 100);
        EXPECT_EQ(TipoEntidad(*mEsquema, Entero(e.handle)), tipo) << CodigoClase(clase);
        EXPECT_EQ(ClaseEntidad(*mEsquema, Entero(e.handle)), CodigoClase(clase));
        x += 30;
    }
    // A handle with no entity gives a space, an empty class and an empty field.
    EXPECT_EQ(TipoEntidad(*mEsquema, 0x7FFFFFF0), ' ');
    EXPECT_EQ(ClaseEntidad(*mEsquema, 0x7FFFFFF0), "");
    EXPECT_EQ(LeerCampoEntidad(*mEsquema, 0x7FFFFFF0, "TEXT"), "");
    // The selection window is "B" whatever its polygon.
    mDibujo.BeginPolygon("", 1);
    mDibujo.AddVertex(0, 0);
    mDibujo.AddVertex(10, 0);
    mDibujo.AddVertex(10, 10);
    const std::string ventana = mDibujo.GetHandle();
    // The polygon counts as the window only while HayBloque is set and IdBloque holds its handle.
    mEsquema->HayBloque = true;
    mEsquema->IdBloque = ventana;
    EXPECT_EQ(TipoEntidad(*mEsquema, Entero(ventana)), 'B');
}

TEST_F(PruebaColocacion, LaAperturaSigueAlZoom) {
    // The factor goes in through mEntrada.factor and is read back by Zoom; factors 0, 1 and −1
    // give 10, 20 and 5, doubling per step, and −3 gives 2.
    const std::pair<double, int> casos[] = {{0, 10}, {1, 20}, {-1, 5}, {-3, 2}};
    for (auto [f, apertura] : casos) {
        mEntrada.factor = f;
        EXPECT_EQ(AperturaSeleccion(Zoom(*mEsquema)), apertura) << f;
    }
}

TEST_F(PruebaColocacion, LaEntidadEnUnPuntoCuentaCadaManejadorUnaVez) {
    const auto e =
        CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::R2, "?", "R1", 0, 100, 100);
    // A second outline drawn later, as after a turn, must not count the element twice.
    DibujarContorno(mDibujo, e.handle, 90, 100, 100, TClaseElemento::R2);
    // Both outlines share e.handle, so counting by handle gives 1.
    EXPECT_EQ(ContarEntidades(*mEsquema, 100, 100), 1);
    EXPECT_EQ(EntidadEnPunto(*mEsquema, 100, 100, 1), Entero(e.handle));
    // The last argument is a 1-based position among the entities found; past the count, or at an
    // empty spot, the result is −1.
    EXPECT_EQ(EntidadEnPunto(*mEsquema, 100, 100, 2), -1);
    EXPECT_EQ(EntidadEnPunto(*mEsquema, 200, 200, 1), -1);
    // The drawing's aperture is back at 0 once the queries are done.
    EXPECT_EQ(mDibujo.Aperture(), 0);
}

TEST_F(PruebaColocacion, LosAtributosSeLeenYEscribenPorEtiquetaSinMoverLaPosicion) {
    const auto e =
        CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::AM, "?", "A1", 0, 100, 100);
    mDibujo.First();
    // The cursor position is taken after First so the reads and writes can be shown to leave it
    // where it was.
    const auto posicion = mDibujo.GetPosition();
    EscribirAtributo(*mEsquema, Entero(e.handle), "REF2", "F100");
    EXPECT_EQ(mDibujo.GetPosition(), posicion);
    EXPECT_EQ(LeerAtributo(*mEsquema, Entero(e.handle), "REF2"), "F100");
    EXPECT_EQ(LeerAtributo(*mEsquema, Entero(e.handle), "DESCR"), "A1");
    EXPECT_EQ(mDibujo.GetPosition(), posicion);
    // An unknown tag reads as empty text.
    EXPECT_EQ(LeerAtributo(*mEsquema, Entero(e.handle), "NADA"), "");
}

TEST_F(PruebaColocacion, QuitarColoresSoloTocaFilasColoreadas) {
    Fila("ESQ1", 1, "R1");
    Fila("ESQ1", 2, "R2");
    Consulta(*mTablas, "UPDATE \"Elementos\" SET \"Color\" = -1").ejecutar();
    // With every row already at −1 the call changes nothing.
    QuitarColoresElementos(*mTablas, mCodigo);
    EXPECT_EQ(Filas("\"Color\" = -1"), 2);
    // Row 2 is given colour 8, and calling once more brings it back to −1.
    Consulta(*mTablas, "UPDATE \"Elementos\" SET \"Color\" = 8 WHERE \"ID\" = 2").ejecutar();
    QuitarColoresElementos(*mTablas, mCodigo);
    EXPECT_EQ(Filas("\"Color\" = -1"), 2);
}

TEST_F(PruebaColocacion, ElDibujoMuestraLaMarcaQueGuardaLaFila) {
    const auto e =
        CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::T, "?", "T1", 0, 100, 100);
    // Writes the colour to every row, lets the schema apply stored colours to the drawing, and
    // returns the colour of the element's first live record.
    auto guardar = [&](int color) {
        Consulta(*mTablas, "UPDATE \"Elementos\" SET \"Color\" = ?")
            .param(1, Valor(color))
            .ejecutar();
        mEsquema->AplicarColores();
        return Registros(e.handle).front().color;
    };
    for (int rol :
         {kColorError, kColorMejorBandaV, kColorPeorBandaV, kColorMejorFI, kColorPeorFI}) {
        EXPECT_EQ(guardar(IndicesColor[rol]), IndicesColor[rol]) << rol;
        // As after a new solve that no longer marks the element.
        EXPECT_EQ(guardar(-1), plataforma::cad::kColorPorCapa) << rol;
    }
    // A colour that is no mark stays.
    mDibujo.SetEntityColor(e.handle, IndicesColor[kColorMoviendo]);
    EXPECT_EQ(guardar(-1), IndicesColor[kColorMoviendo]);
}

TEST_F(PruebaColocacion, LaEntidadBorradaSaleDelDibujo) {
    const auto e =
        CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::R2, "?", "R1", 0, 100, 100);
    // Deleting removes every live record of the handle, so its attributes read empty afterwards.
    BorrarEntidad(*mEsquema, Entero(e.handle));
    EXPECT_TRUE(Registros(e.handle).empty());
    EXPECT_EQ(LeerAtributo(*mEsquema, Entero(e.handle), "DESCR"), "");
}

// ---- Cables drawn between connection points ----------------------------------------------------

class PruebaCable : public PruebaColocacion {
protected:
    void SetUp() override {
        PruebaColocacion::SetUp();
        // Each point is a flag followed by x and y offsets from the element's position; going by
        // the refusals tested below, 1 marks an output and 0 an input. With the amplifier at (100,
        // 100), its point 3 lies at (100, 96) and its point 1 at (100, 104); the splitter at (100,
        // 140) has input 1 at (100, 144) and output 2 at (104, 140).
        mPuntos.Poner(TClaseElemento::AM, 1, {0, 0, 4});
        mPuntos.Poner(TClaseElemento::AM, 3, {1, 0, -4});
        mPuntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
        mPuntos.Poner(TClaseElemento::R2, 2, {1, 4, 0});
        // The amplifier takes ID 1 and the splitter ID 2, the IDElem values checked in the link
        // rows.
        mAmplificador = CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::AM, "?",
                                      "A1", 0, 100, 100);
        mRepartidor = CrearElemento(*mEsquema, *mTablas, mCodigo, 0, TClaseElemento::R2, "?", "R1",
                                    0, 100, 140);
        // Set after the two creations so each test sees only what the cable does to it.
        mConectado = true;
    }
    CableDibujado Dibujar(std::deque<EntradaFija::Paso> pasos, bool ortogonal = false) {
        mEntrada.pasos = std::move(pasos);
        // 9 is the ID the new cable gets, seen as IDCable in CabElems.
        return DibujarCable(*mEsquema, *mTablas, mCodigo, mPuntos, 9, ortogonal);
    }
    int Enlaces() {
        return int(Consulta(*mTablas, "SELECT COUNT(*) FROM \"CabElems\"").escalar().comoEntero());
    }
    TTablaPuntosConexion mPuntos;
    ElementoCreado mAmplificador, mRepartidor;
};

TEST_F(PruebaCable, ElCableAceptadoAcabaEnLosPuntosExactosYEnlazaAmbosExtremos) {
    // The first pick (101, 97) is taken to the amplifier's output (100, 96), the middle pick
    // (100.4, 120) is a bend, the third (99, 143) goes to the splitter's input (100, 144), and 27
    // ends the cable.
    const auto c =
        Dibujar({{13, 101, 97, {}}, {13, 100.4, 120, {}}, {13, 99, 143, {}}, {27, 0, 0, {}}});
    ASSERT_FALSE(c.handle.empty());
    EXPECT_TRUE(c.mensaje.empty());
    EXPECT_EQ(std::tie(c.x1, c.y1, c.x2, c.y2), std::make_tuple(100, 96, 100, 144));
    EXPECT_FALSE(mConectado);
    int lineas = 0, circulos = 0;
    for (const auto& r : Registros(c.handle)) {
        lineas += r.tipo == TipoRegistro::Linea;
        circulos += r.tipo == TipoRegistro::Circulo;
    }
    EXPECT_EQ(lineas, 2);
    EXPECT_EQ(circulos, 3);
    Consulta q(*mTablas, "SELECT \"IDElem\", \"IDCable\", \"Toma\", \"PuntaCable\" FROM "
                         "\"CabElems\" ORDER BY \"PuntaCable\"");
    ASSERT_TRUE(q.siguiente());
    // Ordered by PuntaCable: the amplifier's point 3 at the start, then the splitter's point 1 at
    // end 2.
    EXPECT_EQ(q.valor(0).comoEntero(), 1);
    EXPECT_EQ(q.valor(1).comoEntero(), 9);
    EXPECT_EQ(q.valor(2).comoEntero(), 3);
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoEntero(), 2);
    EXPECT_EQ(q.valor(2).comoEntero(), 1);
    EXPECT_EQ(q.valor(3).comoEntero(), 2);
}

TEST_F(PruebaCable, LosCablesRechazadosNoDejanNadaYDicenPorQue) {
    struct Caso {
        std::deque<EntradaFija::Paso> pasos;
        const char* mensaje;
    };
    // The first case is a single pick away from any connection, refused before anything is drawn.
    // The others are a second pick on no element, output to output from (100, 96) to (104, 140),
    // and input to input from (100, 104) to (100, 144).
    const std::vector<Caso> casos = {
        {{{13, 50, 50, {}}}, "Debe pulsar sobre una conexion de un elemento"},
        {{{13, 100, 96, {}}, {13, 160, 96, {}}, {27, 0, 0, {}}},
         "Debe pulsar sobre una conexion de otro elemento"},
        {{{13, 100, 96, {}}, {13, 104, 140, {}}, {27, 0, 0, {}}},
         "No se pueden unir dos tomas de salida."},
        {{{13, 100, 104, {}}, {13, 100, 144, {}}, {27, 0, 0, {}}},
         "No se pueden unir dos tomas de entrada."},
    };
    // Taken once: after each refusal the drawing must be back at exactly this count.
    const auto vivos = mDibujo.NumeroRegistrosVivos();
    for (const auto& c : casos) {
        mConectado = true;
        const auto r = Dibujar(c.pasos);
        EXPECT_TRUE(r.handle.empty()) << c.mensaje;
        EXPECT_EQ(r.mensaje, c.mensaje);
        EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), vivos) << c.mensaje;
        EXPECT_FALSE(mEsquema->Colocando);
        // Taking away the segments drawn before the refusal is an entity deletion, which
        // marks the connections changed as every one does; with none drawn nothing changed.
        EXPECT_EQ(mConectado, c.pasos.size() == 1) << c.mensaje;
    }
    EXPECT_EQ(Enlaces(), 0);
}

TEST_F(PruebaCable, UnSegundoCableAUnPuntoOcupadoSeQuita) {
    ASSERT_FALSE(Dibujar({{13, 100, 96, {}}, {13, 100, 144, {}}, {27, 0, 0, {}}}).handle.empty());
    const auto vivos = mDibujo.NumeroRegistrosVivos();
    // Starting from the splitter's input, already linked by the first cable, the second cable is
    // refused and removed, and the first cable's two links stay.
    const auto r = Dibujar({{13, 100, 144, {}}, {13, 100, 96, {}}, {27, 0, 0, {}}});
    EXPECT_TRUE(r.handle.empty());
    EXPECT_EQ(r.mensaje, "No se pueden conectar dos cables a una misma toma.");
    EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), vivos);
    EXPECT_EQ(Enlaces(), 2);
}

TEST_F(PruebaCable, LosTramosOrtogonalesSiguenLaReglaDelCodo) {
    // From the amplifier's output (100, 96): 30 degrees runs horizontally, then down, then
    // across to a pick near the splitter's input, which the last segment is snapped to.
    const auto c = Dibujar({{13, 100, 96, {}},
                            {13, 120, 107.5, {}},
                            {13, 121, 144, {}},
                            {13, 101, 142, {}},
                            {27, 0, 0, {}}},
                           true);
    // The expected lines keep x 120 although the third pick is at 121, and they end at (100, 144),
    // the splitter's input, although the last pick is (101, 142).
    ASSERT_FALSE(c.handle.empty()) << c.mensaje;
    std::vector<std::array<double, 4>> lineas;
    for (const auto& r : Registros(c.handle))
        if (r.tipo == TipoRegistro::Linea) lineas.push_back({r.vx1, r.vy1, r.vx2, r.vy2});
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0], (std::array<double, 4>{100, 96, 120, 96}));
    EXPECT_EQ(lineas[1], (std::array<double, 4>{120, 96, 120, 144}));
    EXPECT_EQ(lineas[2], (std::array<double, 4>{120, 144, 100, 144}));
}

} // namespace
