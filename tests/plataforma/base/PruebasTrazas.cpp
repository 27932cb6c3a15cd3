#include "plataforma/base/Trazas.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

using namespace plataforma;

namespace {

QStringList gMensajes;

void Recoger(QtMsgType tipo, const QMessageLogContext& ctx, const QString& texto) {
    if (tipo == QtWarningMsg)
        gMensajes << QString::fromUtf8(ctx.category) + QStringLiteral(" | ") + texto;
}

TEST(Trazas, RegistraLaExcepcionConSuContexto) {
    struct Caso {
        std::function<void()> lanzar;
        QStringList esperado;
    };
    const Caso casos[] = {
        {[] { throw ErrorDatos("No se pudo borrar", "DELETE FROM x"); },
         {"vorn.plataforma | borrar x: No se pudo borrar [DELETE FROM x] (", "PruebasTrazas.cpp:"}},
        {[] { throw std::runtime_error("disco lleno"); },
         {"vorn.plataforma | borrar x: disco lleno"}},
        {[] { throw 7; }, {"vorn.plataforma | borrar x: excepción desconocida"}},
    };
    const auto anterior = qInstallMessageHandler(Recoger);
    for (const auto& c : casos) {
        gMensajes.clear();
        try {
            c.lanzar();
        } catch (...) {
            RegistrarExcepcion(lcPlataforma, "borrar x");
        }
        ASSERT_EQ(gMensajes.size(), 1);
        for (const auto& parte : c.esperado)
            EXPECT_TRUE(gMensajes[0].contains(parte)) << gMensajes[0].toStdString();
    }
    qInstallMessageHandler(anterior);
}

} // namespace
