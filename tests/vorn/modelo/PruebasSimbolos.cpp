// Element symbols, outlines and palette on the headless drawing control.
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Simbolos.h"

#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/catalogo/PatillasSimbolo.h"
#include "plataforma/cad/Dibujo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <unistd.h>

using namespace vorn;
using plataforma::cad::Dibujo;
using plataforma::cad::ElementoBloque;
using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using K = TClaseElemento;

namespace {

// The fixture creates a drawing in a temporary folder for each process and sets layer, colour and
// line type as the page set-up does. It then defines a block for every kind. TearDown closes the
// drawing before removing its folder.
class SimbolosPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        mCarpeta = std::filesystem::temp_directory_path() /
                   ("pruebas_simbolos_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mCarpeta);
        d.SetCreateOption(1);
        d.CreateDrawing((mCarpeta / "SI100").string(), 20);
        // As the page set-up leaves the control before the symbols are defined.
        d.SetLayer("0");
        d.SetColor(0);
        d.SetLineType(0);
        // Kind 0 is included, so every value below kNumClases gets a block definition.
        for (int k = 0; k < kNumClases; ++k) DefinirSimbolo(d, static_cast<K>(k));
    }
    void TearDown() override {
        d.CerrarDibujo();
        std::filesystem::remove_all(mCarpeta);
    }

    // Throws with the class code instead of returning null, so a missing block fails the test and
    // is never dereferenced.
    const plataforma::cad::Bloque& Bloque(K clase) {
        const auto* b = d.BuscarBloque(CodigoClase(clase));
        if (!b) throw std::runtime_error("sin bloque " + CodigoClase(clase));
        return *b;
    }

    // Records of the outline of a handle: the polygon's colour and its vertices in order.
    struct Contorno {
        int poligonos = 0;
        int color = -1;
        std::vector<std::array<double, 2>> vertices;
    };
    // Scans every record that is not deleted and has handle h. It counts Poligono records, keeps
    // the colour of the last one, and collects the Vertice points in record order, so a closed
    // outline repeats its first vertex at the end.
    Contorno ContornoDe(const std::string& h) {
        Contorno c;
        for (const Registro& r : d.Registros()) {
            if (r.borrado || r.id != h) continue;
            if (r.tipo == TipoRegistro::Poligono) {
                ++c.poligonos;
                c.color = r.color;
            } else if (r.tipo == TipoRegistro::Vertice) {
                c.vertices.push_back({r.vx1, r.vy1});
            }
        }
        return c;
    }

    std::filesystem::path mCarpeta;
    Dibujo d;
};

// The expected contents of a kind's block: its line count, its circle count and its attribute tags
// in order.
struct Firma {
    K clase;
    int lineas;
    int circulos;
    std::vector<std::string> etiquetas;
};

} // namespace

// PrepararColores sets a white background and the palette entries checked below; IndicesColor maps
// the solver's colour slots to those palette entries.
TEST(Paleta, ColoresYPosiciones) {
    Dibujo d;
    PrepararColores(d);
    EXPECT_EQ(d.ColorFondo(), (plataforma::cad::ColorRGB{255, 255, 255}));
    const std::map<int, plataforma::cad::ColorRGB> esperados = {
        {6, {255, 255, 255}}, {1, {0, 0, 0}},       {3, {0, 0, 128}},  {2, {0, 0, 0}},
        {4, {0, 128, 128}},   {5, {128, 128, 128}}, {12, {0, 0, 255}}, {10, {192, 192, 192}},
        {7, {0, 0, 0}},       {8, {255, 0, 0}},     {9, {0, 128, 0}}};
    for (const auto& [i, c] : esperados) EXPECT_EQ(d.ColorPaleta(i), c) << "entrada " << i;
    // The solver's colours: fault 12, best/worst in band V 8/9, in IF 2150 13/11.
    EXPECT_EQ(IndicesColor[kColorError], 12);
    EXPECT_EQ(IndicesColor[kColorMejorBandaV], 8);
    EXPECT_EQ(IndicesColor[kColorPeorBandaV], 9);
    EXPECT_EQ(IndicesColor[kColorMejorFI], 13);
    EXPECT_EQ(IndicesColor[kColorPeorFI], 11);
    EXPECT_EQ(IndicesColor[kColorCable], 2);
    // The band-7 marks must be visible on white and differ from each other.
    EXPECT_NE(d.ColorPaleta(11), d.ColorPaleta(13));
    EXPECT_NE(d.ColorPaleta(11), (plataforma::cad::ColorRGB{255, 255, 255}));
    EXPECT_NE(d.ColorPaleta(13), (plataforma::cad::ColorRGB{255, 255, 255}));
}

