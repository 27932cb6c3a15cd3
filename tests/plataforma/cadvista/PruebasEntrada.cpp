// Point input: accepted, cancelled and aborted inputs from scripts and from the real mouse and
// keyboard, the waiting state the main window reads, clicks kept from OnGrClick while an input
// waits, re-entrancy (a second input, the drawing closed or the view destroyed while waiting)
// and the rubber band painted while the cursor moves.
#include "ComunCadvista.h"

#include "plataforma/cadvista/VentanaGeneral.h"
#include "plataforma/cadvista/VistaCad.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace plataforma;
using namespace plataforma::cadvista;
using namespace pruebas;

namespace {

// Each test gets a new page, a shown 800 x 600 view and a script source, so GetPoint is answered
// by the script, not by the mouse.
class EntradaCad : public ::testing::Test {
protected:
    void SetUp() override {
        // The drawing is attached before the view is shown, and the script source is set last.
        mVista.PonerDibujo(&mPagina.dibujo);
        mVista.resize(800, 600);
        mVista.show();
        mVista.PonerFuente(mGuion);
    }

    // Declared before mVista, so the view is destroyed before the drawing it shows.
    PaginaPrueba mPagina;
    VistaCad mVista;
    std::shared_ptr<FuenteGuion> mGuion = std::make_shared<FuenteGuion>();
};

} // namespace

TEST_F(EntradaCad, CadaGuionTerminaConSuTeclaYSuPunto) {
    const struct Caso {
        const char* que;
        std::function<void(FuenteGuion&)> guion;
        int tecla;
        double x, y;
    } casos[] = {
        {"clic izquierdo", [](FuenteGuion& g) { g.Punto(12.5, 40); }, 13, 12.5, 40},
        {"botón derecho", [](FuenteGuion& g) { g.Anular(); }, 27, 0, 0},
        {"botón central", [](FuenteGuion& g) { g.Boton(BotonCentral, 5, 6); }, 27, 5, 6},
        {"Esc", [](FuenteGuion& g) { g.Mover(8, 9).Tecla(27); }, 27, -1, -1},
        {"Intro toma el cursor", [](FuenteGuion& g) { g.Mover(30, 31).Tecla(13); }, 13, 30, 31},
        {"movimientos y clic", [](FuenteGuion& g) { g.Mover(1, 1).Mover(2, 2).Punto(3, 3); }, 13, 3,
         3},
        {"guion agotado", [](FuenteGuion&) {}, 27, -1, -1},
    };
    // Every case runs on the same view and script, so each one must consume its whole script and
    // leave no input waiting, or the next case would be answered wrongly.
    for (const auto& c : casos) {
        c.guion(*mGuion);
        double x = -1, y = -1;
        const int tecla = mVista.GetPoint(QString(), x, y);
        EXPECT_EQ(tecla, c.tecla) << c.que;
        EXPECT_EQ(mVista.LastKey(), c.tecla) << c.que;
        EXPECT_DOUBLE_EQ(x, c.x) << c.que;
        EXPECT_DOUBLE_EQ(y, c.y) << c.que;
        EXPECT_EQ(mGuion->Pendientes(), 0u) << c.que;
        EXPECT_FALSE(mVista.EsperandoPunto()) << c.que;
    }
}

TEST_F(EntradaCad, ElDibujoPideSusPuntosALaVista) {
    // The move between the two clicks is not an answer: the second input takes the click at (150,
    // 160), and the third input is cancelled.
    mGuion->Punto(100, 120).Mover(130, 140).Punto(150, 160).Anular();
    cad::Dibujo& d = mPagina.dibujo;
    double x = 0, y = 0;
    EXPECT_EQ(d.GetPoint("", x, y), 13);
    EXPECT_EQ(d.LastKey(), 13);
    EXPECT_EQ(QPointF(x, y), QPointF(100, 120));
    // GetPointFrom starts from the point returned by the first input, (100, 120).
    EXPECT_EQ(d.GetPointFrom("", x, y, x, y, 1), 13);
    EXPECT_EQ(QPointF(x, y), QPointF(150, 160));
    EXPECT_EQ(d.GetPointFrom("", x, y, x, y, 2), 27);
    EXPECT_EQ(d.LastKey(), 27);
}

