// Version 1.2 data files: reading them, the old codes, and their conversion onto a new page.
#include "vorn/modelo/Conversion12.h"

#include "comun/Fichero12.h"

#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/modelo/TablasEsquema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::cad::Dibujo;
using plataforma::datos::Conexion;
using plataforma::datos::Consulta;
using namespace vorn;
using namespace pruebas::fichero12;

namespace {

// ---- Reading and the old codes --------------------------------------------------------------

TEST(LecturaFichero12, LaCabeceraDebeEstarEntera) {
    // A copy of the header with two adjacent bytes swapped, so its line ending comes out in the
    // wrong order.
    std::string cambiada(kCabecera12);
    std::swap(cambiada[22], cambiada[23]); // CR before LF
    // Three headers that must all be rejected: empty input, only the first 24 bytes, and the
    // swapped copy; the streamed size tells which case failed.
    for (const std::string& malo :
         {std::string(), std::string(kCabecera12.substr(0, 24)), cambiada})
        EXPECT_FALSE(LeerFichero12(malo).has_value()) << malo.size();
    // A complete header with nothing after it is a valid file, with no records and not marked as
    // cut short.
    const auto vacio = LeerFichero12(kCabecera12);
    ASSERT_TRUE(vacio.has_value());
    EXPECT_TRUE(vacio->registros.empty());
    EXPECT_FALSE(vacio->truncado);
}

// Reading ends either at a record numbered zero or, without one, after the last whole record;
// anything left over that is cut short sets truncado.
TEST(LecturaFichero12, ParaEnElNumeroCeroOEnElUltimoRegistroEntero) {
    const Viejo r{.numero = 3, .tipo = 9, .x = -20, .y = 1000, .etiqueta = "R1", .ref = "R201"};
    const Viejo cable{
        .numero = 4, .tipo = 6, .a = 3, .b = 9, .tramos = {{1, 2, 3, 4}, {5, 6, 7, 8}}};
    // A third record is appended after what Fichero writes, and only two come back, so nothing
    // past the point where reading stops is read.
    auto f = LeerFichero12(Fichero({r, cable}) + Registro(r));
    ASSERT_TRUE(f.has_value());
    ASSERT_EQ(f->registros.size(), 2u);
    EXPECT_EQ(f->registros[0].x, -20);
    EXPECT_EQ(f->registros[0].ref, "R201");
    ASSERT_EQ(f->registros[1].tramos.size(), 2u);
    // Segments keep their four values in order, so the second segment's last value is 8.
    EXPECT_EQ(f->registros[1].tramos[1][3], 8);
    EXPECT_FALSE(f->truncado);

    // A record cut short, and a cable whose segments run past the end.
    f = LeerFichero12(Fichero({r}, false) + std::string(100, '\1'));
    // Without the ending, the 100 filler bytes do not make a whole record, so the one full record
    // is kept and truncado is set.
    ASSERT_EQ(f->registros.size(), 1u);
    EXPECT_TRUE(f->truncado);
    // Dropping the last four bytes cuts into the cable's segments, and the whole cable is dropped
    // rather than kept with fewer segments.
    const std::string corto = Fichero({r, cable}, false);
    f = LeerFichero12(corto.substr(0, corto.size() - 4));
    ASSERT_EQ(f->registros.size(), 1u);
    EXPECT_TRUE(f->truncado);
}

// Each text is written with a length byte of 255, far beyond its field, so the reader must bound
// each text by its field and not by that byte.
TEST(LecturaFichero12, TextosAcotadosPorSuCampoYDescodificados) {
    std::string s = Registro({.numero = 1, .tipo = 9});
    // The label field holds 83 characters, so the 84th byte, placed just past them, never reaches
    // the label.
    PonerTexto(s, 5, std::string(83, 'x') + "\xF1", 255);
    // The reference at offset 871 ends in byte 0x80, which comes back as three bytes, so texts are
    // converted on reading rather than copied byte for byte.
    PonerTexto(s, 871, "ABC\x80", 255);
    const auto f = LeerFichero12(std::string(kCabecera12) + s);
    ASSERT_EQ(f->registros.size(), 1u);
    EXPECT_EQ(f->registros[0].etiqueta, std::string(83, 'x'));
    // Seven bytes are taken whatever the length byte claims; they are not NUL-terminated.
    EXPECT_EQ(f->registros[0].ref, std::string("ABC\xE2\x82\xAC\0\0\0", 9));
}

// Positions depend on more than the old coordinates: the splitter and the box share x 1000 yet
// give 120 and 122. For y, 500 gives 200 and 1000 gives 100, so the new y falls as the old one
// grows.
TEST(CodigosFichero12, PosicionesDeLosEjemplos) {
    const Viejo toma{.numero = 1, .tipo = 5, .x = 1234, .y = 500, .orientacion = 1};
    const Viejo repartidor{.numero = 2, .tipo = 9, .x = 1000, .y = 1000, .orientacion = 0};
    const Viejo caja{.numero = 3, .tipo = 7, .x = 1000, .y = 1000, .orientacion = 3};
    Registro12 r;
    // Each call reads the one-record file twice, once for each coordinate.
    const auto posicion = [&](const Viejo& v) {
        return std::pair{PosicionX12(LeerFichero12(Fichero({v}))->registros[0]),
                         PosicionY12(LeerFichero12(Fichero({v}))->registros[0])};
    };
    EXPECT_EQ(posicion(toma), (std::pair{141, 200}));
    EXPECT_EQ(posicion(repartidor), (std::pair{120, 100}));
    EXPECT_EQ(posicion(caja), (std::pair{122, 100}));
    // Codes 2 and 3 give the two quarter turns, 270 and 90 degrees, while code 7 gives 0.
    EXPECT_EQ(AnguloAntiguo(2), 270);
    EXPECT_EQ(AnguloAntiguo(3), 90);
    EXPECT_EQ(AnguloAntiguo(7), 0);
}

// Quotients round to the nearest integer, with exact halves going to the even one on both signs.
// For example, 122.5 gives 122 but 123.5 gives 124, and 35/10 gives 4 while 25/10 gives 2. Other
// values round normally, so 7/5 = 1.4 gives 1 and -3/5 = -0.6 gives -1.
TEST(CodigosFichero12, RedondeoDeCocientesLlevaLasMitadesAPar) {
    const std::tuple<std::int64_t, std::int64_t, std::int32_t> casos[] = {
        {1234, 10, 123}, {1235, 10, 124}, {1225, 10, 122}, {-1225, 10, -122}, {-1236, 10, -124},
        {7, 5, 1},       {-3, 5, -1},     {25, 10, 2},     {35, 10, 4}};
    for (auto [n, d, esperado] : casos)
        EXPECT_EQ(RedondearCociente(n, d), esperado) << n << "/" << d;
}

// The same slot names different points by class: slot 4 is point 2 on C and BF, 3 on D2 and 4 on
// R4. An empty optional means the class has no point for that slot, as with slot 4 on T or slot 9
// on R4. CB answers point 1 for slots 0 and 9 alike.
TEST(CodigosFichero12, RanurasNombranPuntosDeConexionPorTipo) {
    using K = TClaseElemento;
    const std::tuple<int, K, std::optional<int>> casos[] = {
        {0, K::R2, 2},  {3, K::T, 3},  {4, K::C, 2},   {4, K::BF, 2}, {4, K::D2, 3}, {4, K::R4, 4},
        {4, K::T, {}},  {5, K::R4, 4}, {6, K::A, 6},   {7, K::DF, 3}, {7, K::D2, 4}, {7, K::R4, 5},
        {7, K::R3, {}}, {8, K::R4, 5}, {9, K::R4, {}}, {9, K::CB, 1}, {0, K::CB, 1}};
    for (auto [ranura, clase, esperado] : casos)
        EXPECT_EQ(PuntoConexionAntiguo(ranura, clase), esperado)
            << ranura << " " << CodigoClase(clase);
}

// The offset (4, 2) is turned by the angle before being added to (10, 5). At 90 degrees it becomes
// (-2, 4), at 180 (-4, -2) and at 270 (2, -4), so a turn maps (dx, dy) to (-dy, dx) and stays in
// whole numbers.
TEST(CodigosFichero12, DesplazamientosGiradosSonExactos) {
    const std::tuple<int, std::int32_t, std::int32_t> casos[] = {
        {0, 14, 7}, {90, 8, 9}, {180, 6, 3}, {270, 12, 1}};
    for (auto [angulo, x, y] : casos) {
        std::int32_t px = 10, py = 5;
        SumarGirado(px, py, angulo, 4, 2);
        EXPECT_EQ(std::pair(px, py), std::pair(x, y)) << angulo;
    }
}

// ---- Conversion onto a page -----------------------------------------------------------------

class ConversionFichero12 : public ::testing::Test {
protected:
    // Each test gets its own temporary directory holding the configuration file and the data
    // directory, so no test sees another's rows. The data prefix is written with a trailing slash
    // and copied into the context as well.
    void SetUp() override {
        char plantilla[] = "/tmp/vorn-conversion-XXXXXX";
        // mkdtemp fills in the XXXXXX in place; if it fails, the assertion ends SetUp before
        // anything is created.
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mRaiz = plantilla;
        mDatos = mRaiz / "Db";
        fs::create_directories(mDatos);
        mCtx.FicheroRegistro = mRaiz / "registro.reg";
        TConfig c;
        c.DataPrefix = mDatos.string() + "/";
        GrabarConfiguracion(mCtx, c);
        mCtx.PrefijoDatos = c.DataPrefix;
        mTablas = std::make_unique<Conexion>(mDatos);
        CrearTablasVorn(*mTablas);
        mEsquema = std::make_unique<TEsquema>(mDibujo, *mTablas, mCtx, &mOpciones);
        // Linking mConectado lets the tests see when a conversion or edit clears the connectivity
        // mark.
        mEsquema->EnlazarConectado(&mConectado);
        mDibujo.BeginSession();
        mEsquema->PonerCodigo("ESQ1");
        mEsquema->PrepararPagina(1);
        using K = TClaseElemento;
        // Connection points used by the tests, whose last two values are the offset from the
        // element's insertion point; for example, the headend's point 1 at (0, -5) puts cable 10's
        // start at (120, 245) from (120, 250). Only these five exist, so R2 has no point 4 and
        // other classes have none, which the insertion point cases rely on.
        mPuntos.Poner(K::CB, 1, {1, 0, -5});
        mPuntos.Poner(K::R2, 1, {1, 0, 4});
        mPuntos.Poner(K::R2, 2, {2, -4, 0});
        mPuntos.Poner(K::R2, 3, {2, 4, 0});
        mPuntos.Poner(K::T, 1, {1, 0, 3});
    }
    // Teardown runs in the reverse order of SetUp: the schema goes before the drawing session ends
    // and the tables close, and the directory is removed last.
    void TearDown() override {
        mEsquema.reset();
        mDibujo.EndSession();
        mTablas.reset();
        fs::remove_all(mRaiz);
    }