TEST_F(SimbolosPrueba, CadaClaseTieneSuBloqueConSusLineasCirculosYEtiquetas) {
    // An empty name finds no block, while TX and CC have blocks with no contents.
    EXPECT_EQ(d.BuscarBloque(""), nullptr);
    EXPECT_TRUE(Bloque(K::TX).elementos.empty());
    EXPECT_TRUE(Bloque(K::CC).elementos.empty());
    const std::vector<std::string> ref{"REF", "DESCR"};
    const std::vector<std::string> amp{"REF", "DESCR", "REF2"};
    const std::vector<std::string> pag{"PAG", "NUM"};
    const std::vector<Firma> firmas = {
        {K::A, 3, 0, ref},  {K::CB, 8, 1, {"DESCR"}}, {K::AM, 5, 0, amp}, {K::A2, 6, 0, amp},
        {K::A3, 6, 0, amp}, {K::CO, 10, 0, ref},      {K::EQ, 9, 0, ref}, {K::AT, 8, 0, ref},
        {K::CM, 7, 0, ref}, {K::C4, 10, 0, ref},      {K::PA, 7, 0, ref}, {K::R2, 3, 1, ref},
        {K::R3, 4, 1, ref}, {K::R4, 5, 1, ref},       {K::D1, 2, 1, ref}, {K::D2, 7, 0, ref},
        {K::DF, 8, 0, ref}, {K::D4, 9, 0, ref},       {K::C, 1, 3, ref},  {K::CF, 2, 3, ref},
        {K::B, 4, 3, ref},  {K::BF, 5, 3, ref},       {K::T, 1, 3, ref},  {K::PI, 6, 0, pag},
        {K::PO, 6, 0, pag}, {K::TE, 1, 0, ref}};
    for (const auto& f : firmas) {
        const auto& b = Bloque(f.clase);
        int lineas = 0, circulos = 0;
        std::vector<std::string> etiquetas;
        for (const auto& e : b.elementos) {
            lineas += e.tipo == TipoRegistro::Linea;
            circulos += e.tipo == TipoRegistro::Circulo;
        }
        // atributos holds indices into elementos, so the tags come out in attribute order.
        for (int i : b.atributos) etiquetas.push_back(b.elementos[static_cast<size_t>(i)].etiqueta);
        EXPECT_EQ(lineas, f.lineas) << CodigoClase(f.clase);
        EXPECT_EQ(circulos, f.circulos) << CodigoClase(f.clase);
        EXPECT_EQ(etiquetas, f.etiquetas) << CodigoClase(f.clase);
    }
}

TEST_F(SimbolosPrueba, ColoresDeLineasYEtiquetas) {
    // The pick-up element is drawn before any tag set the colour: colour 0 (by block).
    for (const auto& e : Bloque(K::A).elementos)
        EXPECT_EQ(e.color, e.tipo == TipoRegistro::Atributo ? 3 : 0);
    for (K k : {K::CB, K::R4, K::TE}) {
        const auto& b = Bloque(k);
        for (const auto& e : b.elementos)
            EXPECT_EQ(e.color, e.tipo == TipoRegistro::Atributo && k != K::CB ? 3 : 1)
                << CodigoClase(k);
    }
    // Attribute layouts: tags at (-4, 2) and (-4, -2); the terminator's at (0, 4) and (0, -2);
    // the headend's label alone at (-2, 5); the amplifiers' REF2 on REF.
    auto pos = [&](K k, size_t n) {
        // Gives the insertion point of the block's n-th attribute, relative to the block origin.
        const auto& e = Bloque(k).elementos[static_cast<size_t>(Bloque(k).atributos[n])];
        return std::pair{e.x1, e.y1};
    };
    EXPECT_EQ(pos(K::R2, 0), (std::pair{-4.0, 2.0}));
    EXPECT_EQ(pos(K::R2, 1), (std::pair{-4.0, -2.0}));
    EXPECT_EQ(pos(K::TE, 0), (std::pair{0.0, 4.0}));
    EXPECT_EQ(pos(K::TE, 1), (std::pair{0.0, -2.0}));
    EXPECT_EQ(pos(K::CB, 0), (std::pair{-2.0, 5.0}));
    // AM's third attribute, REF2, sits on the same point as REF.
    EXPECT_EQ(pos(K::AM, 2), pos(K::AM, 0));
    const auto& ref = Bloque(K::D2).elementos[static_cast<size_t>(Bloque(K::D2).atributos[0])];
    EXPECT_EQ(ref.justificacion, "CT");
    EXPECT_DOUBLE_EQ(ref.radio, 2.0);
}

