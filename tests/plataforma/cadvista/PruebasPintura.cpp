// Painting: every kind of entity leaves pixels where it lies, layers that are off leave none,
// colours come from the palette, the highlight and the entity's own colour, the background
// raster lands where its calibration puts it, and the view paints what the scene paints.
#include "ComunCadvista.h"

#include "plataforma/cadvista/EscenaCad.h"
#include "plataforma/cadvista/PintorDibujo.h"
#include "plataforma/cadvista/VistaCad.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

using namespace plataforma;
using namespace pruebas;

namespace {

// Dark pixels left and right of a vertical line through the anchor.
std::pair<int, int> TintaALosLados(const QImage& imagen, QPoint ancla, int alcance, int alto) {
    int izquierda = 0, derecha = 0;
    for (int y = ancla.y() - alto; y <= ancla.y() + alto; ++y)
        for (int x = ancla.x() - alcance; x <= ancla.x() + alcance; ++x) {
            if (!imagen.rect().contains(x, y) || imagen.pixelColor(x, y).lightness() > 160)
                continue;
            if (x < ancla.x() - 1)
                ++izquierda;
            else if (x > ancla.x() + 1)
                ++derecha;
        }
    return {izquierda, derecha};
}

} // namespace

TEST(PinturaCad, CadaClaseDeEntidadDejaPixelesDondeEsta) {
    PaginaPrueba p;
    p.DefinirBloque();
    cad::Dibujo& d = p.dibujo;
    d.AddLine("", 20, 20, 80, 20);
    d.AddCircle("", 150, 150, 10);
    d.AddText("", 100, 250, "CM", 5, 0, 0, "PRUEBA");
    d.InsertBlock("", "AM", 60, 100, 1, 1, 0, "REF1|ETIQUETA");
    d.BeginPolygon("", 7);
    d.AddVertex(160, 40);
    d.AddVertex(190, 40);
    d.AddVertex(190, 60);
    d.AddVertex(160, 40);
    const QImage imagenes[] = {PintarHoja(d), PintarHoja(d, 5, true)};

    struct Caso {
        const char* que;
        double x, y;
    } casos[] = {
        {"línea", 50, 20},
        {"círculo", 160, 150},
        {"texto", 100, 250},
        {"lado de arriba del símbolo", 60, 103},
        {"valor del atributo REF", 56, 101},
        {"lado del polígono", 190, 50},
    };
    for (const QImage& imagen : imagenes) {
        for (const auto& c : casos)
            EXPECT_TRUE(HayPixel(imagen, PixelDe(c.x, c.y), 5, NoEsBlanco)) << c.que;
        EXPECT_FALSE(HayPixel(imagen, PixelDe(120, 60), 10, NoEsBlanco)) << "zona vacía";
        EXPECT_FALSE(HayPixel(imagen, PixelDe(150, 150), 5, NoEsBlanco)) << "centro del círculo";
    }
}

TEST(PinturaCad, LineasDiscontinuasYPuntosDeUnion) {
    PaginaPrueba p;
    cad::Dibujo& d = p.dibujo;
    d.SetLineType(-2);
    d.AddLine("", 20, 100, 180, 100); // dashed, as the selection window
    d.SetLineType(256);
    d.AddCircle("", 100, 50, 0.1); // a cable joint: smaller than a pixel, still a dot
    for (bool conPintor : {false, true}) {
        const QImage imagen = PintarHoja(d, 5, conPintor);
        int tinta = 0, huecos = 0;
        for (int x = PixelDe(30, 100).x(); x < PixelDe(170, 100).x(); ++x) {
            const bool hay = HayPixel(imagen, QPoint(x, PixelDe(30, 100).y()), 0, NoEsBlanco) ||
                             HayPixel(imagen, QPoint(x, PixelDe(30, 100).y() - 1), 0, NoEsBlanco);
            (hay ? tinta : huecos) += 1;
        }
        EXPECT_GT(tinta, 300) << conPintor;
        EXPECT_GT(huecos, 50) << conPintor;
        EXPECT_TRUE(HayPixel(imagen, PixelDe(100, 50), 1, NoEsBlanco)) << conPintor;
    }
}

