// The screen capture of the main window's drawing area.
#include "vorn/editor/CapturaPantalla.h"

#include "EntornoPrueba.h"
#include "comun/Hijo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/TFmPrincipal.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

class CapturaPantallaPrueba : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;
    CapturaPantalla* mCaptura = nullptr;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        mEntorno.ctx.DirPrograma = mEntorno.dir().toStdString();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        mCaptura = &InstalarCaptura(*mVentana, mEntorno.ctx);
        mVentana->resize(800, 600);
        mVentana->OCXDbCAD()->show();
    }

    // Builds a mouse event at p in the capture panel's coordinates, with its global position
    // mapped from that panel, and sends it straight to the panel. On release the held buttons are
    // NoButton; otherwise they are the pressed button, so a move sent with NoButton holds no
    // button at all.
    void Raton(QEvent::Type tipo, QPoint p, Qt::MouseButton boton = Qt::LeftButton) {
        QMouseEvent e(tipo, QPointF(p), mCaptura->PnTranspa()->mapToGlobal(QPointF(p)), boton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : boton, Qt::NoModifier);
        QApplication::sendEvent(mCaptura->PnTranspa(), &e);
    }
    // Calls the submenu's aboutToShow so that the panel comes up. The failed assertion returns
    // only from this helper, which skips the press, move and release, but the test goes on to its
    // own checks.
    void Arrastrar(QPoint desde, QPoint hasta) {
        // What opening the "Capturar" submenu does.
        QMetaObject::invokeMethod(pruebas::Hijo<QMenu>(*mVentana, QStringLiteral("imCapturar")),
                                  "aboutToShow");
        ASSERT_FALSE(mCaptura->PnTranspa()->isHidden());
        Raton(QEvent::MouseButtonPress, desde);
        // This move holds no button, unlike the drag in ElRectanguloSeVeMientrasSeArrastra, so
        // only the press and release points should shape the capture.
        Raton(QEvent::MouseMove, hasta, Qt::NoButton);
        Raton(QEvent::MouseButtonRelease, hasta);
    }
};

// Each capture command is looked up and checked once commands are enabled. ASSERT_NE stops before
// a missing action is dereferenced.
TEST_F(CapturaPantallaPrueba, SusOrdenesEstanHabilitadasConUnEsquemaAbierto) {
    mVentana->HabilitarComandos(true);
    for (const char* orden : {"imCapturar", "Afichero1", "Alportapapeles1"}) {
        ASSERT_NE(mVentana->Accion(QString::fromLatin1(orden)), nullptr) << orden;
        EXPECT_TRUE(mVentana->Accion(QString::fromLatin1(orden))->isEnabled()) << orden;
    }
}

TEST_F(CapturaPantallaPrueba, ElRectanguloSeVeMientrasSeArrastra) {
    mVentana->show();
    QMetaObject::invokeMethod(pruebas::Hijo<QMenu>(*mVentana, QStringLiteral("imCapturar")),
                              "aboutToShow");
    QWidget* panel = mCaptura->PnTranspa();
    // The grab area starts at the panel's origin, so its pixels share the panel's coordinates. Its
    // 100 by 80 size covers the drag from (10,10) to (60,40).
    const QRect zona(panel->mapTo(mVentana.get(), QPoint(0, 0)), QSize(100, 80));
    const QImage antes = mVentana->grab(zona).toImage();
    Raton(QEvent::MouseButtonPress, {10, 10});
    // Dragging: the left button is held.
    QMouseEvent mueve(QEvent::MouseMove, QPointF(60, 40), panel->mapToGlobal(QPointF(60, 40)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &mueve);
    const QImage durante = mVentana->grab(zona).toImage();
    // Every side of the rectangle shows on the drawing: a dot within three pixels along it.
    const std::pair<QPoint, QPoint> lados[] = {
        {{30, 10}, {1, 0}}, {{30, 40}, {1, 0}}, {{10, 20}, {0, 1}}, {{60, 20}, {0, 1}}};
    for (const auto& [p, paso] : lados) {
        bool cambia = false;
        for (int k = 0; k < 3; ++k)
            cambia = cambia || antes.pixel(p + k * paso) != durante.pixel(p + k * paso);
        EXPECT_TRUE(cambia) << p.x() << "," << p.y();
    }
    Raton(QEvent::MouseButtonRelease, {60, 40});
}

// When no destination was chosen, one drag copies exactly one image, hides the panel and gives one
// message.
TEST_F(CapturaPantallaPrueba, SinDestinoElegidoVaAlPortapapeles) {
    Arrastrar({10, 10}, {60, 40});
    EXPECT_EQ(mGuion->imagenesCopiadas(), 1);
    EXPECT_TRUE(mCaptura->PnTranspa()->isHidden());
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].texto, "Fin de captura");
}

TEST_F(CapturaPantallaPrueba, AFicheroGuardaElRectanguloArrastradoAlReves) {
    mVentana->Ejecutar(QStringLiteral("Afichero1"));
    const QString ruta = mEntorno.dir() + "/captura.bmp";
    mGuion->responderFichero(ruta);
    // The capture is 50 by 30, that is |70−20| by |50−20|, so the corners are ordered whichever
    // way the drag goes. The recorded save names captvorn.bmp, but the image is read back from the
    // answered path.
    Arrastrar({70, 50}, {20, 20}); // right to left, bottom to top
    const auto llamadas = mGuion->llamadas(QStringLiteral("guardar"));
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_TRUE(llamadas[0].detalle.endsWith("captvorn.bmp")) << llamadas[0].detalle.toStdString();
    const QImage imagen(ruta);
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(imagen.size(), QSize(50, 30));
    EXPECT_EQ(mGuion->mensajes().back().texto, "Fin de captura");
    // The destination stays for the next capture.
    EXPECT_EQ(mCaptura->Destino(), "fichero");
}

// A nullopt answer stands for a cancelled dialog. No image is copied and no captvorn.bmp appears,
// yet the end message still shows.
TEST_F(CapturaPantallaPrueba, CancelarElDialogoNoGuardaPeroTermina) {
    mVentana->Ejecutar(QStringLiteral("Afichero1"));
    mGuion->responderFichero(std::nullopt);
    Arrastrar({10, 10}, {30, 30});
    EXPECT_EQ(mGuion->imagenesCopiadas(), 0);
    EXPECT_EQ(mGuion->mensajes().back().texto, "Fin de captura");
    EXPECT_FALSE(QFile::exists(mEntorno.dir() + "/captvorn.bmp"));
}

} // namespace
