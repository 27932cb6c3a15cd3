/*
 * Tests TEsquema, the model that ties one CAD drawing to the vorn tables for a schematic's pages.
 * The fixture makes a temporary folder with a Db data folder inside it. It seeds a registry file
 * from the installed template and creates the vorn tables. It then builds a TEsquema over a shared
 * Dibujo and opens a drawing session. The tests cover the page counter, the code limits and page
 * file naming, the contents of a prepared page, grid and title-block drawing and removal, the
 * background chosen per page, the element data written when a page opens, page navigation with its
 * view options, and the stored page count. The registry is seeded before the tables and the
 * schematic are built, and the first test expects the data prefix taken from that registry to be
 * in the context.
 */
#include "vorn/modelo/Esquema.h"

#include "vorn/modelo/Clases.h"
#include "vorn/modelo/TablasEsquema.h"

#include "plataforma/base/Error.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::cad::Dibujo;
using plataforma::cad::Registro;
using plataforma::cad::TipoRegistro;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using namespace vorn;

namespace {

// A data folder with the vorn tables and a registry seeded as the installation does, the
// grid steps and colour as given.
class PruebaEsquema : public ::testing::Test {
protected:
    // mkdtemp rewrites the trailing X characters in place, so after the assert plantilla names the
    // created folder; the default seed is a 10 by 10 grid with colour #102030.
    void SetUp() override {
        char plantilla[] = "/tmp/vorn-esquema-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mRaiz = plantilla;
        mDatos = mRaiz / "Db";
        fs::create_directories(mDatos);
        Sembrar(10, 10, "#102030");
        // The connection opens over the Db folder created just above, so it must exist first.
        mTablas = std::make_unique<Conexion>(mDatos);
        CrearTablasVorn(*mTablas);
        // The background colour given here is what the first test expects from
        // mDibujo.ColorFondo().
        mEsquema = std::make_unique<TEsquema>(mDibujo, *mTablas, mCtx, &mOpciones,
                                              plataforma::cad::ColorRGB{236, 233, 216});
        mDibujo.BeginSession();
    }
    // Teardown runs in reverse order: the schematic is released first, then the session is ended,
    // then the tables are closed, and finally the whole temporary tree is removed.
    void TearDown() override {
        mEsquema.reset();
        mDibujo.EndSession();
        mTablas.reset();
        fs::remove_all(mRaiz);
    }

    // Rewrites registro.reg from the template and points mCtx at it; the grid test calls it again
    // between cases to change steps and colour on the same fixture.
    void Sembrar(int gridx, int gridy, const std::string& color) {
        std::ifstream f(fs::path(VORN_DATA) / "registro-inicial.reg");
        std::stringstream ss;
        ss << f.rdbuf();
        std::string reg = ss.str();
        auto sustituir = [&](const std::string& a, const std::string& b) {
            // After each replacement the search resumes past the inserted text, so a replacement
            // that contains the pattern is not scanned again.
            for (std::size_t p = 0; (p = reg.find(a, p)) != std::string::npos; p += b.size())
                reg.replace(p, a.size(), b);
        };
        sustituir("@DATAPREFIX@", mDatos.string() + "/");
        sustituir("@VORNDIR@", mRaiz.string());
        // Only the template line whose value is exactly 5 is replaced; for a step of 10, Hex8
        // gives "0000000a", so the line becomes dword:0000000a.
        sustituir("\"Gridx\"=dword:00000005", "\"Gridx\"=dword:" + Hex8(gridx));
        sustituir("\"Gridy\"=dword:00000005", "\"Gridy\"=dword:" + Hex8(gridy));
        sustituir("\"#C0C0C0\"", "\"" + color + "\"");
        mCtx.FicheroRegistro = mRaiz / "registro.reg";
        std::ofstream(mCtx.FicheroRegistro) << reg;
    }
    // Eight zero-padded lowercase hex digits, the dword form of a .reg file; the value is cast to
    // unsigned first, so -1 gives "ffffffff", which still fits the 16-byte buffer.
    static std::string Hex8(int v) {
        char t[16];
        std::snprintf(t, sizeof t, "%08x", static_cast<unsigned>(v));
        return t;
    }

