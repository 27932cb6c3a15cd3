/*
 * Checks the schematic catalogue's delete, copy, background image and definition operations
 * against a database and a folder of drawing files. Each drawing file is named by the code, a
 * two-digit page and .DBF or .NDX. The fixture builds AB with two pages and XY with one, plus an
 * ABC drawing whose name begins like AB's. Most tests take a full dump of the tables and a listing
 * of the folder before and after, to show which rows and files an operation touches. A refused or
 * failing operation must leave both as they were.
 */
#include "vorn/modelo/CatalogoEsquemas.h"

#include "PruebasArchivoComun.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace fs = std::filesystem;
using namespace vorn;
using namespace vorn::pruebas;
using plataforma::datos::Valor;

namespace {

// Schematic AB of two pages with its drawings, XY beside it, and a drawing of ABC, whose name
// starts like AB's.
class PruebaCatalogo : public PruebaArchivo {
protected:
    void SetUp() override {
        PruebaArchivo::SetUp();
        CrearEsquemaCompleto(*mBd, "AB", 2, 9);
        CrearEsquemaCompleto(*mBd, "XY", 1, 4);
        for (const char* f :
             {"AB00.DBF", "AB00.NDX", "AB01.DBF", "AB01.NDX", "XY00.DBF", "XY00.NDX", "ABC00.DBF"})
            EscribirFichero(mCarpetaDatos / f, std::string("dibujo ") + f);
    }

    // The rows of one schematic, with its code written as another.
    std::vector<std::string> FilasDe(const std::string& cod, const std::string& como) {
        // Header lines starting with "==" are always kept. Every other line is kept only if it
        // holds ="cod", and each such occurrence is rewritten as ="como", so the rows of two
        // schematics can be compared line by line.
        std::vector<std::string> filas;
        for (std::string f : VolcadoTodo(*mBd)) {
            if (f.starts_with("==")) {
                filas.push_back(f);
                continue;
            }
            if (f.find("=\"" + cod + "\"") == std::string::npos) continue;
            const std::string viejo = "=\"" + cod + "\"", nuevo = "=\"" + como + "\"";
            // The search resumes after the text just written, so a replacement that contains the
            // old pattern is not scanned again.
            for (std::size_t p = 0; (p = f.find(viejo, p)) != std::string::npos; p += nuevo.size())
                f.replace(p, viejo.size(), nuevo);
            filas.push_back(f);
        }
        return filas;
    }
};

TEST_F(PruebaCatalogo, BorrarQuitaSoloLasFilasYDibujosDelCodigo) {
    const auto xy = FilasDe("XY", "XY");
    EXPECT_TRUE(BorrarEsquema(*mBd, CodigoEsquema("AB")));
    // ABC00.DBF survives although its name begins with AB, so deletion matches the whole code and
    // not a prefix.
    for (const auto& f : VolcadoTodo(*mBd)) EXPECT_EQ(f.find("\"AB\""), std::string::npos) << f;
    EXPECT_EQ(FilasDe("XY", "XY"), xy);
    std::vector<std::string> quedan;
    for (const auto& [nombre, datos] : Ficheros(mCarpetaDatos)) quedan.push_back(nombre);
    EXPECT_EQ(quedan, (std::vector<std::string>{"ABC00.DBF", "XY00.DBF", "XY00.NDX"}));
}

TEST_F(PruebaCatalogo, BorrarUnCodigoDesconocidoQuitaSusFilasSueltas) {
    Consulta(*mBd, "INSERT INTO Elementos (Esquema, ID) VALUES ('QQ', 1)").ejecutar();
    EscribirFichero(mCarpetaDatos / "QQ00.DBF", "x");
    // The call reports false for a code it does not know, yet it still removes that code's stray
    // Elementos rows and leaves QQ00.DBF in place.
    EXPECT_FALSE(BorrarEsquema(*mBd, CodigoEsquema("QQ")));
    EXPECT_EQ(Consulta(*mBd, "SELECT count(*) FROM Elementos WHERE Esquema = 'QQ'")
                  .escalar()
                  .comoEntero(),
              0);
    EXPECT_TRUE(fs::exists(mCarpetaDatos / "QQ00.DBF"));
}

TEST_F(PruebaCatalogo, CopiarLlevaCadaFilaYDibujoAlCodigoNuevo) {
    EscribirFichero(mCarpetaDatos / "CD05.NDX", "huérfano");
    const auto ab = FilasDe("AB", "AB");
    CopiarEsquema(*mBd, CodigoEsquema("AB"), CodigoEsquema("CD"), 2);
    // Once CD is written as AB, the copy's rows equal the source's, including results and the
    // connection graph. The source is left untouched.
    EXPECT_EQ(FilasDe("CD", "AB"), ab); // results and connection graph included
    EXPECT_EQ(FilasDe("AB", "AB"), ab);
    for (const char* p : {"00.DBF", "00.NDX", "01.DBF", "01.NDX"})
        EXPECT_EQ(LeerFichero(mCarpetaDatos / (std::string("CD") + p)),
                  LeerFichero(mCarpetaDatos / (std::string("AB") + p)));
    EXPECT_FALSE(fs::exists(mCarpetaDatos / "CD05.NDX"));
    // The folder had 7 drawings plus CD05.NDX. That stale file is removed and four copies are
    // added, giving 11.
    EXPECT_EQ(Ficheros(mCarpetaDatos).size(), 11u);
}

TEST_F(PruebaCatalogo, LaCopiaDeUnaPaginaSinIndiceLlevaElDibujo) {
    fs::remove(mCarpetaDatos / "AB01.NDX");
    CopiarEsquema(*mBd, CodigoEsquema("AB"), CodigoEsquema("CD"), 2);
    EXPECT_EQ(LeerFichero(mCarpetaDatos / "CD01.DBF"), LeerFichero(mCarpetaDatos / "AB01.DBF"));
    EXPECT_TRUE(fs::exists(mCarpetaDatos / "CD00.NDX"));
    // A page without an index file still has its drawing copied, and no index is made for it.
    EXPECT_FALSE(fs::exists(mCarpetaDatos / "CD01.NDX"));
}

TEST_F(PruebaCatalogo, CopiaRechazadaNoCambiaNada) {
    const auto filas = VolcadoTodo(*mBd);
    auto ficheros = Ficheros(mCarpetaDatos);
    try {
        CopiarEsquema(*mBd, CodigoEsquema("AB"), CodigoEsquema("XY"), 2);
        FAIL();
    } catch (const ErrorCopia& e) {
        EXPECT_EQ(e.Motivo(), MotivoCopia::EsquemaExiste);
        EXPECT_EQ(e.mensaje(), "Ya existe un esquema con el nombre XY. Guardelo con otro nombre");
        EXPECT_EQ(e.Titulo(), "¡¡¡Error!!!");
    }
    // A missing page drawing makes the source count as damaged.
    fs::remove(mCarpetaDatos / "AB01.DBF");
    // The listing is taken again after the removal, so the comparison below covers the second
    // refused copy.
    ficheros = Ficheros(mCarpetaDatos);
    try {
        CopiarEsquema(*mBd, CodigoEsquema("AB"), CodigoEsquema("CD"), 2);
        FAIL();
    } catch (const ErrorCopia& e) {
        EXPECT_EQ(e.Motivo(), MotivoCopia::EsquemaDanado);
        EXPECT_EQ(e.mensaje(), "El esquema que intenta guardar está dañado. Imposible guardar");
        EXPECT_EQ(e.Titulo(), "¡¡Error!!");
    }
    EXPECT_EQ(VolcadoTodo(*mBd), filas);
    EXPECT_EQ(Ficheros(mCarpetaDatos), ficheros);
}

} // namespace

