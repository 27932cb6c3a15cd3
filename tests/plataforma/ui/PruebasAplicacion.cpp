#include "plataforma/ui/Aplicacion.h"

#include "plataforma/base/Error.h"
#include "plataforma/ui/ServiciosUIGuion.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace plataforma::ui;

namespace {

// An object whose timer event runs a piece of work, as a slot of a form would.
class Lanzador : public QObject {
public:
    explicit Lanzador(std::function<void()> trabajo) : mTrabajo(std::move(trabajo)) {}

protected:
    void timerEvent(QTimerEvent* e) override {
        killTimer(e->timerId());
        mTrabajo();
    }

private:
    std::function<void()> mTrabajo;
};

void ejecutarEnElBucle(std::function<void()> trabajo) {
    Lanzador l(std::move(trabajo));
    l.startTimer(0);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(Aplicacion, LosErroresQueLleganAlBucleSeMuestranUnaVez) {
    ASSERT_NE(dynamic_cast<Aplicacion*>(QCoreApplication::instance()), nullptr);
    GuionInstalado guion;
    ejecutarEnElBucle([] { throw plataforma::ErrorDatos("Tabla bloqueada", "Bloque"); });
    ejecutarEnElBucle([] { throw plataforma::Abortado(); });
    ejecutarEnElBucle([] { throw std::out_of_range("índice"); });
    ASSERT_EQ(guion->mensajes().size(), 2u);
    EXPECT_EQ(guion->mensajes()[0].texto, "Tabla bloqueada");
    EXPECT_EQ(guion->mensajes()[0].icono, Icono::Error);
    EXPECT_EQ(guion->mensajes()[1].detalle, "índice");
    // The loop keeps running after an error.
    bool corrio = false;
    ejecutarEnElBucle([&] { corrio = true; });
    EXPECT_TRUE(corrio);
}

TEST(Aplicacion, LosDialogosEstandarHablanEspanol) {
    // Qt's own texts (file dialogs, "Show Details..." of a message box) come translated.
    EXPECT_TRUE(QCoreApplication::translate("QMessageBox", "Show Details...").contains("detalles"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}