TEST(PinturaCad, UnaCapaApagadaNoSePintaYVuelveAlEncenderla) {
    PaginaPrueba p;
    cad::Dibujo& d = p.dibujo;
    d.SetLayer("GRID");
    d.AddLine("", 10, 200, 200, 200);
    d.AddText("", 100, 180, "CM", 4, 0, 0, "REJILLA");
    const QRect zona(PixelDe(5, 205), PixelDe(205, 175));

    EXPECT_GT(ContarDistintos(PintarHoja(d), zona, Qt::white), 100);
    d.LayerOff("GRID");
    EXPECT_EQ(ContarDistintos(PintarHoja(d), zona, Qt::white), 0);
    d.LayerOn("GRID");
    EXPECT_GT(ContarDistintos(PintarHoja(d), zona, Qt::white), 100);
}

TEST(PinturaCad, ColoresDePaletaDeEntidadYResaltado) {
    PaginaPrueba p;
    p.DefinirBloque();
    cad::Dibujo& d = p.dibujo;
    d.SetColor(8); // red in the palette
    d.AddLine("", 20, 20, 80, 20);
    d.SetColor(7);
    d.InsertBlock("", "AM", 100, 100, 1, 1, 0, "R|D");
    const std::string simbolo = d.GetHandle();

    QImage imagen = PintarHoja(d);
    EXPECT_TRUE(HayPixel(imagen, PixelDe(50, 20), 1, EsRojo));
    EXPECT_FALSE(HayPixel(imagen, PixelDe(100, 103), 1, EsRojo));

    d.SetEntityColor(simbolo, 8); // what the solver does to an element
    imagen = PintarHoja(d);
    EXPECT_TRUE(HayPixel(imagen, PixelDe(100, 103), 1, EsRojo));

    d.Resaltar(simbolo, 5); // highlight: grey over the entity's own colour
    imagen = PintarHoja(d);
    EXPECT_TRUE(HayPixel(imagen, PixelDe(100, 103), 1, EsGris));
    EXPECT_FALSE(HayPixel(imagen, PixelDe(100, 103), 1, EsRojo));
    d.ClearHighlight();
    EXPECT_TRUE(HayPixel(PintarHoja(d), PixelDe(100, 103), 1, EsRojo));
}

TEST(PinturaCad, UnSimboloGiradoSeDibujaGirado) {
    PaginaPrueba p;
    p.DefinirBloque();
    p.dibujo.InsertBlock("", "AM", 100, 100, 1, 1, 90, "");
    const QImage imagen = PintarHoja(p.dibujo);
    // The upper side (3,3)-(-3,3) turned a quarter counter-clockwise is the side x = -3.
    EXPECT_TRUE(HayPixel(imagen, PixelDe(97, 100), 1, NoEsBlanco));
    EXPECT_FALSE(HayPixel(imagen, PixelDe(100, 103), 1, NoEsBlanco));
}