TEST_F(EntradaCad, ElEstadoDeEsperaSeVeDuranteLaEntrada) {
    std::vector<bool> estados;
    QObject::connect(&mVista, &VistaCad::EsperandoPuntoCambiado,
                     [&](bool esperando) { estados.push_back(esperando); });
    bool esperandoDentro = false;
    QString avisoDentro;
    // The action runs while GetPoint is waiting, so it sees the waiting flag and the prompt
    // exactly as the main window would.
    mGuion
        ->Accion([&] {
            esperandoDentro = mVista.EsperandoPunto();
            avisoDentro = mVista.Aviso();
        })
        .Punto(1, 2);
    double x = 0, y = 0;
    EXPECT_EQ(mVista.GetPoint(QStringLiteral("Posicione el elemento"), x, y), 13);
    EXPECT_TRUE(esperandoDentro);
    EXPECT_EQ(avisoDentro, QStringLiteral("Posicione el elemento"));
    // The signal fires once on entry and once on exit, never twice in a row.
    EXPECT_EQ(estados, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mVista.EsperandoPunto());
    EXPECT_TRUE(mVista.Aviso().isEmpty());
}

TEST_F(EntradaCad, ElProgramaAnulaUnaEntradaPendiente) {
    // From a timer while the input waits with nothing more to play.
    mGuion->Esperar();
    QTimer::singleShot(20, &mVista, [this] { mVista.AbortarEntrada(); });
    double x = 7, y = 8;
    EXPECT_EQ(mVista.GetPoint(QString(), x, y), 27);
    EXPECT_EQ(QPointF(x, y), QPointF(7, 8)) << "an aborted input leaves the point as it was";

    // From a command run during the input: what is left of the script is not played to it.
    mGuion->Accion([this] { mVista.AbortarEntrada(); }).Punto(5, 5);
    EXPECT_EQ(mVista.GetPoint(QString(), x, y), 27);
    EXPECT_EQ(mGuion->Pendientes(), 1u);
    EXPECT_EQ(mVista.GetPoint(QString(), x, y), 13); // the click answers the next input
    EXPECT_EQ(QPointF(x, y), QPointF(5, 5));

    // Closing the drawing ends the input too.
    mGuion->Accion([this] { mPagina.dibujo.CerrarDibujo(); }).Punto(5, 5);
    EXPECT_EQ(mPagina.dibujo.GetPoint("", x, y), 27);
}

TEST_F(EntradaCad, LosClicsDeUnaEntradaNoLleganAOnGrClick) {
    std::vector<std::tuple<int, double, double>> clics;
    QObject::connect(&mVista, &VistaCad::OnGrClick,
                     [&](int b, double x, double y) { clics.emplace_back(b, x, y); });
    int clicsDibujo = 0;
    mPagina.dibujo.Eventos().OnGrClick = [&](int, double, double) { ++clicsDibujo; };
    int movimientos = 0;
    QObject::connect(&mVista, &VistaCad::OnGrMove, [&](double, double) { ++movimientos; });

    // The move is still reported through OnGrMove, but the click is used up by the input and
    // reaches neither OnGrClick listener.
    mGuion->Mover(3, 4).Punto(10, 20);
    double x = 0, y = 0;
    EXPECT_EQ(mVista.GetPoint(QString(), x, y), 13);
    EXPECT_TRUE(clics.empty());
    EXPECT_EQ(clicsDibujo, 0);
    EXPECT_EQ(movimientos, 1) << "the cursor still reports its moves";

    // With no input waiting, a click is the drawing's click event.
    mVista.Receptor().PulsarBoton(BotonDerecho, 10, 20);
    ASSERT_EQ(clics.size(), 1u);
    EXPECT_EQ(clics[0], std::make_tuple(2, 10.0, 20.0));
    EXPECT_EQ(clicsDibujo, 1);
}