    // A schematic row and its pages (numbers given), each with its drawing file.
    void CrearEsquema(const std::string& cod, std::initializer_list<int> paginas,
                      const char* tipos = "MFSI", const char* modos = "PAPA") {
        // The header row always says one page whatever the list holds; ContarPaginas recomputes it
        // when a test needs the real count.
        Consulta e(*mTablas, "INSERT INTO Esquemas (Cod, Paginas) VALUES (?, 1)");
        e.param(1, cod).ejecutar();
        // The code is set before PrepararPagina so that the page files are named with it.
        mEsquema->PonerCodigo(cod);
        int i = 0;
        for (int n : paginas) {
            Consulta p(*mTablas,
                       "INSERT INTO Paginas (Esquema, Numero, Tipo, Modo) VALUES (?, ?, ?, ?)");
            p.param(1, cod)
                .param(2, n)
                .param(3, std::string(1, tipos[i % 4]))
                .param(4, std::string(1, modos[i % 4]))
                .ejecutar();
            // Creates that page's drawing files; the page test finds EJ100.DBF and EJ100.NDX for
            // page 1 of EJ1.
            mEsquema->PrepararPagina(n);
            ++i;
        }
    }

    // The live records of the open drawing with that tag.
    std::vector<Registro> ConEtiqueta(const std::string& etiqueta) const {
        // Deleted records stay in the record list, so they are skipped here.
        std::vector<Registro> r;
        for (const Registro& reg : mDibujo.Registros())
            if (!reg.borrado && reg.descr == etiqueta) r.push_back(reg);
        return r;
    }
    // Position in the drawing's layer table, or -1 when no layer has that name.
    int IndiceCapa(const std::string& nombre) const {
        for (std::size_t i = 0; i < mDibujo.Capas().size(); ++i)
            if (mDibujo.Capas()[i].nombre == nombre) return static_cast<int>(i);
        return -1;
    }
    // Indexes with IndiceCapa's result, so it is used only for layers a prepared page has.
    bool CapaVisible(const std::string& nombre) const {
        return mDibujo.Capas()[static_cast<std::size_t>(IndiceCapa(nombre))].visible;
    }