TEST(PinturaCad, LaJustificacionColocaElTextoRespectoASuPunto) {
    PaginaPrueba p;
    cad::Dibujo& d = p.dibujo;
    d.AddText("", 50, 200, "CM", 4, 0, 0, "CENTRADO");
    d.AddText("", 50, 100, "BL", 4, 0, 0, "IZQUIERDA");
    d.AddText("", 50, 50, "BR", 4, 0, 0, "DERECHA");
    const QImage imagen = PintarHoja(d);

    const auto [ci, cd] = TintaALosLados(imagen, PixelDe(50, 200), 150, 15);
    EXPECT_GT(ci, 30);
    EXPECT_GT(cd, 30);
    const auto [ii, id] = TintaALosLados(imagen, PixelDe(50, 100), 150, 25);
    EXPECT_EQ(ii, 0);
    EXPECT_GT(id, 30);
    const auto [di, dd] = TintaALosLados(imagen, PixelDe(50, 50), 150, 25);
    EXPECT_GT(di, 30);
    EXPECT_EQ(dd, 0);
    // Bottom-justified texts stand on their point: ink above it, none well below.
    EXPECT_EQ(ContarDistintos(imagen, QRect(PixelDe(50, 98), PixelDe(90, 90)), Qt::white), 0);

    // A higher text covers more pixels.
    PaginaPrueba q;
    q.dibujo.AddText("", 100, 150, "CM", 2, 0, 0, "ALTO");
    const int pequeno = ContarDistintos(PintarHoja(q.dibujo), QRect(0, 0, 1050, 1485), Qt::white);
    PaginaPrueba r;
    r.dibujo.AddText("", 100, 150, "CM", 6, 0, 0, "ALTO");
    const int grande = ContarDistintos(PintarHoja(r.dibujo), QRect(0, 0, 1050, 1485), Qt::white);
    EXPECT_GT(grande, 4 * pequeno);

    // A text turned a quarter runs upwards from its point, its letters standing left of it.
    PaginaPrueba g;
    g.dibujo.AddText("", 150, 100, "BL", 4, 0, 90, "VERTICAL");
    const QImage girado = PintarHoja(g.dibujo);
    EXPECT_GT(ContarDistintos(girado, QRect(PixelDe(145.5, 125), PixelDe(150.5, 101)), Qt::white),
              50);
    EXPECT_EQ(ContarDistintos(girado, QRect(PixelDe(152, 105), PixelDe(190, 95)), Qt::white), 0);

    // The width factor narrows the text.
    auto anchoTinta = [](double factor) {
        PaginaPrueba t;
        t.dibujo.AddText("", 20, 150, "BL", 4, factor, 0, "REFERENCIA");
        const QImage hoja = PintarHoja(t.dibujo);
        int izquierda = hoja.width(), derecha = -1;
        for (int y = PixelDe(0, 156).y(); y <= PixelDe(0, 148).y(); ++y)
            for (int x = 0; x < hoja.width(); ++x)
                if (hoja.pixelColor(x, y).lightness() < 128) {
                    izquierda = std::min(izquierda, x);
                    derecha = std::max(derecha, x);
                }
        return derecha - izquierda;
    };
    const int normal = anchoTinta(1), estrecho = anchoTinta(0.5);
    EXPECT_GT(normal, 100);
    EXPECT_NEAR(double(estrecho) / normal, 0.5, 0.1);
}

TEST(PinturaCad, ElFondoCalibradoCaeDondeDiceLaCalibracion) {
    QTemporaryDir carpeta;
    QImage raster(105, 149, QImage::Format_RGB32);
    raster.fill(Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) raster.setPixel(x, y, qRgb(0, 0, 0));
    const QString fichero = carpeta.filePath("folio.bmp");
    ASSERT_TRUE(raster.save(fichero));

    PaginaPrueba p;
    ASSERT_TRUE(p.dibujo.LoadBackground(fichero.toStdString()));
    p.dibujo.CalibrateBackground(0, 148, 104, 0, 0, 0, 210, 297);
    // Raster pixel (15, 15) lies at sheet (15 * 210 / 104, 297 - 15 * 297 / 148).
    const double x = 15 * 210.0 / 104, y = 297 - 15 * 297.0 / 148;
    const QImage imagen = PintarHoja(p.dibujo);
    EXPECT_EQ(imagen.pixelColor(PixelDe(x, y)), QColor(Qt::black));
    EXPECT_EQ(imagen.pixelColor(PixelDe(x + 30, y)), QColor(Qt::white));
}

TEST(PinturaCad, LaVistaPintaLoMismoYElColorDeFondoFueraDeLaHoja) {
    PaginaPrueba p;
    p.dibujo.SetColor(8);
    p.dibujo.AddLine("", 20, 150, 190, 150);
    p.dibujo.SetBackColor(0, 0, 128);

    cadvista::VistaCad vista(&p.dibujo);
    vista.resize(800, 600);
    vista.show();
    vista.PonerFactorZoom(-3); // 25 %: the whole sheet fits, the back colour around it
    const QImage imagen = vista.viewport()->grab().toImage();
    const QPoint enLinea = vista.HojaAPixel(QPointF(100, 150)).toPoint();
    EXPECT_TRUE(HayPixel(imagen, enLinea, 1, EsRojo));
    EXPECT_EQ(imagen.pixelColor(2, 2), QColor(0, 0, 128));
    EXPECT_EQ(imagen.pixelColor(vista.HojaAPixel(QPointF(100, 250)).toPoint()), QColor(Qt::white));
}