TEST_F(EntradaCad, UnaSegundaEntradaSeRechazaMientrasEsperaLaPrimera) {
    int teclaAnidada = 0;
    mGuion
        ->Accion([&] {
            double x = 0, y = 0;
            // The nested GetPoint returns 27 at once and does not consume the queued Punto(4, 4),
            // which is left for the outer input.
            teclaAnidada = mVista.GetPoint(QString(), x, y);
        })
        .Punto(4, 4);
    double x = 0, y = 0;
    EXPECT_EQ(mVista.GetPoint(QString(), x, y), 13);
    EXPECT_EQ(teclaAnidada, 27);
    EXPECT_EQ(QPointF(x, y), QPointF(4, 4));
    // Entradas is 1 because only the outer input reached the script.
    EXPECT_EQ(mGuion->Entradas(), 1);
}

TEST(EntradaCadVida, DestruirLaVistaDuranteLaEntradaLaAnula) {
    PaginaPrueba pagina;
    auto guion = std::make_shared<FuenteGuion>();
    auto* vista = new VistaCad(&pagina.dibujo);
    vista->PonerFuente(guion);
    // The action deletes the view while its own GetPoint is running; the view is deleted only
    // here.
    guion->Accion([&] { delete vista; }).Punto(1, 1);
    double x = 0, y = 0;
    // The drawing still answers, with a cancel, although the view it asked is gone.
    EXPECT_EQ(pagina.dibujo.GetPoint("", x, y), 27);
    // The drawing no longer reaches a view: further inputs are cancelled at once.
    EXPECT_EQ(pagina.dibujo.GetPoint("", x, y), 27);
}

TEST(EntradaCadVida, DestruirElDibujoSueltaLaVistaYAnulaSuEntrada) {
    auto pagina = std::make_unique<PaginaPrueba>();
    pagina->dibujo.AddLine("", 10, 10, 100, 100);
    auto guion = std::make_shared<FuenteGuion>();
    VistaCad vista(&pagina->dibujo);
    vista.resize(400, 300);
    vista.show();
    VentanaGeneral general(vista);
    general.resize(200, 280);
    general.show();
    vista.PonerFuente(guion);
    (void)vista.grab();
    (void)general.grab();
    // Destroying the page also destroys its temporary folder and drawing while the view is inside
    // GetPoint.
    guion->Accion([&] { pagina.reset(); }).Punto(1, 1);
    double x = 0, y = 0;
    EXPECT_EQ(vista.GetPoint(QString(), x, y), 27);
    // The view has dropped its pointer to the destroyed drawing rather than keeping a dangling
    // one.
    EXPECT_EQ(vista.Dibujo(), nullptr);
    // Painting and zooming no longer reach the destroyed drawing.
    EXPECT_FALSE(vista.grab().isNull());
    EXPECT_FALSE(general.grab().isNull());
    vista.ZoomCommand(1);
    EXPECT_FALSE(vista.grab().isNull());
    // A view given a new drawing paints it as before.
    PaginaPrueba otra;
    vista.PonerDibujo(&otra.dibujo);
    EXPECT_EQ(vista.Dibujo(), &otra.dibujo);
    EXPECT_FALSE(vista.grab().isNull());
}

TEST(EntradaCadVida, SinVistaVisibleElRatonNoPuedeDarPuntos) {
    PaginaPrueba pagina;
    VistaCad vista(&pagina.dibujo); // never shown, mouse source
    double x = 0, y = 0;
    // No script source is set and the view was never shown, so GetPoint returns a cancel at once
    // instead of waiting for a mouse that cannot reach it.
    EXPECT_EQ(vista.GetPoint(QString(), x, y), 27);
}