    fs::path mRaiz, mDatos;
    // Holds the registry file path, and the data prefix the schematic reads from it.
    ContextoConfiguracion mCtx;
    // Passed to TEsquema by pointer, so changes a test makes later, such as MostrarGrid, are seen
    // on the next page change.
    OpcionesVista mOpciones;
    Dibujo mDibujo;
    std::unique_ptr<Conexion> mTablas;
    std::unique_ptr<TEsquema> mEsquema;
};

// A fresh schematic has no code, portrait layout, page 1 of 1, no block selection, no placement
// running, type and mode 0 and a zero selection window.
TEST_F(PruebaEsquema, CreadoVacioEnLaPaginaUnoDeUna) {
    const TEsquema& e = *mEsquema;
    EXPECT_EQ(e.Dibujo, &mDibujo);
    EXPECT_EQ(e.CodigoEsquema(), "");
    EXPECT_FALSE(e.EsApaisado());
    EXPECT_EQ(e.PaginaActualDe(), 1);
    EXPECT_EQ(e.NumPaginasDe(), 1);
    EXPECT_FALSE(e.HayBloque);
    EXPECT_FALSE(e.Colocando);
    EXPECT_EQ(e.TipoYModo(), 0);
    EXPECT_EQ(e.VentanaBloque, (std::array<double, 4>{}));
    // The prefix is the Db folder plus a slash, which is what Sembrar substituted for
    // @DATAPREFIX@.
    EXPECT_EQ(mCtx.PrefijoDatos, mDatos.string() + "/");
    EXPECT_EQ(mDibujo.ColorFondo(), (plataforma::cad::ColorRGB{236, 233, 216}));
}

TEST_F(PruebaEsquema, ContadoresCodigoYEmpaquetado) {
    TEsquema& e = *mEsquema;
    // Each pair is a given count and the stored one: counts are clamped into 1..1296, so 0 and -5
    // give 1, and 2000 gives 1296.
    const std::pair<int, int> paginas[] = {{0, 1}, {-5, 1}, {7, 7}, {1296, 1296}, {2000, 1296}};
    for (auto [dado, esperado] : paginas) {
        e.PonerNumPaginas(dado);
        EXPECT_EQ(e.NumPaginasDe(), esperado) << dado;
    }
    // At the limit, adding a page throws and leaves the count at 1296.
    EXPECT_THROW(e.SumarPagina(), plataforma::Error);
    EXPECT_EQ(e.NumPaginasDe(), 1296);
    e.PonerNumPaginas(4);
    e.SumarPagina();
    EXPECT_EQ(e.NumPaginasDe(), 5);

    // One packed value sets both the page type and the mode, and TipoYModo rebuilds the same
    // 0x0204.
    e.PonerTipoYModo(0x0204);
    EXPECT_EQ(e.TipoPagina, kTipoICT);
    EXPECT_EQ(e.ModoPagina, kModoAutomatico);
    EXPECT_EQ(e.TipoYModo(), 0x0204);

    // Codes are cut to eight characters: "ABCDEFGHIJ" keeps "ABCDEFGH".
    e.PonerCodigo("ABCDEFGHIJ");
    EXPECT_EQ(e.CodigoEsquema(), "ABCDEFGH");
    e.PonerApaisado();
    EXPECT_TRUE(e.EsApaisado());
    e.PonerVertical();
    EXPECT_FALSE(e.EsApaisado());

    // A copy keeps its own page and selection.
    TEsquema copia = e;
    // The copy shares the Dibujo pointer, but its page and selection fields are its own.
    copia.PaginaActual = 3;
    copia.HayBloque = true;
    EXPECT_EQ(e.PaginaActualDe(), 1);
    EXPECT_FALSE(e.HayBloque);
    EXPECT_EQ(copia.Dibujo, e.Dibujo);
}

// A page file is the data prefix, the code and two base-36 characters of page minus one; blanks
// around the code are ignored, and pages outside 1..1296 throw.
TEST_F(PruebaEsquema, FicherosDePaginaConCodigoComprobadoYCodigoDePagina) {
    const std::string prefijo = mDatos.string() + "/";
    mEsquema->PonerCodigo("EJ1");
    EXPECT_EQ(mEsquema->FicheroPagina(1), prefijo + "EJ100");
    // 37 - 1 = 36 = 1 * 36 + 0, so the two characters are "10".
    EXPECT_EQ(mEsquema->FicheroPagina(37), prefijo + "EJ110");
    // 1296 - 1 = 1295 = 35 * 36 + 35, and both digits are Z.
    EXPECT_EQ(mEsquema->FicheroPagina(1296), prefijo + "EJ1ZZ");
    mEsquema->PonerCodigo(" EJ1 ");
    EXPECT_EQ(mEsquema->FicheroPagina(2), prefijo + "EJ101");
    EXPECT_THROW(mEsquema->FicheroPagina(0), plataforma::Error);
    EXPECT_THROW(mEsquema->FicheroPagina(1297), plataforma::Error);
    // PonerCodigo takes these codes; it is FicheroPagina that rejects them. The rejected codes are
    // an empty one, ones with dots or slashes, one in lowercase, and one of seven characters.
    for (const char* malo : {"", "../X", "AB/C", "ab", "ABCDEFG"}) {
        mEsquema->PonerCodigo(malo);
        EXPECT_THROW(mEsquema->FicheroPagina(1), plataforma::Error) << malo;
    }
}

// A prepared page has layers 0, CAJA, GRID and OBJECTS with the listed colours and line types, a
// STANDARD text style in Arial, and one block for each class but class 0.
TEST_F(PruebaEsquema, PaginaPreparadaTieneCapasEstiloYSimbolos) {
    CrearEsquema("EJ1", {1});
    EXPECT_TRUE(fs::exists(mDatos / "EJ100.DBF"));
    EXPECT_TRUE(fs::exists(mDatos / "EJ100.NDX"));

    // Opening the file by its page name reads back what PrepararPagina wrote.
    mDibujo.OpenDrawing(mEsquema->FicheroPagina(1));
    const auto& capas = mDibujo.Capas();
    std::vector<std::tuple<std::string, int, int>> vistas;
    for (const auto& c : capas) vistas.emplace_back(c.nombre, c.color, c.tipoLinea);
    EXPECT_EQ(vistas, (std::vector<std::tuple<std::string, int, int>>{
                          {"0", 7, 1}, {"CAJA", 7, 1}, {"GRID", 7, 1}, {"OBJECTS", 1, 1}}));
    ASSERT_FALSE(mDibujo.EstilosTexto().empty());
    EXPECT_EQ(mDibujo.EstilosTexto()[0].nombre, "STANDARD");
    EXPECT_EQ(mDibujo.EstilosTexto()[0].fuente, "Arial");
    // Every kind but 0 has its block, named by its class code.
    EXPECT_EQ(mDibujo.Bloques().size(), static_cast<std::size_t>(kNumClases - 1));
    for (const char* codigo : {"TX", "A", "CC", "AM", "TE", "PO"})
        EXPECT_NE(mDibujo.BuscarBloque(codigo), nullptr) << codigo;
}

// One grid case: orientation, the steps written to the registry, and the expected x of vertical
// lines and y of horizontal lines, in drawing order.
struct CasoRejilla {
    bool apaisado;
    int gridx, gridy;
    std::vector<double> xs, ys;
};

// Inclusive range that counts down when the step is negative: Serie(287, 7, -10) gives 287, 277,
// ... 7, which is 29 values.
std::vector<double> Serie(double desde, double hasta, double paso) {
    std::vector<double> v;
    for (double x = desde; paso > 0 ? x <= hasta : x >= hasta; x += paso) v.push_back(x);
    return v;
}

// Vertical lines sit at x = k times the x step from the left edge; horizontal lines sit at y =
// height minus k times the y step, measured from the top. For a portrait page with step 10, x runs
// 10..200 and y runs 287..7.
TEST_F(PruebaEsquema, LineasDeRejillaConSusPasosDesdeLosBordesIzquierdoYSuperior) {
    const CasoRejilla casos[] = {
        {false, 10, 10, Serie(10, 200, 10), Serie(287, 7, -10)},
        {true, 10, 10, Serie(10, 290, 10), Serie(200, 10, -10)},
        {false, 250, 400, {250}, {-103}}, // a step beyond the page still draws one line
        {true, 7, 20, Serie(7, 294, 7), Serie(190, 10, -20)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.gridx) + "/" + std::to_string(c.gridy) +
                     (c.apaisado ? " apaisado" : ""));
        // The schematic already exists when the registry is rewritten, yet each case expects its
        // own steps and colour, so these are read when the grid is drawn.
        Sembrar(c.gridx, c.gridy, "#102030");
        // Both tables are emptied so that CrearEsquema can insert EJ1 and its page 1 again for the
        // next case.
        Consulta(*mTablas, "DELETE FROM Esquemas").ejecutar();
        Consulta(*mTablas, "DELETE FROM Paginas").ejecutar();
        CrearEsquema("EJ1", {1});
        c.apaisado ? mEsquema->DibujarRejillaApaisada() : mEsquema->DibujarRejillaVertical();
        const double ancho = c.apaisado ? 297 : 210, alto = c.apaisado ? 210 : 297;
        std::vector<double> xs, ys;
        for (const Registro& r : ConEtiqueta("LINE GRID")) {
            EXPECT_EQ(r.tipo, TipoRegistro::Linea);
            EXPECT_EQ(r.capa, IndiceCapa("GRID"));
            EXPECT_EQ(r.color, 99);
            // Equal x ends mark a vertical line, which spans 0 to the page height; any other line
            // is horizontal and spans 0 to the page width.
            if (r.vx1 == r.vx2) {
                xs.push_back(r.vx1);
                EXPECT_EQ(r.vy1, 0);
                EXPECT_EQ(r.vy2, alto);
            } else {
                ys.push_back(r.vy1);
                EXPECT_EQ(r.vx1, 0);
                EXPECT_EQ(r.vx2, ancho);
            }
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.ys);
        // The grid goes on a hidden layer, and palette slot 99 takes the registry colour: #102030
        // becomes RGB 0x10, 0x20, 0x30.
        EXPECT_FALSE(CapaVisible("GRID"));
        EXPECT_EQ(mDibujo.ColorPaleta(99), (plataforma::cad::ColorRGB{0x10, 0x20, 0x30}));
    }
}