TEST_F(SimbolosPrueba, LasPatillasAcabanEnLosPuntosDeConexion) {
    // Each lead end is the free end of exactly one line of the symbol.
    auto extremos = [&](K k, double x, double y) {
        int n = 0;
        for (const auto& e : Bloque(k).elementos)
            if (e.tipo == TipoRegistro::Linea)
                n += (e.x1 == x && e.y1 == y) + (e.x2 == x && e.y2 == y);
        return n;
    };
    for (int i = 2; i < kNumClases; ++i) {
        const K k = static_cast<K>(i);
        for (const auto& p : compartido::catalogo::PatillasDeClase(CodigoClase(k)))
            EXPECT_EQ(extremos(k, p.x, p.y), 1)
                << CodigoClase(k) << " (" << p.x << ", " << p.y << ")";
    }
    // The sample catalogue's points sit on those lead ends, one per lead.
    const auto catalogo =
        compartido::catalogo::LeerCatalogoCsv(std::filesystem::path(VORN_DATA) / "catalogo");
    std::map<std::string, int> porClase;
    for (const auto& p : catalogo.puntos) {
        // Rows with a negative Tipo are not counted.
        if (p.tipo < 0) continue;
        const K k = ClaseDeCodigo(p.clase);
        ASSERT_NE(k, K::Ninguno) << p.clase;
        EXPECT_EQ(extremos(k, p.despX, p.despY), 1) << p.clase << " punto " << p.num;
        ++porClase[p.clase];
    }
    // The per-class count must equal the number of leads; together with the position check above,
    // this gives one catalogue point on each lead end.
    for (int i = 2; i < kNumClases; ++i) {
        const std::string c = CodigoClase(static_cast<K>(i));
        EXPECT_EQ(porClase[c], static_cast<int>(compartido::catalogo::PatillasDeClase(c).size()))
            << c;
    }
}

TEST_F(SimbolosPrueba, AmplificadorMuestraREFyREF2EnElMismoPunto) {
    // Inserted at (100, 100) with three '|'-separated attribute values; with REF at offset (-4,
    // 2), REF lands on (96, 102), and REF2 must land there too.
    d.InsertBlock("", "AM", 100, 100, 1, 1, 0, "AM01|A1|FI02");
    const std::string h = d.GetHandle();
    std::map<std::string, std::array<double, 2>> pos;
    for (const Registro& r : d.Registros())
        if (r.tipo == TipoRegistro::Atributo && r.id == h) pos[r.descr] = d.PosicionAtributo(r);
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(pos["REF"], pos["REF2"]);
    EXPECT_EQ(pos["REF"], (std::array<double, 2>{96, 102}));
}