TEST(EntradaCadRaton, ElRatonYElTecladoContestanLaEntrada) {
    PaginaPrueba pagina;
    VistaCad vista(&pagina.dibujo);
    vista.resize(800, 600);
    vista.show();
    const QPointF pixel = vista.HojaAPixel(QPointF(100, 150));

    auto pulsar = [&](Qt::MouseButton boton) {
        // The zero timer fires inside GetPoint's event loop, after the input is waiting; events
        // sent earlier would find no input. pixel and boton are copied because pulsar returns
        // before the timer fires.
        QTimer::singleShot(0, &vista, [&vista, pixel, boton] {
            // The move comes first so the cursor is over the pixel when the button is pressed.
            QMouseEvent movido(QEvent::MouseMove, pixel, vista.viewport()->mapToGlobal(pixel),
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(vista.viewport(), &movido);
            QMouseEvent pulsado(QEvent::MouseButtonPress, pixel,
                                vista.viewport()->mapToGlobal(pixel), boton, boton, Qt::NoModifier);
            QApplication::sendEvent(vista.viewport(), &pulsado);
        });
    };
    double x = 0, y = 0;
    pulsar(Qt::LeftButton);
    EXPECT_EQ(vista.GetPoint(QString(), x, y), 13);
    // Allows 0.2 mm because the sheet point is rounded to a whole pixel on the way out and mapped
    // back on the way in.
    EXPECT_NEAR(x, 100, 0.2);
    EXPECT_NEAR(y, 150, 0.2);

    pulsar(Qt::RightButton);
    EXPECT_EQ(vista.GetPoint(QString(), x, y), 27);

    QTimer::singleShot(0, &vista, [&vista] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&vista, &esc);
    });
    EXPECT_EQ(vista.GetPoint(QString(), x, y), 27);

    // Hiding the view (closing the schematic) cancels a waiting input.
    QTimer::singleShot(0, &vista, [&vista] { vista.hide(); });
    // Hiding the view from the event loop cancels the waiting input instead of leaving GetPoint
    // blocked.
    EXPECT_EQ(vista.GetPoint(QString(), x, y), 27);
}

TEST_F(EntradaCad, LaBandaElasticaSigueAlCursor) {
    // Centring on the midpoint keeps both rubber bands inside the viewport.
    mVista.Centrar(80, 110);
    QImage linea, rectangulo;
    auto captura = [this](QImage& destino) {
        // The returned action captures destino by reference and grabs the viewport during the
        // input, after the move to (100, 120) and before the click ends it.
        return [this, &destino] { destino = mVista.viewport()->grab().toImage(); };
    };
    mGuion->Mover(100, 120).Accion(captura(linea)).Punto(100, 120);
    double x = 0, y = 0;
    // Mode 1 draws a line from (60, 100) to the cursor.
    ASSERT_EQ(mVista.GetPointFrom(QString(), x, y, 60, 100, 1), 13);
    mGuion->Mover(100, 120).Accion(captura(rectangulo)).Punto(100, 120);
    // Mode 2 draws the rectangle with corners (60, 100) and (100, 120).
    ASSERT_EQ(mVista.GetPointFrom(QString(), x, y, 60, 100, 2), 13);
    const QImage despues = mVista.viewport()->grab().toImage();

    auto pixel = [this](double px, double py) {
        return mVista.HojaAPixel(QPointF(px, py)).toPoint();
    };
    // Line from (60, 100) to (100, 120): its middle (80, 110).
    EXPECT_TRUE(HayPixel(linea, pixel(80, 110), 2, NoEsBlanco));
    // (80, 120) lies above the line's middle and on no part of the line.
    EXPECT_FALSE(HayPixel(linea, pixel(80, 120), 2, NoEsBlanco));
    // Rectangle: the middle of its upper side (80, 120) and of its left side (60, 110).
    EXPECT_TRUE(HayPixel(rectangulo, pixel(80, 120), 2, NoEsBlanco));
    EXPECT_TRUE(HayPixel(rectangulo, pixel(60, 110), 2, NoEsBlanco));
    // The rectangle's centre is empty: only its outline is drawn.
    EXPECT_FALSE(HayPixel(rectangulo, pixel(80, 110), 2, NoEsBlanco));
    // Gone once the input ends.
    EXPECT_FALSE(HayPixel(despues, pixel(80, 120), 2, NoEsBlanco));
}