// The title block is 11 lines tagged LINE CAJA and 3 texts tagged TEXT CAJA on the hidden CAJA
// layer, placed by orientation. BorrarCajetin and BorrarRejilla each remove only their own tag, so
// the user's line, text and symbol survive.
TEST_F(PruebaEsquema, CajetinYSuBorradoNoTocanLoDemas) {
    for (bool apaisado : {false, true}) {
        SCOPED_TRACE(apaisado ? "apaisado" : "vertical");
        Consulta(*mTablas, "DELETE FROM Esquemas").ejecutar();
        Consulta(*mTablas, "DELETE FROM Paginas").ejecutar();
        CrearEsquema("EJ1", {1});
        mDibujo.SetLayer("OBJECTS");
        mDibujo.AddLine("", 1, 2, 3, 4);
        mDibujo.AddText("", 50, 50, "TL", 2, 0, 0, "texto libre");
        mDibujo.InsertBlock("", "A", 100, 100, 1, 1, 0, "R1");
        // Taken before anything is drawn, so after both removals an equal live count shows nothing
        // extra was deleted or left behind.
        const std::size_t antes = mDibujo.NumeroRegistrosVivos();

        apaisado ? mEsquema->DibujarCajetinApaisado() : mEsquema->DibujarCajetinVertical();
        apaisado ? mEsquema->DibujarRejillaApaisada() : mEsquema->DibujarRejillaVertical();
        const auto lineas = ConEtiqueta("LINE CAJA");
        const auto textos = ConEtiqueta("TEXT CAJA");
        ASSERT_EQ(lineas.size(), 11u);
        ASSERT_EQ(textos.size(), 3u);
        EXPECT_EQ(lineas[0].vx1, apaisado ? 35 : 25);
        EXPECT_EQ(lineas[0].vy1, apaisado ? 203 : 287);
        EXPECT_EQ(lineas[10].vx1, apaisado ? 188 : 143);
        EXPECT_EQ(lineas[10].vy2, apaisado ? 200 : 283);
        std::vector<std::tuple<std::string, double, double>> rotulos;
        for (const auto& t : textos) {
            rotulos.emplace_back(t.texto, t.vx1, t.vy1);
            // Every label is top-middle justified and sits on the CAJA layer.
            EXPECT_EQ(t.justificacion, "TM");
            EXPECT_EQ(t.rad, 2);
            EXPECT_EQ(t.capa, IndiceCapa("CAJA"));
        }
        using R = std::tuple<std::string, double, double>;
        const std::vector<R> esperados =
            apaisado
                ? std::vector<R>{{"Esquema:", 86, 200}, {"Página:", 236, 196}, {"de:", 254, 196}}
                : std::vector<R>{{"Esquema:", 75, 284}, {"Página:", 164, 280}, {"de:", 182, 280}};
        EXPECT_EQ(rotulos, esperados);
        EXPECT_FALSE(CapaVisible("CAJA"));

        // The title block is removed first, and the grid lines must still be there until
        // BorrarRejilla runs.
        mEsquema->BorrarCajetin();
        EXPECT_TRUE(ConEtiqueta("LINE CAJA").empty());
        EXPECT_TRUE(ConEtiqueta("TEXT CAJA").empty());
        EXPECT_FALSE(ConEtiqueta("LINE GRID").empty());
        mEsquema->BorrarRejilla();
        EXPECT_TRUE(ConEtiqueta("LINE GRID").empty());
        EXPECT_EQ(mDibujo.NumeroRegistrosVivos(), antes);
    }
}

