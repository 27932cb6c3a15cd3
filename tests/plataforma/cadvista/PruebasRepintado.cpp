// Repainting after a change: rebuilding only what the changed records own and repainting only
// their boxes over the kept image leaves exactly the pixels of a picture built and painted
// from nothing; where the change moves the layering of pens or text batches elsewhere in the
// image, the whole image is repainted instead.
#include "ComunCadvista.h"

#include "plataforma/cadvista/EscenaCad.h"
#include "plataforma/cadvista/PintorDibujo.h"
#include "plataforma/cadvista/VistaCad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plataforma;
using namespace pruebas;

namespace {

// A page with symbols (insert and outline), cables (circle, line, circle), a dashed line,
// free texts (one turned), and pens and texts of different colours crossing each other. The
// first entities are a blue line and a blue text, each crossed later by a green one that
// another blue one crosses again far away: their colour decides the layering elsewhere.
struct PaginaRepintado {
    PaginaPrueba p;
    std::vector<std::string> simbolos, cables;
    std::string primeraLinea, primerTexto;

    PaginaRepintado() {
        cad::Dibujo& d = p.dibujo;
        d.SetColor(12);
        d.AddLine("", 20, 250, 60, 250);
        primeraLinea = d.GetHandle();
        d.AddText("", 20, 240, "BL", 3, 1, 0, "AZUL");
        primerTexto = d.GetHandle();
        p.DefinirBloque();
        d.SetColor(9);
        d.AddLine("", 40, 230, 40, 270);
        d.AddLine("", 150, 230, 150, 270);
        d.AddText("", 21, 240, "BL", 3, 1, 0, "VERDE");
        d.AddText("", 151, 240, "BL", 3, 1, 0, "VERDE");
        d.SetColor(12);
        d.AddLine("", 130, 250, 170, 250);
        d.AddText("", 150, 240, "BL", 3, 1, 0, "AZUL");
        for (int i = 0; i < 12; ++i) {
            const double x = 20 + (i % 4) * 45, y = 60 + (i / 4) * 50;
            d.SetColor(1);
            d.InsertBlock("", "AM", x, y, 1, 1, (i % 3) * 90, "R" + std::to_string(i) + "|E");
            const std::string h = d.GetHandle();
            simbolos.push_back(h);
            d.BeginPolygon(h, 7);
            d.AddVertex(x - 3, y - 3);
            d.AddVertex(x - 3, y + 3);
            d.AddVertex(x + 3, y + 3);
            d.AddVertex(x + 3, y - 3);
            d.AddVertex(x - 3, y - 3);
            d.SetColor(2);
            d.AddCircle("", x + 3, y, 0.1);
            const std::string c = d.GetHandle();
            d.AddLine(c, x + 3, y, x + 20, y + 30);
            d.AddCircle(c, x + 20, y + 30, 0.1);
            cables.push_back(c);
        }
        d.SetLineType(-2);
        d.SetColor(4);
        d.AddLine("", 10, 40, 200, 220);
        d.SetLineType(256);
        d.SetColor(7);
        d.AddText("", 100, 30, "CM", 4, 1, 30, "GIRADO");
    }
};

const QTransform kHoja = cadvista::HojaADispositivo(QPointF(0, 297), cadvista::kPixelesPorMm);

QImage PintarDeNuevo(const cad::Dibujo& d) {
    cadvista::EscenaCad escena;
    cadvista::ConstruirEscena(d, escena);
    QImage imagen(1050, 1485, QImage::Format_RGB32);
    escena.PintarEnImagen(imagen, kHoja);
    return imagen;
}

struct Caso {
    const char* nombre;
    std::function<void(PaginaRepintado&)> preparar; // before the picture is built
    std::function<void(PaginaRepintado&)> cambiar;
    bool soloSuZona; // false: the layering moved, the whole image is repainted
};

} // namespace