TEST(PinturaCad, LaVistaMuestraLosCambiosDelDibujo) {
    PaginaPrueba p;
    cadvista::VistaCad vista(&p.dibujo);
    vista.resize(800, 600);
    vista.show();
    vista.Centrar(100, 150);
    int regeneraciones = 0;
    QObject::connect(&vista, &cadvista::VistaCad::OnRegen, [&] { ++regeneraciones; });
    auto captura = [&] { return vista.viewport()->grab().toImage(); };
    auto esperar = [](int ms) {
        QEventLoop bucle;
        QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
        bucle.exec();
    };
    const QPoint enLinea = vista.HojaAPixel(QPointF(100, 150)).toPoint();
    EXPECT_FALSE(HayPixel(captura(), enLinea, 1, NoEsBlanco));

    // Announced: the drawing regenerates.
    p.dibujo.AddLine("", 50, 150, 150, 150);
    const std::string linea = p.dibujo.GetHandle();
    p.dibujo.Regen();
    EXPECT_EQ(regeneraciones, 1);
    EXPECT_TRUE(HayPixel(captura(), enLinea, 1, NoEsBlanco));

    // Without a regen: a colour given to an entity, and then the highlight, show within a
    // moment all the same.
    p.dibujo.SetEntityColor(linea, 8);
    esperar(400);
    EXPECT_TRUE(HayPixel(captura(), enLinea, 1, EsRojo));
    p.dibujo.Resaltar(linea, 5);
    esperar(400);
    EXPECT_TRUE(HayPixel(captura(), enLinea, 1, EsGris));
    EXPECT_FALSE(HayPixel(captura(), enLinea, 1, EsRojo));
}

// A scene rebuilt in place reuses the storage of its previous picture; what it paints must be
// exactly what a scene built from nothing paints, pens layered in the new drawing's order
// even where the old drawing used them in the other order.
TEST(PinturaCad, UnaEscenaReconstruidaPintaLoMismoQueUnaNueva) {
    auto poblar = [](cad::Dibujo& d, int primero, int segundo) {
        d.SetLayer("OBJECTS");
        for (int i = 0; i < 40; ++i) {
            d.SetColor(primero);
            d.AddLine("", 20, 20 + i * 5, 190, 20 + i * 5);
            d.AddCircle("", 30 + i * 3, 150, 4);
            d.SetColor(segundo);
            d.AddLine("", 20 + i * 4, 10, 20 + i * 4, 280);
            d.AddText("", 25 + i * 4, 200, "BL", 2.5, 1, 0, "R" + std::to_string(i));
        }
        d.BeginPolygon("", 7);
        d.AddVertex(10, 10);
        d.AddVertex(200, 10);
        d.AddVertex(200, 287);
        d.AddVertex(10, 10);
    };
    PaginaPrueba antes, despues;
    poblar(antes.dibujo, 1, 3);
    poblar(despues.dibujo, 3, 1); // the same lines, pens taken the other way round
    despues.dibujo.AddLine("", 5, 5, 205, 292);

    const QTransform t = cadvista::HojaADispositivo(QPointF(0, 297), cadvista::kPixelesPorMm);
    auto pintar = [&t](const cadvista::EscenaCad& escena) {
        QImage imagen(1050, 1485, QImage::Format_RGB32);
        escena.PintarEnImagen(imagen, t);
        return imagen;
    };
    cadvista::EscenaCad nueva, reutilizada;
    cadvista::ConstruirEscena(despues.dibujo, nueva);
    cadvista::ConstruirEscena(antes.dibujo, reutilizada);
    const QImage deAntes = pintar(reutilizada);
    cadvista::ConstruirEscena(despues.dibujo, reutilizada);
    const QImage esperada = pintar(nueva);
    EXPECT_NE(pintar(reutilizada), deAntes);
    EXPECT_EQ(pintar(reutilizada), esperada);
    EXPECT_EQ(reutilizada.Primitivas(), nueva.Primitivas());
}