    // Writes the content as the old file and converts it with reference 5101, which every
    // converted cable row carries in Ref.
    ResultadoConversion12 Convertir(const std::string& contenido) {
        const fs::path f = mRaiz / "viejo.esq";
        // The temporary stream is flushed and closed at the end of this statement, before the
        // conversion opens the file.
        std::ofstream(f, std::ios::binary) << contenido;
        return ConvertirFichero12(*mEsquema, mPuntos, "5101", f);
    }
    // Runs the query and returns every row with each value as text, so counts and numbers are
    // compared as strings.
    std::vector<std::vector<std::string>> Filas(const std::string& sql) {
        Consulta q(*mTablas, sql);
        std::vector<std::vector<std::string>> r;
        while (q.siguiente()) {
            std::vector<std::string> fila;
            for (int i = 0; i < q.columnas(); ++i) fila.push_back(q.valor(i).comoTexto());
            r.push_back(fila);
        }
        return r;
    }
    // The lines drawn for a cable (its handle in the drawing): x1, y1, x2, y2.
    std::vector<std::array<double, 4>> Lineas(int id) {
        // The element row's IDOCX holds the handle its lines carry in the drawing, and .at throws
        // if no row has that ID.
        const std::string h =
            Filas("SELECT \"IDOCX\" FROM \"Elementos\" WHERE \"ID\" = " + std::to_string(id))
                .at(0)
                .at(0);
        std::vector<std::array<double, 4>> r;
        for (const auto& p : mDibujo.Primitivas())
            if (p.clase == plataforma::cad::Primitiva::Clase::Linea && p.id == h)
                r.push_back({p.puntos[0][0], p.puntos[0][1], p.puntos[1][0], p.puntos[1][1]});
        return r;
    }

