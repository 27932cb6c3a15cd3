/*
 * Tests RegistrarExcepcion by installing a Qt message handler that keeps only warnings, as
 * "category | text", in gMensajes. Each case throws, catches with catch (...), logs, and expects
 * exactly one message holding the given fragments. A second test checks that the scoped collector
 * puts back the previous handler even when a fatal assertion leaves its scope.
 */
#include "plataforma/base/Trazas.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

using namespace plataforma;

namespace {

QStringList gMensajes;

// Other message types are dropped, so only the warning written by RegistrarExcepcion is counted.
void Recoger(QtMsgType tipo, const QMessageLogContext& ctx, const QString& texto) {
    if (tipo == QtWarningMsg)
        gMensajes << QString::fromUtf8(ctx.category) + QStringLiteral(" | ") + texto;
}

// Collects the warnings while it lives and gives the previous handler back on every way out,
// a failed assertion included.
class RecogerAvisos {
public:
    // qInstallMessageHandler returns the handler it replaces, which is kept and restored by the
    // destructor.
    RecogerAvisos() : mAnterior(qInstallMessageHandler(Recoger)) { gMensajes.clear(); }
    ~RecogerAvisos() { qInstallMessageHandler(mAnterior); }
    RecogerAvisos(const RecogerAvisos&) = delete;
    RecogerAvisos& operator=(const RecogerAvisos&) = delete;

private:
    QtMessageHandler mAnterior;
};

TEST(Trazas, RegistraLaExcepcionConSuContexto) {
    struct Caso {
        std::function<void()> lanzar;
        QStringList esperado;
    };
    // An ErrorDatos adds its statement in brackets and then a parenthesised part naming this file.
    // A standard exception gives only its message, and any other thrown value gives the fixed
    // unknown-exception text.
    const Caso casos[] = {
        {[] { throw ErrorDatos("No se pudo borrar", "DELETE FROM x"); },
         {"vorn.plataforma | borrar x: No se pudo borrar [DELETE FROM x] (", "PruebasTrazas.cpp:"}},
        {[] { throw std::runtime_error("disco lleno"); },
         {"vorn.plataforma | borrar x: disco lleno"}},
        {[] { throw 7; }, {"vorn.plataforma | borrar x: excepción desconocida"}},
    };
    const RecogerAvisos recoger;
    for (const auto& c : casos) {
        // Cleared for each case so the size check sees only this case's message.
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
}

// A failed assertion inside the collector's life leaves the handler that was there before.
TEST(Trazas, UnaAsercionFallidaDevuelveElManejadorAnterior) {
    // Installing null and then the old handler again reads the current handler without changing
    // it.
    const QtMessageHandler antes = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(antes);
    EXPECT_FATAL_FAILURE(
        {
            const RecogerAvisos recoger;
            ASSERT_EQ(gMensajes.size(), 1) << "nada recogido";
        },
        "nada recogido");
    // Installing it again returns whatever was in place, which must be the handler from before the
    // collector.
    EXPECT_EQ(qInstallMessageHandler(antes), antes);
}

} // namespace
