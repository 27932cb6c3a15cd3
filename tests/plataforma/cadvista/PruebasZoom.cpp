// Zoom and view: the four zoom commands and what GetView reports after each, the centre kept,
// the window zoom driven by a scripted input, the overview frame and the drawing's own calls
// reaching the view.
#include "ComunCadvista.h"

#include "plataforma/cadvista/VentanaGeneral.h"
#include "plataforma/cadvista/VistaCad.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace plataforma;
using namespace plataforma::cadvista;
using namespace pruebas;

namespace {

class ZoomCad : public ::testing::Test {
protected:
    void SetUp() override {
        mVista.PonerDibujo(&mPagina.dibujo);
        mVista.resize(800, 600);
        mVista.show();
    }

    QPointF Centro() const {
        const auto v = mVista.GetView();
        return {(v[0] + v[2]) / 2, (v[1] + v[3]) / 2};
    }

    PaginaPrueba mPagina;
    VistaCad mVista;
};

} // namespace

TEST(FactorZoom, PorcentajeDeCadaFactor) {
    const struct {
        double factor, porcentaje;
    } casos[] = {{0, 100}, {1, 200}, {2, 300}, {-1, 50}, {-3, 25}, {0.5, 150}, {-0.5, 100 / 1.5}};
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(VistaCad::EscalaDeFactor(c.factor) * 100, c.porcentaje) << c.factor;
        EXPECT_NEAR(VistaCad::FactorDeEscala(c.porcentaje / 100), c.factor, 1e-12) << c.factor;
    }
}

TEST_F(ZoomCad, LasOrdenesDeZoomCambianElFactorYLaEscala) {
    EXPECT_EQ(mVista.GetView()[4], 0);
    EXPECT_DOUBLE_EQ(mVista.GetView()[5], 5);

    const struct {
        int orden;
        double factor;
    } pasos[] = {{1, 1}, {1, 2}, {-1, 1}, {100, 0}, {-1, -1}, {-1, -2}, {7, -2}, {100, 0}};
    for (const auto& p : pasos) {
        mVista.ZoomCommand(p.orden);
        const auto v = mVista.GetView();
        EXPECT_DOUBLE_EQ(v[4], p.factor) << "orden " << p.orden;
        EXPECT_DOUBLE_EQ(v[5], 5 * VistaCad::EscalaDeFactor(p.factor));
        EXPECT_DOUBLE_EQ(mVista.Zoom(), VistaCad::EscalaDeFactor(p.factor) * 100);
    }
}

TEST_F(ZoomCad, GetViewDaLaZonaVisibleYElZoomConservaElCentro) {
    mVista.ZoomCommand(1); // 200 %: the viewport shows a part of the sheet
    mVista.Centrar(60, 200);
    auto v = mVista.GetView();
    const QSize util = mVista.viewport()->size();
    EXPECT_NEAR(v[2] - v[0], util.width() / 10.0, 0.5);
    EXPECT_NEAR(v[3] - v[1], util.height() / 10.0, 0.5);
    EXPECT_NEAR(Centro().x(), 60, 0.5);
    EXPECT_NEAR(Centro().y(), 200, 0.5);

    mVista.ZoomCommand(1);
    EXPECT_NEAR(Centro().x(), 60, 0.5);
    EXPECT_NEAR(Centro().y(), 200, 0.5);
    v = mVista.GetView();
    EXPECT_NEAR(v[2] - v[0], util.width() / 15.0, 0.5);

    // A viewport pixel and the sheet point under it map back and forth.
    const QPointF p = mVista.PixelAHoja(QPointF(100, 50));
    EXPECT_NEAR(mVista.HojaAPixel(p).x(), 100, 1e-9);
    EXPECT_NEAR(mVista.HojaAPixel(p).y(), 50, 1e-9);
    EXPECT_GT(mVista.PixelAHoja(QPointF(100, 10)).y(), mVista.PixelAHoja(QPointF(100, 50)).y())
        << "y grows upwards on the sheet";
}