// Writes a picture of the given size, so the background in use can be told by its size.
std::string Imagen(const fs::path& ruta, int ancho, int alto) {
    // Only the size tells the pictures apart; the red fill is never checked.
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(Qt::red);
    EXPECT_TRUE(i.save(QString::fromStdString(ruta.string()), "BMP"));
    return ruta.string();
}

// Page 1 uses Folio1 when that file exists and Folio when Folio1 is empty. A named but missing
// Folio1 gives the blank sheet, never Folio. Other pages use only Folio. The blank sheet is 1050
// by 1485, swapped when landscape.
TEST_F(PruebaEsquema, FondoDeLaPaginaUnoNuncaRecurreAlComun) {
    CrearEsquema("EJ1", {1, 2});
    const std::string comun = Imagen(mRaiz / "comun.bmp", 30, 20);
    const std::string primera = Imagen(mRaiz / "primera.bmp", 40, 20);
    const std::string falta = (mRaiz / "falta.bmp").string();
    struct Caso {
        int pagina;
        std::string folio, folio1;
        bool apaisado;
        int ancho, alto;
    };
    const Caso casos[] = {
        {1, comun, primera, false, 40, 20},    {1, comun, falta, false, 1050, 1485},
        {1, comun, "", false, 30, 20},         {2, comun, primera, false, 30, 20},
        {2, falta, primera, true, 1485, 1050}, {2, "", "", false, 1050, 1485},
        {1, "", falta, true, 1485, 1050},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.pagina) + " '" + c.folio + "' '" + c.folio1 + "'");
        mEsquema->AbrirPagina(c.pagina, c.folio, c.folio1, c.apaisado);
        EXPECT_EQ(mDibujo.Fondo().width(), c.ancho);
        EXPECT_EQ(mDibujo.Fondo().height(), c.alto);
        EXPECT_EQ(mEsquema->PaginaActualDe(), c.pagina);
        EXPECT_EQ(mEsquema->Folio, c.folio);
        EXPECT_EQ(mEsquema->Folio1, c.folio1);
        EXPECT_EQ(mDibujo.Fichero(), mEsquema->FicheroPagina(c.pagina));
    }
    // The blank sheet is calibrated onto the whole page.
    mEsquema->AbrirPagina(2, "", "", false);
    const auto caja = mDibujo.RectanguloFondo();
    EXPECT_NEAR(caja.x0, 0, 1e-9);
    EXPECT_NEAR(caja.y0, 0, 1e-9);
    EXPECT_NEAR(caja.x1, 210, 1e-9);
    EXPECT_NEAR(caja.y1, 297, 1e-9);
}