namespace {

TEST_F(PruebaCatalogo, FondoConElTamanoDeHojaDeSuOrientacion) {
    auto imagen = [&](const char* nombre, int ancho, int alto) {
        QImage i(ancho, alto, QImage::Format_RGB32);
        i.fill(Qt::white);
        const std::string ruta = (mCarpetaDatos / nombre).string();
        EXPECT_TRUE(i.save(QString::fromStdString(ruta), "BMP"));
        return ruta;
    };
    const std::string apaisado = imagen("apaisado.bmp", 1485, 1050);
    const std::string vertical = imagen("vertical.bmp", 1050, 1485);
    const std::string otro = imagen("otro.bmp", 1485, 1049);
    // The second argument picks the orientation: landscape needs 1485 by 1050, portrait needs 1050
    // by 1485. An image one pixel short, 1485 by 1049, is refused. A file that is not an image, or
    // a missing one, throws ErrorFichero.
    EXPECT_TRUE(ComprobarFondo(apaisado, true));
    EXPECT_FALSE(ComprobarFondo(apaisado, false));
    EXPECT_TRUE(ComprobarFondo(vertical, false));
    EXPECT_FALSE(ComprobarFondo(vertical, true));
    EXPECT_FALSE(ComprobarFondo(otro, true));
    EscribirFichero(mCarpetaDatos / "texto.bmp", "no es una imagen");
    EXPECT_THROW(ComprobarFondo((mCarpetaDatos / "texto.bmp").string(), true),
                 plataforma::ErrorFichero);
    EXPECT_THROW(ComprobarFondo((mCarpetaDatos / "falta.bmp").string(), true),
                 plataforma::ErrorFichero);
    EXPECT_EQ(MensajeFondoIncorrecto(true), "Las medidas del gráfico de fondo no son correctas.\n"
                                            "Deberá utilizar 1485 pixel de ancho y 1050 de alto");
    EXPECT_EQ(MensajeFondoIncorrecto(false), "Las medidas del gráfico de fondo no son correctas.\n"
                                             "Deberá utilizar 1485 pixel de alto y 1050 de ancho");
}

} // namespace