TEST(RepintadoCad, TrasUnCambioLasZonasRepintadasDanLaImagenDeUnRepintadoCompleto) {
    auto nada = [](PaginaRepintado&) {};
    const std::vector<Caso> casos = {
        {"color nuevo de un simbolo", nada,
         [](PaginaRepintado& pg) { pg.p.dibujo.SetEntityColor(pg.simbolos[5], 8); }, true},
        {"resaltado", nada, [](PaginaRepintado& pg) { pg.p.dibujo.Resaltar(pg.simbolos[2], 5); },
         true},
        {"fin del resaltado",
         [](PaginaRepintado& pg) {
             pg.p.dibujo.Resaltar(pg.simbolos[2], 5);
             pg.p.dibujo.Resaltar(pg.cables[7], 8);
         },
         [](PaginaRepintado& pg) { pg.p.dibujo.ClearHighlight(); }, true},
        {"atributos mas largos", nada,
         [](PaginaRepintado& pg) {
             pg.p.dibujo.SetAttributes(pg.simbolos[6], "R123456789|OTRA DESCRIPCION");
         },
         true},
        {"simbolo movido con sus atributos", nada,
         [](PaginaRepintado& pg) {
             ASSERT_TRUE(pg.p.dibujo.Seek("E" + pg.simbolos[9]));
             pg.p.dibujo.SetField("VX1", "100");
             pg.p.dibujo.SetField("VY1", "140");
         },
         true},
        {"cable borrado y purgado", nada,
         [](PaginaRepintado& pg) {
             pg.p.dibujo.DeleteEntity("E", pg.cables[4]);
             pg.p.dibujo.Purge();
         },
         true},
        {"linea y texto girado nuevos sobre otros", nada,
         [](PaginaRepintado& pg) {
             pg.p.dibujo.SetColor(9);
             pg.p.dibujo.AddLine("", 15, 55, 160, 170);
             pg.p.dibujo.AddText("", 60, 100, "BL", 3, 1, 45, "NUEVO");
         },
         true},
        {"la primera linea azul cambia de color", nada,
         [](PaginaRepintado& pg) { pg.p.dibujo.SetEntityColor(pg.primeraLinea, 5); }, false},
        {"el primer texto azul cambia de color", nada,
         [](PaginaRepintado& pg) { pg.p.dibujo.SetEntityColor(pg.primerTexto, 5); }, false},
    };
    const QPoint testigo(1049, 0); // a corner no case draws near
    const QRgb marca = qRgb(255, 0, 255);

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        PaginaRepintado pg;
        cad::Dibujo& d = pg.p.dibujo;
        caso.preparar(pg);
        cadvista::EscenaCad escena;
        cadvista::ConstruirEscena(d, escena);
        QImage imagen(1050, 1485, QImage::Format_RGB32);
        escena.PintarEnImagen(imagen, kHoja);
        const QImage antes = imagen;
        const QRgb original = imagen.pixel(testigo);
        imagen.setPixel(testigo, marca); // stays unless the whole image is repainted

        const std::uint64_t desde = d.Cambios();
        caso.cambiar(pg);
        std::vector<cad::Posicion> duenos;
        ASSERT_TRUE(d.CambiosDesde(desde, duenos));
        const std::vector<QRectF> zonas = cadvista::ActualizarEscena(d, escena, duenos);
        ASSERT_FALSE(zonas.empty());
        for (const QRect& zona : cadvista::ZonasEnImagen(zonas, kHoja, imagen.rect()))
            escena.PintarEnImagen(imagen, kHoja, zona);

        EXPECT_EQ(imagen.pixel(testigo) == marca, caso.soloSuZona);
        imagen.setPixel(testigo, original);
        const QImage esperada = PintarDeNuevo(d);
        EXPECT_NE(esperada, antes); // the change shows
        EXPECT_TRUE(imagen == esperada);
        cadvista::EscenaCad nueva;
        cadvista::ConstruirEscena(d, nueva);
        EXPECT_EQ(escena.Primitivas(), nueva.Primitivas());
    }
}

// The view keeps its image and repaints only what changed: what it shows after a change and a
// regeneration is what a new view of the same drawing shows.
TEST(RepintadoCad, LaVistaTrasUnCambioMuestraLoMismoQueUnaVistaNueva) {
    PaginaRepintado pg;
    cadvista::VistaCad vista(&pg.p.dibujo);
    vista.resize(700, 500);
    vista.show();
    vista.Centrar(90, 130);
    (void)vista.viewport()->grab();
    const std::uint64_t generacion = vista.GeneracionEscena();

    pg.p.dibujo.SetEntityColor(pg.simbolos[5], 8);
    pg.p.dibujo.SetAttributes(pg.simbolos[6], "R99|OTRA");
    pg.p.dibujo.Regen();
    const QImage vista1 = vista.viewport()->grab().toImage();
    EXPECT_GT(vista.GeneracionEscena(), generacion);

    cadvista::VistaCad otra(&pg.p.dibujo);
    otra.resize(700, 500);
    otra.show();
    otra.Centrar(90, 130);
    EXPECT_TRUE(vista1 == otra.viewport()->grab().toImage());
}

// The back colour and background raster painted once are reused while the map stays; another
// raster, or the same raster changed, paints anew.
TEST(RepintadoCad, OtroFondoSePintaAunqueElMapaSeaElMismo) {
    PaginaPrueba p;
    cadvista::EscenaCad escena;
    cadvista::ConstruirEscena(p.dibujo, escena);
    QImage imagen(1050, 1485, QImage::Format_RGB32);
    escena.PintarEnImagen(imagen, kHoja);
    const QPoint centro(525, 740);
    ASSERT_EQ(imagen.pixel(centro), qRgb(255, 255, 255));

    QImage gris(1050, 1485, QImage::Format_RGB32);
    gris.fill(qRgb(90, 90, 90));
    QTransform alHoja;
    alHoja.translate(0, 297);
    alHoja.scale(210.0 / 1050, -297.0 / 1485);
    escena.PonerFondo(gris, alHoja);
    escena.PintarEnImagen(imagen, kHoja);
    EXPECT_EQ(imagen.pixel(centro), qRgb(90, 90, 90));

    gris.fill(qRgb(30, 30, 30));
    escena.PonerFondo(gris, alHoja);
    escena.PintarEnImagen(imagen, kHoja, QRect(500, 700, 50, 50));
    EXPECT_EQ(imagen.pixel(centro), qRgb(30, 30, 30));
}