// Places a symbol on a page drawing and returns its handle.
std::string Colocar(TEsquema& e, Dibujo& d, int pagina, const char* bloque) {
    e.AbrirPagina(pagina, "", "", false);
    d.SetLayer("OBJECTS");
    d.InsertBlock("", bloque, 50, 60, 1, 1, 0, "?");
    const std::string h = d.GetHandle();
    d.Guardar();
    return h;
}

// On opening a page, each element row of that page writes Ref and Ref2 into its symbol's
// attributes and Color into the insertion. Both symbols have the same handle, so only the Pagina
// column keeps page 3's R3 and -1 off page 1.
TEST_F(PruebaEsquema, AbrirUnaPaginaEscribeSusReferenciasYColores) {
    CrearEsquema("EJ1", {1, 2, 3});
    const std::string h1 = Colocar(*mEsquema, mDibujo, 1, "AM");
    const std::string h3 = Colocar(*mEsquema, mDibujo, 3, "A");
    ASSERT_EQ(h1, h3); // handles are per drawing: the same text names two elements
    Consulta alta(*mTablas,
                  "INSERT INTO Elementos (Esquema, ID, Clase, Ref, Ref2, Pagina, IDOCX, Color) "
                  "VALUES ('EJ1', ?, ?, ?, ?, ?, ?, ?)");
    alta.param(1, 1)
        .param(2, "AM")
        .param(3, "R1")
        .param(4, "F1")
        .param(5, 1)
        .param(6, h1)
        .param(7, 4)
        .ejecutar();
    // The same statement is reused for the second row after reiniciar.
    alta.reiniciar();
    alta.param(1, 2)
        .param(2, "A")
        .param(3, "R3")
        .param(4, "")
        .param(5, 3)
        .param(6, h3)
        .param(7, -1)
        .ejecutar();

    // Page 3 was the last one shown; opening page 1 must not take page 3's rows.
    ASSERT_EQ(mEsquema->PaginaActualDe(), 3);
    mEsquema->AbrirPagina(1, "", "", false);
    std::vector<std::string> atributos;
    int colorInsercion = -100;
    for (const Registro& r : mDibujo.Registros()) {
        if (r.borrado) continue;
        // Attributes are collected in record order; the test expects Ref first and Ref2 third.
        if (r.tipo == TipoRegistro::Atributo && r.id == h1) atributos.push_back(r.texto);
        if (r.tipo == TipoRegistro::Insercion && r.id == h1) colorInsercion = r.color;
    }
    ASSERT_GE(atributos.size(), 3u);
    EXPECT_EQ(atributos[0], "R1");
    EXPECT_EQ(atributos[2], "F1");
    EXPECT_EQ(colorInsercion, 4);
}