    fs::path mRaiz, mDatos;
    ContextoConfiguracion mCtx;
    OpcionesVista mOpciones;
    Dibujo mDibujo;
    std::unique_ptr<Conexion> mTablas;
    std::unique_ptr<TEsquema> mEsquema;
    TTablaPuntosConexion mPuntos;
    // Starts true so a test can see whether the conversion cleared it.
    bool mConectado = true;
};

// A headend, a splitter turned 90 degrees, an outlet, an element of a kind not converted and
// three cables: one along three segments, one from the unconverted element, one straight.
std::vector<Viejo> Edificio() {
    // The headend's slot 0 holds cable 10 and the splitter's slot 2 holds cable 13, while its slot
    // 0 names cable 12, which is not in the file.
    return {
        {.numero = 1, .tipo = 2, .x = 1000, .y = 250, .etiqueta = "Cabecera", .ranuras = {{0, 10}}},
        {.numero = 2,
         .tipo = 9,
         .x = 1000,
         .y = 1000,
         .orientacion = 3,
         .etiqueta = "R1",
         .ref = "R201",
         .ranuras = {{0, 12}, {2, 13}}},
        {.numero = 3, .tipo = 5, .x = 1500, .y = 1500, .etiqueta = "T1", .ref = "T10001"},
        {.numero = 4, .tipo = 15, .x = 500, .y = 500, .etiqueta = "X", .ranuras = {{0, 11}}},
        {.numero = 10,
         .tipo = 6,
         .a = 1,
         .b = 2,
         .longitud = 125,
         .tramos = {{0, 0, 0, 100}, {0, 100, 200, 100}, {1, 2, 3, 4}}},
        {.numero = 11, .tipo = 6, .a = 4, .b = 3, .tramos = {{0, 0, 0, 10}}},
        {.numero = 13, .tipo = 6, .a = 2, .b = 3, .longitud = 40},
        {.numero = 2, .tipo = 9, .x = 0, .y = 0, .etiqueta = "R9"}, // a repeated number
    };
}

// Of the five records that are not cables, the headend, splitter and outlet are converted, and of
// the three cables, 10 and 13 are. Two records in all are counted as omitted.
TEST_F(ConversionFichero12, ElementosYCablesCaenEnSusPuntos) {
    const auto r = Convertir(Fichero(Edificio()));
    EXPECT_EQ(r.fallo, ResultadoConversion12::Fallo::Ninguno);
    EXPECT_EQ(r.elementos, 3);
    EXPECT_EQ(r.cables, 2);
    EXPECT_EQ(r.omitidos, 2);
    // Writing elements clears the connectivity mark linked in SetUp.
    EXPECT_FALSE(mConectado);

    using F = std::vector<std::string>;
    // Cables are elements of class CC and are left out here. The outlet's reference T10001 is
    // stored as ?, and the splitter's orientation code 3 as 90 degrees.
    EXPECT_EQ(Filas("SELECT \"ID\", \"Clase\", \"Descr\", \"Ref\", \"PosX\", \"PosY\", "
                    "\"Angulo\" FROM \"Elementos\" WHERE \"Clase\" <> 'CC' ORDER BY \"ID\""),
              (std::vector<F>{{"1", "CB", "Cabecera", "", "120", "250", "0"},
                              {"2", "R2", "R1", "R201", "120", "100", "90"},
                              {"3", "T", "T1", "?", "172", "0", "0"}}));
    // Cable 10: from the headend's point 1 (120, 245), down 20 and right 20, then to point 1
    // of the splitter turned 90 degrees (116, 100). Cable 13 leaves the splitter at the point
    // of its slot 2 (point 3, turned: (120, 104)) for the outlet's point 1 (172, 3).
    EXPECT_EQ(Filas("SELECT \"ID\", \"Longitud\", \"Ref\" FROM \"Elementos\" WHERE \"Clase\" = "
                    "'CC' ORDER BY \"ID\""),
              (std::vector<F>{{"10", "12", "5101"}, {"13", "4", "5101"}}));
    // The lengths 125 and 40 above become 12 and 4, divided by ten with halves going to even, so
    // 12.5 goes to 12.
    EXPECT_EQ(
        Filas("SELECT \"ID\", \"Pos1X\", \"Pos1Y\", \"Pos2X\", \"Pos2Y\" FROM \"Cable\" "
              "ORDER BY \"ID\""),
        (std::vector<F>{{"10", "120", "245", "116", "100"}, {"13", "120", "104", "172", "3"}}));
    using L = std::vector<std::array<double, 4>>;
    // Each line starts where the last one ended. The first segment, (0, 0) to (0, 100), moves 20
    // down to (120, 225), and the second, (0, 100) to (200, 100), moves 20 right to (140, 225).
    // The last line reaches the splitter's point.
    EXPECT_EQ(Lineas(10), (L{{120, 245, 120, 225}, {120, 225, 140, 225}, {140, 225, 116, 100}}));
    EXPECT_EQ(Lineas(13), (L{{120, 104, 172, 3}}));
    // The conversion writes no CabElems rows.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM \"CabElems\""), (std::vector<F>{{"0"}}));
}

// What does not fit the new tables is changed, stored clean and told element by element.
TEST_F(ConversionFichero12, CadaCambioSeCuentaPorElemento) {
    // One record per kind of change: an over-long label, an unknown reference, an unknown
    // orientation and a label with control bytes, while the headend needs none.
    std::string fichero = Fichero({
        {.numero = 1, .tipo = 2, .etiqueta = "Cabecera"},
        {.numero = 2, .tipo = 9, .etiqueta = "RepartidorGrande", .ref = "R201"},
        {.numero = 3, .tipo = 5, .etiqueta = "T1", .ref = "T100001"},
        {.numero = 4, .tipo = 7, .orientacion = 9, .etiqueta = "C1"},
        {.numero = 5, .tipo = 8, .etiqueta = std::string("AN\0T\x01", 5)},
    });
    // The byte at offset 5 of the fifth record, where its label starts, is set to 200, and the
    // label still comes back as ANT with its NUL and control byte gone.
    fichero[kCabecera12.size() + 4 * kTamRegistro12 + 5] = static_cast<char>(200);
    const auto r = Convertir(fichero);
    // Changed records are still converted.
    EXPECT_EQ(r.elementos, 5);
    using F = std::vector<std::string>;
    // The label is trimmed to ten characters, the reference T100001 becomes ?, and orientation
    // code 9 becomes angle 0.
    EXPECT_EQ(Filas("SELECT \"ID\", \"Descr\", \"Ref\", \"Angulo\" FROM \"Elementos\" "
                    "ORDER BY \"ID\""),
              (std::vector<F>{{"1", "Cabecera", "", "0"},
                              {"2", "Repartidor", "R201", "0"},
                              {"3", "T1", "?", "0"},
                              {"4", "C1", "", "0"},
                              {"5", "ANT", "", "0"}}));
    // One line per changed element, in element order, each opened by a newline under one heading.
    // Element 2 is named by its old label and element 5 by its cleaned one.
    EXPECT_EQ(TextoSustituciones12(r),
              "\nCambios hechos al convertir:"
              "\nElemento 2 (RepartidorGrande): etiqueta recortada a \"Repartidor\""
              "\nElemento 3 (T1): referencia \"T100001\" sustituida por \"?\""
              "\nElemento 4 (C1): orientación desconocida (código 9) colocada a 0 grados"
              "\nElemento 5 (ANT): caracteres de control quitados de la etiqueta");
    // With no changes the text is empty, heading included.
    EXPECT_EQ(TextoSustituciones12(Convertir(Fichero({{.numero = 7, .tipo = 2}}))), "");
}

// A cable end joined at its element's insertion point for want of a connection point is told
// with the other changes: every slot without a point, a point missing from the table, and end B.
TEST_F(ConversionFichero12, ExtremoEnElPuntoDeInsercionSeCuenta) {
    struct Caso {
        std::uint8_t tipoA; // old type of end A's element
        int ranura;         // its slot holding the cable
        std::uint8_t tipoB; // old type of end B's element
        const char* cambio; // the remark, or nullptr for none
    };
    // Slot 2 of a type 9 element is point 3, which the table has, so only that case needs no
    // remark. The others fail because the slot gives no point or because the point it gives is not
    // in the table, and the last case moves the failure to end B.
    const Caso casos[] = {
        {9, 2, 5, nullptr}, // a splitter's slot 2: its point 3
        {9, 9, 5,
         "extremo A unido al punto de inserción del elemento 1: su ranura 9 no tiene "
         "punto de conexión"},
        {5, 4, 5,
         "extremo A unido al punto de inserción del elemento 1: su ranura 4 no tiene "
         "punto de conexión"},
        {5, 7, 5,
         "extremo A unido al punto de inserción del elemento 1: su ranura 7 no tiene "
         "punto de conexión"},
        {9, 5, 5,
         "extremo A unido al punto de inserción del elemento 1: su ranura 5 da el "
         "punto de conexión 4, que no está en la tabla de puntos de conexión"},
        {9, 2, 7,
         "extremo B unido al punto de inserción del elemento 2: el punto de conexión 1 "
         "no está en la tabla de puntos de conexión"},
    };
    // Rows from the previous case are deleted so element and cable numbers do not collide; the
    // drawing is not cleared.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipoA) + " ranura " + std::to_string(c.ranura));
        Consulta(*mTablas, "DELETE FROM \"Elementos\"").ejecutar();
        Consulta(*mTablas, "DELETE FROM \"Cable\"").ejecutar();
        const auto r = Convertir(Fichero({
            {.numero = 1, .tipo = c.tipoA, .x = 1000, .y = 1000, .ranuras = {{c.ranura, 20}}},
            {.numero = 2, .tipo = c.tipoB, .x = 1500, .y = 500},
            {.numero = 20, .tipo = 6, .etiqueta = "K20", .a = 1, .b = 2},
        }));
        // The cable is converted in every case, because the insertion point only replaces the
        // missing connection point.
        ASSERT_EQ(r.cables, 1);
        if (c.cambio == nullptr) {
            EXPECT_TRUE(r.sustituciones.empty());
            continue;
        }
        // Exactly one remark, naming the cable by its number and label rather than the element.
        ASSERT_EQ(r.sustituciones.size(), 1u);
        EXPECT_EQ(r.sustituciones[0].numero, 20);
        EXPECT_EQ(r.sustituciones[0].etiqueta, "K20");
        EXPECT_EQ(r.sustituciones[0].cambio, c.cambio);
    }
}