TEST_F(SimbolosPrueba, ContornosSegunClaseYAngulo) {
    struct Caso {
        K clase;
        int angulo;
        std::vector<std::array<double, 2>> vertices; // offsets from (100, 50)
        int color;
    };
    // Turning by 90 maps an offset (x, y) to (-y, x) and then to whole millimetres: PI's (-3.4,
    // -2.4) becomes (2.4, -3.4) and then (2, -3), the first vertex of the 90-degree case. R3 and
    // D1 are outlined in colour 6, the rest in 1.
    const std::vector<Caso> casos = {
        {K::PI,
         0,
         {{-3.4, -2.4}, {-2.4, 0}, {-3.4, 2.4}, {3.4, 2.4}, {3.4, -2.4}, {-3.4, -2.4}},
         1},
        // Turned outlines use whole millimetres: 3.4 -> 3, 2.4 -> 2, 4.4 -> 4.
        {K::PI, 90, {{2, -3}, {0, -2}, {-2, -3}, {-2, 3}, {2, 3}, {2, -3}}, 1},
        {K::PO, 270, {{-2, 3}, {2, 3}, {2, -3}, {0, -4}, {-2, -3}, {-2, 3}}, 1},
        {K::AM, 180, {{-3, -3}, {3, -3}, {0, 3}, {-3, -3}}, 1},
        {K::R3, 0, {{0, 3}, {-3, 0}, {0, -3}, {3, 0}, {0, 3}}, 6},
        {K::D1, 90, {{-3, 0}, {0, -3}, {3, 0}, {0, 3}, {-3, 0}}, 6},
        {K::D4, 0, {{-3, -3}, {-3, 3}, {3, 3}, {3, -3}, {-3, -3}}, 1},
        {K::CB, 0, {{2, 2}, {-2, 2}, {0, -2}, {2, 2}}, 1},
        {K::TE, 0, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, 1},
        {K::A, 0, {}, 1},
        {K::TX, 0, {}, 1},
    };
    for (const auto& c : casos) {
        d.InsertBlock("", CodigoClase(c.clase), 100, 50, 1, 1, c.angulo, "");
        const std::string h = d.GetHandle();
        const auto antes = d.GetPosition();
        // The handle is passed with spaces around it, and the outline is still filed under the
        // bare handle h.
        DibujarContorno(d, " " + std::string(h.begin(), h.end()) + " ", c.angulo, 100, 50, c.clase);
        // Drawing an outline leaves the record cursor where it was.
        EXPECT_EQ(d.GetPosition(), antes);
        const auto contorno = ContornoDe(h);
        EXPECT_EQ(contorno.poligonos, 1) << CodigoClase(c.clase);
        EXPECT_EQ(contorno.color, c.color) << CodigoClase(c.clase);
        ASSERT_EQ(contorno.vertices.size(), c.vertices.size()) << CodigoClase(c.clase);
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_NEAR(contorno.vertices[i][0], 100 + c.vertices[i][0], 1e-9)
                << CodigoClase(c.clase) << i;
            EXPECT_NEAR(contorno.vertices[i][1], 50 + c.vertices[i][1], 1e-9)
                << CodigoClase(c.clase) << i;
        }
    }
    // Outlets, boxes and cables get none; the colour left in force is index 7.
    for (K k : {K::C, K::CF, K::B, K::BF, K::T, K::CC, K::Ninguno}) {
        // These kinds add no record at all.
        const auto antes = d.Registros().size();
        DibujarContorno(d, "7F", 0, 10, 10, k);
        EXPECT_EQ(d.Registros().size(), antes) << CodigoClase(k);
    }
    // The next line takes colour 7, the colour DibujarContorno leaves in force.
    d.AddLine("", 0, 0, 1, 1);
    EXPECT_EQ(d.Registros().back().color, 7);
}

TEST_F(SimbolosPrueba, BorrarContornoQuitaSoloPoligonoYVerticesDeEseElemento) {
    d.InsertBlock("", "R2", 50, 50, 1, 1, 0, "3101|R1");
    const std::string h1 = d.GetHandle();
    DibujarContorno(d, h1, 0, 50, 50, K::R2);
    d.InsertBlock("", "D2", 80, 50, 1, 1, 0, "3201|D1");
    const std::string h2 = d.GetHandle();
    DibujarContorno(d, h2, 0, 80, 50, K::D2);
    // The cursor is moved to a set record so that BorrarContorno can be shown to restore it.
    d.First();
    d.Skip(2);
    const auto posicion = d.GetPosition();

    std::string minusculas = h1;
    for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The handle is passed in lower case, and R2's outline is still found.
    BorrarContorno(d, minusculas);

    EXPECT_EQ(d.GetPosition(), posicion);
    EXPECT_EQ(ContornoDe(h1).poligonos, 0);
    EXPECT_TRUE(ContornoDe(h1).vertices.empty());
    EXPECT_EQ(ContornoDe(h2).poligonos, 1);
    // The D2 outline at angle 0 keeps its polygon and its five vertices.
    EXPECT_EQ(ContornoDe(h2).vertices.size(), 5u);
    int insercion = 0, atributos = 0;
    for (const Registro& r : d.Registros()) {
        // No deleted records are left in Registros: the outline records are taken out, not
        // flagged.
        ASSERT_FALSE(r.borrado);
        if (r.id == h1) {
            insercion += r.tipo == TipoRegistro::Insercion;
            atributos += r.tipo == TipoRegistro::Atributo;
        }
    }
    // The block insertion and its two attributes ("3101|R1") stay.
    EXPECT_EQ(insercion, 1);
    EXPECT_EQ(atributos, 2);
    // A redrawn outline after the removal is the only one.
    DibujarContorno(d, h1, 90, 50, 50, K::R2);
    EXPECT_EQ(ContornoDe(h1).poligonos, 1);
}