TEST_F(PruebaEsquema, IrAUnaPaginaAcotaLeeElTipoYSigueLasOpcionesDeVista) {
    CrearEsquema("EJ1", {1, 2, 3}, "IXFS", "AXPA");
    mEsquema->PonerNumPaginas(3);
    mOpciones.MostrarGrid = true;

    mEsquema->IrAPagina(0);
    EXPECT_EQ(mEsquema->PaginaActualDe(), 1);
    EXPECT_EQ(mEsquema->TipoPagina, kTipoICT);
    EXPECT_EQ(mEsquema->ModoPagina, kModoAsistido);
    EXPECT_TRUE(CapaVisible("GRID"));
    EXPECT_FALSE(CapaVisible("CAJA"));

    // Unknown letters keep the previous type and mode.
    mEsquema->IrAPagina(2);
    EXPECT_EQ(mEsquema->TipoPagina, kTipoICT);
    EXPECT_EQ(mEsquema->ModoPagina, kModoAsistido);

    // This aggregate turns MostrarGrid off, and as the checks below show it makes the CAJA layer
    // visible.
    mOpciones = {false, true, false};
    mEsquema->IrAPagina(4);
    EXPECT_EQ(mEsquema->PaginaActualDe(), 3);
    EXPECT_EQ(mEsquema->TipoPagina, kTipoSMATV);
    EXPECT_EQ(mEsquema->ModoPagina, kModoAutomatico);
    EXPECT_FALSE(CapaVisible("GRID"));
    EXPECT_TRUE(CapaVisible("CAJA"));
    EXPECT_EQ(mDibujo.Fichero(), mEsquema->FicheroPagina(3));
}

// Reopening the current page keeps HayBloque and the window; going to another page clears both.
TEST_F(PruebaEsquema, VentanaDeSeleccionSoloSeVaAlCambiarDePagina) {
    CrearEsquema("EJ1", {1, 2});
    mEsquema->PonerNumPaginas(2);
    mEsquema->IrAPagina(1);
    // Draws a polygon and records its handle and window as a block selection would.
    auto seleccionar = [&] {
        mDibujo.BeginPolygon("", 1);
        for (auto [x, y] : {std::pair{10.0, 10.0}, {90.0, 10.0}, {90.0, 90.0}, {10.0, 90.0}})
            mDibujo.AddVertex(x, y);
        mEsquema->IdBloque = mDibujo.GetHandle();
        mEsquema->HayBloque = true;
        mEsquema->VentanaBloque = {10, 10, 90, 90};
    };
    seleccionar();
    mEsquema->IrAPagina(1);
    EXPECT_TRUE(mEsquema->HayBloque);
    mEsquema->IrAPagina(2);
    EXPECT_FALSE(mEsquema->HayBloque);
    EXPECT_EQ(mEsquema->VentanaBloque, (std::array<double, 4>{}));
}

// ContarPaginas takes the highest page number, not the row count: pages 1, 2 and 5 give 5. A code
// with no pages gives 1. It writes only that code's Esquemas row.
TEST_F(PruebaEsquema, NumeroDePaginasEsLaMayorYAlMenosUna) {
    CrearEsquema("EJ1", {1, 2, 5});
    CrearEsquema("EJ2", {});
    mEsquema->PonerCodigo("EJ1");
    mEsquema->ContarPaginas();
    EXPECT_EQ(mEsquema->NumPaginasDe(), 5);
    EXPECT_EQ(
        Consulta(*mTablas, "SELECT Paginas FROM Esquemas WHERE Cod = 'EJ1'").escalar().comoEntero(),
        5);

    mEsquema->PonerCodigo("EJ2");
    mEsquema->ContarPaginas();
    EXPECT_EQ(mEsquema->NumPaginasDe(), 1);
    EXPECT_EQ(
        Consulta(*mTablas, "SELECT Paginas FROM Esquemas WHERE Cod = 'EJ2'").escalar().comoEntero(),
        1);
    EXPECT_EQ(
        Consulta(*mTablas, "SELECT Paginas FROM Esquemas WHERE Cod = 'EJ1'").escalar().comoEntero(),
        5);
}

// Pages 1, 2 and 5 exist, so the count is 5. Page 3 has no drawing files, and going to it must
// throw rather than show an empty page.
TEST_F(PruebaEsquema, DibujoDePaginaQueFaltaEsUnErrorNoUnaPaginaVacia) {
    CrearEsquema("EJ1", {1, 2, 5});
    mEsquema->ContarPaginas();
    EXPECT_THROW(mEsquema->IrAPagina(3), plataforma::ErrorFichero);
}

} // namespace