namespace {

// Columns of a schematic's Esquemas row, joined by "|".
std::string Columnas(Conexion& bd, const std::string& cod, const char* columnas) {
    // Returns the first selected column as text, or "(sin fila)" when the schematic has no row.
    Consulta q(bd, std::string("SELECT ") + columnas + " FROM Esquemas WHERE Cod = ?");
    q.param(1, Valor(cod));
    return q.siguiente() ? q.valor(0).comoTexto() : std::string("(sin fila)");
}
constexpr char kEditables[] =
    "Descr || '|' || Autor || '|' || Revisor || '|' || Folio || '|' || Folio1 || '|' || Apaisado";
// coalesce turns a missing date into an empty text, so an unset modification date still yields a
// joined string.
constexpr char kFijos[] = "coalesce(FechaCreacion, '') || '|' || coalesce(FechaModificacion, '') "
                          "|| '|' || Paginas || '|' || Conectado";

const DefinicionEsquema kDefinicion{"Edificio Sol", "ANA", "LUIS", "f.bmp", "f1.bmp", true};

TEST_F(PruebaCatalogo, LaDefinicionSeGuardaConSusValoresFijos) {
    // A new definition stores the given creation date in ISO form, no modification date, one page
    // and a connection flag of 0. Apaisado true is stored as 1.
    CrearDefinicionEsquema(*mBd, CodigoEsquema("NU"), kDefinicion,
                           std::chrono::year{2024} / 3 / 15);
    EXPECT_EQ(Columnas(*mBd, "NU", kEditables), "Edificio Sol|ANA|LUIS|f.bmp|f1.bmp|1");
    EXPECT_EQ(Columnas(*mBd, "NU", kFijos), "2024-03-15||1|0");
    // Editing keeps the dates, the page count and the connection flag.
    const std::string fijos = Columnas(*mBd, "AB", kFijos);
    EXPECT_TRUE(GuardarDefinicionEsquema(*mBd, "AB", kDefinicion));
    EXPECT_EQ(Columnas(*mBd, "AB", kEditables), "Edificio Sol|ANA|LUIS|f.bmp|f1.bmp|1");
    EXPECT_EQ(Columnas(*mBd, "AB", kFijos), fijos);
    const auto todo = VolcadoTodo(*mBd);
    // Saving a code with no Esquemas row returns false and leaves every table as it was.
    EXPECT_FALSE(GuardarDefinicionEsquema(*mBd, "QQ", kDefinicion));
    EXPECT_EQ(VolcadoTodo(*mBd), todo);
}

// A failure after the row is written (a trigger that fails the statement but keeps what it did)
// leaves every table as it was, for a new schematic and for an edited one.
TEST_F(PruebaCatalogo, UnFalloAMitadDeLaDefinicionNoCambiaNada) {
    const struct {
        const char* disparo;
        std::function<void()> guardar;
    } casos[] = {
        {"AFTER INSERT",
         [&] {
             CrearDefinicionEsquema(*mBd, CodigoEsquema("NU"), kDefinicion,
                                    std::chrono::year{2024} / 3 / 15);
         }},
        {"AFTER UPDATE", [&] { GuardarDefinicionEsquema(*mBd, "AB", kDefinicion); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.disparo);
        const auto todo = VolcadoTodo(*mBd);
        // RAISE(FAIL) ends the statement but keeps what it had already done. This test shows the
        // save must undo its earlier writes itself.
        Consulta(*mBd, std::string("CREATE TRIGGER fallo ") + caso.disparo +
                           " ON Esquemas BEGIN SELECT RAISE(FAIL, 'disco lleno'); END")
            .ejecutar();
        EXPECT_THROW(caso.guardar(), plataforma::ErrorDatos);
        // The trigger is dropped before the next case, which creates a trigger of the same name.
        Consulta(*mBd, "DROP TRIGGER fallo").ejecutar();
        EXPECT_EQ(VolcadoTodo(*mBd), todo);
    }
}

} // namespace