// A missing file fails with NoSeAbre and a header cut to 24 bytes fails with Incorrecto.
TEST_F(ConversionFichero12, FicheroQueNoSePuedeConvertirNoEscribeNada) {
    EXPECT_EQ(ConvertirFichero12(*mEsquema, mPuntos, "5101", mRaiz / "no.esq").fallo,
              ResultadoConversion12::Fallo::NoSeAbre);
    EXPECT_EQ(Convertir(std::string(kCabecera12.substr(0, 24))).fallo,
              ResultadoConversion12::Fallo::Incorrecto);
    // A header with only the ending converts nothing, writes no rows and keeps the connectivity
    // mark.
    const auto soloFin = Convertir(Fichero({}));
    EXPECT_EQ(soloFin.fallo, ResultadoConversion12::Fallo::Ninguno);
    EXPECT_EQ(soloFin.elementos, 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM \"Elementos\""),
              (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_TRUE(mConectado);
}

// The temporary trigger makes the first insert into Cable fail.
TEST_F(ConversionFichero12, FalloAMitadDejaFilasYDibujoComoEstaban) {
    Consulta(*mTablas, "CREATE TEMP TRIGGER sin_cables BEFORE INSERT ON \"Cable\" "
                       "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
        .ejecutar();
    const auto antes = mDibujo.Registros().size();
    // The error comes out as an exception. Afterwards Elementos is empty and the drawing holds as
    // many records as before, so element rows and symbols from this conversion are undone along
    // with it.
    EXPECT_ANY_THROW(Convertir(Fichero(Edificio())));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM \"Elementos\""),
              (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_EQ(mDibujo.Registros().size(), antes);
}

} // namespace
