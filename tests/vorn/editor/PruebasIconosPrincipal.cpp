#include "vorn/editor/IconosPrincipal.h"

#include "vorn/editor/DefinicionMenus.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;

namespace {

QImage Imagen(const QIcon& icono) {
    return icono.pixmap(QSize(kLadoIcono, kLadoIcono)).toImage();
}

int PixelesPintados(const QImage& imagen) {
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            n += qAlpha(imagen.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return n;
}

} // namespace

TEST(IconosPrincipal, CadaBotonTieneUnDibujoPropio) {
    QSet<QByteArray> vistos;
    int botones = 0;
    for (const auto* lista : {&BotonesHerramientas(), &BotonesIzquierda(), &BotonesDerecha()}) {
        for (const auto& b : *lista) {
            const QIcon icono = IconoBoton(QString::fromLatin1(b.icono));
            ASSERT_FALSE(icono.isNull()) << b.nombre;
            const QImage imagen = Imagen(icono);
            EXPECT_GT(PixelesPintados(imagen), 20) << b.nombre;
            // The switch and the Paut share one symbol.
            if (QLatin1String(b.nombre) != QLatin1String("SbPaut")) {
                vistos.insert(QByteArray(reinterpret_cast<const char*>(imagen.constBits()),
                                         imagen.sizeInBytes()));
                ++botones;
            }
        }
    }
    // No two buttons look the same.
    EXPECT_EQ(vistos.size(), botones);
    EXPECT_THROW(IconoBoton(QStringLiteral("noExiste")), std::logic_error);
}

TEST(IconosPrincipal, UnElementoSeVeConSuSimbolo) {
    // Kinds whose block is empty or missing have no picture of their own.
    EXPECT_TRUE(IconoSimbolo(TClaseElemento::TX).isNull());
    EXPECT_TRUE(IconoSimbolo(TClaseElemento::CC).isNull());
    EXPECT_TRUE(IconoSimbolo(TClaseElemento::Ninguno).isNull());
    // The splitter's ring: the centre of the picture is empty, its edge is inked.
    const QImage anillo = Imagen(IconoSimbolo(TClaseElemento::R2));
    const int c = anillo.width() / 2;
    EXPECT_EQ(qAlpha(anillo.pixel(c, c)), 0);
    EXPECT_GT(PixelesPintados(anillo), 20);
    EXPECT_EQ(Imagen(IconoBoton(QStringLiteral("R2"))), anillo);
}
