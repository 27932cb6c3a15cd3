// The update installer's window and program on a temporary installation.
#include "plataforma/ui/Aplicacion.h"
#include "setup/InstalacionPrueba.h"
#include "setup/TfmActualizacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using setup::ResultadoActualizacion;
using namespace pruebas::actualizacion;

TEST_F(ActualizadorTest, LaVentanaHaceLaActualizacionYSeCierra) {
    setup::TfmActualizacion ventana(entorno);
    ventana.show();
    QElapsedTimer reloj;
    reloj.start();
    while (!ventana.resultado() && reloj.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(ventana.resultado().has_value());
    EXPECT_EQ(*ventana.resultado(), ResultadoActualizacion::Hecha);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), Programa("vorn nuevo"));
}

// The program itself, run from the package folder as an installer is: it ends on its own once
// its work is done, with or without a message on the way.
TEST_F(ActualizadorTest, ElProgramaTerminaAlAcabarSuTrabajo) {
    fs::copy_file(SETUP_PROGRAMA, paquete / "Setup");
    QProcess setupProceso;
    auto entornoProceso = QProcessEnvironment::systemEnvironment();
    entornoProceso.insert(QStringLiteral("VORN_REGISTRO"), QString::fromStdString(registro));
    entornoProceso.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    setupProceso.setProcessEnvironment(entornoProceso);
    setupProceso.start(QString::fromStdString((paquete / "Setup").string()), {});
    ASSERT_TRUE(setupProceso.waitForStarted());
    const bool termino = setupProceso.waitForFinished(240000);
    if (!termino) setupProceso.kill();
    ASSERT_TRUE(termino) << "Setup sigue en marcha";
    EXPECT_EQ(setupProceso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(setupProceso.exitCode(), 0) << setupProceso.readAllStandardError().toStdString();
    EXPECT_EQ(Leer(vornDir / "Bin/vorn"), Programa("vorn nuevo"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plataforma::ui::Aplicacion app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