TEST_F(ZoomCad, ZoomDeVentanaEncuadraLaVentanaArrastrada) {
    auto guion = std::make_shared<FuenteGuion>();
    guion->Punto(50, 50).Mover(70, 60).Punto(90, 80);
    mVista.PonerFuente(guion);
    int cambios = 0;
    QObject::connect(&mVista, &VistaCad::OnViewChange, [&] { ++cambios; });

    mVista.ZoomCommand(2);
    const auto v = mVista.GetView();
    EXPECT_GT(v[4], 0) << "a 40 x 30 mm window is larger than 100 %";
    EXPECT_LE(v[0], 50 + 0.5);
    EXPECT_GE(v[2], 90 - 0.5);
    EXPECT_LE(v[1], 50 + 0.5);
    EXPECT_GE(v[3], 80 - 0.5);
    // The window fills the view along its tighter side.
    EXPECT_NEAR(std::min((v[2] - v[0]) / 40, (v[3] - v[1]) / 30), 1.0, 0.05);
    EXPECT_NEAR(Centro().x(), 70, 0.5);
    EXPECT_NEAR(Centro().y(), 65, 0.5);
    EXPECT_GE(cambios, 1);

    // Cancelled at the second corner: nothing changes.
    const auto antes = mVista.GetView();
    guion->Punto(10, 10).Anular();
    mVista.ZoomCommand(2);
    EXPECT_EQ(mVista.GetView(), antes);
}

TEST_F(ZoomCad, ElDibujoLlegaALaVistaYAvisaDelCambio) {
    int avisos = 0;
    mPagina.dibujo.Eventos().OnViewChange = [&] { ++avisos; };
    mPagina.dibujo.ZoomCommand(1);
    EXPECT_EQ(mVista.FactorZoom(), 1);
    EXPECT_EQ(mPagina.dibujo.GetView(), mVista.GetView());
    EXPECT_EQ(avisos, 1);
    mPagina.dibujo.ZoomCommand(100);
    EXPECT_EQ(mPagina.dibujo.GetView()[4], 0);
}

TEST_F(ZoomCad, LaVentanaAuxiliarEnmarcaLaZonaVisibleYCentraLaVista) {
    mVista.Overview();
    VentanaGeneral* general = mVista.VentanaGeneralCad();
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isVisible());
    general->resize(220, 300);

    mVista.PonerFactorZoom(-3); // the whole sheet is visible: the frame is the whole sheet
    const QRectF entera = general->MarcoVisible();
    // The overview's pixel of a sheet point, from two points of its (linear) map.
    const QPointF a = general->PixelAHoja(QPointF(0, 0));
    const QPointF b = general->PixelAHoja(QPointF(100, 100));
    auto pixelDe = [&](QPointF p) {
        return QPointF((p.x() - a.x()) * 100 / (b.x() - a.x()),
                       (p.y() - a.y()) * 100 / (b.y() - a.y()));
    };

    // It shows the drawing, changes included.
    mPagina.dibujo.SetColor(8);
    mPagina.dibujo.AddLine("", 20, 150, 190, 150);
    mPagina.dibujo.Regen();
    EXPECT_TRUE(HayPixel(general->grab().toImage(), pixelDe({100, 150}).toPoint(), 1, EsRojo));

    mVista.ZoomCommand(100);
    mVista.ZoomCommand(1);
    const QRectF parte = general->MarcoVisible();
    EXPECT_LT(parte.width(), entera.width() / 2);
    EXPECT_LT(parte.height(), entera.height() / 2);

    // A click in the overview centres the view on that point of the sheet.
    const QPointF objetivo(150, 60);
    const QPointF enGeneral = pixelDe(objetivo);
    QMouseEvent pulsacion(QEvent::MouseButtonPress, enGeneral, general->mapToGlobal(enGeneral),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(general, &pulsacion);
    EXPECT_NEAR(Centro().x(), objetivo.x(), 1.5);
    EXPECT_NEAR(Centro().y(), objetivo.y(), 1.5);
}
